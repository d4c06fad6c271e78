#pragma once
// The base of every game and engine component. Engine's header gives the lifecycle.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/inspect.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/routine_scheduler.h"

namespace wh {

class Collider;
class Engine;
class SceneObject;

class Component {
public:
    using wh_component_tag = void;

    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const char* type_name() const = 0;
    virtual void visit_fields(FieldVisitor& /*visitor*/) {}
    // Calls the operation listed under `name` (WH_HANDLERS); false when there is none.
    virtual bool call_handler(std::string_view /*name*/, std::optional<int> /*arg*/) { return false; }
    virtual std::span<const char* const> handler_names() const { return {}; }

    SceneObject& object() const { return *object_; }
    Engine& engine() const { return *engine_; }
    Handle handle() const { return handle_; }
    bool destroyed() const { return !handle_; }
    // The component runs: its object is active in the hierarchy and not destroyed.
    bool active() const;

    // Runs the routine's first step now; from then on it belongs to this component.
    void start_routine(Routine routine);
    // Calls this component's operation `name` after `seconds` of game time (0: a later frame).
    void invoke(std::string_view name, double seconds);
    // Cancels every pending delayed call of `name` on this component.
    void cancel_invoke(std::string_view name);

protected:
    // The hooks the engine calls; the order is in Engine's header.
    virtual void wake() {}
    virtual void start() {}
    // Components that do not override update() are taken off the per-frame walk after the
    // first call, so thousands of passive components cost the frame nothing.
    virtual void update() { wants_update_ = false; }
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_leave(Collider& /*other*/) {}
    // The application goes to (true) or returns from (false) the background.
    virtual void on_background(bool /*paused*/) {}

private:
    friend class Engine;
    friend class RoutineScheduler;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    Engine* engine_ = nullptr;  // the object's, kept here so that game code reaches it inline
    Handle handle_;
    std::uint64_t serial_ = 0;  // build order among the components of one object
    bool woken_ = false;
    bool started_ = false;
    bool wants_update_ = true;
    // On the engine's update walk: wanted there (it may have a per-frame hook and its object
    // is active in the hierarchy), and whether the walk's lists hold an entry for it.
    bool walk_wanted_ = false;
    bool walk_entry_ = false;
    // Routines this component owns or built; entries of ended routines are pruned as it grows.
    std::vector<RoutineId> routines_;
};

}  // namespace wh
