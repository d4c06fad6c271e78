/*
 * Drives one engine frame by frame for callers that think in seconds and button names. run() and
 * run_until() turn seconds into a frame count and go through frames(), so its launch on demand,
 * its quit check and its observers apply to both. click() looks its button up in the live scene
 * through find_button() at each call and keeps no pointer to it between frames.
 */
#include "app/play_driver.h"

#include <cmath>

#include "content/scenes.h"
#include "platform/ui_button.h"

namespace wh {

namespace {

// The one engine configuration of the game: every test and every scenario starts from it.
EngineConfig game_config(const std::filesystem::path& data_dir)
{
    EngineConfig config;
    config.data_dir = data_dir;
    config.reset_statics = &content::reset_program_statics;
    return config;
}

}  // namespace

// Each initializer reads the one before it: data_dir_ needs scratch_, and engine_ needs data_dir_,
// so the order of the members in the class matters.
PlayDriver::PlayDriver(const std::filesystem::path& data_dir, int fps)
    : scratch_(data_dir.empty() ? std::make_unique<TempDir>() : nullptr),
      data_dir_(scratch_ ? scratch_->path() : data_dir),
      fps_(fps),
      engine_(game_config(data_dir_)),
      inspector_(engine_)
{
    content::add_scenes(engine_.scenes());
}

void PlayDriver::launch(std::string_view scene)
{
    if (launch_observer_) launch_observer_();
    launched_ = true;
    engine_.launch(scene.empty() ? std::string_view(content::first_scene) : scene);
}

bool PlayDriver::quit() { return engine_.services().quit_requested(); }

long PlayDriver::frames(long n)
{
    if (!launched_) launch();
    long played = 0;
    for (; played < n && !quit(); ++played) {
        if (before_frame_) before_frame_();
        engine_.frame(frame_seconds());
        if (after_frame_) after_frame_();
    }
    return played;
}

long PlayDriver::run(double seconds) { return frames(frames_for(seconds)); }

// Rounds to the nearest frame: at 60 fps 0.02 s is 1.2 and gives 1, while 0.005 s is 0.3 and gives
// 0.
long PlayDriver::frames_for(double seconds) const { return std::lround(seconds * fps_); }

bool PlayDriver::run_until(const std::function<bool()>& done, double seconds)
{
    if (done()) return true;
    // frames(1) returns 0 after a quit, which ends the wait early.
    for (long n = frames_for(seconds); n > 0 && frames(1) == 1; --n)
        if (done()) return true;
    return false;
}

bool PlayDriver::click(std::string_view handler, std::optional<int> argument)
{
    Button* button = find_button(handler, argument);
    return button != nullptr && button->click();
}

Button* PlayDriver::find_button(std::string_view handler, std::optional<int> argument)
{
    if (quit()) return nullptr;
    // A lone "@" is too short to name an object and is looked up as a handler.
    const bool by_object = handler.size() > 1 && handler.front() == '@';
    for (Component* component : inspector_.in_scene_order()) {
        auto* button = dynamic_cast<Button*>(component);
        if (button == nullptr || !button->clickable()) continue;
        if (by_object ? button->object().name() == handler.substr(1) : button->binds(handler, argument)) return button;
    }
    return nullptr;
}

}  // namespace wh
