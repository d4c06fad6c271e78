#include "app/window/icon_painter.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace wh::window {

// Sections: colours · the pen · one drawing per icon · paint.

namespace {

constexpr float pi = 3.14159265f;

// ---- Colours --------------------------------------------------------------------------------

constexpr Colour clear = Colour::hex(0x000000, 0.0f);
constexpr Colour ink = Colour::hex(0xF4F6F8);
constexpr Colour dark = Colour::hex(0x1B1B1B);
constexpr Colour plate = Colour::hex(0x3A3F47);
constexpr Colour rib = Colour::hex(0x8A929E);
constexpr Colour gold = Colour::hex(0xFFC828);
constexpr Colour gold_edge = Colour::hex(0xC88C14);
constexpr Colour open_green = Colour::hex(0x3FA34D);
constexpr Colour grass = Colour::hex(0x62943F);
constexpr Colour road = Colour::hex(0x505050);
constexpr Colour hay = Colour::hex(0xE9C46A);
constexpr Colour sun = Colour::hex(0xFFE08A);

// Each level's sky, so that neighbouring tiles read apart.
constexpr std::array<Colour, 5> skies{Colour::hex(0x8CBCEB), Colour::hex(0xA8D5E2), Colour::hex(0xF6C28B),
                                      Colour::hex(0xB8B5E8), Colour::hex(0x9AD1B0)};
constexpr std::array<Colour, 4> skins{Colour::hex(0xF1C9A5), Colour::hex(0xD9A27A), Colour::hex(0xA86F4C),
                                      Colour::hex(0x7A4E33)};
constexpr std::array<Colour, 4> hairs{Colour::hex(0x2B1B12), Colour::hex(0x7B4A26), Colour::hex(0xD9B45A),
                                      Colour::hex(0x1E1E1E)};
constexpr std::array<Colour, 4> shirts{Colour::hex(0x2A9D8F), Colour::hex(0xE76F51), Colour::hex(0x577590),
                                       Colour::hex(0x8AB17D)};

struct Flag {
    enum class Design { vertical, horizontal, cross, nordic, disc } design;
    std::array<Colour, 3> colours;
};
constexpr std::array<Flag, 8> flags{{
    {Flag::Design::vertical, {Colour::hex(0x169B62), Colour::hex(0xFFFFFF), Colour::hex(0xFF883E)}},
    {Flag::Design::horizontal, {Colour::hex(0x1B1B1B), Colour::hex(0xDD0000), Colour::hex(0xFFCE00)}},
    {Flag::Design::cross, {Colour::hex(0xD52B1E), Colour::hex(0xFFFFFF), Colour::hex(0xD52B1E)}},
    {Flag::Design::nordic, {Colour::hex(0x006AA7), Colour::hex(0xFECC00), Colour::hex(0x006AA7)}},
    {Flag::Design::disc, {Colour::hex(0xFFFFFF), Colour::hex(0xBC002D), Colour::hex(0xFFFFFF)}},
    {Flag::Design::horizontal, {Colour::hex(0xFFFFFF), Colour::hex(0xDC143C), Colour::hex(0xDC143C)}},
    {Flag::Design::vertical, {Colour::hex(0x0055A4), Colour::hex(0xFFFFFF), Colour::hex(0xEF4135)}},
    {Flag::Design::horizontal, {Colour::hex(0x0057B7), Colour::hex(0x0057B7), Colour::hex(0xFFD700)}},
}};

template <std::size_t N>
const Colour& pick(const std::array<Colour, N>& colours, std::uint8_t variant)
{
    return colours[variant % N];
}

// ---- The pen: a box's unit square, -1..1 each way from its middle ---------------------------

class Pen {
public:
    Pen(ImDrawList& list, const glm::vec2& min, const glm::vec2& max, const IconStyle& style)
        : list_(list), min_(min), max_(max), style_(style)
    {
        centre_ = (min + max) * 0.5f;
        half_ = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    }

    ImDrawList& list() const { return list_; }
    float half() const { return half_; }
    glm::vec2 min() const { return min_; }
    glm::vec2 max() const { return max_; }
    // A point of the unit square, and one of the whole box (0..1 each way).
    ImVec2 at(float x, float y) const { return {centre_.x + x * half_, centre_.y + y * half_}; }
    ImVec2 in_box(float x, float y) const { return {min_.x + x * (max_.x - min_.x), min_.y + y * (max_.y - min_.y)}; }
    float size(float units) const { return units * half_; }
    ImU32 colour(const Colour& c) const
    {
        auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return IM_COL32(channel(c.r * style_.shade), channel(c.g * style_.shade), channel(c.b * style_.shade),
                        channel(c.a * style_.alpha));
    }
    float rounding() const { return style_.rounding; }

