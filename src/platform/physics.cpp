#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/rigid_body.h"
#include "platform/vehicle_controller.h"

namespace wh {

namespace {
// Driving feel. Full throttle with no drag reaches top speed in about two seconds; with the
// scene's usual small drag the truck tops out near a / drag.
constexpr float drive_acceleration = 12.0f;  // m/s² at full throttle
constexpr float top_speed = 25.0f;           // m/s; the engine pushes no harder beyond it
constexpr float turn_rate = 1.6f;            // rad/s of yaw at full steering
constexpr float full_turn_speed = 4.0f;      // m/s from which steering turns at the full rate

// How far place_outside leaves the mover clear of the volume.
constexpr float placement_margin = 0.05f;
// Frame times arrive as floats; a step short only by rounding still runs.
constexpr double step_tolerance = 1e-6;

// The trigger hooks are protected so that game code cannot call them; physics reaches them the
// way any derived class may, through pointers to the members.
struct TriggerHooks : Component {
    using Hook = void (Component::*)(Collider&);
    static constexpr Hook enter = &TriggerHooks::on_trigger_enter;
    static constexpr Hook stay = &TriggerHooks::on_trigger_stay;
    static constexpr Hook leave = &TriggerHooks::on_trigger_leave;
};

// The collider behind `handle` while it is live and its object active in the hierarchy.
Collider* live_collider(Handle handle)
{
    auto* c = static_cast<Component*>(HandleTable::resolve(handle));
    return c != nullptr && c->active() ? static_cast<Collider*>(c) : nullptr;
}

std::uint64_t packed(Handle h) { return (static_cast<std::uint64_t>(h.index) << 32) | h.generation; }

bool shapes_overlap(bool a_sphere, glm::vec3 a_center, glm::vec3 a_half, bool b_sphere, glm::vec3 b_center,
                    glm::vec3 b_half)
{
    if (a_sphere && b_sphere) {
        const glm::vec3 d = a_center - b_center;
        const float reach = a_half.x + b_half.x;
        return glm::dot(d, d) < reach * reach;
    }
    if (a_sphere || b_sphere) {
        const glm::vec3 sphere = a_sphere ? a_center : b_center;
        const float radius = a_sphere ? a_half.x : b_half.x;
        const glm::vec3 box = a_sphere ? b_center : a_center;
        const glm::vec3 half = a_sphere ? b_half : a_half;
        const glm::vec3 d = sphere - glm::clamp(sphere, box - half, box + half);
        return glm::dot(d, d) < radius * radius;
    }
    const glm::vec3 d = glm::abs(a_center - b_center);
    const glm::vec3 reach = a_half + b_half;
    return d.x < reach.x && d.y < reach.y && d.z < reach.z;
}

void drive(const VehicleController& car, RigidBody& body, SceneObject& object, float dt)
{
    const glm::quat rotation = object.rotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float throttle = std::clamp(car.throttle, -1.0f, 1.0f);
    const float steering = std::clamp(car.steering, -1.0f, 1.0f);

    float speed = glm::dot(body.velocity, forward);
    if (throttle > 0 ? speed < top_speed : speed > -top_speed) {
        body.velocity += forward * (throttle * drive_acceleration * dt);
        speed = glm::dot(body.velocity, forward);
    }
    // A standing truck does not turn; in reverse the steering swings the nose the other way, as
    // real wheels do. The tyres grip, so the velocity turns with the truck.
    const float yaw = steering * turn_rate * std::clamp(speed / full_turn_speed, -1.0f, 1.0f) * dt;
    if (yaw != 0.0f) {
        const glm::quat turn = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
        object.set_rotation(glm::normalize(turn * rotation));
        body.velocity = turn * body.velocity;
    }
}

void stop(SceneObject& mover)
{
    if (auto* body = mover.get<RigidBody>()) body->velocity = glm::vec3(0.0f);
}

// Where a mover is measured from: its collider, or its position when it has none.
glm::vec3 mover_center(const SceneObject& mover)
{
    const auto* own = mover.get<Collider>();
    return own != nullptr ? own->world_center() : mover.position();
}
}  // namespace

// ---- Time ---------------------------------------------------------------------------------

void Physics::advance(double game_seconds)
{
    if (game_seconds > 0) pending_seconds_ += game_seconds;
    for (int n = 0; n < max_steps_per_frame && pending_seconds_ + step_tolerance >= step_seconds; ++n) {
        pending_seconds_ -= step_seconds;
        step();
    }
}

void Physics::step()
{
    if (stepping_) return;
    struct Stepping {
        bool& flag;
        explicit Stepping(bool& f) : flag(f) { flag = true; }
        ~Stepping() { flag = false; }
    } stepping(stepping_);
    ++steps_;

    move_bodies(static_cast<float>(step_seconds));
    find_contacts();

    // Match this step's pairs against the last step's.
    previous_keys_.clear();
    for (std::size_t i = 0; i < previous_.size(); ++i)
        previous_keys_.push_back(key_of(previous_[i], static_cast<std::uint32_t>(i)));
    std::sort(previous_keys_.begin(), previous_keys_.end());
    continued_.assign(previous_.size(), 0);
    is_new_.assign(contacts_.size(), 1);
    for (std::size_t k = 0; k < contacts_.size(); ++k) {
        const Key key = key_of(contacts_[k], 0);
        auto at = std::lower_bound(previous_keys_.begin(), previous_keys_.end(), key);
        if (at != previous_keys_.end() && at->low == key.low && at->high == key.high) {
            continued_[at->index] = 1;
            is_new_[k] = 0;
        }
    }
    // Decided before any hook runs: a pair whose collider is gone now is dropped, whatever the
    // hooks below bring back.
    leaves_.clear();
    for (std::size_t i = 0; i < previous_.size(); ++i)
        if (!continued_[i] && live_collider(previous_[i].first) && live_collider(previous_[i].second))
            leaves_.push_back(previous_[i]);

    // From here on the hooks see this step's contacts.
    std::swap(previous_, contacts_);
    for (std::size_t k = 0; k < previous_.size(); ++k)
        report(previous_[k], is_new_[k] ? Hook::enter : Hook::stay);
    for (const Contact& contact : leaves_) report(contact, Hook::leave);
}

// ---- Bodies -------------------------------------------------------------------------------

void Physics::move_bodies(float dt)
{
    // No game code runs here, so the component list holds still.
    for (Component* c : engine_.components()) {
        if (!c->active()) continue;
        auto* body = dynamic_cast<RigidBody*>(c);
        if (body == nullptr) continue;
        if (body->kinematic) {
            body->velocity = glm::vec3(0.0f);
            continue;
        }
        SceneObject& object = body->object();
        const auto* car = object.get<VehicleController>();
        if (car != nullptr && car->enabled && car->engine_running) drive(*car, *body, object, dt);
        body->velocity *= 1.0f / (1.0f + std::max(0.0f, body->drag) * dt);
        object.set_position(object.position() + body->velocity * dt);
    }
}

// ---- Contacts -----------------------------------------------------------------------------

bool Physics::overlap(const Collider& a, const Collider& b)
{
    return shapes_overlap(a.shape == Collider::Shape::sphere, a.world_center(), a.half_extents(),
                          b.shape == Collider::Shape::sphere, b.world_center(), b.half_extents());
}

bool Physics::in_contact(const Collider& a, const Collider& b) const
{
    const Key key = key_of({a.handle(), b.handle()}, 0);
    return std::any_of(previous_.begin(), previous_.end(), [&](const Contact& c) {
        const Key other = key_of(c, 0);
        return other.low == key.low && other.high == key.high;
    });
}

Physics::Key Physics::key_of(const Contact& contact, std::uint32_t index)
{
    const std::uint64_t a = packed(contact.first);
    const std::uint64_t b = packed(contact.second);
    return {std::min(a, b), std::max(a, b), index};
}

void Physics::find_contacts()
{
    entries_.clear();
    for (Component* c : engine_.components()) {
        if (!c->active()) continue;
        auto* collider = dynamic_cast<Collider*>(c);
        if (collider == nullptr) continue;
        entries_.push_back({collider, &collider->object(), collider->world_center(), collider->half_extents(),
                            collider->shape == Collider::Shape::sphere, collider->trigger});
    }
    contacts_.clear();
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& a = entries_[i];
        if (!a.trigger) continue;
        for (std::size_t j = 0; j < n; ++j) {
            const Entry& b = entries_[j];
            if (j == i || (b.trigger && j < i) || b.object == a.object) continue;
            if (shapes_overlap(a.sphere, a.center, a.half, b.sphere, b.center, b.half))
                contacts_.push_back({a.collider->handle(), b.collider->handle()});
        }
    }
}

