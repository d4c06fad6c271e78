#pragma once
// The shapes of what the scenes show: the truck and its trailer, the animals and people, coins,
// trees, gates, the finish, fireworks and dust. Each adds its parts to a visual, in the frame of
// the visual's object (+X right, +Y up, +Z ahead), standing on the ground at `at`; several can
// share one visual (a row of trees is one object).
//
// The animals stand lengthwise along +Z and face -Z, so beside a road running along +Z they
// face the truck that comes towards them.

#include <glm/vec3.hpp>

#include "platform/colour.h"
#include "platform/visual.h"

namespace wh::content {

namespace palette {
inline constexpr Colour grass = Colour::hex(0x5C8A3A);
inline constexpr Colour road = Colour::hex(0x4A4A4A);
inline constexpr Colour road_line = Colour::hex(0xE8E4D8);
inline constexpr Colour dust = Colour::hex(0xC8A66B);
inline constexpr Colour showroom_floor = Colour::hex(0x3A3F47);
inline constexpr Colour coin = Colour::hex(0xF5C518);
}  // namespace palette

enum class Beast { bear, elephant, lion, wolf, eagle, crocodile, fox, hippo, giraffe, zebra };

// The truck, 7 m long and about 3.1 m high, its front at +3.5 m; a skin covers all of it, and
// the dark parts stay dark under any skin (a texture multiplies the part's own colour).
void truck_figure(Visual& visual);
// The animal trailer, its hitch reaching forward to +4.5 m.
void trailer_figure(Visual& visual);
void beast_figure(Visual& visual, Beast beast, const glm::vec3& at = {});
void farmer_figure(Visual& visual, const glm::vec3& at = {});
// A coin standing on its edge, centred on the object (not on the ground): 1.2 m across.
void coin_figure(Visual& visual);
// Twinkles around a coin when it is taken.
void sparkle_figure(Visual& visual);
// A ring of small coins bursting out around a taken coin.
void coin_burst_figure(Visual& visual);
void tree_figure(Visual& visual, const glm::vec3& at, float height);
// Two posts and a beam spanning `width` across the road.
void gate_figure(Visual& visual, float width);
// A barrier arm across a road of `width`, down (closed) or raised (open).
void barrier_figure(Visual& visual, float width, bool closed);
// The finish arch over a road of `width`, with a chequered banner.
void finish_arch_figure(Visual& visual, float width);
// The chequered finish line on the ground, `width` across and `depth` along the road.
void finish_line_figure(Visual& visual, float width, float depth);
// Bursts of colour high in the sky; `seed` varies the colours from one finish to the next.
void fireworks_figure(Visual& visual, int seed);
// Confetti in the air a few metres up.
void confetti_figure(Visual& visual);
// A cloud of dust behind the rear wheels.
void dust_cloud_figure(Visual& visual);
// An iron cage over an animal.
void cage_figure(Visual& visual, const glm::vec3& at = {});

}  // namespace wh::content
