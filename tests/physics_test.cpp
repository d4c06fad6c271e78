// Physics: trigger contacts as the game code hears them, placing for the runner, the driving
// model and the follow camera; what solid things do to someone on foot, and to the view behind
// them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/follow_camera.h"
#include "platform/rigid_body.h"
#include "platform/third_person_camera.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

using Shape = Collider::Shape;
using Events = std::vector<std::string>;

constexpr double step = Physics::step_seconds;
const glm::vec3 far_away{100.0f, 0.0f, 0.0f};

// Writes "<own object> <hook> <other object>" for each trigger hook it hears.
class Probe : public Component {
    WH_COMPONENT(Probe)
public:
    Events* events = nullptr;
    bool destroy_on_enter = false;

protected:
    void on_trigger_enter(Collider& other) override
    {
        record("enter", other);
        if (destroy_on_enter) object().destroy();
    }
    void on_trigger_stay(Collider& other) override { record("stay", other); }
    void on_trigger_leave(Collider& other) override { record("leave", other); }

private:
    void record(const char* hook, const Collider& other)
    {
        events->push_back(object().name() + " " + hook + " " + other.object().name());
    }
};

// Reaches through a reference nobody filled in.
class Broken : public Component {
    WH_COMPONENT(Broken)
public:
    Ref<SceneObject> missing;
    WH_FIELDS(missing)

protected:
    void on_trigger_enter(Collider&) override { missing->set_active(false); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine({dir.path()}) {}

    Collider& collider(const std::string& name, Shape shape, bool trigger, glm::vec3 at = far_away)
    {
        SceneObject& o = engine.create_object(name);
        o.set_position(at);
        auto& c = o.add<Collider>();
        c.shape = shape;
        c.trigger = trigger;
        listen(o);
        return c;
    }
    Probe& listen(SceneObject& o)
    {
        auto& p = o.add<Probe>();
        p.events = &events;
        return p;
    }
    // One frame per physics step, so each frame is exactly one step.
    void steps(int n)
    {
        for (int i = 0; i < n; ++i) engine.frame(step);
    }
    Events take() { return std::exchange(events, {}); }

    testing::TempDir dir;
    Engine engine;
    Events events;
};

// ---- Contacts -----------------------------------------------------------------------------

struct ShapePair {
    const char* name;
    Shape trigger;
    Shape other;
};

TEST_F(PhysicsTest, EntersOnceStaysEachStepAndLeavesOnceForEveryShapePair)
{
    const ShapePair pairs[] = {
        {"box-box", Shape::box, Shape::box},
        {"box-sphere", Shape::box, Shape::sphere},
        {"sphere-sphere", Shape::sphere, Shape::sphere},
        {"sphere-box", Shape::sphere, Shape::box},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.name);
        Collider& gate = collider("gate", pair.trigger, true, {0, 0, 0});
        Collider& truck = collider("truck", pair.other, false);
        // A second listener on the truck hears everything too, after the first.
        listen(truck.object());
        steps(1);
        EXPECT_EQ(take(), Events{});

        truck.object().set_position({0.6f, 0.0f, 0.0f});
        steps(1);
        EXPECT_EQ(take(), (Events{"gate enter truck", "truck enter gate", "truck enter gate"}));
        steps(3);
        EXPECT_EQ(take().size(), 9u);  // a stay to each of the three listeners, every step
        EXPECT_TRUE(engine.physics().in_contact(truck, gate));

        truck.object().set_position({1.2f, 0.0f, 0.0f});
        steps(3);
        EXPECT_EQ(take(), (Events{"gate leave truck", "truck leave gate", "truck leave gate"}));
        EXPECT_FALSE(engine.physics().in_contact(gate, truck));

        gate.object().destroy();
        truck.object().destroy();
        engine.frame(0);
    }
}

struct OverlapCase {
    const char* name;
    Shape a;
    glm::vec3 a_at;
    Shape b;
    glm::vec3 b_at;
    bool overlap;
};

