/*
 * Works the visibility out afresh each frame from two scans that stop at their first hit, so
 * nothing has to announce a change.
 */
#include "feeding/on_foot_controls.h"

#include "platform/scene_object.h"
#include "platform/walker.h"

namespace wh {

void OnFootControls::update()
{
    bool on_foot = false;
    for (std::size_t i = 0; i < walkers.size() && !on_foot; ++i)
        if (const Walker* w = walkers.get_if(static_cast<long long>(i))) on_foot = w->active();
    bool hidden = false;
    // Absent entries are skipped and hide nothing.
    for (std::size_t i = 0; i < hidden_by.size() && !hidden; ++i)
        if (const SceneObject* o = hidden_by.get_if(static_cast<long long>(i))) hidden = o->active_in_hierarchy();
    controls->set_active(on_foot && !hidden);
}

}  // namespace wh
