#include "app/window/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/window/rich_text.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"

namespace wh::window {

namespace {

// Rounded corners, in canvas pixels.
constexpr float corner = 22.0f;
// A text never shrinks below this share of its size to fit; below that it may wrap more.
constexpr float smallest_fit = 0.45f;

ImU32 colour_of(const Colour& c, float shade = 1.0f, float alpha = 1.0f)
{
    auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(channel(c.r * shade), channel(c.g * shade), channel(c.b * shade), channel(c.a * alpha));
}

ImVec2 im(const glm::vec2& v) { return {v.x, v.y}; }

bool frame_picture(const std::string& picture)
{
    return picture.empty() || picture == "panel" || picture == "button" || picture == "bar" ||
           picture == "bar_track" || picture == "text_field";
}

// Each placeholder picture gets a steady colour of its own.
Colour picture_colour(const std::string& picture)
{
    static constexpr Colour palette[] = {Colour::hex(0xE76F51), Colour::hex(0x2A9D8F), Colour::hex(0xE9C46A),
                                         Colour::hex(0x8AB17D), Colour::hex(0x6D597A), Colour::hex(0x4D908E),
                                         Colour::hex(0xF4A261), Colour::hex(0x577590)};
    std::size_t hash = 2166136261u;
    for (const char c : picture) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return palette[hash % std::size(palette)];
}

Colour times(const Colour& a, const Colour& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string UiPainter::readable(const std::string& picture)
{
    std::string out = picture;
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

TextBase* UiPainter::field_of(UiRect& element)
{
    const Image* image = element.object().get<Image>();
    if (image == nullptr || image->picture != "text_field") return nullptr;
    return element.object().get<TextBase>();
}

UiHit UiPainter::hit(const Engine& engine, const glm::vec2& point, const glm::vec2& window) const
{
    UiHit out;
    const std::vector<UiRect*> order = ui_draw_order(engine);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        UiRect* element = *it;
        const SceneObject& o = element->object();
        auto* button = o.get<Button>();
        if (o.get<Image>() == nullptr && button == nullptr) continue;
        const ScreenRect r = element->in_window(window);
        if (point.x < r.min.x || point.y < r.min.y || point.x >= r.max.x || point.y >= r.max.y) continue;
        out.element = element;
        if (button != nullptr && button->clickable()) out.button = button;
        return out;
    }
    return out;
}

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

void UiPainter::draw(const Engine& engine, ImDrawList& list, const glm::vec2& window, const PointerState& pointer,
                     const TextBase* focused_field) const
{
    const float scale = UiRect::scale(window);
    const UiHit under = pointer.position.x >= 0.0f ? hit(engine, pointer.position, window) : UiHit{};
    for (UiRect* element : ui_draw_order(engine)) {
        const SceneObject& o = element->object();
        const ScreenRect r = element->in_window(window);
        if (r.max.x <= r.min.x || r.max.y <= r.min.y) continue;
        const Button* button = o.get<Button>();
        const bool clickable = button != nullptr && button->clickable();
        const bool hovered = clickable && under.button == button;
        const bool pressed = hovered && pointer.held && pointer.pressed == button;
        // A pressed button sinks a little.
        const glm::vec2 sink = pressed ? glm::vec2(0.0f, 4.0f * scale) : glm::vec2(0.0f);
        const glm::vec2 min = r.min + sink, max = r.max + sink;
        const float round = std::min({corner * scale, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});

        if (const Image* image = o.get<Image>()) {
            const float shade = button == nullptr ? 1.0f : !clickable ? 0.55f : pressed ? 0.8f : hovered ? 1.12f : 1.0f;
            const float alpha = button != nullptr && !clickable ? 0.75f : 1.0f;
            const glm::vec2 filled{min.x + (max.x - min.x) * image->fill(), max.y};
            if (frame_picture(image->picture)) {
                if (image->picture == "text_field") {
                    list.AddRectFilled(im(min), im(max), colour_of(image->colour, shade, alpha), round * 0.6f);
                    if (focused_field != nullptr && focused_field == o.get<TextBase>())
                        list.AddRect(im(min), im(max), IM_COL32(242, 165, 22, 255), round * 0.6f, 0, 4.0f * scale);
                } else if (image->picture == "bar") {
                    if (filled.x > min.x + 0.5f)
                        list.AddRectFilled(im(min), im(filled), colour_of(image->colour), round);
                } else if (!image->picture.empty() || button != nullptr) {
                    list.AddRectFilled(im(min), im(filled), colour_of(image->colour, shade, alpha), round);
                    if (button != nullptr && clickable)  // a lip under a button, so it reads as one
                        list.AddRect(im(min), im(max), colour_of(Colour::hex(0x000000, 0.25f)), round, 0, 3.0f * scale);
                } else {
                    list.AddRectFilled(im(min), im(filled), colour_of(image->colour, shade, alpha));
                }
            } else {
                const Colour tile = times(picture_colour(image->picture), image->colour);
                list.AddRectFilled(im(min), im(filled), colour_of(tile, shade, alpha), round * 0.7f);
                const glm::vec2 c = (min + max) * 0.5f;
                const float h = std::min(max.x - min.x, max.y - min.y);
                const ImU32 light = IM_COL32(255, 255, 255, 230);
                const std::string& p = image->picture;
                if (starts(p, "avatar")) {
                    list.AddCircleFilled(ImVec2(c.x, c.y - h * 0.14f), h * 0.2f, light, 32);
                    list.AddRectFilled(ImVec2(c.x - h * 0.3f, c.y + h * 0.12f), ImVec2(c.x + h * 0.3f, c.y + h * 0.42f),
                                       light, h * 0.14f);
                } else if (starts(p, "flag")) {
                    const Colour second = picture_colour(p + "+");
                    const float w = (max.x - min.x) / 3.0f;
                    list.AddRectFilled(ImVec2(min.x + w, min.y), ImVec2(min.x + 2 * w, max.y), colour_of(second, shade));
                    list.AddRectFilled(ImVec2(min.x + 2 * w, min.y), im(max), IM_COL32(250, 250, 250, 255));
                } else if (p == "arrow_left" || p == "arrow_right") {
                    const float d = p == "arrow_left" ? -1.0f : 1.0f;
                    list.AddTriangleFilled(ImVec2(c.x + d * h * 0.3f, c.y), ImVec2(c.x - d * h * 0.2f, c.y - h * 0.3f),
                                           ImVec2(c.x - d * h * 0.2f, c.y + h * 0.3f), light);
                } else if (p == "steering_wheel" || p == "joystick") {
                    list.AddCircle(ImVec2(c.x, c.y), h * 0.4f, light, 48, h * 0.08f);
                    list.AddCircleFilled(ImVec2(c.x, c.y), h * (p == "joystick" ? 0.2f : 0.1f), light, 32);
                } else if (starts(p, "coin")) {
                    list.AddCircleFilled(ImVec2(c.x, c.y), h * 0.42f, IM_COL32(255, 200, 40, 255), 32);
                    list.AddCircle(ImVec2(c.x, c.y), h * 0.3f, IM_COL32(200, 140, 20, 255), 32, h * 0.06f);
                } else if (starts(p, "pedal")) {
                    const float w = (max.x - min.x) * 0.28f;
                    for (int k = -1; k <= 1; ++k)
                        list.AddRectFilled(ImVec2(c.x - w, c.y + static_cast<float>(k) * h * 0.22f - h * 0.05f),
                                           ImVec2(c.x + w, c.y + static_cast<float>(k) * h * 0.22f + h * 0.05f), light,
                                           h * 0.05f);
                } else if (button == nullptr || button->label.empty()) {
                    // A labelled button says what it is; a bare picture shows its name.
                    centred_text(list, min + glm::vec2(8.0f * scale), max - glm::vec2(8.0f * scale), readable(p),
                                 std::min(40.0f * scale, h * 0.3f), light);
                }
            }
        }
        if (button != nullptr && !button->label.empty()) {
            const float alpha = clickable ? 1.0f : 0.7f;
            const glm::vec2 pad{14.0f * scale, 8.0f * scale};
            centred_text(list, min + pad, max - pad, button->label, button->label_size * scale,
                         colour_of(button->label_colour, 1.0f, alpha));
        }
        if (const TextBase* text = o.get<TextBase>(); text != nullptr) {
            std::string words = text->text;
            if (focused_field == text && static_cast<int>(ImGui::GetTime() * 2.0) % 2 == 0) words += "|";
            const glm::vec2 pad{6.0f * scale, 0.0f};
            if (dynamic_cast<const RichText*>(text) != nullptr) {
                // Each run at its own size, side by side on one line, the whole line centred.
                const std::vector<TextRun> runs = parse_rich_text(words, text->font_size);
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
                    list.AddText(font_, s, ImVec2(std::round(x), std::round(baseline - s)), colour_of(text->colour),
                                 run.text.c_str());
                    x += font_->CalcTextSizeA(s, FLT_MAX, 0.0f, run.text.c_str()).x;
                }
            } else {
                centred_text(list, min + pad, max - pad, words, text->font_size * scale, colour_of(text->colour));
            }
        }
    }
}

}  // namespace wh::window
