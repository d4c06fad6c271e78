// World poses: cached on each object and recomputed only when something above it moved. Every
// case reads the pose first, so a stale cache would show.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

void expect_near(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-3f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// The world pose the slow way, from the local poses up the chain.
glm::vec3 walked_position(const SceneObject& o)
{
    // Each ancestor turns the point by its rotation and then adds its own position. For a wheel at
    // (1, 0, 0) under a trailer at (0, 0, -9) under a truck at (100, 0, 0), p goes (1, 0, 0), (1,
    // 0, -9), (101, 0, -9). Only local poses are read, so a stale world pose cannot leak into the
    // expected value.
    glm::vec3 p = o.local_position();
    for (const SceneObject* a = o.parent(); a != nullptr; a = a->parent())
        p = a->local_position() + a->local_rotation() * p;
    return p;
}

class WorldPoseTest : public ::testing::Test {
protected:
    // Declared before the engine, which is given its path; members are destroyed in reverse, so
    // the engine goes first.
    testing::TempDir dir;
    Engine engine{{dir.path()}};
};

TEST_F(WorldPoseTest, MovingOrTurningAParentMovesItsChildren)
{
    SceneObject& truck = engine.create_object("truck");
    SceneObject& trailer = engine.create_object("trailer", &truck);
    SceneObject& wheel = engine.create_object("wheel", &trailer);
    trailer.set_local_position({0, 0, -9});
    wheel.set_local_position({1, 0, 0});
    expect_near(wheel.position(), {1, 0, -9});

    truck.set_position({100, 0, 0});
    expect_near(trailer.position(), {100, 0, -9});
    expect_near(wheel.position(), {101, 0, -9});

    // A quarter turn takes +Z to +X and +X to -Z. The trailer's offset (0, 0, -9) becomes (-9, 0,
    // 0), giving x = 100 - 9 = 91, and the wheel's extra (1, 0, 0) becomes (0, 0, -1).
    truck.set_rotation(from_euler_degrees({0, 90, 0}));  // now facing +X: behind is -X
    expect_near(trailer.position(), {91, 0, 0});
    expect_near(wheel.position(), {91, 0, -1});
    expect_near(euler_degrees(wheel.rotation()), {0, 90, 0});

    // The yaws add up to 180 at the wheel, so its offset points along -X: 91 - 1 = 90. The trailer
    // turns in place.
    trailer.set_local_rotation(from_euler_degrees({0, 90, 0}));
    expect_near(wheel.position(), {90, 0, 0});
    expect_near(euler_degrees(wheel.rotation()), {0, 180, 0});
}

TEST_F(WorldPoseTest, AWorldPoseSetUnderAParentHoldsAndThenFollowsIt)
{
    SceneObject& parent = engine.create_object("parent");
    parent.set_position({5, 0, 5});
    parent.set_rotation(from_euler_degrees({0, 45, 0}));
    SceneObject& child = engine.create_object("child", &parent);
    // A world position has to be turned into a local one through the parent's inverse pose. The
    // offset (-2, 3, -2) lies straight behind a parent turned by 45 degrees, so the local position
    // is about (0, 3, -2.83).
    child.set_position({3, 3, 3});
    expect_near(child.position(), {3, 3, 3});
    parent.set_position({5, 10, 5});
    expect_near(child.position(), {3, 13, 3});
}

TEST_F(WorldPoseTest, ReparentingKeepsTheLocalPoseUnderTheNewParent)
{
    SceneObject& a = engine.create_object("a");
    SceneObject& b = engine.create_object("b");
    b.set_position({0, 100, 0});
    SceneObject& child = engine.create_object("child", &a);
    SceneObject& grandchild = engine.create_object("grandchild", &child);
    child.set_local_position({0, 0, 5});
    grandchild.set_local_position({0, 1, 0});
    expect_near(grandchild.position(), {0, 1, 5});

    // The grandchild's own parent does not change here, yet its world pose does, so re-parenting
    // must reach the whole subtree: 100 from b plus its local 1 gives y = 101.
    child.set_parent(&b);
    expect_near(child.position(), {0, 100, 5});
    expect_near(grandchild.position(), {0, 101, 5});
    // With no parent the local pose is the world pose, so the child is back at (0, 0, 5).
    child.set_parent(nullptr);
    expect_near(grandchild.position(), {0, 1, 5});
}

TEST_F(WorldPoseTest, ADeepChainFollowsAMoveAnywhereAlongIt)
{
    constexpr int depth = 1000;
    // The root stays at the origin and the other 999 links each add 1 along Z, which puts the leaf
    // at 999.
    std::vector<SceneObject*> chain{&engine.create_object("link 0")};
    for (int i = 1; i < depth; ++i) {
        chain.push_back(&engine.create_object("link " + std::to_string(i), chain.back()));
        chain.back()->set_local_position({0, 0, 1});
    }
    SceneObject& leaf = *chain.back();
    expect_near(leaf.position(), {0, 0, depth - 1});

    chain.front()->set_position({7, 0, 0});
    expect_near(leaf.position(), {7, 0, depth - 1});
    chain[depth / 2]->set_local_position({0, 1, 1});
    expect_near(leaf.position(), {7, 1, depth - 1});
    expect_near(chain[depth / 2 - 1]->position(), {7, 0, depth / 2 - 1});  // above the move: unchanged
    // Link 500 stays at z = 500 while the 499 links after it now step backwards, so the leaf ends
    // at 500 - 499 = 1.
    chain[depth / 2]->set_local_rotation(from_euler_degrees({0, 180, 0}));
    expect_near(leaf.position(), {7, 1, depth / 2 - (depth - 1 - depth / 2)});
}

// Moves, turns and re-parentings in a random order over a small forest, each followed by reading
// every pose, against the poses walked up from the local ones.
TEST_F(WorldPoseTest, CachedPosesMatchWalkedOnesThroughAnyMixOfChanges)
{
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 24; ++i) objects.push_back(&engine.create_object("o" + std::to_string(i)));
    // A fixed seed makes each run repeat the same steps, so the step number in a failure can be
    // reached again.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped before
        // the remainder is taken. The result lies in 0 to n - 1, and n must not be zero.
        return (seed >> 8) % n;
    };
    // An object counts as under itself, so the check below also refuses to make an object its own
    // parent.
    auto under = [](const SceneObject* o, const SceneObject* ancestor) {
        for (; o != nullptr; o = o->parent())
            if (o == ancestor) return true;
        return false;
    };
    for (int step = 0; step < 3000; ++step) {
        SceneObject& o = *objects[next(static_cast<std::uint32_t>(objects.size()))];
        switch (next(4)) {
        case 0: o.set_local_position({float(next(20)) - 10, float(next(20)) - 10, float(next(20)) - 10}); break;
        case 1: o.set_local_rotation(from_euler_degrees({0, float(next(360)), float(next(4)) * 90})); break;
        // Sets a world position under whatever parent the object has by now, unlike the two local
        // changes above.
        case 2: o.set_position({float(next(50)), 0, float(next(50))}); break;
        case 3: {
            SceneObject* parent = next(5) == 0 ? nullptr : objects[next(static_cast<std::uint32_t>(objects.size()))];
            // A parent taken from the object's own subtree would close a loop, and the walk up the
            // parents would never end. Such a step changes nothing, but the poses are still
            // compared.
            if (parent == nullptr || !under(parent, &o)) o.set_parent(parent);
            break;
        }
        }
        for (const SceneObject* each : objects) {
            SCOPED_TRACE(each->name() + " at step " + std::to_string(step));
            // Wider than the default 1e-3, to leave room for rounding through nested rotations.
            expect_near(each->position(), walked_position(*each), 1e-2f);
            // Stops at the first mismatch, since one wrong pose would be reported again at later
            // steps.
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace wh