TEST_F(PhysicsTest, OverlapFollowsTheShapesNotJustTheirBoundingBoxes)
{
    // Unit boxes and spheres of radius 0.5.
    const OverlapCase cases[] = {
        {"boxes apart on one axis only", Shape::box, {0, 0, 0}, Shape::box, {0, 0, 1.01f}, false},
        {"boxes crossing at a corner", Shape::box, {0, 0, 0}, Shape::box, {0.9f, 0.9f, 0.9f}, true},
        {"spheres whose boxes cross", Shape::sphere, {0, 0, 0}, Shape::sphere, {0.8f, 0.8f, 0}, false},
        {"spheres close", Shape::sphere, {0, 0, 0}, Shape::sphere, {0.6f, 0.6f, 0}, true},
        {"sphere off the box's corner", Shape::box, {0, 0, 0}, Shape::sphere, {0.85f, 0.85f, 0.85f}, false},
        {"sphere on the box's face", Shape::box, {0, 0, 0}, Shape::sphere, {0, 0.95f, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Collider& a = collider("a", c.a, true, c.a_at);
        Collider& b = collider("b", c.b, false, c.b_at);
        EXPECT_EQ(Physics::overlap(a, b), c.overlap);
        EXPECT_EQ(Physics::overlap(b, a), c.overlap);
        a.object().destroy();
        b.object().destroy();
    }
}

TEST_F(PhysicsTest, TheColliderOffsetTurnsWithTheObject)
{
    collider("gate", Shape::box, true, {0, 0, 0});
    Collider& truck = collider("truck", Shape::box, false, {0, 0, 0});
    truck.center = {0, 0, 3};
    steps(1);
    EXPECT_EQ(take(), Events{});
    truck.object().set_rotation(from_euler_degrees({0, 180, 0}));
    truck.object().set_position({0, 0, 3});
    steps(1);
    EXPECT_EQ(take(), (Events{"gate enter truck", "truck enter gate"}));
}

TEST_F(PhysicsTest, NoTriggerNoContact)
{
    collider("wall", Shape::box, false, {0, 0, 0});
    collider("truck", Shape::sphere, false, {0.2f, 0, 0});
    // A trigger and a solid on one object never touch each other.
    Collider& own = collider("self", Shape::box, true, {50, 0, 0});
    own.object().add<Collider>();
    steps(3);
    EXPECT_EQ(take(), Events{});
}

TEST_F(PhysicsTest, TwoTriggersPairOnceReportedToBoth)
{
    collider("a", Shape::box, true, {0, 0, 0});
    collider("b", Shape::box, true, {0.5f, 0, 0});
    steps(1);
    EXPECT_EQ(take(), (Events{"a enter b", "b enter a"}));
}

TEST_F(PhysicsTest, GameSpeedDecidesHowManyStepsRun)
{
    collider("gate", Shape::box, true, {0, 0, 0}).size = glm::vec3(10);
    collider("truck", Shape::box, false, {0, 0, 0});
    auto& body = engine.find_object("truck")->add<RigidBody>();
    body.velocity = {0, 0, 5};

    engine.set_game_speed(0);
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(engine.physics().steps(), 0u);
    EXPECT_EQ(take(), Events{});
    EXPECT_EQ(engine.find_object("truck")->position(), glm::vec3(0, 0, 0));

    // Half a second of game time in one frame: 30 steps, one enter and 29 stays per listener.
    engine.set_game_speed(30);
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.physics().steps(), 30u);
    EXPECT_EQ(take().size(), 60u);
    EXPECT_NEAR(engine.find_object("truck")->position().z, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, ALongFrameRunsAtMostTheCapAndCarriesTheRest)
{
    engine.set_game_speed(10);
    engine.frame(1.0 / 3);  // 3.33 s: 200 steps owed
    EXPECT_EQ(engine.physics().steps(), static_cast<std::uint64_t>(Physics::max_steps_per_frame));
    engine.set_game_speed(0);
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.physics().steps(), 2u * Physics::max_steps_per_frame);
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.physics().steps(), 3u * Physics::max_steps_per_frame);
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.physics().steps(), 200u);
}

