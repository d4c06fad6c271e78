#include "app/window/icon_painter.h"

#include <imgui.h>

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/window/palette.h"

namespace wh::window {

// Sections: the pictures' own colours · the pen · the controls · people · flags · levels and
// things · paint.

namespace {

constexpr float pi = 3.14159265f;

// ---- The pictures' own colours --------------------------------------------------------------

// Each level's sky, so that neighbouring tiles read apart.
constexpr std::array<Colour, 5> skies{Colour::hex(0x8CBCEB), Colour::hex(0xA8D5E2), Colour::hex(0xF6C28B),
                                      Colour::hex(0xB8B5E8), Colour::hex(0x9AD1B0)};

template <std::size_t N>
const Colour& pick(const std::array<Colour, N>& colours, std::uint8_t variant)
{
    return colours[variant % N];
}

// ---- The pen: a box's unit square, -1..1 each way from its middle, turned about it ----------

class Pen {
public:
    Pen(ImDrawList& list, const glm::vec2& min, const glm::vec2& max, const IconStyle& style, float turn = 0.0f)
        : list_(list), min_(min), max_(max), style_(style), turn_(turn), cos_(std::cos(turn)), sin_(std::sin(turn))
    {
        centre_ = (min + max) * 0.5f;
        half_ = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    }
    // The same box, its drawing turned `radians` clockwise about the middle.
    Pen turned(float radians) const { return Pen(list_, min_, max_, style_, turn_ + radians); }
    // A smaller pen: the unit square of the box of half-size `half` about (x, y).
    Pen inner(float x, float y, float half) const
    {
        const ImVec2 c = at(x, y);
        const float h = size(half);
        return Pen(list_, {c.x - h, c.y - h}, {c.x + h, c.y + h}, style_, turn_);
    }

    ImDrawList& list() const { return list_; }
    glm::vec2 min() const { return min_; }
    glm::vec2 max() const { return max_; }
    // A point of the unit square, and one of the whole box (0..1 each way).
    ImVec2 at(float x, float y) const
    {
        return {centre_.x + (x * cos_ - y * sin_) * half_, centre_.y + (x * sin_ + y * cos_) * half_};
    }
    ImVec2 in_box(float x, float y) const { return {min_.x + x * (max_.x - min_.x), min_.y + y * (max_.y - min_.y)}; }
    float size(float units) const { return units * half_; }
    ImU32 colour(const Colour& c) const
    {
        auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return IM_COL32(channel(c.r * style_.shade), channel(c.g * style_.shade), channel(c.b * style_.shade),
                        channel(c.a * style_.alpha));
    }
    float rounding() const { return style_.rounding; }

