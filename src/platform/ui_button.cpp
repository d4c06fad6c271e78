/*
 * Runs a button's bindings on a click and tells which handlers they call. click() takes the
 * bindings in list order, and one whose target or object is gone logs an error without stopping
 * those after it. binds() only compares names, arguments and target types, so asking runs nothing.
 */
#include "platform/ui_button.h"

#include "platform/engine.h"

namespace wh {

bool Button::click()
{
    if (!clickable()) return false;
    // A binding may load a scene or destroy this button; walk a copy.
    const std::vector<ButtonBinding> run = bindings;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const std::string what = "Button \"" + object().name() + "\" binding " + std::to_string(i);
        const ButtonBinding& b = run[i];
        if (b.kind == ButtonBinding::Kind::call) {
            Component* target = b.target.get_if();
            if (target == nullptr) {
                engine().log().error(what + ": its target is missing");
                continue;
            }
            // An unknown handler name throws inside the guarded call, naming the component's type
            // and the handler.
            engine().guard(*target, b.handler, [&] {
                if (!target->call_handler(b.handler, b.argument))
                    throw ContentError(std::string(target->type_name()) + " has no handler \"" + b.handler +
                                       "\"");
            });
        } else {
            if (SceneObject* target = b.object.get_if())
                target->set_active(b.on);
            else
                engine().log().error(what + ": its object is missing");
        }
    }
    return true;
}

bool Button::binds(std::string_view handler, std::optional<int> argument) const
{
    // "Shop.Open" splits into class "Shop" and handler "Open"; a plain name leaves `cls` empty and
    // fits a target of any type.
    std::string_view cls;
    if (auto dot = handler.find('.'); dot != std::string_view::npos) {
        cls = handler.substr(0, dot);
        handler = handler.substr(dot + 1);
    }
    for (const auto& b : bindings) {
        if (b.kind != ButtonBinding::Kind::call || b.handler != handler) continue;
        // With no argument asked for, any binding passes; asking for 2 rejects a binding that has
        // 3 or none.
        if (argument && b.argument != argument) continue;
        if (!cls.empty()) {
            const Component* target = b.target.get_if();
            if (target == nullptr || cls != target->type_name()) continue;
        }
        return true;
    }
    return false;
}

}  // namespace wh
