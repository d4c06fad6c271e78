#pragma once
// The player's sound setting as the front end hears it (Services::sound_on), read from where
// the game keeps it: "gamesound", 0 on and 1 off. Anything but 1 plays, as a fresh install does.

namespace wh {

class Engine;

// Sets Services::sound_on from the stored "gamesound": as each scene starts, and after the
// settings' toggle has stored the player's choice.
void apply_sound_setting(Engine& engine);

}  // namespace wh
