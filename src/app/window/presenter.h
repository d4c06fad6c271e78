#pragma once
// Draws what the window shows, one drawn frame at a time: the world through the current camera,
// the UI over it, the adverts over both and the debug panel on top — or, with no game to show,
// a notice (another game holds the data folder, the store could not save). Takes the screenshots that are due from the
// back buffer, then swaps. It owns the pieces that draw (their GL objects need the window's
// context) and the screenshot list. The game is drawn from the frame view.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/window/advert_overlay.h"
#include "app/window/debug_panel.h"
#include "app/window/ui_painter.h"
#include "app/window/window_app.h"
#include "app/window/world_renderer.h"

namespace wh {

class FrameView;
class PlayDriver;

namespace window {

class GlWindow;
class UiContext;

class Presenter {
public:
    // `frame_shown` runs after each swap (a benchmark times whole frames by it); may be empty.
    // Throws ShaderError when the world's shaders do not build on this context.
    Presenter(GlWindow& window, UiContext& ui, const std::vector<ScreenshotRequest>& shots,
              std::function<void()> frame_shown);

    const UiPainter& painter() const { return painter_; }
    AdvertOverlay& overlay() { return overlay_; }
    const AdvertOverlay& overlay() const { return overlay_; }
    DebugPanel& debug() { return debug_; }
    const DebugPanel& debug() const { return debug_; }
    FrameTimes& times() { return times_; }

    // The game as `view` shows it, at `clock` seconds of its real clock, the pointer at
    // `pointer` (window points) — a script's, which the debug panel takes for the real one, when
    // `scripted`. The debug panel reads `driver`.
    void draw(const FrameView& view, PlayDriver& driver, const glm::vec2& pointer, bool scripted, double clock);
    void draw_notice(const std::string& title, const std::string& message, const std::string& footer, double clock);

    // Whether a screenshot asked for is due at `clock` and not taken yet: that frame is drawn
    // whether or not it changed.
    bool shot_due(double clock) const;
    bool shots_asked() const { return !shots_.empty(); }
    bool all_shots_taken() const;
    // Says which screenshots were not taken; the least exit status that leaves (0 or 1).
    int report_shots() const;

private:
    struct Shot {
        ScreenshotRequest request;
        bool taken = false;
    };
    void finish(double clock, int width, int height);

    GlWindow& window_;
    UiContext& ui_;
    WorldRenderer world_;
    UiPainter painter_;
    AdvertOverlay overlay_;
    DebugPanel debug_;
    FrameTimes times_;
    std::vector<Shot> shots_;
    bool screenshot_failed_ = false;
    std::function<void()> frame_shown_;
};

}  // namespace window
}  // namespace wh
