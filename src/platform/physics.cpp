#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/free_slots.h"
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

// The broad phase's grid over the ground plane. A cell holds a few of the game's volumes (8 to
// 20 m across) and a truck; a collider spanning more cells than the limit (a ground plane, a
// whole-level volume) is kept aside and tested against every collider that changes.
constexpr float cell_size = 16.0f;
constexpr std::int64_t max_cells = 64;
constexpr std::uint32_t no_proxy = 0xffffffffu;

std::uint64_t cell_key(std::int32_t x, std::int32_t z)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

// The cell of a coordinate, held well inside int32 for anything far away.
std::int32_t cell_of(float v)
{
    return static_cast<std::int32_t>(std::clamp(std::floor(static_cast<double>(v) / cell_size), -1e9, 1e9));
}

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
    // Idle steps (step()'s first test) run no game code, so the physics stays idle through them.
    const bool idle = this->idle();
    for (int n = 0; n < max_steps_per_frame && pending_seconds_ + step_tolerance >= step_seconds; ++n) {
        pending_seconds_ -= step_seconds;
        if (idle)
            ++steps_;
        else
            step();
    }
}

void Physics::step()
{
    if (stepping_) return;
    // Nothing moves, nothing changed and nothing touches: the step would report nothing (a
    // scene without physics, or one standing still after its contacts ended).
    if (idle()) {
        ++steps_;
        return;
    }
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
    // No game code runs here, so the list holds still.
    for (RigidBody* body : bodies_) {
        if (!body->active()) continue;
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
    // No game code runs here, so the lists hold still. Re-read what changed, then find its
    // contacts afresh; contacts between colliders that did not change stand.
    const std::uint64_t step = ++stamp_;
    changed_.clear();
    for (std::uint32_t id : dirty_) {
        Proxy& p = proxies_[id];
        if (p.collider == nullptr || !p.dirty) continue;  // freed, or listed twice
        p.dirty = false;
        p.changed_in = step;
        refresh(id);
        changed_.push_back(id);
    }
    dirty_.clear();
    if (!changed_.empty()) {
        std::erase_if(pairs_, [&](const Pair& pair) {
            return proxies_[pair.first].changed_in == step || proxies_[pair.second].changed_in == step;
        });
        for (std::uint32_t id : changed_)
            if (proxies_[id].in_grid) pair_up(id, step);
        // Report order: trigger by trigger in build order, each one's partners in build order.
        std::sort(pairs_.begin(), pairs_.end(), [&](const Pair& a, const Pair& b) {
            if (a.first != b.first) return built_before(a.first, b.first);
            return built_before(a.second, b.second);
        });
    }
    contacts_.clear();
    for (const Pair& pair : pairs_)
        contacts_.push_back({proxies_[pair.first].collider->handle(), proxies_[pair.second].collider->handle()});
}

bool Physics::built_before(std::uint32_t a, std::uint32_t b) const
{
    const Proxy& p = proxies_[a];
    const Proxy& q = proxies_[b];
    return p.built_object != q.built_object ? p.built_object < q.built_object : p.built_component < q.built_component;
}

void Physics::pair_up(std::uint32_t id, std::uint64_t step)
{
    const std::uint64_t query = ++stamp_;
    const Proxy& self = proxies_[id];
    auto consider = [&](std::uint32_t other_id) {
        Proxy& other = proxies_[other_id];
        if (other_id == id || other.met_in == query) return;  // itself, or met through another cell
        other.met_in = query;
        if (other.changed_in == step && other_id < id) return;  // paired up from that side already
        if ((!self.trigger && !other.trigger) || self.object == other.object) return;
        if (!shapes_overlap(self.sphere, self.center, self.half, other.sphere, other.center, other.half)) return;
        // The trigger reports; of two triggers, the one built first.
        const bool self_first = self.trigger && (!other.trigger || built_before(id, other_id));
        pairs_.push_back(self_first ? Pair{id, other_id} : Pair{other_id, id});
    };
    if (self.large) {
        for (std::uint32_t other = 0; other < proxies_.size(); ++other)
            if (proxies_[other].in_grid) consider(other);
        return;
    }
    for (std::int32_t x = self.x0; x <= self.x1; ++x)
        for (std::int32_t z = self.z0; z <= self.z1; ++z) {
            auto cell = cells_.find(cell_key(x, z));
            if (cell == cells_.end()) continue;
            for (std::uint32_t other : cell->second) consider(other);
        }
    for (std::uint32_t other : large_) consider(other);
}

// ---- The lists ----------------------------------------------------------------------------

void Physics::add(Component& component)
{
    SceneObject& object = component.object();
    if (auto* body = dynamic_cast<RigidBody*>(&component)) {
        // Build order, as the engine's own list: components are nearly always added to the
        // newest object, so the search from the back stops at once.
        auto at = bodies_.end();
        while (at != bodies_.begin() && (*(at - 1))->object().serial_ > object.serial_) --at;
        bodies_.insert(at, body);
    }
    auto* collider = dynamic_cast<Collider*>(&component);
    if (collider == nullptr) return;
    const std::uint32_t id = take_slot(proxies_, free_proxies_);
    Proxy& p = proxies_[id];
    p = Proxy{};
    p.collider = collider;
    p.object = &object;
    p.built_object = object.serial_;
    p.built_component = static_cast<std::uint32_t>(object.components_.size() - 1);  // just attached
    collider->proxy_ = id;
    ++object.colliders_;
    ++live_proxies_;
    // Read at the first step, once the scene has filled in its shape.
    mark_dirty(id);
}

void Physics::remove(Component& component)
{
    if (auto* body = dynamic_cast<RigidBody*>(&component)) std::erase(bodies_, body);
    auto* collider = dynamic_cast<Collider*>(&component);
    if (collider == nullptr || collider->proxy_ == no_proxy) return;
    const std::uint32_t id = std::exchange(collider->proxy_, no_proxy);
    if (proxies_[id].in_grid) grid_erase(id);
    std::erase_if(pairs_, [&](const Pair& pair) { return pair.first == id || pair.second == id; });
    // The contact list handed to the hooks holds handles, which read as missing from now on.
    --collider->object().colliders_;
    proxies_[id] = Proxy{};
    free_proxies_.push_back(id);
    --live_proxies_;
}

void Physics::object_changed(SceneObject& object)
{
    if (object.colliders_ == 0) return;
    for (const auto& c : object.components_)
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider != nullptr && collider->proxy_ != no_proxy)
            mark_dirty(collider->proxy_);
}