TEST_F(PhysicsTest, TheCoinThatDestroysItselfOnPickUpIsToldOnce)
{
    Collider& coin = collider("coin", Shape::sphere, true, {0, 0, 0});
    coin.object().get<Probe>()->destroy_on_enter = true;
    listen(coin.object());  // after the destroyer: must never hear anything
    collider("truck", Shape::box, false, {0, 0, 0});
    steps(5);
    EXPECT_EQ(take(), Events{"coin enter truck"});
    EXPECT_EQ(engine.find_object("coin"), nullptr);
}

TEST_F(PhysicsTest, AContactWhoseTriggerGoesAwayIsDroppedWithoutALeave)
{
    struct Case {
        const char* name;
        bool destroy;
    };
    for (const Case& c : {Case{"deactivated", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.name);
        Collider& gate = collider("gate", Shape::box, true, {0, 0, 0});
        Collider& truck = collider("truck", Shape::box, false, {0, 0, 0});
        steps(2);
        EXPECT_EQ(take().size(), 4u);
        if (c.destroy)
            gate.object().destroy();
        else
            gate.object().set_active(false);
        steps(3);
        EXPECT_EQ(take(), Events{});
        if (!c.destroy) {
            // Back on while still overlapping: a fresh contact.
            gate.object().set_active(true);
            steps(1);
            EXPECT_EQ(take(), (Events{"gate enter truck", "truck enter gate"}));
            gate.object().destroy();
        }
        truck.object().destroy();
        engine.frame(0);
    }
}

TEST_F(PhysicsTest, AMissingReferenceInAHandlerStopsOnlyThatHandler)
{
    Collider& gate = collider("gate", Shape::box, true, {0, 0, 0});
    gate.object().add<Broken>();
    listen(gate.object());
    collider("truck", Shape::box, false, {0, 0, 0});
    steps(1);
    EXPECT_EQ(take(), (Events{"gate enter truck", "gate enter truck", "truck enter gate"}));
    EXPECT_EQ(engine.log().error_count(), 1u);
}

// Physics looks again only at what changed since the last step. Checked against the rule itself,
// worked out afresh each step from every live collider in build order: a field of volumes
// large and small (one spanning the whole field), some under carriers that move them, while
// things move, turn, switch off and on and change parent at random.
TEST_F(PhysicsTest, ContactsAreEveryOverlapInReportOrderWhateverMoved)
{
    std::uint32_t seed = 20240305u;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto somewhere = [&] {
        return glm::vec3(static_cast<float>(next(200)) - 100.0f, static_cast<float>(next(5)),
                         static_cast<float>(next(200)) - 100.0f);
    };
    std::vector<SceneObject*> carriers;
    for (int i = 0; i < 4; ++i) {
        carriers.push_back(&engine.create_object("carrier" + std::to_string(i)));
        carriers.back()->set_position(somewhere());
    }
    std::vector<Collider*> colliders;
    for (int i = 0; i < 40; ++i) {
        SceneObject* parent = next(3) == 0 ? carriers[next(4)] : nullptr;
        Collider& c = collider("c" + std::to_string(i), next(2) == 0 ? Shape::box : Shape::sphere, next(3) != 0,
                               somewhere());
        if (parent != nullptr) c.object().set_parent(parent);
        c.size = glm::vec3(1.0f + static_cast<float>(next(30)), 1.0f + static_cast<float>(next(4)),
                           1.0f + static_cast<float>(next(30)));
        c.radius = 0.5f + static_cast<float>(next(15));
        colliders.push_back(&c);
    }
    Collider& everywhere = collider("everywhere", Shape::box, true, {0, 0, 0});
    everywhere.size = glm::vec3(500.0f, 2.0f, 500.0f);
    colliders.push_back(&everywhere);

    using Contact = std::pair<const Collider*, const Collider*>;
    auto expected_contacts = [&] {
        std::vector<const Collider*> live;
        for (Component* c : engine.components())
            if (auto* collider = dynamic_cast<const Collider*>(c); collider != nullptr && collider->active())
                live.push_back(collider);
        std::vector<Contact> found;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (!live[i]->trigger) continue;
            for (std::size_t j = 0; j < live.size(); ++j) {
                if (j == i || (live[j]->trigger && j < i) || &live[j]->object() == &live[i]->object()) continue;
                if (Physics::overlap(*live[i], *live[j])) found.emplace_back(live[i], live[j]);
            }
        }
        return found;
    };
    std::vector<Contact> before;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (int change = static_cast<int>(next(4)); change > 0; --change) {
            SceneObject& o = colliders[next(static_cast<std::uint32_t>(colliders.size() - 1))]->object();
            switch (next(5)) {
            case 0: o.set_position(somewhere()); break;
            case 1: o.set_position(o.position() + glm::vec3(static_cast<float>(next(9)) - 4.0f, 0, 3.0f)); break;
            case 2: o.set_active(!o.active_self()); break;
            case 3: o.set_parent(next(2) == 0 ? nullptr : carriers[next(4)]); break;
            case 4: {
                SceneObject& carrier = *carriers[next(4)];
                carrier.set_position(somewhere());
                carrier.set_rotation(from_euler_degrees({0.0f, static_cast<float>(next(360)), 0.0f}));
                break;
            }
            }
        }
        steps(1);
        const std::vector<Contact> now = expected_contacts();
        Events want;
        auto tell = [&](const Contact& c, const char* hook) {
            want.push_back(c.first->object().name() + " " + hook + " " + c.second->object().name());
            want.push_back(c.second->object().name() + " " + hook + " " + c.first->object().name());
        };
        for (const Contact& c : now)
            tell(c, std::find(before.begin(), before.end(), c) != before.end() ? "stay" : "enter");
        for (const Contact& c : before)
            if (std::find(now.begin(), now.end(), c) == now.end() && c.first->active() && c.second->active())
                tell(c, "leave");
        ASSERT_EQ(take(), want);
        before = now;
    }
}