    // An upright box (turned with the pen as a plain quad; rounded only when not turned).
    void box(float x0, float y0, float x1, float y1, const Colour& c, float round = 0.0f) const
    {
        if (turn_ == 0.0f)
            list_.AddRectFilled(at(x0, y0), at(x1, y1), colour(c), size(round));
        else
            list_.AddQuadFilled(at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1), colour(c));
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
    void quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, const Colour& c) const
    {
        list_.AddQuadFilled(at(x0, y0), at(x1, y1), at(x2, y2), at(x3, y3), colour(c));
    }
    // An arc about (x, y), angles in radians clockwise from +x (screen y runs down).
    void arc(float x, float y, float r, float from, float to, const Colour& c, float thick) const
    {
        list_.PathArcTo(at(x, y), size(r), from + turn_, to + turn_, 24);
        list_.PathStroke(colour(c), 0, size(thick));
    }
    // A filled slice of a disc between two angles (a cap of hair, a dome, a beard).
    void slice(float x, float y, float r, float from, float to, const Colour& c) const
    {
        list_.PathArcTo(at(x, y), size(r), from + turn_, to + turn_, 24);
        list_.PathFillConvex(colour(c));
    }
    void text(const char* word, float x, float y, float height, const Colour& c, ImFont* font) const
    {
        const float s = size(height);
        const ImVec2 extent = font->CalcTextSizeA(s, FLT_MAX, 0.0f, word);
        const ImVec2 centre = at(x, y);
        list_.AddText(font, s, ImVec2(std::round(centre.x - extent.x * 0.5f), std::round(centre.y - s * 0.5f)),
                      colour(c), word);
    }

private:
    ImDrawList& list_;
    glm::vec2 min_, max_;
    IconStyle style_;
    float turn_, cos_, sin_;
    glm::vec2 centre_{0.0f};
    float half_ = 0.0f;
};

// ---- The controls ---------------------------------------------------------------------------

void padlock(const Pen& p, float x, float y, float scale, const Colour& body, const Colour& hole)
{
    auto X = [&](float u) { return x + u * scale; };
    auto Y = [&](float v) { return y + v * scale; };
    p.list().PathLineTo(p.at(X(-0.32f), Y(-0.05f)));
    p.list().PathArcTo(p.at(X(0.0f), Y(-0.3f)), p.size(0.32f * scale), pi, 2.0f * pi, 16);
    p.list().PathLineTo(p.at(X(0.32f), Y(-0.05f)));
    p.list().PathStroke(p.colour(body), 0, p.size(0.13f * scale));
    p.box(X(-0.52f), Y(-0.08f), X(0.52f), Y(0.72f), body, 0.14f * scale);
    p.disc(X(0.0f), Y(0.24f), 0.1f * scale, hole);
    p.box(X(-0.04f), Y(0.26f), X(0.04f), Y(0.48f), hole);
}

void speaker(const Pen& p, bool on, ImFont* font)
{
    // The speaker in the upper part, its word below.
    constexpr float y = -0.28f;
    p.box(-0.7f, y - 0.18f, -0.4f, y + 0.18f, palette::ink);
    p.quad(-0.42f, y - 0.18f, -0.08f, y - 0.48f, -0.08f, y + 0.48f, -0.42f, y + 0.18f, palette::ink);
    if (on) {
        p.arc(-0.08f, y, 0.3f, -pi / 4.0f, pi / 4.0f, palette::ink, 0.09f);
        p.arc(-0.08f, y, 0.56f, -pi / 4.0f, pi / 4.0f, palette::ink, 0.09f);
    } else {
        p.line(0.18f, y - 0.26f, 0.66f, y + 0.26f, palette::ink, 0.12f);
        p.line(0.66f, y - 0.26f, 0.18f, y + 0.26f, palette::ink, 0.12f);
    }
    p.text(on ? "On" : "Off", 0.0f, 0.62f, 0.55f, palette::ink, font);
}

// The accelerator is a tall pedal with an arrow ahead; the brake a wide one with an arrow back
// (holding it reverses), so the two differ in shape as well as in colour.
void pedal(const Pen& p, bool accelerator)
{
    const float w = accelerator ? 0.46f : 0.8f;
    const float h = accelerator ? 0.86f : 0.5f;
    p.box(-w, -h + 0.06f, w, h + 0.06f, palette::shadow, 0.18f);
    p.box(-w, -h, w, h, palette::plate, 0.18f);
    for (const float x : {-w + 0.1f, w - 0.16f}) p.box(x, -h + 0.14f, x + 0.06f, h - 0.14f, palette::grip);
    if (accelerator) {
        p.triangle(0.0f, -0.56f, -0.3f, -0.1f, 0.3f, -0.1f, palette::ink);
        p.box(-0.12f, -0.12f, 0.12f, 0.5f, palette::ink, 0.04f);
    } else {
        p.triangle(0.0f, 0.36f, -0.34f, 0.0f, 0.34f, 0.0f, palette::ink);
        p.box(-0.13f, -0.34f, 0.13f, 0.02f, palette::ink, 0.04f);
    }
}

// A chevron arrow; both arrows of a pair are one drawing, mirrored, in one colour.
void arrow(const Pen& p, float direction)
{
    const float d = direction;
    p.triangle(d * 0.8f, 0.0f, d * 0.05f, -0.62f, d * 0.05f, 0.62f, palette::ink);
    const float shaft_from = d * 0.06f, shaft_to = d * -0.72f;
    p.box(std::min(shaft_from, shaft_to), -0.24f, std::max(shaft_from, shaft_to), 0.24f, palette::ink);
}

// A steering wheel seen from the driver's seat: a thick rim with grips at ten to two, three
// spokes to a hub, and a mark on top that shows how far it is turned.
void wheel(const Pen& flat, float turn)
{
    flat.ring(0.0f, 0.05f, 0.8f, palette::shadow, 0.26f);
    const Pen p = flat.turned(turn);
    p.ring(0.0f, 0.0f, 0.8f, palette::rim, 0.22f);
    p.arc(0.0f, 0.0f, 0.8f, pi * 1.05f, pi * 1.35f, palette::grip, 0.2f);
    p.arc(0.0f, 0.0f, 0.8f, pi * 1.65f, pi * 1.95f, palette::grip, 0.2f);
    p.ring(0.0f, 0.0f, 0.92f, palette::spoke, 0.03f);
    p.quad(-0.72f, -0.04f, -0.2f, -0.12f, -0.2f, 0.12f, -0.72f, 0.14f, palette::spoke);
    p.quad(0.72f, -0.04f, 0.2f, -0.12f, 0.2f, 0.12f, 0.72f, 0.14f, palette::spoke);
    p.quad(-0.1f, 0.2f, 0.1f, 0.2f, 0.16f, 0.72f, -0.16f, 0.72f, palette::spoke);
    p.disc(0.0f, 0.0f, 0.3f, palette::rim);
    p.ring(0.0f, 0.0f, 0.3f, palette::spoke, 0.05f);
    p.disc(0.0f, 0.0f, 0.1f, palette::spoke);
    p.arc(0.0f, 0.0f, 0.8f, pi * 1.44f, pi * 1.56f, palette::top_mark, 0.24f);
}

// A stick: a round base with its four ways marked, the knob where the finger holds it.
void stick(const Pen& p, const glm::vec2& knob)
{
    p.disc(0.0f, 0.0f, 0.9f, Colour{palette::plate.r, palette::plate.g, palette::plate.b, 0.7f});
    p.ring(0.0f, 0.0f, 0.88f, palette::spoke, 0.05f);
    constexpr float r = 0.66f, s = 0.12f;
    p.triangle(0.0f, -r - s, -s, -r + s * 0.4f, s, -r + s * 0.4f, palette::spoke);
    p.triangle(0.0f, r + s, -s, r - s * 0.4f, s, r - s * 0.4f, palette::spoke);
    p.triangle(-r - s, 0.0f, -r + s * 0.4f, -s, -r + s * 0.4f, s, palette::spoke);
    p.triangle(r + s, 0.0f, r - s * 0.4f, -s, r - s * 0.4f, s, palette::spoke);
    // The knob travels up to half the base's radius; past its round edge it stays on the edge.
    glm::vec2 k = glm::clamp(knob, glm::vec2(-1.0f), glm::vec2(1.0f));
    const float length = std::sqrt(k.x * k.x + k.y * k.y);
    if (length > 1.0f) k /= length;
    const glm::vec2 at = k * 0.5f;
    p.disc(at.x, at.y + 0.05f, 0.36f, palette::shadow);
    p.disc(at.x, at.y, 0.36f, palette::ink);
    p.ring(at.x, at.y, 0.24f, palette::spoke, 0.05f);
    p.disc(at.x - 0.1f, at.y - 0.12f, 0.08f, Colour::hex(0xFFFFFF));
}

// The buttons scheme as a choice: two steering arrows and a pedal.
void control_buttons(const Pen& p)
{
    arrow(p.inner(-0.56f, 0.0f, 0.4f), -1.0f);
    arrow(p.inner(0.1f, 0.0f, 0.4f), 1.0f);
    p.box(0.5f, -0.56f, 0.9f, 0.56f, palette::go, 0.1f);
    p.triangle(0.7f, -0.36f, 0.57f, -0.1f, 0.83f, -0.1f, palette::ink);
}

// The tilt scheme as a choice: a phone held sideways, tipped, under a curved arrow.
void control_tilt(const Pen& p)
{
    const Pen phone = p.inner(0.0f, 0.16f, 0.62f).turned(-0.3f);
    phone.box(-0.9f, -0.48f, 0.9f, 0.48f, palette::rim);
    phone.box(-0.72f, -0.36f, 0.72f, 0.36f, palette::steer);
    phone.disc(0.8f, 0.0f, 0.05f, palette::spoke);
    p.arc(0.0f, 0.3f, 0.86f, pi * 1.22f, pi * 1.78f, palette::ink, 0.08f);
    // An arrowhead at each end of the arc: it tips either way.
    const float a0 = pi * 1.22f, a1 = pi * 1.78f;
    const float x0 = 0.86f * std::cos(a0), y0 = 0.3f + 0.86f * std::sin(a0);
    const float x1 = 0.86f * std::cos(a1), y1 = 0.3f + 0.86f * std::sin(a1);
    p.triangle(x0 - 0.14f, y0 + 0.02f, x0 + 0.1f, y0 - 0.12f, x0 + 0.08f, y0 + 0.16f, palette::ink);
    p.triangle(x1 + 0.14f, y1 + 0.02f, x1 - 0.1f, y1 - 0.12f, x1 - 0.08f, y1 + 0.16f, palette::ink);
}

// ---- People ---------------------------------------------------------------------------------

// Each person is drawn from a build of their own: a haircut (short ones for the men, long ones
// for the women), what they wear at the neck, a face's details and their colours.
enum class Hair : unsigned char { crop, cap, beard, side_part, long_straight, ponytail, bun, curls };

struct Person {
    Hair hair;
    Colour skin, hair_colour, shirt;
};
constexpr std::array<Person, 8> people{{
    {Hair::crop, Colour::hex(0xF1C9A5), Colour::hex(0x2B1B12), Colour::hex(0x2A9D8F)},
    {Hair::cap, Colour::hex(0xD9A27A), Colour::hex(0x5A3A22), Colour::hex(0xE9C46A)},
    {Hair::beard, Colour::hex(0xA86F4C), Colour::hex(0x1E1E1E), Colour::hex(0x577590)},
    {Hair::side_part, Colour::hex(0x7A4E33), Colour::hex(0x161616), Colour::hex(0x8AB17D)},
    {Hair::long_straight, Colour::hex(0xF1C9A5), Colour::hex(0xD9B45A), Colour::hex(0xB5179E)},
    {Hair::ponytail, Colour::hex(0xD9A27A), Colour::hex(0x7B2E12), Colour::hex(0x4361EE)},
    {Hair::bun, Colour::hex(0xA86F4C), Colour::hex(0x2B1B12), Colour::hex(0xF77F00)},
    {Hair::curls, Colour::hex(0x7A4E33), Colour::hex(0x1E1E1E), Colour::hex(0x06A77D)},
}};

constexpr Colour cap_red = Colour::hex(0xC1121F);
constexpr Colour lips = Colour::hex(0xC2185B);
constexpr Colour earring = palette::gold;
constexpr Colour lens = Colour::hex(0xFFFFFF, 0.35f);
constexpr Colour flower = Colour::hex(0xFF5D8F);

constexpr float head_y = -0.14f;
constexpr float head_r = 0.34f;

bool is_woman(Hair h) { return h >= Hair::long_straight; }

void shoulders(const Pen& p, const Person& who)
{
    const bool woman = is_woman(who.hair);
    const float w = woman ? 0.62f : 0.72f;
    constexpr float chest = 0.74f;
    p.slice(0.0f, chest, w, pi, 2.0f * pi, who.shirt);
    p.box(-w, chest - 0.03f, w, 1.0f, who.shirt);  // over the slice's soft edge
    p.box(-0.11f, head_y + 0.2f, 0.11f, 0.46f, who.skin);
    if (woman) {
        p.triangle(-0.2f, 0.4f, 0.2f, 0.4f, 0.0f, 0.66f, who.skin);  // a V neckline
    } else {
        p.slice(0.0f, 0.4f, 0.16f, 0.0f, pi, who.skin);                // a round collar
        p.line(-0.16f, 0.42f, -0.3f, 0.6f, Colour::hex(0x000000, 0.25f), 0.04f);
        p.line(0.16f, 0.42f, 0.3f, 0.6f, Colour::hex(0x000000, 0.25f), 0.04f);
    }
}

void face(const Pen& p, const Person& who)
{
    const bool woman = is_woman(who.hair);
    for (const float side : {-1.0f, 1.0f}) p.disc(side * head_r, head_y + 0.02f, 0.07f, who.skin);
    p.disc(0.0f, head_y, head_r, who.skin);
    for (const float side : {-1.0f, 1.0f}) {
        p.disc(side * 0.13f, head_y - 0.01f, 0.045f, palette::dark);
        if (woman) {
            p.line(side * 0.16f, head_y - 0.05f, side * 0.22f, head_y - 0.1f, palette::dark, 0.025f);
            p.disc(side * head_r, head_y + 0.12f, 0.04f, earring);
        } else {
            p.line(side * 0.07f, head_y - 0.11f, side * 0.2f, head_y - 0.12f, who.hair_colour, 0.045f);
        }
    }
    if (woman) {
        p.arc(0.0f, head_y + 0.06f, 0.1f, pi * 0.25f, pi * 0.75f, lips, 0.06f);
    } else {
        p.arc(0.0f, head_y + 0.04f, 0.12f, pi * 0.2f, pi * 0.8f, palette::dark, 0.035f);
    }
}

// What goes behind the head (long hair, a ponytail, a bun) and what goes over it.
void hair_behind(const Pen& p, const Person& who)
{
    const Colour& h = who.hair_colour;
    switch (who.hair) {
    case Hair::long_straight: p.box(-0.46f, head_y - 0.38f, 0.46f, 0.5f, h, 0.36f); break;
    case Hair::ponytail:
        p.quad(0.22f, head_y - 0.16f, 0.5f, head_y - 0.1f, 0.62f, head_y + 0.5f, 0.42f, head_y + 0.56f, h);
        p.disc(0.52f, head_y + 0.53f, 0.1f, h);
        break;
    case Hair::bun: p.disc(0.0f, head_y - head_r - 0.1f, 0.17f, h); break;
    case Hair::curls:
        for (int k = 0; k <= 9; ++k) {
            const float a = pi * (0.85f + 1.3f * static_cast<float>(k) / 9.0f);
            p.disc(0.4f * std::cos(a), head_y + 0.05f + 0.4f * std::sin(a), 0.15f, h);
        }
        break;
    default: break;
    }
}

void hair_over(const Pen& p, const Person& who)
{
    const Colour& h = who.hair_colour;
    switch (who.hair) {
    case Hair::crop: p.slice(0.0f, head_y - 0.02f, head_r + 0.02f, pi * 1.02f, pi * 1.98f, h); break;
    case Hair::cap:
        p.slice(0.0f, head_y - 0.06f, head_r + 0.03f, pi, 2.0f * pi, cap_red);
        p.box(-0.02f, head_y - 0.1f, 0.56f, head_y - 0.02f, cap_red, 0.03f);
        p.disc(0.0f, head_y - head_r - 0.08f, 0.04f, Colour::hex(0x7A0C14));
        break;
    case Hair::beard:
        p.slice(0.0f, head_y - 0.02f, head_r + 0.02f, pi * 1.05f, pi * 1.95f, h);
        p.slice(0.0f, head_y + 0.06f, head_r - 0.02f, pi * 0.04f, pi * 0.96f, h);
        p.arc(0.0f, head_y + 0.08f, 0.1f, pi * 0.2f, pi * 0.8f, who.skin, 0.05f);
        break;
    case Hair::side_part:
        p.slice(0.0f, head_y - 0.02f, head_r + 0.03f, pi * 1.0f, pi * 2.0f, h);
        p.triangle(-0.34f, head_y - 0.08f, 0.1f, head_y - 0.3f, -0.1f, head_y - 0.02f, h);
        for (const float side : {-1.0f, 1.0f}) {
            p.disc(side * 0.14f, head_y - 0.01f, 0.1f, lens);
            p.ring(side * 0.14f, head_y - 0.01f, 0.1f, palette::dark, 0.035f);
        }
        p.line(-0.04f, head_y - 0.02f, 0.04f, head_y - 0.02f, palette::dark, 0.035f);
        p.box(-0.12f, head_y + 0.06f, 0.12f, head_y + 0.1f, h, 0.02f);
        break;
    case Hair::long_straight:
        p.slice(0.0f, head_y - 0.04f, head_r + 0.04f, pi * 1.05f, pi * 1.95f, h);
        p.box(-0.4f, head_y - 0.12f, -0.26f, head_y + 0.48f, h, 0.06f);
        p.box(0.26f, head_y - 0.12f, 0.4f, head_y + 0.48f, h, 0.06f);
        break;
    case Hair::ponytail:
        p.slice(0.0f, head_y - 0.04f, head_r + 0.03f, pi * 1.0f, pi * 2.0f, h);
        p.box(0.26f, head_y - 0.24f, 0.38f, head_y - 0.12f, flower, 0.03f);  // the band
        break;
    case Hair::bun:
        p.slice(0.0f, head_y - 0.03f, head_r + 0.03f, pi * 1.02f, pi * 1.98f, h);
        p.box(-0.18f, head_y - head_r - 0.04f, 0.18f, head_y - head_r + 0.02f, flower, 0.02f);
        break;
    case Hair::curls:
        p.slice(0.0f, head_y - 0.05f, head_r + 0.02f, pi * 1.08f, pi * 1.92f, h);
        p.disc(-0.26f, head_y - 0.3f, 0.08f, flower);
        p.disc(-0.26f, head_y - 0.3f, 0.03f, palette::gold);
        break;
    }
}

void person(const Pen& p, std::uint8_t variant)
{
    const Person& who = people[variant % people.size()];
    hair_behind(p, who);
    shoulders(p, who);
    face(p, who);
    hair_over(p, who);
}

// ---- Flags ----------------------------------------------------------------------------------

// The scenes name each flag by its variant: keep these in the names' order.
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

// ---- Levels and things ----------------------------------------------------------------------

// An open level's mark: a green play button (the tick is the mark of a choice made).
void open_mark(const Pen& p)
{
    p.disc(0.0f, 0.04f, 0.9f, palette::shadow);
    p.disc(0.0f, 0.0f, 0.86f, palette::go);
    p.ring(0.0f, 0.0f, 0.86f, palette::ink, 0.08f);
    p.triangle(-0.24f, -0.42f, -0.24f, 0.42f, 0.46f, 0.0f, palette::ink);
}

// An open level: its sky, then its country — a road for a transport level, a field of hay bales
// behind a fence for a feeding one. The bottom of the tile stays calm for the level's number.
void country(const Pen& p, bool feeding)
{
    ImDrawList& list = p.list();
    constexpr float horizon = 0.42f;
    list.AddRectFilled(p.in_box(0.0f, horizon), p.in_box(1.0f, 1.0f), p.colour(feeding ? palette::hay : palette::grass),
                       p.rounding(), ImDrawFlags_RoundCornersBottom);
    list.AddCircleFilled(p.in_box(0.2f, 0.22f), p.size(0.16f), p.colour(palette::sun), 24);
    if (feeding) {
        for (const float x : {0.14f, 0.5f, 0.86f}) {
            const ImVec2 at = p.in_box(x, horizon + 0.1f);
            list.AddCircleFilled(at, p.size(0.2f), p.colour(palette::bale), 24);
            list.AddCircle(at, p.size(0.11f), p.colour(palette::gold_edge), 20, p.size(0.04f));
        }
    } else {
        list.AddQuadFilled(p.in_box(0.46f, horizon), p.in_box(0.54f, horizon), p.in_box(0.78f, 1.0f),
                           p.in_box(0.22f, 1.0f), p.colour(palette::road));
        list.AddLine(p.in_box(0.5f, horizon + 0.04f), p.in_box(0.5f, horizon + 0.16f), p.colour(palette::road_line),
                     p.size(0.04f));
    }
}

void coin(const Pen& p)
{
    p.disc(0.0f, 0.0f, 0.86f, palette::gold);
    p.ring(0.0f, 0.0f, 0.6f, palette::gold_edge, 0.12f);
    p.arc(0.0f, 0.0f, 0.74f, pi * 1.1f, pi * 1.4f, palette::gold_shine, 0.08f);
}

// A truck from the side in a skin's paint, with the skin's pattern over its box.
void painted_truck(const Pen& p, const Colour& paint, std::uint8_t pattern)
{
    const Colour body{paint.r, paint.g, paint.b, 1.0f};
    const Colour over = Colour::hex(0xFFFFFF, 0.6f);
    const Colour edge = Colour::hex(0x000000, 0.35f);
    p.box(-0.9f, -0.42f, 0.22f, 0.28f, body, 0.04f);
    if (pattern == 1) {
        for (const float y : {-0.26f, -0.02f}) p.box(-0.9f, y, 0.22f, y + 0.1f, over);
    } else if (pattern == 2) {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 8; ++col)
                if ((row + col) % 2 == 0) {
                    const float x = -0.9f + 0.14f * static_cast<float>(col);
                    const float y = -0.42f + 0.175f * static_cast<float>(row);
                    p.box(x, y, x + 0.14f, y + 0.175f, over);
                }
    }
    p.list().AddRect(p.at(-0.9f, -0.42f), p.at(0.22f, 0.28f), p.colour(edge), p.size(0.04f), 0, p.size(0.03f));
    p.box(0.28f, -0.2f, 0.86f, 0.28f, body, 0.08f);
    p.box(0.5f, -0.12f, 0.8f, 0.06f, Colour::hex(0x9ED0F0), 0.03f);
    p.list().AddRect(p.at(0.28f, -0.2f), p.at(0.86f, 0.28f), p.colour(edge), p.size(0.08f), 0, p.size(0.03f));
    for (const float x : {-0.62f, -0.3f, 0.6f}) {
        p.disc(x, 0.36f, 0.15f, palette::dark);
        p.disc(x, 0.36f, 0.06f, palette::spoke);
    }
}

}  // namespace

