#pragma once
// A sound on a scene object: its clip by name, and what kind of sound it is to a front end (an
// effect played once, which effect; or music or an ambience, playing while the object is on).
// A sound played once is counted, so tests and the runner can see that it was played.

#include <string>

#include "platform/component.h"
#include "platform/roles.h"

namespace wh {

class AudioSource : public Component {
    WH_COMPONENT(AudioSource)
public:
    std::string clip;
    SoundKind kind = SoundKind::effect;
    SoundEffect effect = SoundEffect::chime;
    int plays = 0;

    void play_once() { ++plays; }

    WH_FIELDS(clip, kind, effect, plays)
};

}  // namespace wh