// ---- Placing ------------------------------------------------------------------------------

TEST_F(PhysicsTest, PlacingInsideAndOutsideEntersAndLeavesAtTheNextStep)
{
    Collider& gate = collider("gate", Shape::box, true, {10, 0, 20});
    gate.size = {8, 4, 1};  // a thin gate: the way out is along z
    Collider& truck = collider("truck", Shape::box, false, {0, 0, 0});
    truck.size = {2, 2, 4};
    truck.center = {0, 1, 0};
    SceneObject& t = truck.object();
    auto& body = t.add<RigidBody>();
    body.velocity = {0, 0, 7};

    engine.physics().place_inside(t, gate);
    EXPECT_EQ(truck.world_center(), gate.world_center());
    EXPECT_EQ(body.velocity, glm::vec3(0));
    EXPECT_EQ(take(), Events{});
    steps(1);
    EXPECT_EQ(take(), (Events{"gate enter truck", "truck enter gate"}));

    t.set_position(t.position() + glm::vec3(0.3f, 0, -0.2f));  // off centre: out through the nearer face
    body.velocity = {0, 0, 7};
    engine.physics().place_outside(t, gate);
    EXPECT_EQ(body.velocity, glm::vec3(0));
    EXPECT_FALSE(Physics::overlap(truck, gate));
    EXPECT_NEAR(t.position().x, 10.3f, 1e-4f);
    EXPECT_LT(t.position().z, 20.0f);
    EXPECT_NEAR(20.0f - t.position().z, 0.5f + 2.0f, 0.1f);
    steps(1);
    EXPECT_EQ(take(), (Events{"gate leave truck", "truck leave gate"}));

    // Already clear: it stays where it is.
    t.set_position({40, 0, 0});
    const glm::vec3 before = t.position();
    engine.physics().place_outside(t, gate);
    EXPECT_EQ(t.position(), before);
}

