/*
 * Keeps the countdown and reward state of the full-screen advert, and paints it and the banners
 * into an ImGui draw list. update compares the network's advert with the one it last saw and
 * restarts the clock on a change; seconds_left and take_reward_due work from that record, so
 * update has to run before them in a frame. draw works from the frame view instead and changes no
 * state. The close button's hit test and its picture share one box, so they cannot drift apart.
 */
#include "app/window/advert_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window/ui_painter.h"
#include "platform/engine.h"
#include "platform/frame_view.h"

namespace wh::window {

namespace {

bool rewarded(AdOnScreen a) { return a == AdOnScreen::rewarded || a == AdOnScreen::rewarded_interstitial; }

// Banner sizes are in device-independent points; a landscape phone of the canvas's shape is
// about 1200 of them across its 1920 canvas pixels.
constexpr float canvas_per_point = 1.6f;

std::string title_of(AdOnScreen a)
{
    switch (a) {
    case AdOnScreen::interstitial: return "Advert";
    case AdOnScreen::app_open: return "Welcome advert";
    case AdOnScreen::rewarded: return "Rewarded advert";
    case AdOnScreen::rewarded_interstitial: return "Rewarded advert";
    case AdOnScreen::none: break;
    }
    return "";
}

}  // namespace

void AdvertOverlay::update(Engine& engine)
{
    const AdOnScreen now = engine.ad_network().on_screen();
    // The start time is taken only when the kind on screen changes, so later frames of the same
    // advert leave its countdown running. Clearing rewarded_ here lets the new advert earn its own
    // reward.
    if (now != shown_) {
        shown_ = now;
        shown_at_ = engine.real_time();
        rewarded_ = false;
    }
}

bool AdvertOverlay::covering(Engine& engine) const
{
    // Asks the network rather than shown_, so the answer holds even before update has run for the
    // frame.
    return engine.ad_network().on_screen() != AdOnScreen::none;
}

double AdvertOverlay::seconds_left(Engine& engine) const
{
    // Held at zero once the countdown has run out, however long the advert stays up.
    return std::max(0.0, countdown_seconds - (engine.real_time() - shown_at_));
}

bool AdvertOverlay::take_reward_due(Engine& engine)
{
    // The flag set below makes this a one-time answer: later calls for the same advert return
    // false, so the caller must act on the first true.
    if (!rewarded(shown_) || rewarded_ || seconds_left(engine) > 0.0) return false;
    rewarded_ = true;
    return true;
}

// The button sits in the top right corner and grows with the window. At a scale of 1 in a window
// 1920 wide it spans x 1760 to 1890 and y 30 to 160.
AdvertOverlay::Box AdvertOverlay::close_box(const glm::vec2& window)
{
    const float s = UiRect::scale(window);
    const float side = 130.0f * s;
    return {{window.x - side - 30.0f * s, 30.0f * s}, {window.x - 30.0f * s, 30.0f * s + side}};
}

bool AdvertOverlay::on_close(const glm::vec2& point, const glm::vec2& window) const
{
    const Box b = close_box(window);
    return point.x >= b.min.x && point.x < b.max.x && point.y >= b.min.y && point.y < b.max.y;
}

void AdvertOverlay::draw(const FrameView& view, ImDrawList& list, const glm::vec2& window, const glm::vec2& pointer) const
{
    const float s = FrameView::scale(window);
    for (const FrameBanner& banner : view.banners()) {
        // The window's width in points, found by undoing both scales: 1920 pixels at a scale of 1
        // give 1920 / 1.6 = 1200. The size that comes back is in points too and is scaled up again
        // below, so 320 by 50 would be drawn 512 by 80.
        const int screen_points = static_cast<int>(window.x / (s * canvas_per_point));
        const BannerPixels px = banner_pixels(banner.size, screen_points);
        const glm::vec2 size = glm::vec2(static_cast<float>(px.width), static_cast<float>(px.height)) *
                               (canvas_per_point * s);
        // Starts at the top centre, so the cases below change only the coordinates that differ
        // from it.
        glm::vec2 at{(window.x - size.x) * 0.5f, 0.0f};
        switch (banner.position) {
        case BannerPosition::top: break;
        case BannerPosition::bottom: at.y = window.y - size.y; break;
        case BannerPosition::top_left: at.x = 0.0f; break;
        case BannerPosition::top_right: at.x = window.x - size.x; break;
        case BannerPosition::bottom_left: at = {0.0f, window.y - size.y}; break;
        case BannerPosition::bottom_right: at = window - size; break;
        case BannerPosition::centre: at = (window - size) * 0.5f; break;
        }
        list.AddRectFilled(ImVec2(at.x, at.y), ImVec2(at.x + size.x, at.y + size.y), IM_COL32(236, 236, 240, 245));
        list.AddRect(ImVec2(at.x, at.y), ImVec2(at.x + size.x, at.y + size.y), IM_COL32(120, 120, 130, 255), 0.0f, 0,
                     2.0f * s);
        painter_.centred_text(list, at, at + size, "Advert", std::min(size.y * 0.55f, 44.0f * s),
                              IM_COL32(70, 70, 80, 255));
    }

    const AdOnScreen now = view.advert().on_screen;
    // The banners are already in the list by now, so the full-screen cover that follows is painted
    // over them.
    if (now == AdOnScreen::none) return;
    list.AddRectFilled(ImVec2(0, 0), ImVec2(window.x, window.y), IM_COL32(16, 18, 28, 250));
    const glm::vec2 c = window * 0.5f;
    const glm::vec2 card{900.0f * s, 420.0f * s};
    list.AddRectFilled(ImVec2(c.x - card.x * 0.5f, c.y - card.y * 0.5f), ImVec2(c.x + card.x * 0.5f, c.y + card.y * 0.5f),
                       IM_COL32(58, 110, 159, 255), 26.0f * s);
    painter_.centred_text(list, c - glm::vec2(card.x * 0.45f, card.y * 0.42f), c + glm::vec2(card.x * 0.45f, -card.y * 0.05f),
                          title_of(now), 96.0f * s, IM_COL32(255, 255, 255, 255));
    // Timed from the frame view, so drawing needs neither the engine nor the start time kept by
    // update.
    const double left = std::max(0.0, countdown_seconds - view.advert().seconds_shown);
    // Rounded up, so the text does not reach 0 s while time is left: 4.2 seconds read as 5 and 0.1
    // as 1.
    const std::string countdown =
        left > 0.0 ? (rewarded(now) ? "Reward in " : "Closes in ") + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                   : (rewarded(now) ? "Reward earned" : "You can close the advert");
    painter_.centred_text(list, c + glm::vec2(-card.x * 0.45f, card.y * 0.05f), c + glm::vec2(card.x * 0.45f, card.y * 0.4f),
                          countdown, 60.0f * s, IM_COL32(255, 236, 180, 255));
    const Box b = close_box(window);
    const bool hovered = on_close(pointer, window);
    list.AddRectFilled(ImVec2(b.min.x, b.min.y), ImVec2(b.max.x, b.max.y),
                       hovered ? IM_COL32(255, 190, 60, 255) : IM_COL32(242, 165, 22, 255), 20.0f * s);
    // The cross is inset by 30% on each side. On a box 130 wide that is 39, which leaves strokes
    // spanning the middle 52.
    const float m = (b.max.x - b.min.x) * 0.3f;
    list.AddLine(ImVec2(b.min.x + m, b.min.y + m), ImVec2(b.max.x - m, b.max.y - m), IM_COL32(27, 27, 27, 255), 9.0f * s);
    list.AddLine(ImVec2(b.max.x - m, b.min.y + m), ImVec2(b.min.x + m, b.max.y - m), IM_COL32(27, 27, 27, 255), 9.0f * s);
}

}  // namespace wh::window