    void box(float x0, float y0, float x1, float y1, const Colour& c, float round = 0.0f) const
    {
        list_.AddRectFilled(at(x0, y0), at(x1, y1), colour(c), size(round));
    }
    void disc(float x, float y, float r, const Colour& c) const { list_.AddCircleFilled(at(x, y), size(r), colour(c), 40); }
    void ring(float x, float y, float r, const Colour& c, float thick) const
    {
        list_.AddCircle(at(x, y), size(r), colour(c), 48, size(thick));
    }
    void line(float x0, float y0, float x1, float y1, const Colour& c, float thick) const
    {
        list_.AddLine(at(x0, y0), at(x1, y1), colour(c), size(thick));
    }
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2, const Colour& c) const
    {
        list_.AddTriangleFilled(at(x0, y0), at(x1, y1), at(x2, y2), colour(c));
    }
    // An arc about (x, y), angles in radians clockwise from +x (screen y runs down).
    void arc(float x, float y, float r, float from, float to, const Colour& c, float thick) const
    {
        list_.PathArcTo(at(x, y), size(r), from, to, 24);
        list_.PathStroke(colour(c), 0, size(thick));
    }

private:
    ImDrawList& list_;
    glm::vec2 min_, max_;
    IconStyle style_;
    glm::vec2 centre_{0.0f};
    float half_ = 0.0f;
};

// ---- One drawing per icon -------------------------------------------------------------------

void padlock(const Pen& p, float x, float y, float scale, const Colour& body)
{
    auto X = [&](float u) { return x + u * scale; };
    auto Y = [&](float v) { return y + v * scale; };
    p.list().PathLineTo(p.at(X(-0.32f), Y(-0.05f)));
    p.list().PathArcTo(p.at(X(0.0f), Y(-0.3f)), p.size(0.32f * scale), pi, 2.0f * pi, 16);
    p.list().PathLineTo(p.at(X(0.32f), Y(-0.05f)));
    p.list().PathStroke(p.colour(body), 0, p.size(0.13f * scale));
    p.box(X(-0.52f), Y(-0.08f), X(0.52f), Y(0.72f), body, 0.14f * scale);
    p.disc(X(0.0f), Y(0.24f), 0.1f * scale, dark);
    p.box(X(-0.04f), Y(0.26f), X(0.04f), Y(0.48f), dark);
}

void speaker(const Pen& p, bool on, ImFont* font)
{
    // The speaker in the upper part, its word below.
    constexpr float y = -0.28f;
    p.box(-0.7f, y - 0.18f, -0.4f, y + 0.18f, ink);
    p.list().AddQuadFilled(p.at(-0.42f, y - 0.18f), p.at(-0.08f, y - 0.48f), p.at(-0.08f, y + 0.48f),
                           p.at(-0.42f, y + 0.18f), p.colour(ink));
    if (on) {
        p.arc(-0.08f, y, 0.3f, -pi / 4.0f, pi / 4.0f, ink, 0.09f);
        p.arc(-0.08f, y, 0.56f, -pi / 4.0f, pi / 4.0f, ink, 0.09f);
    } else {
        p.line(0.18f, y - 0.26f, 0.66f, y + 0.26f, ink, 0.12f);
        p.line(0.66f, y - 0.26f, 0.18f, y + 0.26f, ink, 0.12f);
    }
    const char* word = on ? "On" : "Off";
    const float size = p.size(0.55f);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, word);
    const ImVec2 centre = p.at(0.0f, 0.62f);
    p.list().AddText(font, size, ImVec2(std::round(centre.x - extent.x * 0.5f), std::round(centre.y - size * 0.5f)),
                     p.colour(ink), word);
}

void pedal(const Pen& p, bool accelerator)
{
    const float w = accelerator ? 0.5f : 0.75f;
    const float h = accelerator ? 0.9f : 0.55f;
    p.box(-w, -h, w, h, plate, 0.16f);
    const int ribs = accelerator ? 5 : 3;
    for (int k = 0; k < ribs; ++k) {
        const float y = -h + (2.0f * h) * (static_cast<float>(k) + 0.5f) / static_cast<float>(ribs);
        p.box(-w + 0.14f, y - 0.05f, w - 0.14f, y + 0.05f, rib, 0.05f);
    }
}

void arrow(const Pen& p, float direction)
{
    const float d = direction;
    p.triangle(d * 0.8f, 0.0f, d * 0.05f, -0.62f, d * 0.05f, 0.62f, ink);
    const float shaft_from = d * 0.06f, shaft_to = d * -0.72f;
    p.box(std::min(shaft_from, shaft_to), -0.24f, std::max(shaft_from, shaft_to), 0.24f, ink);
}