TEST_F(PhysicsTest, APlacedObjectWithoutAColliderIsPlacedByItsPosition)
{
    Collider& gate = collider("gate", Shape::sphere, true, {3, 0, 0});
    gate.radius = 2;
    SceneObject& marker = engine.create_object("marker");
    engine.physics().place_inside(marker, gate);
    EXPECT_EQ(marker.position(), glm::vec3(3, 0, 0));
    engine.physics().place_outside(marker, gate);
    EXPECT_NEAR(glm::distance(marker.position(), glm::vec3(3, 0, 0)), 2.0f, 0.1f);
    EXPECT_GT(glm::distance(marker.position(), glm::vec3(3, 0, 0)), 2.0f);
}

// ---- Driving ------------------------------------------------------------------------------

class VehicleTest : public PhysicsTest {
protected:
    // A truck facing +X (yawed 90°), so a model that ignores the heading shows.
    SceneObject& truck(float drag, float throttle)
    {
        SceneObject& o = engine.create_object("truck");
        o.set_rotation(from_euler_degrees({0, 90, 0}));
        o.add<RigidBody>().drag = drag;
        o.add<VehicleController>().throttle = throttle;
        return o;
    }
    void seconds(double s) { steps(static_cast<int>(std::lround(s / step))); }
};

TEST_F(VehicleTest, ThrottleDrivesAlongTheHeadingAndDragHoldsItBack)
{
    SceneObject& free_rolling = truck(0.0f, 1.0f);
    SceneObject& dragged = truck(1.0f, 1.0f);
    free_rolling.set_position({0, 0, 0});
    dragged.set_position({0, 0, 50});
    seconds(1);
    const glm::vec3 a = free_rolling.position();
    const glm::vec3 b = dragged.position() - glm::vec3(0, 0, 50);
    EXPECT_GT(a.x, 4.0f);  // about half of 12 m/s² × 1 s²
    EXPECT_NEAR(a.z, 0.0f, 1e-3f);
    EXPECT_NEAR(a.y, 0.0f, 1e-3f);
    EXPECT_GT(b.x, 1.0f);
    EXPECT_LT(b.x, a.x);
}

