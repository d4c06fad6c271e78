#pragma once
// Reads the game's state by name: "GAMEPLAY.LEVELINDEX", "Loading.loadingText.text",
// "GAMEPLAY.CUTSCENESTART[6].active", "Probe#2.steps", "AdmobAdManager.banner[2].BannerPosition".
//
// A path starts with a component class (the first live component of that class in scene order,
// or `Class#N` for the one after N others) and goes on through fields (WH_FIELDS lists them,
// private and static ones included), list entries `[i]`, the members of records (WH_RECORD,
// and the ad network's views and adverts: `.loaded`, `.shown`) and the properties of scene objects:
// active, shown, position, rotation, and those of the object's engine components (drag,
// kinematic, engine, enabled, far, fill, picture, text, interactable, and texture: the main
// texture of the material its visual wears). A material field reads on through `.texture` and
// `.colour`. Where a component's own fields have no such name, the property is read from the
// component's object. N and i are decimal digits only, within an int; any other spelling
// resolves to nothing, with the reason. Vectors read as (x,y,z) (a 2-vector with z 0), rotations
// as Euler degrees, colours, enum values and whole records as texts ("#RRGGBBAA", "box",
// "{loaded true, shown false}"); a shared record that is not there reads as absent.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

namespace wh {

class Component;
class Engine;
class SceneObject;

struct InspectValue {
    enum class Kind { absent, boolean, integer, number, text, vector, object };

    Kind kind = Kind::absent;
    bool boolean = false;
    long long integer = 0;
    double number = 0;
    std::string text;
    glm::vec3 vector{0.0f};
    SceneObject* object = nullptr;      // for Kind::object
    Component* component = nullptr;     // set when the reference names a component

    static InspectValue of(bool b);
    static InspectValue of(long long i);
    static InspectValue of(double d);
    static InspectValue of(std::string s);
    static InspectValue of(const glm::vec3& v);

    // How the runner prints it, in the scenario language's own spelling where one exists: 3,
    // 0.5 (the shortest decimal that reads back, never an exponent), true, "text", (1,2,3),
    // absent, or the object's name. A text is always one line that reads back as a quoted
    // literal: \" and \\ escaped, NUL, tab and line feed as \0 \t \n, every other control
    // character (C0, DEL, C1, U+2028, U+2029) and every byte outside valid UTF-8 as \xNN.
    std::string to_string() const;
};

// One field as dump shows it, with what it holds below it: a list's entries, named "[0]",
// "[1]", …, or a record's members. The debug panel shows these as a tree.
struct FieldView {
    std::string name;
    std::string value;
    std::vector<FieldView> parts;
};

// The live components in scene order, as they stood when asked. It shares the inspector's
// cached list, so holding one costs no copy, and a walk over it stays sound whatever the walk
// does: a click's bindings may create or destroy objects, and an order asked for meanwhile is
// built apart rather than over this one. A component destroyed since reads destroyed(); its
// memory stays until the end of the frame.
class SceneOrder {
public:
    using iterator = std::vector<Component*>::const_iterator;
    iterator begin() const { return list_->begin(); }
    iterator end() const { return list_->end(); }
    std::size_t size() const { return list_->size(); }
    Component* operator[](std::size_t i) const { return (*list_)[i]; }

private:
    friend class Inspector;
    explicit SceneOrder(std::shared_ptr<const std::vector<Component*>> list) : list_(std::move(list)) {}
    std::shared_ptr<const std::vector<Component*>> list_;
};

class Inspector {
public:
    explicit Inspector(Engine& engine) : engine_(engine) {}

    // The value at `path`, or the reason it resolves to nothing.
    std::variant<InspectValue, std::string> resolve(std::string_view path) const;
    // The first live component of `type_name`, skipping `skip` others, in scene order.
    Component* find(std::string_view type_name, int skip = 0) const;
    // Every live component in scene order: the hierarchy depth first, as `dump` shows it (roots
    // in build order, each object's components as added, then its children). The order is kept
    // between calls and built again only once the hierarchy has changed shape
    // (Engine::hierarchy_generation): a script checks its conditions every frame, and most
    // frames change nothing.
    SceneOrder in_scene_order() const;
    // How many times the order has been built, for tests.
    std::size_t scene_order_builds() const { return order_builds_; }
    // Every listed field of the component, with its value as printed: one line each, a list as
    // "[entry, …]" and a record as "{member value, …}" (an absent shared one as absent).
    static std::vector<std::pair<std::string, std::string>> fields(Component& component);
    // The same fields with their entries and members below them.
    static std::vector<FieldView> field_views(Component& component);
    // The text field at `path`, for the player typing into it; nullptr when there is none.
    std::string* text_at(std::string_view path) const;

private:
    Engine& engine_;
    mutable std::shared_ptr<std::vector<Component*>> order_;
    mutable std::uint64_t order_generation_ = 0;
    mutable std::size_t order_builds_ = 0;
};

}  // namespace wh
