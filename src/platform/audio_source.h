#pragma once
// A sound on a scene object. The desktop port has no mixer yet: a sound played once is counted,
// so tests and the runner can see that it was played.

#include <string>

#include "platform/component.h"

namespace wh {

class AudioSource : public Component {
    WH_COMPONENT(AudioSource)
public:
    std::string clip;
    int plays = 0;

    void play_once() { ++plays; }

    WH_FIELDS(clip, plays)
};

}  // namespace wh