void Physics::report(const Contact& contact, Hook hook)
{
    if (tell(contact.first, contact.second, hook)) tell(contact.second, contact.first, hook);
}

bool Physics::tell(Handle self, Handle other, Hook hook)
{
    Collider* own = live_collider(self);
    if (own == nullptr || live_collider(other) == nullptr) return false;
    receivers_.clear();
    for (const auto& c : own->object().components()) receivers_.push_back(c->handle());

    const auto fn = hook == Hook::enter  ? TriggerHooks::enter
                    : hook == Hook::stay ? TriggerHooks::stay
                                         : TriggerHooks::leave;
    const char* where = hook == Hook::enter  ? "on_trigger_enter"
                        : hook == Hook::stay ? "on_trigger_stay"
                                             : "on_trigger_leave";
    for (Handle h : receivers_) {
        // Any call before this one may have destroyed or switched off either side.
        Collider* them = live_collider(other);
        if (live_collider(self) == nullptr || them == nullptr) return false;
        auto* receiver = static_cast<Component*>(HandleTable::resolve(h));
        if (receiver == nullptr || !receiver->active()) continue;
        engine_.guard(*receiver, where, [&] { (receiver->*fn)(*them); });
    }
    return true;
}

// ---- Placing ------------------------------------------------------------------------------

void Physics::place_inside(SceneObject& mover, const Collider& volume)
{
    mover.set_position(mover.position() + (volume.world_center() - mover_center(mover)));
    stop(mover);
}

void Physics::place_outside(SceneObject& mover, const Collider& volume)
{
    const auto* own = mover.get<Collider>();
    const glm::vec3 half = own != nullptr ? own->half_extents() : glm::vec3(0.0f);
    const glm::vec3 apart = mover_center(mover) - volume.world_center();
    const glm::vec3 clear = volume.half_extents() + half + placement_margin;

    int axis = -1;
    float travel = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        const float need = clear[a] - std::abs(apart[a]);
        if (need <= 0.0f) {  // already clear along this axis
            axis = -1;
            break;
        }
        if (need < travel) {
            travel = need;
            axis = a;
        }
    }
    if (axis >= 0) {
        // Out through the nearer face; from dead centre, towards the positive side.
        glm::vec3 shift(0.0f);
        shift[axis] = apart[axis] < 0.0f ? -travel : travel;
        mover.set_position(mover.position() + shift);
    }
    stop(mover);
}

}  // namespace wh
