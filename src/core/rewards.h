#pragma once
// Reward codes: what the next finished rewarded advert grants. A caller writes the program-wide
// code before it asks for a rewarded advert; the advertising manager's delivery reads it one
// second of game time after the reward, and never resets it.
//
//   0 … 9    fast-forward of transport level N's opening, when that level is being played
//   10 … 14  the same for feeding level N − 10
//   15       500 coins
//   others   nothing

#include <cstdint>

namespace wh::rewards {

inline constexpr int first_transport_level = 0;
inline constexpr int last_transport_level = 9;
inline constexpr int first_feeding_code = 10;  // feeding level 0
inline constexpr int last_feeding_code = 14;   // feeding level 4
inline constexpr int coins = 15;
inline constexpr std::int32_t coins_amount = 500;

// The code itself. The transport controller shows it as its own field `reward_count`, which is
// where the game has always kept it; it lives down here so that the advertising manager can
// read it without reaching up into a mode.
inline int reward_count = 0;

// Back to how the program starts (a fresh engine runs this through its statics list).
inline void reset() { reward_count = 0; }

}  // namespace wh::rewards
