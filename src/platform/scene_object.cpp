/*
 * Keeps a tree of objects, each with its own active flag and local pose, and derives from the
 * parents whether it is active in the hierarchy and where it stands in the world. Activity is
 * pushed down at once on a change, while world poses are only marked stale and recomputed when
 * read. The engine is told of a change after the tree is consistent again, together with the
 * earlier active state.
 */
#include "platform/scene_object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"

namespace wh {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), serial_(engine.next_object_serial()), name_(std::move(name)), handle_(HandleTable::add(this))
{
}

SceneObject::~SceneObject() { HandleTable::remove(handle_); }

void SceneObject::set_active(bool on)
{
    if (destroyed_ || active_self_ == on) return;
    const bool was_active = active_in_hierarchy_;
    active_self_ = on;
    refresh_hierarchy(parent_ == nullptr || parent_->active_in_hierarchy_);
    engine_.activation_changed(*this, was_active);
}

void SceneObject::refresh_hierarchy(bool parent_active)
{
    // An object can be switched on itself yet inactive because of an ancestor; its own flag is
    // kept, so it comes back when that ancestor does.
    active_in_hierarchy_ = !destroyed_ && active_self_ && parent_active;
    for (SceneObject* child : children_) child->refresh_hierarchy(active_in_hierarchy_);
}

void SceneObject::set_parent(SceneObject* parent)
{
    if (parent == parent_) return;
    // A cycle would send every walk up or down the hierarchy round for ever.
    for (const SceneObject* above = parent; above != nullptr; above = above->parent_)
        if (above == this) {
            // Refused before anything is changed, so the old parent stays. The loop only gets here
            // with a non-null parent.
            engine_.log().error("\"" + parent->name_ + "\" cannot become the parent of \"" + name_ + "\": it is " +
                                (parent == this ? "the object itself" : "one of its descendants"));
            return;
        }
    const bool was_active = active_in_hierarchy_;
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    engine_.hierarchy_reshaped();
    refresh_hierarchy(parent_ == nullptr || parent_->active_in_hierarchy_);
    moved();  // the local pose stays; the world pose goes with the new parent
    engine_.hierarchy_changed(*this, was_active);
}

SceneObject& SceneObject::root()
{
    SceneObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return *o;
}

void SceneObject::moved()
{
    // Relies on a stale object never having a fresh descendant. refresh_world() keeps that true by
    // refreshing the parent before the object itself.
    if (world_stale_) return;  // and so is everything below
    world_stale_ = true;
    if (colliders_ != 0) engine_.physics().object_changed(*this);
    for (SceneObject* child : children_) child->moved();
}

void SceneObject::refresh_world() const
{
    if (!world_stale_) return;
    if (parent_ == nullptr) {
        world_position_ = local_position_;
        world_rotation_ = local_rotation_;
    } else {
        parent_->refresh_world();
        // Poses combine rotation and offset only, with no scale. The offset is turned by the
        // parent's rotation, not by the object's own.
        world_rotation_ = parent_->world_rotation_ * local_rotation_;
        world_position_ = parent_->world_position_ + parent_->world_rotation_ * local_position_;
    }
    world_stale_ = false;
}

glm::quat SceneObject::rotation() const
{
    refresh_world();
    return world_rotation_;
}

glm::vec3 SceneObject::position() const
{
    refresh_world();
    return world_position_;
}

void SceneObject::set_position(const glm::vec3& world)
{
    // Undoes the parent's pose: with the parent at (10,0,0) turned 90 degrees about y, world
    // (10,0,5) becomes local (-5,0,0).
    set_local_position(parent_ == nullptr ? world
                                          : glm::inverse(parent_->rotation()) * (world - parent_->position()));
}

void SceneObject::set_rotation(const glm::quat& world)
{
    set_local_rotation(parent_ == nullptr ? world : glm::inverse(parent_->rotation()) * world);
}

void SceneObject::attach(std::unique_ptr<Component> component)
{
    // Taken before the move below, which leaves the pointer empty. Object, engine and handle are
    // all set before the engine registers the component.
    Component& c = *component;
    c.object_ = this;
    c.engine_ = &engine_;
    c.handle_ = HandleTable::add(&c);
    components_.push_back(std::move(component));
    engine_.register_component(c);
}

void SceneObject::destroy() { engine_.mark_destroyed(*this); }

void SceneObject::keep_across_loads()
{
    // The flag sits on the root, so a call on a child marks its whole tree.
    SceneObject& r = root();
    if (r.kept_) return;
    r.kept_ = true;
    engine_.hierarchy_reshaped();  // kept roots come first in build order
}

namespace {
constexpr float degrees_per_radian = 57.29577951308232f;

float wrap_degrees(float d)
{
    d = std::fmod(d, 360.0f);
    // fmod keeps the sign of its input, so -90 becomes 270 here, while 725 has already become 5.
    if (d < 0) d += 360.0f;
    // fmod can leave 360 - epsilon that prints as 360; fold values within rounding of 360 to 0.
    return d >= 359.9995f || d == 0.0f ? 0.0f : d;  // also folds -0 into 0
}
}  // namespace

glm::quat from_euler_degrees(const glm::vec3& degrees)
{
    const glm::vec3 r = degrees / degrees_per_radian;
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied right to left: roll about z first, then pitch about x, then yaw about y.
    // euler_degrees() depends on this order.
    return qy * qx * qz;
}

glm::vec3 euler_degrees(const glm::quat& rotation)
{
    // Inverse of qy * qx * qz: read the rotation matrix of that product.
    const glm::quat q = glm::normalize(rotation);
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float m12 = 2 * (y * z - w * x);  // row 1, column 2
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sin_pitch = std::clamp(-m12, -1.0f, 1.0f);
    const float pitch = std::asin(sin_pitch);
    float yaw, roll;
    if (std::abs(sin_pitch) < 0.99999f) {
        yaw = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        roll = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {  // gimbal lock: fold the roll into the yaw
        // Near 90 degrees of pitch, yaw and roll turn about the same axis and only their
        // combination can be read: pitch 90, yaw 30, roll 10 comes back as 90, 20, 0.
        yaw = std::atan2(-(2 * (x * z - w * y)), 1 - 2 * (y * y + z * z));
        roll = 0;
    }
    return {wrap_degrees(pitch * degrees_per_radian), wrap_degrees(yaw * degrees_per_radian),
            wrap_degrees(roll * degrees_per_radian)};
}

}  // namespace wh