void Physics::mark_dirty(std::uint32_t id)
{
    Proxy& p = proxies_[id];
    if (p.dirty) return;
    p.dirty = true;
    dirty_.push_back(id);
}

void Physics::refresh(std::uint32_t id)
{
    Proxy& p = proxies_[id];
    const Collider& c = *p.collider;
    if (!c.active()) {
        if (p.in_grid) grid_erase(id);
        return;
    }
    p.center = c.world_center();
    p.half = c.half_extents();
    p.sphere = c.shape == Collider::Shape::sphere;
    p.trigger = c.trigger;

    const glm::vec3 lo = p.center - p.half;
    const glm::vec3 hi = p.center + p.half;
    const bool finite = std::isfinite(lo.x) && std::isfinite(lo.z) && std::isfinite(hi.x) && std::isfinite(hi.z);
    const std::int32_t x0 = finite ? cell_of(lo.x) : 0, x1 = finite ? cell_of(hi.x) : 0;
    const std::int32_t z0 = finite ? cell_of(lo.z) : 0, z1 = finite ? cell_of(hi.z) : 0;
    const bool large = !finite || (std::int64_t{x1} - x0 + 1) * (std::int64_t{z1} - z0 + 1) > max_cells;
    if (p.in_grid && p.large == large && (large || (p.x0 == x0 && p.x1 == x1 && p.z0 == z0 && p.z1 == z1)))
        return;  // still in the same cells
    if (p.in_grid) {
        grid_erase(id);
        // Whether it moved or grew, it may keep doing so: from now on it may stand entirely
        // in cells no other collider holds.
        if (!p.mover && !large) add_spare_cells((std::int64_t{x1} - x0 + 2) * (std::int64_t{z1} - z0 + 2));
        p.mover = true;
    }
    p.large = large;
    p.x0 = x0;
    p.x1 = x1;
    p.z0 = z0;
    p.z1 = z1;
    grid_insert(id);
}

