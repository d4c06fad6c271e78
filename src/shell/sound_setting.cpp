/*
 * Reads the store afresh on each call, so a caller that changes the setting must store it first.
 */
#include "shell/sound_setting.h"

#include "core/store_keys.h"
#include "platform/engine.h"

namespace wh {

namespace {
constexpr int sound_off = 1;
}

void apply_sound_setting(Engine& engine)
{
    engine.services().set_sound_on(engine.prefs().get_int(keys::gamesound) != sound_off);
}

}  // namespace wh
