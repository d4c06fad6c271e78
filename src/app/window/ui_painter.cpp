#include "app/window/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/window/palette.h"
#include "app/window/rich_text.h"
#include "platform/frame_view.h"

namespace wh::window {

namespace {

// Rounded corners, in canvas pixels.
constexpr float corner = 22.0f;
// A text never shrinks below this share of its size to fit; below that it may wrap more.
constexpr float smallest_fit = 0.45f;
// A picture on a labelled button this much wider than tall stands at the button's left.
constexpr float icon_beside_label = 1.6f;
constexpr Colour focus_outline = Colour::hex(0xF2A516);
constexpr Colour button_lip = Colour::hex(0x000000, 0.25f);
// The mark of the player's choice, in canvas pixels: a ring this far outside the element and
// this thick, and a tick this wide on its top-right corner.
constexpr float chosen_gap = 5.0f;
constexpr float chosen_ring = 7.0f;
constexpr float chosen_tick = 54.0f;
// The gamepad's highlight ring, this thick (canvas pixels) outside the choice's.
constexpr float highlight_ring = 12.0f;
// A level tile's number stands on a badge across this share of the tile's bottom.
constexpr float badge_height = 0.36f;
// A label under its picture takes this share of the button's height.
constexpr float below_label_height = 0.3f;

ImU32 colour_of(const Colour& c, float shade = 1.0f, float alpha = 1.0f)
{
    auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(channel(c.r * shade), channel(c.g * shade), channel(c.b * shade), channel(c.a * alpha));
}

ImVec2 im(const glm::vec2& v) { return {v.x, v.y}; }

// The player's choice: a bright ring round the element, a dark one outside it so that the ring
// reads on light and dark alike, and a green tick on the top-right corner.
void mark_chosen(ImDrawList& list, const glm::vec2& min, const glm::vec2& max, float round, float scale)
{
    const glm::vec2 gap{chosen_gap * scale};
    const float thick = chosen_ring * scale;
    list.AddRect(im(min - gap - glm::vec2(thick * 0.5f)), im(max + gap + glm::vec2(thick * 0.5f)),
                 colour_of(palette::shadow), round + thick, 0, thick * 0.6f);
    list.AddRect(im(min - gap), im(max + gap), colour_of(palette::chosen_ring), round + gap.x, 0, thick);
    const float r = chosen_tick * 0.5f * scale;
    const ImVec2 c(max.x - r * 0.35f, min.y + r * 0.35f);
    list.AddCircleFilled(c, r + 2.0f * scale, colour_of(palette::chosen_ring), 32);
    list.AddCircleFilled(c, r, colour_of(palette::chosen_tick), 32);
    list.PathLineTo(ImVec2(c.x - r * 0.46f, c.y + r * 0.02f));
    list.PathLineTo(ImVec2(c.x - r * 0.14f, c.y + r * 0.34f));
    list.PathLineTo(ImVec2(c.x + r * 0.48f, c.y - r * 0.32f));
    list.PathStroke(colour_of(palette::ink), 0, r * 0.22f);
}

// The gamepad's highlight round the button it is on (all of its elements), over everything, so
// that the button A presses shows wherever it is: a dark ring, a bright one on it.
void mark_highlight(const FrameView& view, ImDrawList& list, const glm::vec2& window)
{
    bool any = false;
    ScreenRect around{};
    for (const FrameElement& e : view.elements()) {
        if (!e.highlighted) continue;
        const ScreenRect r = FrameView::to_window(e.rect, window);
        around = any ? ScreenRect{glm::min(around.min, r.min), glm::max(around.max, r.max)} : r;
        any = true;
    }
    if (!any) return;
    const float scale = FrameView::scale(window);
    const float thick = std::max(highlight_ring * scale, 4.0f);
    const glm::vec2 gap{chosen_gap * scale + thick};
    const float round = corner * scale + gap.x;
    list.AddRect(im(around.min - gap), im(around.max + gap), colour_of(palette::dark), round, 0, thick * 1.8f);
    list.AddRect(im(around.min - gap), im(around.max + gap), colour_of(palette::highlight_ring), round, 0, thick);
}

}  // namespace

void UiPainter::centred_text(ImDrawList& list, const glm::vec2& min, const glm::vec2& max, const std::string& text,
                             float size, unsigned colour) const
{
    if (text.empty() || size <= 0.5f) return;
    const float width = std::max(max.x - min.x, 1.0f);
    const float height = std::max(max.y - min.y, 1.0f);
    // Lines at `s`: words wrapped to the width; a word wider than the box stands alone.
    auto wrap = [&](float s) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t newline = text.find('\n', start);
            const std::string paragraph = text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
            std::string line;
            std::size_t i = 0;
            while (i <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', i);
                const std::string word = paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
                const std::string tried = line.empty() ? word : line + " " + word;
                if (!line.empty() && font_->CalcTextSizeA(s, FLT_MAX, 0.0f, tried.c_str()).x > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = tried;
                }
                if (space == std::string::npos) break;
                i = space + 1;
            }
            lines.push_back(line);
            if (newline == std::string::npos) break;
            start = newline + 1;
        }
        return lines;
    };
    auto fits = [&](float s, const std::vector<std::string>& lines) {
        if (static_cast<float>(lines.size()) * s * 1.1f > height * 1.02f) return false;
        for (const std::string& l : lines)
            if (font_->CalcTextSizeA(s, FLT_MAX, 0.0f, l.c_str()).x > width * 1.02f) return false;
        return true;
    };
    float s = size;
    std::vector<std::string> lines = wrap(s);
    while (!fits(s, lines) && s > size * smallest_fit) {
        s *= 0.92f;
        lines = wrap(s);
    }
    const float line_height = s * 1.1f;
    float y = (min.y + max.y) * 0.5f - line_height * static_cast<float>(lines.size()) * 0.5f + (line_height - s) * 0.5f;
    for (const std::string& l : lines) {
        const float w = font_->CalcTextSizeA(s, FLT_MAX, 0.0f, l.c_str()).x;
        list.AddText(font_, s, ImVec2(std::round((min.x + max.x - w) * 0.5f), std::round(y)), colour, l.c_str());
        y += line_height;
    }
}

