#pragma once
// The way to the next stop on the driving controls: "Next stop: 120 m" on `distance`, measured
// over the ground from `truck` to the first of `stops` that is on and not yet passed, or nothing
// once none is left. A stop stands turned with its road, so one whose position lies behind the
// truck along the stop's own heading has been passed (a gate stays up behind the truck). It only
// reads the game.

#include <array>
#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace wh {

class TextBase;

class NextStop : public Component {
    WH_COMPONENT(NextStop)
public:
    Ref<SceneObject> truck;
    RefList<SceneObject> stops;  // in the order a truck meets them
    Ref<TextBase> distance;

    WH_FIELDS(truck, stops, distance)

    // The first of `stops` still ahead of `from`, or nullptr.
    static const SceneObject* ahead(const RefList<SceneObject>& stops, const SceneObject& from);
    // What the text says for a stop `metres` away, written into `out` (a frame's text allocates
    // nothing).
    static std::string_view said(float metres, std::array<char, 32>& out);

protected:
    void start() override { update(); }
    void update() override;
};

}  // namespace wh