TEST_F(VehicleTest, NoDriveWithoutARunningEnabledEngineAndNoMotionWhenKinematic)
{
    struct Case {
        const char* name;
        bool engine_running;
        bool enabled;
        bool kinematic;
        float expected_x;  // after one second from 5 m/s ahead, with no drag
    };
    const Case cases[] = {
        {"engine off coasts", false, true, false, 5.0f},
        {"disabled coasts", true, false, false, 5.0f},
        {"kinematic holds still", true, true, true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = truck(0.0f, 1.0f);
        auto& car = *o.get<VehicleController>();
        auto& body = *o.get<RigidBody>();
        car.engine_running = c.engine_running;
        car.enabled = c.enabled;
        car.steering = 1.0f;
        body.kinematic = c.kinematic;
        body.velocity = {5, 0, 0};
        seconds(1);
        EXPECT_NEAR(o.position().x, c.expected_x, 1e-3f);
        EXPECT_NEAR(glm::length(body.velocity), c.expected_x, 1e-3f);
        EXPECT_NEAR(euler_degrees(o.rotation()).y, 90.0f, 1e-3f);
        o.destroy();
    }
}

TEST_F(VehicleTest, HeavyDragStopsACoastingTruckQuickly)
{
    SceneObject& o = truck(30.0f, 0.0f);
    o.get<VehicleController>()->engine_running = false;
    o.get<RigidBody>()->velocity = {10, 0, 0};
    seconds(0.5);
    EXPECT_LT(glm::length(o.get<RigidBody>()->velocity), 0.01f);
    EXPECT_LT(o.position().x, 1.0f);
}

TEST_F(VehicleTest, SteeringTurnsOnlyAMovingTruck)
{
    SceneObject& o = truck(0.0f, 0.0f);
    o.get<VehicleController>()->steering = 1.0f;
    seconds(1);
    EXPECT_NEAR(euler_degrees(o.rotation()).y, 90.0f, 1e-3f);

    o.get<VehicleController>()->throttle = 1.0f;
    seconds(1);
    const float yaw = euler_degrees(o.rotation()).y;
    EXPECT_GT(yaw, 100.0f);  // right, towards -Z from +X
    // The velocity turned with it: still straight ahead.
    const glm::vec3 forward = o.rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 v = o.get<RigidBody>()->velocity;
    EXPECT_NEAR(glm::dot(glm::normalize(v), forward), 1.0f, 1e-4f);
}

// ---- Follow camera ------------------------------------------------------------------------

using FollowCameraTest = PhysicsTest;

TEST_F(FollowCameraTest, SitsBehindAndAboveTheTargetLookingAtIt)
{
    SceneObject& target = engine.create_object("truck");
    target.set_position({5, 0, 5});
    target.set_rotation(from_euler_degrees({0, 90, 0}));  // facing +X
    SceneObject& rig = engine.create_object("camera");
    rig.add<FollowCamera>().target = &target;
    engine.frame(1.0 / 60);

    const glm::vec3 eye = rig.position();
    EXPECT_NEAR(eye.x, -5.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 4.0f, 1e-4f);
    EXPECT_NEAR(eye.z, 5.0f, 1e-4f);
    const glm::vec3 looking = rig.rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(looking, glm::normalize(target.position() - eye)), 1.0f, 1e-5f);
    const glm::vec3 up = rig.rotation() * glm::vec3(0, 1, 0);
    EXPECT_GT(up.y, 0.9f);

    target.destroy();
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.log().error_count(), 1u);
    EXPECT_EQ(rig.position(), eye);
}

// ---- On foot ------------------------------------------------------------------------------

class OnFootTest : public PhysicsTest {
protected:
    // A walker at `at`, facing `yaw` degrees (0: +Z).
    Walker& walker(glm::vec3 at = {0, 0, 0}, float yaw = 0.0f)
    {
        SceneObject& o = engine.create_object("walker");
        o.set_position(at);
        o.set_rotation(from_euler_degrees({0, yaw, 0}));
        return o.add<Walker>();
    }
    // A solid (or trigger) box of `size` standing on the ground at `at`, turned `yaw` degrees.
    Collider& box(glm::vec3 at, glm::vec3 size, float yaw = 0.0f, bool trigger = false, SceneObject* parent = nullptr)
    {
        SceneObject& o = engine.create_object("box", parent);
        o.set_position(at);
        o.set_rotation(from_euler_degrees({0, yaw, 0}));
        Collider& c = o.add<Collider>();
        c.size = size;
        c.center = {0, size.y * 0.5f, 0};
        c.trigger = trigger;
        return c;
    }
    // `seconds` of frames, one physics step each, holding the walker's input.
    void walk(Walker& w, float throttle, float steering, double seconds)
    {
        w.throttle = throttle;
        w.steering = steering;
        steps(static_cast<int>(std::lround(seconds / step)));
        w.throttle = w.steering = 0.0f;
    }
};