void Physics::grid_insert(std::uint32_t id)
{
    Proxy& p = proxies_[id];
    p.in_grid = true;
    if (p.large) {
        large_.push_back(id);
        return;
    }
    for (std::int32_t x = p.x0; x <= p.x1; ++x)
        for (std::int32_t z = p.z0; z <= p.z1; ++z) {
            const std::uint64_t key = cell_key(x, z);
            auto cell = cells_.find(key);
            if (cell == cells_.end()) {
                if (spare_cells_.empty()) {
                    cell = cells_.try_emplace(key).first;
                } else {
                    auto node = std::move(spare_cells_.back());
                    spare_cells_.pop_back();
                    node.key() = key;
                    cell = cells_.insert(std::move(node)).position;
                }
            }
            cell->second.push_back(id);
        }
}

void Physics::add_spare_cells(std::int64_t count)
{
    // A key no cell has: cell_of keeps coordinates within ±1e9.
    const std::uint64_t unused = cell_key(std::numeric_limits<std::int32_t>::max(), 0);
    cells_.reserve(cells_.size() + spare_cells_.size() + static_cast<std::size_t>(count));
    for (std::int64_t n = 0; n < count; ++n) {
        auto cell = cells_.try_emplace(unused).first;
        cell->second.reserve(4);
        spare_cells_.push_back(cells_.extract(cell));
    }
}

