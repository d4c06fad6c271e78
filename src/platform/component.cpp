/*
 * Passes a component's routines and delayed calls to its engine's schedulers, with the component
 * itself as their owner.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace wh {

Component::~Component() { HandleTable::remove(handle_); }

// destroyed() is tested first, so object_ is never followed for a destroyed component.
bool Component::active() const { return !destroyed() && object_->active_in_hierarchy(); }

void Component::start_routine(Routine routine) { engine().routines().start(std::move(routine), *this); }

void Component::invoke(std::string_view name, double seconds)
{
    engine().delayed_calls().schedule(*this, name, seconds);
}

void Component::cancel_invoke(std::string_view name) { engine().delayed_calls().cancel(*this, name); }

}  // namespace wh