void wheel(const Pen& p)
{
    p.ring(0.0f, 0.0f, 0.76f, ink, 0.16f);
    p.line(0.0f, 0.0f, -0.72f, 0.08f, ink, 0.14f);
    p.line(0.0f, 0.0f, 0.72f, 0.08f, ink, 0.14f);
    p.line(0.0f, 0.0f, 0.0f, 0.74f, ink, 0.14f);
    p.disc(0.0f, 0.0f, 0.22f, ink);
}

void stick(const Pen& p)
{
    p.ring(0.0f, 0.0f, 0.82f, ink, 0.07f);
    constexpr float r = 0.6f, s = 0.12f;
    p.triangle(0.0f, -r - s, -s, -r + s * 0.4f, s, -r + s * 0.4f, ink);
    p.triangle(0.0f, r + s, -s, r - s * 0.4f, s, r - s * 0.4f, ink);
    p.triangle(-r - s, 0.0f, -r + s * 0.4f, -s, -r + s * 0.4f, s, ink);
    p.triangle(r + s, 0.0f, r - s * 0.4f, -s, r - s * 0.4f, s, ink);
    p.disc(0.0f, 0.0f, 0.34f, ink);
    p.disc(0.0f, 0.0f, 0.2f, Colour::hex(0xD0D0D0));
}

void face(const Pen& p, std::uint8_t variant)
{
    const bool long_hair = variant >= 4;  // the second group of faces
    const Colour& skin = pick(skins, variant);
    const Colour& hair = pick(hairs, static_cast<std::uint8_t>(variant + variant / 4));
    p.box(-0.68f, 0.34f, 0.68f, 0.98f, pick(shirts, variant), 0.4f);
    if (long_hair) p.box(-0.46f, -0.66f, 0.46f, 0.3f, hair, 0.42f);
    p.disc(0.0f, -0.28f, 0.42f, hair);
    p.disc(0.0f, -0.16f, 0.36f, skin);
    p.disc(-0.13f, -0.18f, 0.05f, dark);
    p.disc(0.13f, -0.18f, 0.05f, dark);
    p.arc(0.0f, -0.1f, 0.14f, pi * 0.2f, pi * 0.8f, dark, 0.04f);
}

void flag(const Pen& p, std::uint8_t variant)
{
    const Flag& f = flags[variant % flags.size()];
    ImDrawList& list = p.list();
    auto band = [&](float x0, float y0, float x1, float y1, const Colour& c) {
        list.AddRectFilled(p.in_box(x0, y0), p.in_box(x1, y1), p.colour(c));
    };
    constexpr float in = 0.06f, out = 0.94f, third = (out - in) / 3.0f;
    switch (f.design) {
    case Flag::Design::vertical:
        for (int k = 0; k < 3; ++k)
            band(in + third * static_cast<float>(k), in, in + third * static_cast<float>(k + 1), out, f.colours[k]);
        break;
    case Flag::Design::horizontal:
        for (int k = 0; k < 3; ++k)
            band(in, in + third * static_cast<float>(k), out, in + third * static_cast<float>(k + 1), f.colours[k]);
        break;
    case Flag::Design::cross:
        band(in, in, out, out, f.colours[0]);
        band(0.42f, 0.2f, 0.58f, 0.8f, f.colours[1]);
        band(0.3f, 0.4f, 0.7f, 0.6f, f.colours[1]);
        break;
    case Flag::Design::nordic:
        band(in, in, out, out, f.colours[0]);
        band(0.3f, in, 0.42f, out, f.colours[1]);
        band(in, 0.43f, out, 0.57f, f.colours[1]);
        break;
    case Flag::Design::disc: {
        band(in, in, out, out, f.colours[0]);
        const glm::vec2 c = (p.min() + p.max()) * 0.5f;
        list.AddCircleFilled(ImVec2(c.x, c.y), (p.max().y - p.min().y) * 0.26f, p.colour(f.colours[1]), 40);
        break;
    }
    }
    list.AddRect(p.in_box(in, in), p.in_box(out, out), p.colour(Colour::hex(0x000000, 0.25f)), 0.0f, 0, p.size(0.02f));
}

void open_mark(const Pen& p)
{
    p.disc(0.0f, 0.0f, 0.86f, open_green);
    p.list().PathLineTo(p.at(-0.44f, 0.02f));
    p.list().PathLineTo(p.at(-0.12f, 0.34f));
    p.list().PathLineTo(p.at(0.48f, -0.32f));
    p.list().PathStroke(p.colour(ink), 0, p.size(0.2f));
}

