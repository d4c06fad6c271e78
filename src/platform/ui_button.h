#pragma once
// A UI button: an interactable flag and the bindings a click runs, in order — call a named
// handler of a component (with an int when the binding has one), or switch an object on or off.
// The runner and the window find buttons by their bindings.

#include <optional>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/component.h"

namespace wh {

// One thing a click does: call `handler` on `target` (with `argument` when set), or switch
// `object` on or off.
struct ButtonBinding {
    enum class Kind : unsigned char { call, switch_object };

    Kind kind = Kind::call;
    Ref<Component> target;
    std::string handler;
    std::optional<int> argument;
    Ref<SceneObject> object;
    bool on = true;
};

class Button : public Component {
    WH_COMPONENT(Button)
public:
    bool interactable = true;
    // Drawn centred on the button (over its image, if the object has one), `label_size` canvas
    // pixels high; empty for a picture-only button.
    std::string label;
    float label_size = 52.0f;
    Colour label_colour;
    std::vector<ButtonBinding> bindings;
    // The scene's "back" while this button can be tapped: what Escape taps (pause in a level,
    // resume while paused, close the panel that is open).
    bool back_action = false;

    Button& calls(Component& target, std::string handler, std::optional<int> argument = std::nullopt)
    {
        ButtonBinding& b = bindings.emplace_back();
        b.target = &target;
        b.handler = std::move(handler);
        b.argument = argument;
        return *this;
    }
    Button& switches(SceneObject& target, bool on)
    {
        ButtonBinding& b = bindings.emplace_back();
        b.kind = ButtonBinding::Kind::switch_object;
        b.object = &target;
        b.on = on;
        return *this;
    }

    // A click can land when the button is active in the hierarchy and interactable.
    bool clickable() const { return interactable && active(); }
    // Runs every binding, as a tap would; false when the button cannot be clicked.
    bool click();
    // Whether a binding calls `handler` (a plain name, or "Class.handler"), with `argument` when given.
    bool binds(std::string_view handler, std::optional<int> argument = std::nullopt) const;

    WH_FIELDS(interactable, label, label_size, label_colour, bindings, back_action)
};

}  // namespace wh