// ---- Paint ----------------------------------------------------------------------------------

Colour IconPainter::tile_colour(Icon icon, std::uint8_t variant)
{
    switch (icon) {
    case Icon::none: return palette::off;
    case Icon::lock: return palette::locked;
    case Icon::sound_on: return palette::go;
    case Icon::sound_off: return palette::off;
    case Icon::accelerator: return {palette::go.r, palette::go.g, palette::go.b, 0.92f};
    case Icon::brake: return {palette::stop.r, palette::stop.g, palette::stop.b, 0.92f};
    case Icon::steer_left:
    case Icon::steer_right: return {palette::steer.r, palette::steer.g, palette::steer.b, 0.92f};
    case Icon::avatar: return variant >= 4 ? palette::female_backdrop : palette::male_backdrop;
    case Icon::flag: return palette::cloth;
    case Icon::level_locked: return palette::locked;
    case Icon::transport_level:
    case Icon::feeding_level: return pick(skies, variant);
    case Icon::truck_skin: return palette::swatch_backdrop;
    case Icon::steering_wheel:
    case Icon::joystick:
    case Icon::level_open:
    case Icon::coin:
    case Icon::control_buttons:
    case Icon::control_tilt: return palette::clear;  // drawn straight onto what is behind
    }
    return palette::clear;
}