// A wall across the walker's way stops its body at the wall's face, turned however the wall
// stands; a wall met at a slant lets it slide along. Triggers and what it carries never stop it.
TEST_F(OnFootTest, ASolidStopsTheWalkersBodyWhereTheSolidStandsAtAnyAngle)
{
    struct Case {
        const char* name;
        float wall_yaw;  // degrees; 90 runs the wall along X, across a walk along +Z
        float walk_yaw;
        bool slides;     // it gets along the wall, not only up to it
    };
    const Case cases[] = {
        {"square on", 90.0f, 0.0f, false},
        {"the wall turned 45 degrees, walked into square on", 135.0f, 45.0f, false},
        {"the wall turned 30 degrees, walked into on a slant", 120.0f, 0.0f, true},
    };
    // Side by side, each a walker with a wall 5 m ahead along its heading.
    std::vector<std::pair<Walker*, SceneObject*>> played;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const glm::vec3 at{100.0f * static_cast<float>(i), 0, 0};
        Walker& w = walker(at, cases[i].walk_yaw);
        const glm::vec3 ahead = w.object().rotation() * glm::vec3(0, 0, 1);
        played.emplace_back(&w, &box(at + ahead * 5.0f, {0.4f, 1.2f, 20.0f}, cases[i].wall_yaw).object());
    }
    steps(1);  // the walls join physics
    for (auto& [w, wall] : played) w->throttle = 1.0f;
    steps(180);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& [w, wall] = played[i];
        const glm::vec3 from_wall = w->object().position() - wall->position();
        const float gap = std::abs(glm::dot(from_wall, wall->rotation() * glm::vec3(1, 0, 0)));
        EXPECT_GE(gap, w->radius + 0.2f - 1e-3f) << "through the wall";
        EXPECT_LT(gap, w->radius + 0.2f + 0.1f) << "stopped short of it";
        const float slid = std::abs(glm::dot(from_wall, wall->rotation() * glm::vec3(0, 0, 1)));
        if (cases[i].slides) EXPECT_GT(slid, 3.0f);
        else EXPECT_LT(slid, 0.1f);
    }

    // Walked through: a trigger in the way, and a solid it carries itself.
    Walker& w = walker({0, 0, -100});
    box({0, 0, -97}, {4, 2, 0.4f}, 0.0f, true);
    box({0, 0, -99.5f}, {0.4f, 0.4f, 0.4f}, 0.0f, false, &w.object());
    steps(1);
    walk(w, 1, 0, 2);
    EXPECT_NEAR(w.object().position().z, -92.0f, 0.01f);
}

// A walker set down inside a solid walks out of it; it only may not walk into one.
TEST_F(OnFootTest, AWalkerInsideASolidWalksOut)
{
    Walker& w = walker();
    box({0, 0, 0}, {2, 2, 2});
    steps(1);
    walk(w, 1, 0, 1);
    EXPECT_NEAR(w.object().position().z, 4.0f, 0.01f);
    walk(w, -1, 0, 1);
    EXPECT_NEAR(w.object().position().z, 1.0f + w.radius, 0.07f) << "back in is walking into it";
}

// While anything it is held by is on, it neither walks nor turns, whatever its input.
TEST_F(OnFootTest, AHeldWalkerStands)
{
    Walker& w = walker();
    SceneObject& panel = engine.create_object("pause panel");
    w.held_by.push_back(&panel);
    walk(w, 1, 1, 1);
    EXPECT_EQ(w.object().position(), glm::vec3(0.0f));
    EXPECT_NEAR(euler_degrees(w.object().rotation()).y, 0.0f, 1e-4f);
    panel.set_active(false);
    walk(w, 1, 0, 1);
    EXPECT_NEAR(w.object().position().z, 4.0f, 0.01f);
}

