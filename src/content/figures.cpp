/*
 * Builds every figure by adding coloured primitive parts to the caller's Visual and keeps no state
 * of its own, so several figures can go into one visual. Each part is given its full size and its
 * centre, which is why heights are so often halved: a part standing on the ground has its centre
 * half its height up. Most beasts start from quadruped(), which draws the common body and returns
 * where the head went; eyes, ears and snouts are then placed from that head. Vehicles point along
 * +Z and beasts along -Z, so the signs of the z offsets differ between them.
 */
#include "content/figures.h"

#include <array>
#include <cmath>

namespace wh::content {

namespace {

using S = VisualShape;
using glm::vec3;

constexpr Colour tyre = Colour::hex(0x1E1E1E);
constexpr Colour steel = Colour::hex(0x5A5F66);
constexpr Colour glass = Colour::hex(0x8EC9E8, 0.85f);
constexpr Colour light = Colour::hex(0xFFF2B0);
constexpr Colour wood = Colour::hex(0x8B5A2B);
constexpr Colour white = Colour::hex(0xF2F2F2);
constexpr Colour black = Colour::hex(0x202020);
constexpr Colour red = Colour::hex(0xD03030);

// A wheel seen from the side: a squashed sphere, since parts do not turn.
void wheel(Visual& v, const vec3& at, float diameter)
{
    // `at` is the hub, so a wheel touches the ground only when its y is half the diameter, as with
    // 0.55 and 1.1 in the truck and trailer.
    v.add(S::sphere, {0.45f, diameter, diameter}, tyre, at);
}

// A four-legged animal's build.
struct Build {
    // The builds below are filled in by position, so reordering these fields would silently
    // reshape every animal.
    Colour coat;
    float length;  // body
    float height;  // body
    float width;   // body
    float legs;    // leg height: the body's underside
    // The eyes and ears scale with this too, but snouts, tusks and manes are in fixed metres and
    // need adjusting by hand.
    float head;    // head size
    float neck;    // 0: head straight on the body
    float tail;    // 0: none
};

// Where the head went, so the beast's own details can be added around it.
struct Head {
    // In the visual's frame with the beast's `at` already added, so details must not add it again.
    vec3 centre;
    float size;
};

// Assembles body, legs, optional neck, head and optional tail from the build's proportions, with
// the feet at the height of `at`. It must run before eyes() and ears(), which need the head it
// returns.
Head quadruped(Visual& v, const Build& b, const vec3& at)
{
    // The bear, with legs 0.6 and height 1.1, gets its body centre at 1.15, so the body spans 0.6
    // to 1.7.
    const float body_y = b.legs + b.height * 0.5f;
    v.add(S::box, {b.width, b.height, b.length}, b.coat, at + vec3(0.0f, body_y, 0.0f));
    // Leg centres lie 0.32 of the width out and half a leg adds 0.14, so the legs end at 0.46,
    // just inside the body's sides at 0.5.
    const float leg = b.width * 0.28f;
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            v.add(S::cylinder, {leg, b.legs, leg}, b.coat,
                  at + vec3(x * b.width * 0.32f, b.legs * 0.5f, z * b.length * 0.38f));
    // Without a neck the head must touch the body itself: it is 1.2 head sizes long and centred
    // 0.35 in front of the body, so its back sinks 0.25 of a head size into the chest.
    vec3 head{0.0f, b.legs + b.height * 0.85f, -b.length * 0.5f - b.head * 0.35f};
    if (b.neck > 0.0f) {
        const float neck = b.width * 0.32f;
        // The neck is lowered by 0.2 to root it in the body. Its top is then 0.2 below the head's
        // centre, so a head smaller than 0.4 would float above it. The giraffe's neck runs from
        // 2.8 to 5.0 and its head from 4.95 to 5.45.
        v.add(S::box, {neck, b.neck, neck}, b.coat,
              at + vec3(0.0f, b.legs + b.height + b.neck * 0.5f - 0.2f, -b.length * 0.45f));
        head = {0.0f, b.legs + b.height + b.neck, -b.length * 0.5f - b.head * 0.2f};
    }
    v.add(S::box, {b.head * 0.9f, b.head, b.head * 1.2f}, b.coat, at + head);
    // The tail starts flush with the rump: the elephant's runs from 1.8 to 2.4 behind its centre.
    if (b.tail > 0.0f)
        v.add(S::box, {0.12f, 0.12f, b.tail}, b.coat,
              at + vec3(0.0f, b.legs + b.height * 0.8f, b.length * 0.5f + b.tail * 0.5f));
    return {at + head, b.head};
}

// Centres each eye on the front face of the head box, 0.6 head sizes ahead of its middle, so half
// of the sphere shows.
void eyes(Visual& v, const Head& h)
{
    for (float x : {-1.0f, 1.0f})
        v.add(S::sphere, vec3(h.size * 0.14f), black,
              h.centre + vec3(x * h.size * 0.28f, h.size * 0.15f, -h.size * 0.6f));
}

// The ears begin 0.425 head sizes above the head's centre, below its top at 0.5, so they are
// rooted in it.
void ears(Visual& v, const Head& h, const Colour& c)
{
    for (float x : {-1.0f, 1.0f})
        v.add(S::box, {h.size * 0.22f, h.size * 0.35f, h.size * 0.12f}, c,
              h.centre + vec3(x * h.size * 0.3f, h.size * 0.6f, 0.0f));
}

}  // namespace

void truck_figure(Visual& v)
{
    // Near white, because the skin's texture multiplies this colour and a darker one would dull
    // every skin.
    constexpr Colour body = Colour::hex(0xF4F4F4);  // under the skin
    v.add(S::box, {2.3f, 0.45f, 7.0f}, steel, {0.0f, 0.85f, 0.0f});  // chassis
    v.add(S::box, {2.5f, 2.1f, 2.3f}, body, {0.0f, 2.1f, 2.3f});     // cab
    // The cab's front face is at 3.45; the glass reaches 3.49, so it stands proud of the cab
    // instead of being hidden in it.
    v.add(S::box, {2.3f, 0.9f, 0.06f}, glass, {0.0f, 2.55f, 3.46f});  // windscreen
    v.add(S::box, {2.5f, 1.7f, 4.3f}, body, {0.0f, 1.95f, -1.3f});   // load box
    v.add(S::box, {2.5f, 0.35f, 0.25f}, steel, {0.0f, 0.8f, 3.45f});  // bumper
    for (float x : {-0.85f, 0.85f}) v.add(S::box, {0.35f, 0.25f, 0.06f}, light, {x, 1.3f, 3.48f});
    for (float x : {-1.2f, 1.2f})
        for (float z : {2.4f, -1.6f, -2.8f}) wheel(v, {x, 0.55f, z}, 1.1f);
}

void trailer_figure(Visual& v)
{
    constexpr Colour sides = Colour::hex(0x2F6F9F);
    v.add(S::box, {2.5f, 0.4f, 8.6f}, steel, {0.0f, 0.95f, 0.0f});  // bed
    // The sides span 1.15 to 2.95, exactly from the top of the bed to the underside of the roof.
    for (float x : {-1.2f, 1.2f}) v.add(S::box, {0.1f, 1.8f, 8.6f}, sides, {x, 2.05f, 0.0f});  // slatted sides
    v.add(S::box, {2.5f, 1.8f, 0.1f}, sides, {0.0f, 2.05f, -4.25f});  // tail gate
    v.add(S::box, {2.5f, 0.1f, 8.6f}, sides, {0.0f, 3.0f, 0.0f});     // roof
    v.add(S::box, {0.2f, 0.2f, 1.6f}, steel, {0.0f, 0.9f, 4.9f});     // hitch, to the truck
    for (float x : {-1.2f, 1.2f})
        for (float z : {-2.2f, -3.4f}) wheel(v, {x, 0.55f, z}, 1.1f);
}

// Each case gives its own build and then adds what sets the animal apart. There is no default, so
// a new Beast without a case would add no parts.
void beast_figure(Visual& v, Beast beast, const vec3& at)
{
    switch (beast) {
    case Beast::bear: {
        const Colour coat = Colour::hex(0x6B4423);
        const Head h = quadruped(v, {coat, 2.0f, 1.1f, 1.1f, 0.6f, 0.65f, 0.0f, 0.0f}, at);
        // Round ears in place of the upright boxes of ears().
        v.add(S::sphere, vec3(0.3f), coat, h.centre + vec3(-0.22f, 0.38f, 0.0f));
        v.add(S::sphere, vec3(0.3f), coat, h.centre + vec3(0.22f, 0.38f, 0.0f));
        v.add(S::box, {0.3f, 0.25f, 0.3f}, Colour::hex(0x4A2E17), h.centre + vec3(0.0f, -0.1f, -0.45f));
        eyes(v, h);
        break;
    }
    case Beast::elephant: {
        const Colour coat = Colour::hex(0x8C8C8C);
        const Head h = quadruped(v, {coat, 3.6f, 2.0f, 1.8f, 1.4f, 1.3f, 0.0f, 0.6f}, at);
        // The trunk hangs at the front of the head from 3.05 down to 1.35, clear of the ground.
        v.add(S::cylinder, {0.32f, 1.7f, 0.32f}, coat, h.centre + vec3(0.0f, -0.9f, -0.75f));  // trunk
        for (float x : {-1.0f, 1.0f}) {
            v.add(S::box, {0.1f, 1.1f, 0.9f}, coat, h.centre + vec3(x * 0.75f, 0.1f, 0.1f));        // ears
            v.add(S::box, {0.12f, 0.12f, 0.6f}, white, h.centre + vec3(x * 0.3f, -0.45f, -0.85f));  // tusks
        }
        eyes(v, h);
        break;
    }
    case Beast::lion: {
        const Colour coat = Colour::hex(0xC9A15B);
        const Head h = quadruped(v, {coat, 2.0f, 0.9f, 0.8f, 0.8f, 0.6f, 0.0f, 0.9f}, at);
        // Set back by 0.25 so the mane ends 0.1 ahead of the head's centre and leaves the face,
        // which reaches 0.36, uncovered.
        v.add(S::sphere, {1.1f, 1.1f, 0.7f}, Colour::hex(0x7A4A1E), h.centre + vec3(0.0f, 0.0f, 0.25f));  // mane
        // Placed from `at`, not from the tail: the tail ends at z 1.9, so changing the lion's
        // length or tail means moving the tuft as well.
        v.add(S::sphere, vec3(0.22f), Colour::hex(0x7A4A1E), at + vec3(0.0f, 1.5f, 1.95f));               // tail tuft
        eyes(v, h);
        break;
    }
    case Beast::wolf: {
        const Colour coat = Colour::hex(0x7D7D85);
        const Head h = quadruped(v, {coat, 1.4f, 0.6f, 0.5f, 0.6f, 0.42f, 0.0f, 0.6f}, at);
        v.add(S::box, {0.2f, 0.18f, 0.3f}, coat, h.centre + vec3(0.0f, -0.08f, -0.35f));  // snout
        ears(v, h, coat);
        eyes(v, h);
        break;
    }
    case Beast::eagle: {
        const Colour feathers = Colour::hex(0x4A3222);
        // The eagle has no quadruped body. Its perch ends at 2.0, which is where the body sphere
        // begins.
        v.add(S::cylinder, {0.35f, 2.0f, 0.35f}, wood, at + vec3(0.0f, 1.0f, 0.0f));  // perch
        v.add(S::sphere, {0.7f, 1.0f, 0.7f}, feathers, at + vec3(0.0f, 2.5f, 0.0f));
        v.add(S::sphere, vec3(0.4f), white, at + vec3(0.0f, 3.15f, -0.1f));
        v.add(S::box, {0.12f, 0.12f, 0.25f}, Colour::hex(0xF0B020), at + vec3(0.0f, 3.1f, -0.38f));  // beak
        // Each wing spans 0.2 to 1.7 from the middle, so its root is hidden inside the body, whose
        // radius is 0.35.
        for (float x : {-1.0f, 1.0f}) v.add(S::box, {1.5f, 0.1f, 0.7f}, feathers, at + vec3(x * 0.95f, 2.75f, 0.05f));
        break;
    }
    case Beast::crocodile: {
        const Colour hide = Colour::hex(0x3F6B2E);
        const Head h = quadruped(v, {hide, 3.0f, 0.45f, 0.8f, 0.22f, 0.4f, 0.0f, 1.8f}, at);
        v.add(S::box, {0.45f, 0.22f, 0.9f}, hide, h.centre + vec3(0.0f, -0.08f, -0.6f));  // snout
        eyes(v, h);
        break;
    }
    case Beast::fox: {
        const Colour coat = Colour::hex(0xD2691E);
        // The tail is 0 because the brush below takes its place, starting at 0.45, just inside the
        // rump at 0.5.
        const Head h = quadruped(v, {coat, 1.0f, 0.45f, 0.35f, 0.4f, 0.34f, 0.0f, 0.0f}, at);
        v.add(S::sphere, {0.28f, 0.28f, 0.8f}, coat, at + vec3(0.0f, 0.7f, 0.85f));  // brush
        v.add(S::sphere, vec3(0.2f), white, at + vec3(0.0f, 0.72f, 1.25f));
        ears(v, h, coat);
        eyes(v, h);
        break;
    }
    case Beast::hippo: {
        const Colour hide = Colour::hex(0x7B6F8E);
        const Head h = quadruped(v, {hide, 3.2f, 1.4f, 1.6f, 0.5f, 1.0f, 0.0f, 0.3f}, at);
        v.add(S::box, {0.95f, 0.6f, 0.6f}, hide, h.centre + vec3(0.0f, -0.2f, -0.7f));  // muzzle
        eyes(v, h);
        break;
    }
    case Beast::giraffe: {
        const Colour coat = Colour::hex(0xE3B04B);
        const Head h = quadruped(v, {coat, 2.2f, 1.2f, 0.9f, 1.8f, 0.5f, 2.2f, 0.8f}, at);
        for (int i = 0; i < 4; ++i)  // patches
            v.add(S::box, {0.92f, 0.35f, 0.35f}, Colour::hex(0x8B5A2B),
                  at + vec3(0.0f, 2.2f + 0.2f * float(i % 2), -0.7f + 0.5f * float(i)));
        ears(v, h, coat);
        eyes(v, h);
        break;
    }
    case Beast::zebra: {
        const Head h = quadruped(v, {white, 2.0f, 1.0f, 0.7f, 1.0f, 0.5f, 0.6f, 0.6f}, at);
        for (int i = 0; i < 5; ++i)  // stripes
            v.add(S::box, {0.72f, 1.02f, 0.12f}, black, at + vec3(0.0f, 1.5f, -0.8f + 0.4f * float(i)));
        ears(v, h, white);
        eyes(v, h);
        break;
    }
    }
}

// Stacked from the ground: legs to 0.9, torso to 1.6, then the head centred at 1.8 under the
// turban.
void farmer_figure(Visual& v, const vec3& at)
{
    constexpr Colour cloth = Colour::hex(0xE0E0D0);
    constexpr Colour skin = Colour::hex(0xB07A4F);
    for (float x : {-0.15f, 0.15f}) v.add(S::cylinder, {0.2f, 0.9f, 0.2f}, cloth, at + vec3(x, 0.45f, 0.0f));
    v.add(S::box, {0.55f, 0.7f, 0.3f}, cloth, at + vec3(0.0f, 1.25f, 0.0f));
    for (float x : {-0.35f, 0.35f}) v.add(S::cylinder, {0.14f, 0.65f, 0.14f}, skin, at + vec3(x, 1.25f, 0.0f));
    v.add(S::sphere, vec3(0.32f), skin, at + vec3(0.0f, 1.8f, 0.0f));
    v.add(S::cylinder, {0.38f, 0.16f, 0.38f}, Colour::hex(0xD84B20), at + vec3(0.0f, 2.0f, 0.0f));  // turban
}

void coin_figure(Visual& v)
{
    // The disc's axis is Y, so in its own frame the coin lies flat; the gameplay scene turns the
    // object by 90 degrees to stand it on edge.
    v.add(S::cylinder, {1.2f, 0.15f, 1.2f}, palette::coin);
    // Thicker by 0.02, so the paler centre shows 0.01 above both faces.
    v.add(S::cylinder, {0.8f, 0.17f, 0.8f}, Colour::hex(0xFFDD55));
}

void sparkle_figure(Visual& v)
{
    // Offsets from the object's own position, some of them below it, so the object has to be
    // raised to the coin's height first.
    constexpr std::array<vec3, 5> at{vec3{0.9f, 0.6f, 0.0f}, vec3{-0.8f, 0.9f, 0.3f}, vec3{0.2f, 1.3f, -0.5f},
                                     vec3{-0.4f, -0.2f, 0.7f}, vec3{0.6f, -0.5f, -0.6f}};
    for (const vec3& p : at) v.add(S::sphere, vec3(0.3f), Colour::hex(0xFFF59D, 0.9f), p);
}

void coin_burst_figure(Visual& v)
{
    for (int i = 0; i < 8; ++i) {
        // An eighth of a turn in radians, so eight coins close the ring, which stands upright in
        // the X-Y plane.
        const float a = static_cast<float>(i) * 0.785398f;
        v.add(S::cylinder, {0.45f, 0.08f, 0.45f}, palette::coin, {1.6f * std::cos(a), 1.6f * std::sin(a), 0.0f});
    }
}

void tree_figure(Visual& v, const vec3& at, float height)
{
    // For a height of 10 the trunk ends at 4 and the crown spans 3.5 to 10.5: it overlaps the
    // trunk and tops the given height by a twentieth.
    const float trunk = height * 0.4f;
    v.add(S::cylinder, {0.5f, trunk, 0.5f}, wood, at + vec3(0.0f, trunk * 0.5f, 0.0f));
    v.add(S::sphere, {height * 0.55f, height * 0.7f, height * 0.55f}, Colour::hex(0x2E6B2A),
          at + vec3(0.0f, trunk + height * 0.3f, 0.0f));
}

void gate_figure(Visual& v, float width)
{
    // Adding one post's thickness to the width puts the inner faces at exactly half the width: for
    // 12 the centres are at 6.3 and the faces at 6.0, leaving the full opening clear.
    for (float x : {-0.5f, 0.5f}) v.add(S::box, {0.6f, 5.0f, 0.6f}, wood, {x * (width + 0.6f), 2.5f, 0.0f});
    v.add(S::box, {width + 1.8f, 0.6f, 0.6f}, wood, {0.0f, 5.3f, 0.0f});
}

void barrier_figure(Visual& v, float width, bool closed)
{
    // The arm's hinged end, 0.3 inside the left edge of the road. Both states measure from it, so
    // the raised arm stands where the lowered one begins.
    const float pivot = -width * 0.5f + 0.3f;
    if (closed) {
        v.add(S::box, {width - 0.6f, 0.35f, 0.3f}, white, {0.0f, 1.2f, 0.0f});
        // Four red bands, slightly thicker than the arm so they show on it. For a width of 12 they
        // are centred at -4.7, -1.37, 1.97 and 5.3.
        for (int i = 0; i < 4; ++i)
            v.add(S::box, {0.9f, 0.37f, 0.32f}, red,
                  {pivot + 1.0f + static_cast<float>(i) * (width - 2.0f) / 3.0f, 1.2f, 0.0f});
    } else {
        // The same arm stood on end from a height of 1.0; its bands start at 2.0, so they keep the
        // distances from the hinge that they have when closed.
        v.add(S::box, {0.35f, width - 0.6f, 0.3f}, white, {pivot, 1.0f + (width - 0.6f) * 0.5f, 0.0f});
        for (int i = 0; i < 4; ++i)
            v.add(S::box, {0.37f, 0.9f, 0.32f}, red,
                  {pivot, 2.0f + static_cast<float>(i) * (width - 2.0f) / 3.0f, 0.0f});
    }
}

void finish_arch_figure(Visual& v, float width)
{
    for (float x : {-0.5f, 0.5f}) v.add(S::box, {0.8f, 7.0f, 0.8f}, white, {x * (width + 0.8f), 3.5f, 0.0f});
    constexpr int squares = 8;
    // The banner covers the posts too: for a width of 16 it is 17.6 across, in squares of 2.2. Its
    // lower row starts at 7.0, on top of the posts.
    const float square = (width + 1.6f) / squares;
    for (int i = 0; i < squares; ++i)
        for (int row = 0; row < 2; ++row)
            v.add(S::box, {square, 0.8f, 0.4f}, (i + row) % 2 == 0 ? black : white,
                  {-0.5f * (width + 1.6f) + (static_cast<float>(i) + 0.5f) * square,
                   7.4f + 0.8f * static_cast<float>(row), 0.0f});
}

void finish_line_figure(Visual& v, float width, float depth)
{
    constexpr int squares = 8;
    const float square = width / squares;
    for (int i = 0; i < squares; ++i)
        for (int row = 0; row < 2; ++row)
            v.add(S::plane, {square, 0.0f, depth * 0.5f}, (i + row) % 2 == 0 ? black : white,
                  {-0.5f * width + (static_cast<float>(i) + 0.5f) * square, 0.04f,
                   (static_cast<float>(row) - 0.5f) * depth * 0.5f});
}

void fireworks_figure(Visual& v, int seed)
{
    constexpr std::array<Colour, 5> colours{Colour::hex(0xFF4D4D, 0.9f), Colour::hex(0x4DD2FF, 0.9f),
                                            Colour::hex(0xFFE14D, 0.9f), Colour::hex(0x7CFF4D, 0.9f),
                                            Colour::hex(0xD24DFF, 0.9f)};
    for (int i = 0; i < 6; ++i) {
        // A sixth of a turn per burst, with the seed turning the whole ring by that many radians.
        const float a = static_cast<float>(i) * 1.047f + static_cast<float>(seed);
        const vec3 burst{9.0f * std::cos(a), 18.0f + 3.0f * static_cast<float>(i % 3), 9.0f * std::sin(a)};
        // The remainder keeps the index inside the table: burst 2 with seed 9 takes colour 1.
        // Seeds five apart repeat the colours but not the angles.
        const Colour& c = colours[static_cast<std::size_t>(i + seed) % colours.size()];
        v.add(S::sphere, vec3(3.0f), c, burst);
        for (int k = 0; k < 4; ++k) {
            // Quarter turns, putting a small spark right, above, left and below each burst.
            const float b = static_cast<float>(k) * 1.571f;
            v.add(S::sphere, vec3(0.8f), c, burst + vec3(2.6f * std::cos(b), 2.6f * std::sin(b), 0.0f));
        }
    }
}

void confetti_figure(Visual& v)
{
    constexpr std::array<Colour, 4> colours{Colour::hex(0xFF4D4D), Colour::hex(0x4DD2FF), Colour::hex(0xFFE14D),
                                            Colour::hex(0x7CFF4D)};
    for (int i = 0; i < 16; ++i) {
        // Steps of 2.4 radians, close to the golden angle, spread the pieces around the circle
        // without lining them up, while they climb from 4.5 to 8.25.
        const float a = static_cast<float>(i) * 2.4f;
        v.add(S::box, {0.3f, 0.3f, 0.05f}, colours[static_cast<std::size_t>(i) % colours.size()],
              {2.5f * std::cos(a), 4.5f + 0.25f * static_cast<float>(i), 2.5f * std::sin(a)});
    }
}

void dust_cloud_figure(Visual& v)
{
    const Colour haze = Colour::hex(0xC8A66B, 0.55f);
    // Relative to the truck's origin: the rearmost wheels are at z -2.8, so the two small puffs
    // sit just behind them and the large one trails further back.
    for (float x : {-1.3f, 1.3f}) v.add(S::sphere, {1.6f, 1.0f, 1.8f}, haze, {x, 0.6f, -3.3f});
    v.add(S::sphere, {2.6f, 1.6f, 2.4f}, haze, {0.0f, 1.0f, -4.6f});
}

void cage_figure(Visual& v, const vec3& at)
{
    constexpr float side = 2.6f;
    constexpr float height = 2.2f;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) {
            // Spaces four bars evenly from corner to corner: -1.3, -0.43, 0.43 and 1.3.
            const float t = -0.5f * side + side * static_cast<float>(k) / 3.0f;
            // Sides 0 and 1 are the back and front, with bars spread along x; 2 and 3 are the left
            // and right, spread along z.
            const vec3 p = i == 0 ? vec3{t, 0, -0.5f * side} : i == 1 ? vec3{t, 0, 0.5f * side}
                         : i == 2 ? vec3{-0.5f * side, 0, t} : vec3{0.5f * side, 0, t};
            v.add(S::cylinder, {0.1f, height, 0.1f}, steel, at + p + vec3(0.0f, height * 0.5f, 0.0f));
        }
    v.add(S::box, {side + 0.2f, 0.15f, side + 0.2f}, steel, at + vec3(0.0f, height, 0.0f));
}

}  // namespace wh::content