void UiPainter::draw(const FrameView& view, ImDrawList& list, const glm::vec2& window) const
{
    const float scale = FrameView::scale(window);
    for (const FrameElement& e : view.elements()) {
        const ScreenRect r = FrameView::to_window(e.rect, window);
        if (r.max.x <= r.min.x || r.max.y <= r.min.y) continue;
        const bool is_button = e.button != nullptr;
        // A pressed button sinks a little.
        const glm::vec2 sink = e.pressed ? glm::vec2(0.0f, 4.0f * scale) : glm::vec2(0.0f);
        glm::vec2 min = r.min + sink, max = r.max + sink;
        const float round = std::min({corner * scale, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
        const float shade = !is_button ? 1.0f : !e.interactable ? 0.55f : e.pressed ? 0.8f : e.hovered ? 1.12f : 1.0f;
        const float alpha = is_button && !e.interactable ? 0.75f : 1.0f;
        glm::vec2 label_min = min, label_max = max;
        Colour label_colour = e.label_colour;

        if (e.has_image) {
            const glm::vec2 filled{min.x + (max.x - min.x) * e.fill, max.y};
            switch (e.role) {
            case ImageRole::block:
                if (is_button)
                    list.AddRectFilled(im(min), im(filled), colour_of(e.colour, shade, alpha), round);
                else
                    list.AddRectFilled(im(min), im(filled), colour_of(e.colour, shade, alpha));
                break;
            case ImageRole::frame:
                list.AddRectFilled(im(min), im(filled), colour_of(e.colour, shade, alpha), round);
                break;
            case ImageRole::fill_bar:
                if (filled.x > min.x + 0.5f) list.AddRectFilled(im(min), im(filled), colour_of(e.colour), round);
                break;
            case ImageRole::text_field:
                list.AddRectFilled(im(min), im(max), colour_of(e.colour, shade, alpha), round * 0.6f);
                if (e.focused) list.AddRect(im(min), im(max), colour_of(focus_outline), round * 0.6f, 0, 4.0f * scale);
                break;
            case ImageRole::picture: {
                const IconStyle style{shade, alpha, round * 0.7f, e.turn, e.knob};
                const bool labelled = is_button && !e.label.empty();
                const bool beside = labelled && (max.x - min.x) > icon_beside_label * (max.y - min.y);
                const LabelPlace place = labelled ? IconPainter::label_place(e.icon) : LabelPlace::over;
                if (place == LabelPlace::below) {
                    // A tile of the image's colour, the picture in a square over the label.
                    list.AddRectFilled(im(min), im(max), colour_of(e.colour, shade, alpha), round);
                    const float label_height = (max.y - min.y) * below_label_height;
                    const float side = max.y - min.y - label_height;
                    const glm::vec2 at{(min.x + max.x - side) * 0.5f, min.y};
                    const glm::vec2 pad{side * 0.08f};
                    icons_.paint(list, e.icon, e.variant, at + pad, at + glm::vec2(side) - pad, {1.0f, 1.0f, 1.0f, 1.0f},
                                 style);
                    label_min.y = max.y - label_height - 8.0f * scale;
                } else if (place == LabelPlace::badge) {
                    // The picture whole, its number on a dark badge at the bottom's middle.
                    icons_.paint(list, e.icon, e.variant, min, max, e.colour, style);
                    const float h = (max.y - min.y) * badge_height;
                    const float words = font_->CalcTextSizeA(e.label_size * scale, FLT_MAX, 0.0f, e.label.c_str()).x;
                    const float w = std::min(std::max(words + h, (max.x - min.x) * 0.4f), max.x - min.x);
                    const glm::vec2 badge_min{(min.x + max.x - w) * 0.5f, max.y - h - (max.y - min.y) * 0.05f};
                    list.AddRectFilled(im(badge_min), im(badge_min + glm::vec2(w, h)),
                                       colour_of(palette::badge, shade, alpha), h * 0.5f);
                    // The label's padding is added back round the badge.
                    label_min = badge_min - glm::vec2(14.0f, 8.0f) * scale;
                    label_max = badge_min + glm::vec2(w, h) + glm::vec2(14.0f, 8.0f) * scale;
                    label_colour = palette::ink;
                } else if (beside) {
                    // The button's tile under both, the icon in a square at its left.
                    const Colour tile = IconPainter::tile_colour(e.icon, e.variant);
                    list.AddRectFilled(im(min), im(max), colour_of(tile, shade, alpha * e.colour.a), round * 0.7f);
                    const float side = max.y - min.y;
                    const glm::vec2 pad{side * 0.1f};
                    icons_.paint(list, e.icon, e.variant, min + pad, glm::vec2(min.x + side, max.y) - pad,
                                 {1.0f, 1.0f, 1.0f, 0.0f}, style);
                    label_min.x = min.x + side * 0.9f;
                } else {
                    icons_.paint(list, e.icon, e.variant, min, filled, e.colour, style);
                }
                break;
            }
            }
            if (is_button && e.interactable && e.role != ImageRole::fill_bar)  // a lip under a button, so it reads as one
                list.AddRect(im(min), im(max), colour_of(button_lip), round, 0, 3.0f * scale);
            if (e.selected) mark_chosen(list, min, max, round, scale);
        }
        if (is_button && !e.label.empty()) {
            const glm::vec2 pad{14.0f * scale, 8.0f * scale};
            centred_text(list, label_min + pad, label_max - pad, e.label, e.label_size * scale,
                         colour_of(label_colour, 1.0f, e.interactable ? 1.0f : 0.7f));
        }
        if (e.text_style == TextStyle::none) continue;
        // A steady caret in the field typed into: a still frame stays still.
        const std::string& words = e.focused ? e.text + "|" : e.text;
        const glm::vec2 pad{6.0f * scale, 0.0f};
        if (e.text_style == TextStyle::rich) {
            // Each run at its own size, side by side on one line, the whole line centred.
            const std::vector<TextRun> runs = parse_rich_text(words, e.font_size);
            float total = 0.0f, tallest = 0.0f;
            for (const TextRun& run : runs) {
                total += font_->CalcTextSizeA(run.size * scale, FLT_MAX, 0.0f, run.text.c_str()).x;
                tallest = std::max(tallest, run.size * scale);
            }
            const float fit = total > (max.x - min.x) && total > 0.0f ? (max.x - min.x) / total : 1.0f;
            float x = (min.x + max.x - total * fit) * 0.5f;
            const float baseline = (min.y + max.y + tallest * fit) * 0.5f;
            for (const TextRun& run : runs) {
                const float s = run.size * scale * fit;
                list.AddText(font_, s, ImVec2(std::round(x), std::round(baseline - s)), colour_of(e.text_colour),
                             run.text.c_str());
                x += font_->CalcTextSizeA(s, FLT_MAX, 0.0f, run.text.c_str()).x;
            }
        } else {
            centred_text(list, min + pad, max - pad, words, e.font_size * scale, colour_of(e.text_colour));
        }
    }
    mark_highlight(view, list, window);
}

}  // namespace wh::window
