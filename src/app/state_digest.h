#pragma once
// The whole state of a game in one short text, so that two runs of the same session — one
// played in the window, one replayed headless — can be told equal or not at a glance. A
// recording writes `expect digest == "…"` after each run of the player's input and at its end;
// `print digest` shows the parts it was made from, one a line, for a tester to compare.
//
// The parts, in this order:
//   scene "NAME"                          the loaded scene
//   speed S                               the game speed
//   object "NAME" on|off (X, Y, Z) (P, Y, R)
//                                         every live object in build order (those kept across
//                                         loads first): its own active flag, its world position
//                                         in metres to the millimetre and its rotation as Euler
//                                         degrees to the hundredth
//   pref "KEY" VALUE                      every stored value, by key
//   advert FORMAT|none                    the full-screen advert on screen
//   banner SLOT loaded|waiting shown|hidden
//                                         every live banner view, oldest first
//   loaded FORMAT                         each full-screen advert the game holds ready to show
//
// Why round the poses: the window and the headless runner play the same fixed steps through the
// same code, so a faithful replay has bit-equal floats and rounding hides nothing it could
// reproduce. Rounding makes the parts read as a tester reads a pose, makes the text (and so
// the hash) independent of how many digits a float needs to print, and keeps a rotation's
// 359.999° and 0° from reading as two states. A replay that drifted by less than a millimetre
// would not stay that close for long: a later digest shows it.
//
// The digest itself is 16 lower-case hex digits: the 64-bit FNV-1a hash of the parts, each
// ended by a line break.

#include <string>
#include <vector>

namespace wh {

class Engine;

struct StateDigest {
    std::vector<std::string> parts;
    std::string hash;
};

StateDigest state_digest(Engine& engine);

}  // namespace wh