LabelPlace IconPainter::label_place(Icon icon)
{
    switch (icon) {
    case Icon::transport_level:
    case Icon::feeding_level:
    case Icon::level_locked: return LabelPlace::badge;
    case Icon::control_buttons:
    case Icon::control_tilt:
    case Icon::steering_wheel:
    case Icon::joystick: return LabelPlace::below;
    default: return LabelPlace::over;
    }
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
    case Icon::lock: padlock(pen, 0.0f, -0.1f, 1.0f, palette::ink, palette::locked); break;
    case Icon::sound_on: speaker(pen, true, font_); break;
    case Icon::sound_off: speaker(pen, false, font_); break;
    case Icon::accelerator: pedal(pen, true); break;
    case Icon::brake: pedal(pen, false); break;
    case Icon::steer_left: arrow(pen, -1.0f); break;
    case Icon::steer_right: arrow(pen, 1.0f); break;
    case Icon::steering_wheel: wheel(pen, style.turn); break;
    case Icon::joystick: stick(pen, style.knob); break;
    case Icon::avatar: person(pen, variant); break;
    case Icon::flag: flag(pen, variant); break;
    case Icon::level_open: open_mark(pen); break;
    case Icon::level_locked: {
        // A big padlock above the badge the level's number stands on.
        const float w = max.x - min.x, h = max.y - min.y;
        const float side = std::min(w, h * 0.62f);
        const glm::vec2 c{(min.x + max.x) * 0.5f, min.y + h * 0.34f};
        const Pen lock(list, c - glm::vec2(side * 0.5f), c + glm::vec2(side * 0.5f), style);
        padlock(lock, 0.0f, -0.12f, 0.9f, palette::locked_ink, palette::locked);
        break;
    }
    case Icon::transport_level: country(pen, false); break;
    case Icon::feeding_level: country(pen, true); break;
    case Icon::coin: coin(pen); break;
    case Icon::truck_skin: painted_truck(pen, tint, variant); break;
    case Icon::control_buttons: control_buttons(pen); break;
    case Icon::control_tilt: control_tilt(pen); break;
    }
}

}  // namespace wh::window
