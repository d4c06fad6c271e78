/*
 * Composes a drawn frame and shows it. draw() and draw_notice() each open a UI frame, fill ImGui's
 * background list and close the frame, then both end in finish(), which saves the due screenshots
 * and swaps. The shot list built in the constructor is the shared state: finish() marks its
 * entries, while shot_due(), all_shots_taken() and report_shots() read those marks.
 */
#include "app/window/presenter.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "app/play_driver.h"
#include "app/window/gl_window.h"
#include "app/window/screenshot.h"
#include "app/window/ui_context.h"
#include "platform/ui_rect.h"

namespace wh::window {

namespace {

// Ticks become milliseconds through the counter's own frequency: at 10,000,000 ticks a second,
// 50,000 ticks are 5 ms.
double milliseconds_since(std::uint64_t start)
{
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// overlay_ is built from painter_, so painter_ has to stay declared before it in the class.
Presenter::Presenter(GlWindow& window, UiContext& ui, const std::vector<ScreenshotRequest>& shots,
                     std::function<void()> frame_shown)
    : window_(window), ui_(ui), painter_(ui.ui_font()), overlay_(painter_), frame_shown_(std::move(frame_shown))
{
    for (const ScreenshotRequest& r : shots) shots_.push_back({r, false});
}

void Presenter::draw(const FrameView& view, PlayDriver& driver, const glm::vec2& pointer, bool scripted,
                     double clock)
{
    const std::uint64_t start = SDL_GetPerformanceCounter();
    ui_.begin_frame(scripted ? std::optional<glm::vec2>(pointer) : std::nullopt);
    const glm::ivec2 pixels = window_.drawable_size();
    const glm::vec2 window = window_.size();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    world_.draw(view, pixels.x, pixels.y);
    times_.draw_calls = world_.draw_calls();
    painter_.draw(view, list, window);
    overlay_.draw(view, list, window, pointer);
    // draw_ms is only stored after end_frame(), so the panel is handed the time of an earlier
    // frame beside this frame's draw calls.
    debug_.build(driver.engine(), driver.inspector(), times_);
    ui_.end_frame();
    times_.draw_ms = milliseconds_since(start);
    finish(clock, pixels.x, pixels.y);
}

void Presenter::draw_notice(const std::string& title, const std::string& message, const std::string& footer,
                            double clock)
{
    ui_.begin_frame(std::nullopt);
    const glm::ivec2 pixels = window_.drawable_size();
    const glm::vec2 window = window_.size();
    // No world is drawn under a notice, so the viewport and the background are set here.
    glViewport(0, 0, pixels.x, pixels.y);
    glClearColor(0.07f, 0.11f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const float s = UiRect::scale(window);
    const glm::vec2 c = window * 0.5f;
    // At scale 1 the panel is 1520 by 600 points, with the title, message and footer boxes 140,
    // 240 and 100 high.
    const glm::vec2 half{760.0f * s, 300.0f * s};
    list.AddRectFilled(ImVec2(c.x - half.x, c.y - half.y), ImVec2(c.x + half.x, c.y + half.y),
                       IM_COL32(18, 38, 63, 245), 24.0f * s);
    painter_.centred_text(list, c - half + glm::vec2(40.0f * s), glm::vec2(c.x + half.x - 40.0f * s, c.y - 120.0f * s),
                          title, 80.0f * s, IM_COL32(255, 255, 255, 255));
    painter_.centred_text(list, glm::vec2(c.x - half.x + 50.0f * s, c.y - 100.0f * s),
                          glm::vec2(c.x + half.x - 50.0f * s, c.y + 140.0f * s), message, 40.0f * s,
                          IM_COL32(255, 236, 180, 255));
    painter_.centred_text(list, glm::vec2(c.x - half.x, c.y + 170.0f * s), c + half - glm::vec2(0.0f, 30.0f * s),
                          footer, 40.0f * s, IM_COL32(200, 215, 230, 255));
    ui_.end_frame();
    finish(clock, pixels.x, pixels.y);
}

void Presenter::finish(double clock, int width, int height)
{
    for (Shot& shot : shots_) {
        // The small tolerance absorbs rounding in a summed clock: ten steps of 0.1 give
        // 0.9999999999999999, which still counts as 1 second.
        if (shot.taken || clock + 1e-9 < shot.request.seconds) continue;
        // Marked before the write, so a failed shot is not tried again on each later frame.
        shot.taken = true;
        if (const std::string why = write_screenshot(shot.request.file, width, height); !why.empty()) {
            std::fprintf(stderr, "wildhaul: screenshot: %s\n", why.c_str());
            screenshot_failed_ = true;
        }
    }
    window_.swap();
    if (frame_shown_) frame_shown_();
}

// Uses the same test as finish(); the two must change together, or a frame drawn for a shot would
// not take it.
bool Presenter::shot_due(double clock) const
{
    return std::any_of(shots_.begin(), shots_.end(),
                       [clock](const Shot& s) { return !s.taken && clock + 1e-9 >= s.request.seconds; });
}

// True for an empty list as well; shots_asked() tells that case apart.
bool Presenter::all_shots_taken() const
{
    return std::all_of(shots_.begin(), shots_.end(), [](const Shot& s) { return s.taken; });
}

// A failed write was already printed by finish(), so it only sets the status here.
int Presenter::report_shots() const
{
    int status = screenshot_failed_ ? 1 : 0;
    for (const Shot& shot : shots_) {
        if (shot.taken) continue;
        std::fprintf(stderr, "wildhaul: no screenshot at %g s: the game ended before\n", shot.request.seconds);
        status = 1;
    }
    return status;
}

}  // namespace wh::window