// The line of sight meets a solid where it enters it, grown by the clearance, turned as it stands.
TEST_F(OnFootTest, TheFirstSolidOnASegmentIsWhereItEntersIt)
{
    box({0, 0, 5}, {10, 2, 2}, 90.0f);  // turned: 2 wide along X, 10 along Z, from z = 0 to 10
    Collider& sphere = collider("ball", Shape::sphere, false, {20, 1, 0});
    sphere.radius = 1.0f;
    box({-20, 0, 0}, {2, 2, 2}, 0.0f, true);  // a trigger: never in the way
    SceneObject& mine = engine.create_object("mine");
    box({0, 0, -10}, {2, 2, 2}, 0.0f, false, &mine);
    steps(1);
    const Physics& physics = engine.physics();
    struct Case {
        glm::vec3 from, to;
        float clearance;
        float first;
    };
    const Case cases[] = {
        {{-10, 1, 5}, {10, 1, 5}, 0.0f, 0.45f},    // across the box's 2 m
        {{-10, 1, 5}, {10, 1, 5}, 0.5f, 0.425f},   // half a metre sooner
        {{-10, 1, 12}, {10, 1, 12}, 0.0f, 1.0f},   // past its end
        {{-10, 1, 10.4f}, {10, 1, 10.4f}, 0.5f, 0.425f},  // past its end, not past its clearance
        {{20, 1, -10}, {20, 1, 10}, 0.0f, 0.45f},  // through the ball
        {{-20, 1, -5}, {-20, 1, 5}, 0.0f, 1.0f},   // through the trigger
        {{0, 1, 1}, {0, 3, 1}, 0.0f, 0.0f},        // from inside: at once
    };
    for (const Case& c : cases)
        EXPECT_NEAR(physics.first_solid(nullptr, c.from, c.to, c.clearance), c.first, 1e-4f)
            << c.from.x << "," << c.from.z << " clearance " << c.clearance;
    EXPECT_LT(physics.first_solid(nullptr, {-5, 1, -10}, {5, 1, -10}, 0.0f), 1.0f);
    EXPECT_EQ(physics.first_solid(&mine, {-5, 1, -10}, {5, 1, -10}, 0.0f), 1.0f) << "its own box";
}

// The view behind someone on foot rises over a solid behind them at once, keeps the line of sight
// clear, and settles back down once the way is clear; a turn swings it round gradually.
TEST_F(OnFootTest, TheViewBehindRisesOverWhatStandsBehindAndComesRoundOnATurn)
{
    Walker& w = walker();
    SceneObject& eye = engine.create_object("view", &w.object());
    ThirdPersonCamera& view = eye.add<ThirdPersonCamera>();
    view.target = &w.object();
    Collider& truck = box({0, 0, -4}, {6, 3.5f, 2.6f});  // across the way back
    steps(2);
    const glm::vec3 aim{0, view.aim_height, 0};
    auto pitch = [&] { return glm::degrees(std::asin(glm::normalize(eye.position() - aim).y)); };
    auto sees = [&] {
        const glm::vec3 looking = eye.rotation() * glm::vec3(0, 0, 1);
        return glm::dot(looking, glm::normalize(w.object().position() + glm::vec3(0, view.aim_height, 0) -
                                               eye.position())) > 0.9999f;
    };
    EXPECT_GT(pitch(), view.pitch + 1.0f) << "over the truck";
    EXPECT_EQ(engine.physics().first_solid(&w.object(), aim, eye.position(), view.clearance), 1.0f);
    EXPECT_TRUE(sees());
    EXPECT_NEAR(eye.position().z, -std::cos(glm::radians(pitch())) * view.distance, 1e-3f) << "straight behind";

    truck.object().set_active(false);
    steps(3);
    EXPECT_GT(pitch(), view.pitch + 1.0f) << "no jump down";
    steps(120);
    EXPECT_NEAR(pitch(), view.pitch, 0.1f) << "settled back to its own height";

    // Turned round on the spot in one frame: it comes round behind over the next few.
    w.object().set_rotation(from_euler_degrees({0, 90, 0}));
    steps(1);
    EXPECT_LT(eye.position().x, -0.1f);
    EXPECT_GT(eye.position().x, -view.distance * 0.5f) << "not all at once";
    EXPECT_TRUE(sees());
    steps(180);
    EXPECT_NEAR(eye.position().z, 0.0f, 0.05f);
    EXPECT_LT(eye.position().x, -view.distance * 0.8f);
}

}  // namespace
}  // namespace wh
