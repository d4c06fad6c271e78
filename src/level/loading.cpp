#include "level/loading.h"

#include <cmath>

#include "platform/engine.h"

namespace wh {

namespace {
// Bar speed: 0.1 × 3 of the bar per second of game time, multiplied in that order in single
// precision, as the bar has always filled.
constexpr float bar_rate_a = 0.1f;
constexpr float bar_rate_b = 3.0f;
constexpr float held_progress = 0.9f;
}  // namespace

void Loading::wake() { engine().set_game_speed(1.0f); }

void Loading::Scene(const std::string& leveName)
{
    start_routine(LoadScene(leveName));
    loadingScreen->set_active(true);
    engine().release_unused_assets();
}

Routine Loading::LoadScene(std::string name)
{
    // One frame first, so the loading screen is drawn before the load begins.
    co_await next_frame();
    auto load = engine().load_scene_async(name);
    if (!load) co_return;
    load->allow_scene_activation = false;
    for (;;) {
        if (load->is_done()) co_return;
        Image& bar = *loadingSlider;
        bar.set_fill(bar.fill() + engine().frame_time() * bar_rate_a * bar_rate_b);
        loadingText->text = "<size=100>" + std::to_string(std::lround(bar.fill() * 100.0f)) + "%</size>";
        if (load->progress(engine().real_time()) >= held_progress && bar.fill() == 1.0f)
            load->allow_scene_activation = true;
        co_await next_frame();
    }
}

}  // namespace wh
