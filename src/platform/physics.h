#pragma once
// Physics: moves the bodies and reports trigger contacts, in whole steps of game time.
//
// Each frame the engine hands over the frame's game time; every whole step that fits runs (at
// most max_steps_per_frame, the rest carried to the next frame), so game speed 0 runs none and a
// fast-forward runs many. One step:
//   1. Bodies move. A kinematic body is held still with no velocity. A body whose object also has
//      a VehicleController is driven by it (forward is the object's +Z) while the controller is
//      enabled and its engine runs; otherwise it coasts. Every body then loses speed to drag,
//      v *= 1 / (1 + drag * step), and moves by v * step. Nothing but steering turns a body, so
//      freeze_rotation changes nothing here.
//   2. Contacts are found between every trigger and every other collider, trigger or solid, on
//      objects active in the hierarchy. Colliders on the same object never touch. Boxes stay
//      aligned with the world axes whatever the object's rotation: the game's volumes stand
//      square to the world and the truck only yaws, so a turned truck's box reaching a little
//      short or long is the whole error, and the checks stay cheap and exact to reason about.
//   3. Contacts are reported against the previous step's: on_trigger_enter for a new pair,
//      on_trigger_stay for a continuing one, on_trigger_leave for one that no longer overlaps.
//      Each pair is told to the active components of the trigger's object, then to those of the
//      other object (each in the order added), with the other object's collider.
//
// Order: pairs are taken trigger by trigger in build order, each trigger's partners in build
// order (two triggers pair once, under the earlier one); all enters and stays come first, in that
// order, then the leaves, in the order of the step that found them.
//
// A hook may destroy or deactivate objects, load scenes or move things. Every call re-checks, by
// handle, that the component hearing it is still running and that both colliders are still
// live and active; once either collider is gone the pair's remaining calls are skipped. A
// contact whose collider was destroyed or deactivated is dropped without a leave: the coin that
// destroys itself on pick-up is told once and never again, and the truck is not told it left a
// coin that is no longer there. A collider activated again while overlapping enters afresh.
//
// Cost. Physics keeps its own lists — the bodies in build order, and a proxy per collider —
// kept current by the engine as components are added and destroyed, and by scene objects as
// they move, turn, change parent or change activity in the hierarchy. A step moves the bodies,
// then looks again only at the colliders that changed since the last step: each is re-read and
// put in a uniform grid over the ground plane (x, z), and tested exactly against what shares
// its cells. Contacts between colliders that did not change stand as they were. So a step
// costs what moved and what stands near it, not every collider of the scene: a thousand
// volumes standing still cost the truck driving past them nothing but the few it passes.
//   A collider's shape, size, radius, centre and trigger flag are read when it joins (the first
//   step after it is added or switched on) and whenever its object or an ancestor moves, turns,
//   changes parent or is switched on. Set them when building it; a change made to them alone on
//   a collider that stands still counts from its next move.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/handle.h"

namespace wh {

class Collider;
class Component;
class Engine;
class RigidBody;
class SceneObject;

class Physics {
public:
    // The window's own step: at normal speed every frame it draws has moved on by one step.
    static constexpr double step_seconds = 1.0 / 60.0;
    static constexpr int max_steps_per_frame = 60;

    explicit Physics(Engine& engine) : engine_(engine) {}
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Adds a frame's game time and runs the whole steps that fit.
    void advance(double game_seconds);
    // Runs one step now, whatever the time.
    void step();
    // Steps run since the engine began.
    std::uint64_t steps() const { return steps_; }

    // Whether the two colliders overlap now (shapes as above; their objects' state is ignored).
    static bool overlap(const Collider& a, const Collider& b);
    // Whether the last step found the two in contact.
    bool in_contact(const Collider& a, const Collider& b) const;

    // ---- What stands in a walker's way ------------------------------------------------------
    // Solid colliders (never triggers) that are active, on any object but `mover` (or `ignore`)
    // and its descendants. Unlike contacts, these queries turn a box with its object's heading:
    // the game's solid things stand upright, and a walker meets a fence or a truck where it is
    // drawn, at any angle. Spheres are spheres. They read the grid as the last step left it, one
    // cell round the query too, so a box turned off the axes (which the grid holds by its unturned
    // extent) is met as long as it reaches at most a cell further than that.
    //
    // Whether an upright cylinder (its base's centre at `to`, `radius`, `height`) would stand in
    // a solid it does not stand in already at `from`: a walker set down inside something walks
    // out of it. When it would, `facing` (if given) is the way out of the first such solid from
    // `from`, flat on the ground: what a step may slide along.
    bool blocks(const SceneObject& mover, const glm::vec3& from, const glm::vec3& to, float radius, float height,
                glm::vec3* facing = nullptr) const;
    // How far along the segment from `from` to `to` (0..1) it first meets a solid, each grown by
    // `clearance` on every side; 1 when it meets none. A camera keeps its line of sight clear by it.
    float first_solid(const SceneObject* ignore, const glm::vec3& from, const glm::vec3& to, float clearance) const;