// A level's country below its sky: a road for a transport level, a field of hay for a feeding one.
void country(const Pen& p, bool feeding)
{
    ImDrawList& list = p.list();
    constexpr float horizon = 0.6f;
    list.AddRectFilled(p.in_box(0.0f, horizon), p.in_box(1.0f, 1.0f), p.colour(feeding ? hay : grass), p.rounding(),
                       ImDrawFlags_RoundCornersBottom);
    list.AddCircleFilled(p.in_box(0.2f, 0.24f), p.size(0.16f), p.colour(sun), 24);
    if (feeding) {
        for (const float x : {0.28f, 0.55f, 0.8f}) {
            const ImVec2 at = p.in_box(x, horizon + 0.2f);
            list.AddCircleFilled(at, p.size(0.14f), p.colour(Colour::hex(0xC9A23F)), 20);
        }
    } else {
        list.AddQuadFilled(p.in_box(0.47f, horizon), p.in_box(0.53f, horizon), p.in_box(0.72f, 1.0f),
                           p.in_box(0.28f, 1.0f), p.colour(road));
    }
}

void coin(const Pen& p)
{
    p.disc(0.0f, 0.0f, 0.86f, gold);
    p.ring(0.0f, 0.0f, 0.6f, gold_edge, 0.12f);
    p.arc(0.0f, 0.0f, 0.74f, pi * 1.1f, pi * 1.4f, Colour::hex(0xFFF3C4), 0.08f);
}

}  // namespace

// ---- Paint ----------------------------------------------------------------------------------

Colour IconPainter::tile_colour(Icon icon, std::uint8_t variant)
{
    switch (icon) {
    case Icon::none: return Colour::hex(0x577590);
    case Icon::lock: return Colour::hex(0x3D3D4A);
    case Icon::sound_on: return Colour::hex(0x2A9D8F);
    case Icon::sound_off: return Colour::hex(0x6C757D);
    case Icon::accelerator: return Colour::hex(0x2A9D8F, 0.9f);
    case Icon::brake: return Colour::hex(0xE76F51, 0.9f);
    case Icon::steer_left:
    case Icon::steer_right: return Colour::hex(0x577590, 0.9f);
    case Icon::steering_wheel:
    case Icon::joystick: return Colour::hex(0xF4A261, 0.9f);
    case Icon::avatar: return variant >= 4 ? Colour::hex(0xFBEFF3) : Colour::hex(0xEEF4FB);
    case Icon::flag: return Colour::hex(0xE8E8E8);
    case Icon::level_open:
    case Icon::coin: return clear;
    case Icon::level_locked: return Colour::hex(0x8A6F5E);
    case Icon::transport_level:
    case Icon::feeding_level: return pick(skies, variant);
    }
    return clear;
}

void IconPainter::paint(ImDrawList& list, Icon icon, std::uint8_t variant, const glm::vec2& min,
                        const glm::vec2& max, const Colour& tint, const IconStyle& style) const
{
    const Pen pen(list, min, max, style);
    // The tile: a picture's own colour from the palette; a picture without a drawing is a plain
    // tile of the image's colour.
    Colour tile = icon == Icon::none ? tint : tile_colour(icon, variant);
    tile.a *= tint.a;
    if (tile.a > 0.0f) list.AddRectFilled(ImVec2(min.x, min.y), ImVec2(max.x, max.y), pen.colour(tile), style.rounding);

    switch (icon) {
    case Icon::none: break;
    case Icon::lock: padlock(pen, 0.0f, -0.1f, 1.0f, ink); break;
    case Icon::sound_on: speaker(pen, true, font_); break;
    case Icon::sound_off: speaker(pen, false, font_); break;
    case Icon::accelerator: pedal(pen, true); break;
    case Icon::brake: pedal(pen, false); break;
    case Icon::steer_left: arrow(pen, -1.0f); break;
    case Icon::steer_right: arrow(pen, 1.0f); break;
    case Icon::steering_wheel: wheel(pen); break;
    case Icon::joystick: stick(pen); break;
    case Icon::avatar: face(pen, variant); break;
    case Icon::flag: flag(pen, variant); break;
    case Icon::level_open: open_mark(pen); break;
    case Icon::level_locked: {
        // A small padlock in the corner where an open level shows its mark.
        const float side = std::min(max.x - min.x, max.y - min.y) * 0.3f;
        const Pen corner(list, {max.x - side * 1.2f, min.y + side * 0.2f}, {max.x - side * 0.2f, min.y + side * 1.2f},
                         style);
        padlock(corner, 0.0f, -0.1f, 1.0f, Colour::hex(0xFFFFFF, 0.6f));
        break;
    }
    case Icon::transport_level: country(pen, false); break;
    case Icon::feeding_level: country(pen, true); break;
    case Icon::coin: coin(pen); break;
    }
}

}  // namespace wh::window
