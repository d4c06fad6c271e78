#pragma once
// The window's colours by what they mean to a player, so that one meaning always looks the same:
// green goes (the accelerator, sound on, an open level, a choice made), red stops (the brake),
// blue steers, grey is locked or switched off, gold is money, and one bright ring marks the
// player's current choice. The icon painter and the UI painter draw from it; nothing is coloured
// by a picture's name.

#include "platform/colour.h"

namespace wh::window::palette {

// Ink and shadow.
inline constexpr Colour ink = Colour::hex(0xF4F6F8);
inline constexpr Colour dark = Colour::hex(0x1B1B1B);
inline constexpr Colour shadow = Colour::hex(0x000000, 0.3f);
inline constexpr Colour clear = Colour::hex(0x000000, 0.0f);

// What a control does.
inline constexpr Colour go = Colour::hex(0x2E9E4F);
inline constexpr Colour stop = Colour::hex(0xD64541);
inline constexpr Colour steer = Colour::hex(0x3A78C2);
inline constexpr Colour off = Colour::hex(0x6C757D);
inline constexpr Colour locked = Colour::hex(0x59626E);
inline constexpr Colour locked_ink = Colour::hex(0xC9CED6);

// The controls' parts.
inline constexpr Colour plate = Colour::hex(0x2B3038);  // a pedal's rubber, a stick's base
inline constexpr Colour rim = Colour::hex(0x262A31);    // a steering wheel's rim
inline constexpr Colour grip = Colour::hex(0x3E444E);
inline constexpr Colour spoke = Colour::hex(0xA7AFBA);
inline constexpr Colour top_mark = Colour::hex(0xF2A516);  // the wheel's top, so its turn shows

// Money.
inline constexpr Colour gold = Colour::hex(0xFFC828);
inline constexpr Colour gold_edge = Colour::hex(0xC88C14);
inline constexpr Colour gold_shine = Colour::hex(0xFFF3C4);

// The player's choice: a bright ring round it and a green tick in its corner.
inline constexpr Colour chosen_ring = Colour::hex(0xFFFFFF);
inline constexpr Colour chosen_tick = go;

// The gamepad's highlight: a thick ring round the button its A presses, unlike the choice's white
// and unlike any button's colour, so that it shows on a gold button as on a blue one.
inline constexpr Colour highlight_ring = Colour::hex(0xFF3EA5);

// Behind pictures of people and things.
inline constexpr Colour male_backdrop = Colour::hex(0xEAF2FC);
inline constexpr Colour female_backdrop = Colour::hex(0xFCEAF0);
inline constexpr Colour cloth = Colour::hex(0xE8E8E8);  // round a flag
inline constexpr Colour swatch_backdrop = Colour::hex(0xDDE3EA);

// A level's country.
inline constexpr Colour grass = Colour::hex(0x62A83F);
inline constexpr Colour road = Colour::hex(0x505050);
inline constexpr Colour road_line = Colour::hex(0xF4F0DC);
inline constexpr Colour hay = Colour::hex(0xF2CF6B);
inline constexpr Colour bale = Colour::hex(0xD9A93B);
inline constexpr Colour sun = Colour::hex(0xFFE08A);
// A number's badge on a level tile.
inline constexpr Colour badge = Colour::hex(0x12263F, 0.82f);

}  // namespace wh::window::palette