    // Moves `mover` so that its collider's centre (its position, if it has no collider) sits at
    // the volume's centre. Its body, if any, loses its velocity. The contact is reported at the
    // next step.
    void place_inside(SceneObject& mover, const Collider& volume);
    // Moves `mover` the shortest way along one world axis until its collider clears the volume
    // by a small margin; one already clear stays put. Its body, if any, loses its velocity.
    void place_outside(SceneObject& mover, const Collider& volume);

    // ---- Engine and scene objects: keeping physics's lists current ------------------------
    // A component was added (bodies and colliders join; others are ignored).
    void add(Component& component);
    // A component is being destroyed; it leaves at once, with its contacts.
    void remove(Component& component);
    // The object's pose, parent or activity in the hierarchy changed: its colliders are read
    // again at the next step. Nothing for an object without colliders.
    void object_changed(SceneObject& object);

    std::size_t body_count() const { return bodies_.size(); }
    std::size_t collider_count() const { return live_proxies_; }

private:
    // A pair of colliders: `first` is the trigger that found it.
    struct Contact {
        Handle first;
        Handle second;
    };
    // A pair's identity, whichever collider found it.
    struct Key {
        std::uint64_t low;
        std::uint64_t high;
        std::uint32_t index;  // into previous_
        friend bool operator<(const Key& a, const Key& b)
        {
            return a.low != b.low ? a.low < b.low : a.high < b.high;
        }
    };
    // A collider as physics last read it, and where it stands in the grid.
    struct Proxy {
        Collider* collider = nullptr;  // nullptr: a free slot
        const SceneObject* object = nullptr;
        std::uint64_t built_object = 0;  // build order: the object's, then the component's on it
        std::uint32_t built_component = 0;
        glm::vec3 center{0.0f};
        glm::vec3 half{0.0f};
        bool sphere = false;
        bool trigger = false;
        bool in_grid = false;
        bool large = false;  // in large_ instead of the cells: too big for them, or not finite
        bool dirty = false;  // on dirty_, to be read again at the next step
        bool mover = false;  // has changed cells once, and brought spare cells for its travels
        std::int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // the cells it covers, inclusive
        std::uint64_t changed_in = 0;                 // the step that last re-read it
        std::uint64_t met_in = 0;                     // the last search that met it
    };
    // A contact between proxies; `first` is the trigger that reports it.
    struct Pair {
        std::uint32_t first;
        std::uint32_t second;
    };
    enum class Hook { enter, stay, leave };

    // Calls `visit` with every solid collider that may reach the box [lo, hi] on the ground plane.
    template <class Visit>
    void near_solids(const glm::vec3& lo, const glm::vec3& hi, const SceneObject* ignore, Visit&& visit) const;

    bool idle() const { return bodies_.empty() && dirty_.empty() && pairs_.empty() && previous_.empty(); }
    void move_bodies(float dt);
    void find_contacts();
    void mark_dirty(std::uint32_t proxy);
    // Re-reads a proxy and moves it in the grid: out of it while its collider is switched off.
    void refresh(std::uint32_t proxy);
    void grid_insert(std::uint32_t proxy);
    void grid_erase(std::uint32_t proxy);
    // Adds the contacts of `proxy`, re-read in `step`, with what shares its cells.
    void pair_up(std::uint32_t proxy, std::uint64_t step);
    bool built_before(std::uint32_t a, std::uint32_t b) const;
    void report(const Contact& contact, Hook hook);
    bool tell(Handle self, Handle other, Hook hook);
    static Key key_of(const Contact& contact, std::uint32_t index);

    Engine& engine_;
    double pending_seconds_ = 0.0;
    std::uint64_t steps_ = 0;
    bool stepping_ = false;  // a hook that asks for a step inside a step is ignored

    std::vector<RigidBody*> bodies_;  // build order
    std::vector<Proxy> proxies_;
    std::vector<std::uint32_t> free_proxies_;
    std::size_t live_proxies_ = 0;
    std::vector<std::uint32_t> dirty_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;  // by (x, z) cell
    // Cells emptied as colliders moved on, kept with their lists' memory for the next cells
    // they enter. A collider that changes cells for the first time adds as many as it can ever
    // cover, so a truck driving over new ground allocates nothing after its first move.
    std::vector<std::unordered_map<std::uint64_t, std::vector<std::uint32_t>>::node_type> spare_cells_;
    void add_spare_cells(std::int64_t count);
    std::vector<std::uint32_t> large_;
    std::vector<Pair> pairs_;  // every contact now, in report order
    std::vector<std::uint32_t> changed_;
    std::uint64_t stamp_ = 0;

    // Kept between steps so the steady state allocates nothing.
    std::vector<Contact> contacts_;   // this step's, in report order
    std::vector<Contact> previous_;   // the last step's, in report order
    std::vector<Key> previous_keys_;  // previous_, sorted for lookup
    std::vector<char> continued_;     // per previous_ entry: found again this step
    std::vector<char> is_new_;        // per contacts_ entry
    std::vector<Contact> leaves_;
    std::vector<Handle> receivers_;
};

}  // namespace wh