void Physics::grid_erase(std::uint32_t id)
{
    Proxy& p = proxies_[id];
    p.in_grid = false;
    auto take = [id](std::vector<std::uint32_t>& list) {
        auto at = std::find(list.begin(), list.end(), id);
        if (at == list.end()) return;
        *at = list.back();
        list.pop_back();
    };
    if (p.large) {
        take(large_);
        return;
    }
    for (std::int32_t x = p.x0; x <= p.x1; ++x)
        for (std::int32_t z = p.z0; z <= p.z1; ++z) {
            auto cell = cells_.find(cell_key(x, z));
            if (cell == cells_.end()) continue;
            take(cell->second);
            if (cell->second.empty()) spare_cells_.push_back(cells_.extract(cell));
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

// ---- What stands in a walker's way -------------------------------------------------------

namespace {

// Whether `object` is `root` or lies under it.
bool under(const SceneObject* object, const SceneObject* root)
{
    for (; object != nullptr; object = object->parent())
        if (object == root) return true;
    return false;
}

// A solid as the walker's queries see it: a box turned with its object's heading, or a sphere.
struct Solid {
    bool sphere = false;
    glm::vec3 center{0.0f};
    glm::vec3 half{0.0f};  // a box's along its own axes; a sphere's radius in each
    float cos_yaw = 1.0f;
    float sin_yaw = 0.0f;

    explicit Solid(const Collider& c)
        : sphere(c.shape == Collider::Shape::sphere), center(c.world_center()), half(c.half_extents())
    {
        // A positive yaw swings +Z towards +X; a box looking straight up or down keeps the axes.
        const glm::vec3 ahead = c.object().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        const float flat = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
        if (!sphere && flat > 1e-4f) {
            cos_yaw = ahead.z / flat;
            sin_yaw = ahead.x / flat;
        }
    }
    // A world point in the box's own frame.
    glm::vec3 local(const glm::vec3& p) const
    {
        const glm::vec3 d = p - center;
        return {cos_yaw * d.x - sin_yaw * d.z, d.y, sin_yaw * d.x + cos_yaw * d.z};
    }
};

// Whether an upright cylinder standing at `base` is inside the solid.
bool stands_in(const Solid& s, const glm::vec3& base, float radius, float height)
{
    if (s.sphere) {
        const float y = std::clamp(s.center.y, base.y, base.y + height);  // the nearest point of its axis
        const glm::vec3 d = s.center - glm::vec3(base.x, y, base.z);
        const float reach = s.half.x + radius;
        return glm::dot(d, d) < reach * reach;
    }
    if (base.y >= s.center.y + s.half.y || base.y + height <= s.center.y - s.half.y) return false;
    const glm::vec3 p = s.local(base);
    const float dx = p.x - std::clamp(p.x, -s.half.x, s.half.x);
    const float dz = p.z - std::clamp(p.z, -s.half.z, s.half.z);
    return dx * dx + dz * dz < radius * radius;
}

// The way out of the solid from `p`, flat on the ground (unit length; +X when none can be told).
glm::vec3 way_out(const Solid& s, const glm::vec3& p)
{
    glm::vec3 out = p - s.center;
    if (!s.sphere) {
        const glm::vec3 l = s.local(p);
        const float dx = l.x - std::clamp(l.x, -s.half.x, s.half.x);
        const float dz = l.z - std::clamp(l.z, -s.half.z, s.half.z);
        // Back to the world: the inverse of Solid::local's turn.
        out = {s.cos_yaw * dx + s.sin_yaw * dz, 0.0f, -s.sin_yaw * dx + s.cos_yaw * dz};
    }
    out.y = 0.0f;
    const float length = glm::length(out);
    return length > 1e-6f ? out / length : glm::vec3(1.0f, 0.0f, 0.0f);
}

// Where along the segment (0..1) it enters the solid grown by `clearance`; above 1 when it never does.
float entry(const Solid& s, const glm::vec3& from, const glm::vec3& to, float clearance)
{
    constexpr float miss = 2.0f;
    if (s.sphere) {
        const glm::vec3 d = to - from;
        const glm::vec3 m = from - s.center;
        const float reach = s.half.x + clearance;
        const float c = glm::dot(m, m) - reach * reach;
        if (c <= 0.0f) return 0.0f;  // starts inside
        const float a = glm::dot(d, d);
        const float b = glm::dot(m, d);
        const float disc = b * b - a * c;
        if (a <= 0.0f || b >= 0.0f || disc < 0.0f) return miss;
        return (-b - std::sqrt(disc)) / a;
    }
    const glm::vec3 a = s.local(from);
    const glm::vec3 d = s.local(to) - a;
    const glm::vec3 h = s.half + clearance;
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-7f) {
            if (std::abs(a[axis]) >= h[axis]) return miss;
            continue;
        }
        float t0 = (-h[axis] - a[axis]) / d[axis];
        float t1 = (h[axis] - a[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return miss;
    }
    return enter;
}

}  // namespace

template <class Visit>
void Physics::near_solids(const glm::vec3& lo, const glm::vec3& hi, const SceneObject* ignore, Visit&& visit) const
{
    // A collider spanning several cells is met once per cell: harmless to an "any" or a "least".
    auto consider = [&](std::uint32_t id) {
        const Collider* c = proxies_[id].collider;
        if (c == nullptr || c->trigger || !c->active() || under(proxies_[id].object, ignore)) return;
        visit(Solid(*c));
    };
    for (std::uint32_t id : large_) consider(id);
    const std::int32_t x0 = cell_of(lo.x) - 1, x1 = cell_of(hi.x) + 1;
    const std::int32_t z0 = cell_of(lo.z) - 1, z1 = cell_of(hi.z) + 1;
    if ((std::int64_t{x1} - x0 + 1) * (std::int64_t{z1} - z0 + 1) > max_cells) {
        for (std::uint32_t id = 0; id < proxies_.size(); ++id)
            if (proxies_[id].in_grid && !proxies_[id].large) consider(id);
        return;
    }
    for (std::int32_t x = x0; x <= x1; ++x)
        for (std::int32_t z = z0; z <= z1; ++z) {
            auto cell = cells_.find(cell_key(x, z));
            if (cell == cells_.end()) continue;
            for (std::uint32_t id : cell->second) consider(id);
        }
}

bool Physics::blocks(const SceneObject& mover, const glm::vec3& from, const glm::vec3& to, float radius, float height,
                     glm::vec3* facing) const
{
    bool blocked = false;
    near_solids(glm::min(from, to) - radius, glm::max(from, to) + radius, &mover, [&](const Solid& s) {
        if (blocked || !stands_in(s, to, radius, height) || stands_in(s, from, radius, height)) return;
        blocked = true;
        if (facing != nullptr) *facing = way_out(s, from);
    });
    return blocked;
}

float Physics::first_solid(const SceneObject* ignore, const glm::vec3& from, const glm::vec3& to,
                           float clearance) const
{
    float first = 1.0f;
    near_solids(glm::min(from, to) - clearance, glm::max(from, to) + clearance, ignore,
                [&](const Solid& s) { first = std::min(first, entry(s, from, to, clearance)); });
    return first;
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
