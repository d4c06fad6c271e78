// The engine at its seams: waits and the game speed, routine ownership, delayed calls, scene
// changes at the end of the frame, the order of one frame's phases, the lifecycle order, work
// posted from other threads, the hierarchy's guard against cycles, program-wide statics and
// what a missing reference does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/vehicle_controller.h"
#include "support/temp_dir.h"
#include "support/browser_build.h"

namespace wh {
namespace {

// One frame at 60 frames a second, so a wait of 1 s of game time at speed 1 takes 60 calls of
// frame(dt), and 0.1 s takes 6.
constexpr double dt = 1.0 / 60.0;

// Sets a flag when the routine frame that holds it is destroyed.
struct FrameSentinel {
    // Shared with the test, so the flag can still be read after the routine frame holding this
    // sentinel is gone.
    std::shared_ptr<bool> destroyed;
    ~FrameSentinel() { *destroyed = true; }
};

// Writes its hooks and delayed ping into one list shared by several probes, as "object hook"
// entries, so a test can compare the order across objects as a single sequence. The counters tell
// how far routines and delayed calls got.
class Probe : public Component {
    WH_COMPONENT(Probe)
public:
    // Null until a test sets it, and record() then drops the entry. Probes made without a list
    // still count their steps and pings.
    std::vector<std::string>* events = nullptr;
    Ref<SceneObject> target;
    RefList<SceneObject> list;
    int pings = 0;
    int pongs = 0;
    int steps = 0;
    // Makes the next update ask for scene B. It is cleared before the request, so one setting asks
    // once.
    bool load_in_update = false;

    void ping()
    {
        ++pings;
        record("ping");
    }
    void pong() { ++pongs; }

    // The wait is taken by value, so it lives in the routine's own frame and the caller's table
    // entry need not be kept for it.
    Routine wait_then_count(WaitAwaiter wait)
    {
        co_await wait;
        ++steps;
    }
    Routine count_forever(std::shared_ptr<bool> destroyed)
    {
        // A local of the endless routine: the loop has no exit, so the sentinel's destructor runs
        // only when the suspended frame itself is destroyed. That is how the tests see the moment
        // a routine is stopped.
        FrameSentinel sentinel{std::move(destroyed)};
        for (;;) {
            co_await wait_seconds(0);
            ++steps;
            record("step");
        }
    }
    // The count comes after the use of target, so it tells two outcomes apart: a missing target
    // stops the step with steps still 0, while a target that is switched off lets the step finish
    // with 1.
    Routine touch_target_later()
    {
        co_await wait_seconds(0.1);
        target->set_active(false);
        ++steps;
    }

    WH_FIELDS(target, list, pings, steps)
    WH_HANDLERS(ping, pong)

protected:
    void wake() override { record("wake"); }
    void start() override { record("start"); }
    void on_trigger_enter(Collider& other) override { record("enter " + other.object().name()); }
    void update() override
    {
        record("update");
        if (load_in_update) {
            load_in_update = false;
            engine().load_scene("B");
        }
    }

private:
    void record(const std::string& what)
    {
        if (events) events->push_back(object().name() + " " + what);
    }
};

// A component without update(): it must not slow the per-frame walk, and nothing else changes.
class Quiet : public Component {
    WH_COMPONENT(Quiet)
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine({dir.path()}) {}

    Probe& probe(const std::string& name = "probe")
    {
        // add() wakes the new component at once when the object is active, before the list is set
        // on the next line. That is why "wake" is absent from the expected events of probes made
        // here, unlike those built inside a scene.
        auto& p = engine.create_object(name).add<Probe>();
        p.events = &events;
        return p;
    }
    void run_frames(int n)
    {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Frames until `done` holds, at most `limit`; -1 when it never does.
    template <class F>
    int frames_until(F done, int limit = 2000)
    {
        // Steps a frame before it looks, so the smallest answer is 1, even for a condition that
        // already held on entry.
        for (int n = 1; n <= limit; ++n) {
            engine.frame(dt);
            if (done()) return n;
        }
        return -1;
    }

    // Declared before the engine because members are built in this order and destroyed in reverse:
    // the directory exists when the engine takes its path and outlasts the engine.
    testing::TempDir dir;
    Engine engine;
    std::vector<std::string> events;
};

// ---- Waits and the game speed -------------------------------------------------------------

struct WaitCase {
    const char* name;
    float speed;
    WaitAwaiter wait;
    int frames;  // -1: never within the limit
};

TEST_F(EngineTest, WaitsFollowTheGameSpeedAndRealTimeWaitsDoNot)
{
    // Game time moves by dt times the speed. At speed 30 a frame is worth 0.5 s, so 1 s takes 2
    // frames; at speed 0 it stands still and the wait does not end. Real time ignores the speed,
    // and a zero wait ends at the next frame even at speed 0.
    const WaitCase cases[] = {
        {"1 s of game time at speed 1", 1.0f, wait_seconds(1), 60},
        {"1 s of game time at speed 2", 2.0f, wait_seconds(1), 30},
        {"1 s of game time at speed 0.5", 0.5f, wait_seconds(1), 120},
        {"1 s of game time at speed 30", 30.0f, wait_seconds(1), 2},
        {"1 s of game time at speed 0", 0.0f, wait_seconds(1), -1},
        {"1 s of real time at speed 2", 2.0f, wait_realtime(1), 60},
        {"1 s of real time at speed 0", 0.0f, wait_realtime(1), 60},
        {"0 s of game time at speed 1", 1.0f, wait_seconds(0), 1},
        {"0 s of game time at speed 0", 0.0f, wait_seconds(0), 1},
        {"one frame at speed 0", 0.0f, next_frame(), 1},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh probe for each case, so steps starts at 0 again.
        Probe& p = probe();
        engine.set_game_speed(c.speed);
        p.start_routine(p.wait_then_count(c.wait));
        EXPECT_EQ(p.steps, 0) << "the first step runs up to the wait only";
        EXPECT_EQ(frames_until([&] { return p.steps == 1; }, 600), c.frames);
        // Takes the routine with it. In the case whose wait does not end, it would otherwise still
        // be pending when the next case sets a new speed.
        p.object().destroy();
    }
}

TEST_F(EngineTest, AZeroWaitInsideARoutineGoesOnAtTheNextFrameNotTheSameOne)
{
    Probe& p = probe();
    auto destroyed = std::make_shared<bool>(false);
    // Starting runs the body up to its first wait without counting, then each frame adds one step,
    // so ten frames give exactly 10. If a zero wait went on within the same frame, the endless
    // loop would not hand control back.
    p.start_routine(p.count_forever(destroyed));
    run_frames(10);
    EXPECT_EQ(p.steps, 10);
}

// ---- Who owns a routine --------------------------------------------------------------------

TEST_F(EngineTest, ARoutineStopsForGoodWhenItsOwnersObjectIsDeactivated)
{
    Probe& p = probe();
    auto destroyed = std::make_shared<bool>(false);
    p.start_routine(p.count_forever(destroyed));
    run_frames(3);
    p.object().set_active(false);
    EXPECT_TRUE(*destroyed) << "the routine's frame is freed at once";
    // Switching the object on again must not revive the routine: the count stays at the 3 steps
    // made before, though five more frames run.
    p.object().set_active(true);
    run_frames(5);
    EXPECT_EQ(p.steps, 3);
    EXPECT_EQ(engine.routines().running_count(), 0u);
}

TEST_F(EngineTest, DeactivatingAnAncestorStopsTheRoutinesBelowIt)
{
    SceneObject& parent = engine.create_object("parent");
    Probe& p = engine.create_object("child", &parent).add<Probe>();
    auto destroyed = std::make_shared<bool>(false);
    p.start_routine(p.count_forever(destroyed));
    // Only the parent is switched off; the routine belongs to a component on the child, so the
    // stop has to travel down the hierarchy.
    parent.set_active(false);
    EXPECT_TRUE(*destroyed);
}

TEST_F(EngineTest, ARoutineBuiltByOneComponentRunsOnAnotherAndEndsWithItsRunner)
{
    Probe& builder = probe("builder");
    Probe& runner = probe("runner");
    auto destroyed = std::make_shared<bool>(false);
    // The builder is the object whose method made the routine, so the body uses the builder's
    // fields. The runner is the one it was started on, and its going inactive ends the routine.
    runner.start_routine(builder.count_forever(destroyed));

    builder.object().set_active(false);  // the builder going quiet does not stop it
    run_frames(2);
    EXPECT_EQ(builder.steps, 2) << "the body works on its builder's fields";
    EXPECT_FALSE(*destroyed);

    runner.object().set_active(false);
    EXPECT_TRUE(*destroyed);
}

TEST_F(EngineTest, DestroyingTheBuilderStopsARoutineItBuilt)
{
    Probe& builder = probe("builder");
    Probe& runner = probe("runner");
    auto destroyed = std::make_shared<bool>(false);
    runner.start_routine(builder.count_forever(destroyed));
    builder.object().destroy();
    EXPECT_TRUE(*destroyed) << "its body would reach a destroyed component";
    // Frames after the destruction would resume the routine if the scheduler still held it.
    run_frames(2);
}

TEST_F(EngineTest, ARoutineThatDeactivatesItsOwnObjectEndsAfterThatStep)
{
    Probe& p = probe();
    // The routine will switch off the very object it runs on. Its frame cannot be freed at that
    // moment, as it is for a suspended routine, because the body is still executing; it has to
    // wait until the step returns.
    p.target = &p.object();
    p.start_routine(p.touch_target_later());
    // The 0.1 s wait is over after about 6 frames; the rest show that nothing resumes afterwards.
    run_frames(10);
    EXPECT_EQ(p.steps, 1) << "the step runs to its end";
    EXPECT_EQ(engine.routines().running_count(), 0u);
}

// ---- Delayed calls --------------------------------------------------------------------------

TEST_F(EngineTest, CancellingADelayedCallByNameCancelsEveryPendingOneOfThatName)
{
    Probe& p = probe();
    p.invoke("ping", 0.1);
    p.invoke("ping", 0.5);
    p.invoke("pong", 0.2);
    EXPECT_EQ(engine.delayed_calls().pending(p, "ping"), 2u);
    EXPECT_EQ(engine.delayed_calls().size(), 3u);
    p.cancel_invoke("ping");
    EXPECT_EQ(engine.delayed_calls().pending(p, "ping"), 0u);
    EXPECT_EQ(engine.delayed_calls().size(), 1u) << "cancelled calls leave at once, not when they come due";
    // 60 frames are 1 s, past the latest due time of 0.5 s, so a cancelled call that was still
    // queued would show up in pings.
    run_frames(60);
    EXPECT_EQ(p.pings, 0);
    EXPECT_EQ(p.pongs, 1) << "other names are untouched";
}

TEST_F(EngineTest, DelayedCallsFireInOrderOfDueTimeAndNeverInTheFrameThatAsked)
{
    Probe& p = probe();
    // Asked for first but due later, so the order of asking cannot be what decides.
    p.invoke("pong", 0.2);
    p.invoke("ping", 0.0);
    EXPECT_EQ(p.pings, 0);
    engine.frame(dt);
    EXPECT_EQ(p.pings, 1);
    EXPECT_EQ(p.pongs, 0);
    // 0.2 s is 12 frames; one has already run above, which leaves 11.
    EXPECT_EQ(frames_until([&] { return p.pongs == 1; }), 11);
}

TEST_F(EngineTest, ADelayedCallOfAnUnknownOperationIsAnErrorLine)
{
    Probe& p = probe();
    // This name is not in the probe's WH_HANDLERS list. The frame carries on and a single error
    // line names the component and the operation.
    p.invoke("nothing", 0);
    run_frames(1);
    ASSERT_EQ(engine.log().error_count(), 1u);
    EXPECT_EQ(engine.log().lines().back().text, "Probe has no operation \"nothing\"; Probe.nothing stopped");
}

// ---- Scene changes ---------------------------------------------------------------------------

class SceneChangeTest : public EngineTest {
protected:
    SceneChangeTest()
    {
        // Builders run before the scene is woken, so a list set here also catches the "wake"
        // entry.
        engine.scenes().add("A", [this](Engine& e) {
            auto& p = e.create_object("a").add<Probe>();
            p.events = &events;
        });
        engine.scenes().add("B", [this](Engine& e) {
            auto& p = e.create_object("b").add<Probe>();
            p.events = &events;
        });
    }
};

// The frame order of engine.h, every phase in one frame.
TEST_F(SceneChangeTest, OneFramesPhasesRunInOrderAndADirectLoadReplacesTheSceneLast)
{
    engine.launch("A");
    engine.frame(dt);
    Probe& a = *engine.find_component<Probe>();
    // A Ref notices when its component is destroyed. The plain reference a dangles after the scene
    // change and must not be used from then on.
    Ref<Probe> old = &a;
    a.object().add<Collider>().trigger = true;
    // Woken now, between frames: it starts in the next frame, after physics has told it of the
    // volume it stands in.
    Probe& late = probe("late");
    // Only a's collider is a trigger, yet both sides are told of the overlap: "a enter late" and
    // "late enter a".
    late.object().add<Collider>();
    auto destroyed = std::make_shared<bool>(false);
    a.start_routine(a.count_forever(destroyed));
    a.invoke("ping", 0.0);
    a.load_in_update = true;
    // Drops what the launch and the first frame recorded, so the list below holds one frame only.
    events.clear();

    engine.frame(Physics::step_seconds);  // one physics step
    // The old scene ran its whole frame: its delayed call and its routine still ran.
    EXPECT_EQ(engine.scene_name(), "B");
    EXPECT_FALSE(old) << "the old component is gone";
    EXPECT_TRUE(*destroyed) << "its routine went with it";
    // There is no "b update" here: the new scene is woken and started at the end of this frame and
    // gets its first update in the next one.
    EXPECT_EQ(events, (std::vector<std::string>{"a enter late", "late enter a", "late start", "a update",
                                                "late update", "a ping", "a step", "b wake", "b start"}))
        << "physics, starts, updates, delayed calls, routines, then the new scene woken and started at once";

    engine.frame(dt);
    EXPECT_EQ(engine.find_component<Probe>()->object().name(), "b");
}

TEST_F(SceneChangeTest, DelayedCallsOfTheOldSceneNeverFire)
{
    engine.launch("A");
    Probe& a = *engine.find_component<Probe>();
    a.invoke("ping", 0.5);
    EXPECT_EQ(engine.delayed_calls().pending(a, "ping"), 1u);
    // Only a request: the old scene lives on until the end of the next frame, and its pending call
    // goes when it is torn down.
    engine.load_scene("B");
    run_frames(1);
    // `a` is freed now; what it asked for went with it, at once.
    EXPECT_EQ(engine.delayed_calls().size(), 0u);
    // Together with the frame above this makes 60, or 1 s, well past the 0.5 s at which the ping
    // was due.
    run_frames(59);
    EXPECT_EQ(std::count(events.begin(), events.end(), "a ping"), 0);
}

TEST_F(SceneChangeTest, AnObjectKeptAcrossLoadsSurvivesWithItsRoutines)
{
    engine.launch("A");
    Probe& keeper = probe("keeper");
    keeper.object().keep_across_loads();
    auto destroyed = std::make_shared<bool>(false);
    keeper.start_routine(keeper.count_forever(destroyed));
    engine.load_scene("B");
    run_frames(5);
    EXPECT_FALSE(*destroyed);
    // One step for each of the five frames, including the one in which the scene changed, so the
    // routine did not miss a turn.
    EXPECT_EQ(keeper.steps, 5);
    EXPECT_EQ(engine.find_object("keeper"), &keeper.object());
    EXPECT_EQ(engine.find_object("a"), nullptr);
}

TEST_F(SceneChangeTest, LoadingAnUnknownSceneIsAnErrorLineAndChangesNothing)
{
    engine.launch("A");
    engine.load_scene("a");  // names are case-sensitive
    run_frames(1);
    EXPECT_EQ(engine.scene_name(), "A");
    ASSERT_EQ(engine.log().error_count(), 1u);
    EXPECT_EQ(engine.log().lines().back().text, "scene \"a\" is not in the build");
}

TEST_F(SceneChangeTest, AnAsyncLoadActivatesOnlyWhenAllowedAndAbandonedLoadsNeverDo)
{
    // Loading takes 0.5 s, so after 60 frames (1 s) only the withheld permission keeps scene B
    // from becoming active.
    engine.services().set_scene_load_seconds(0.5);
    engine.launch("A");
    auto load = engine.load_scene_async("B");
    run_frames(60);
    EXPECT_FLOAT_EQ(load->progress(engine.real_time()), 0.9f) << "held at 0.9";
    EXPECT_EQ(engine.scene_name(), "A");
    load->allow_scene_activation = true;
    run_frames(1);
    EXPECT_EQ(engine.scene_name(), "B");
    EXPECT_TRUE(load->is_done());

    // The caller's handle keeps the load alive. Letting go of it drops the load even though
    // activation was already allowed, and 60 frames give it ample time to show otherwise.
    auto abandoned = engine.load_scene_async("A");
    abandoned->allow_scene_activation = true;
    abandoned.reset();  // its owner let go before the end of the frame
    run_frames(60);
    EXPECT_EQ(engine.scene_name(), "B");
}

// ---- Lifecycle -------------------------------------------------------------------------------

TEST_F(SceneChangeTest, LifecycleOrder)
{
    engine.scenes().add("tree", [this](Engine& e) {
        SceneObject& parent = e.create_object("parent");
        e.create_object("child", &parent).add<Probe>().events = &events;
        parent.add<Probe>().events = &events;  // added after the child's, yet woken first
        // Switched off before the builder returns, so the load passes it over: it neither wakes
        // nor starts until it is activated below.
        SceneObject& later = e.create_object("later");
        later.add<Probe>().events = &events;
        later.set_active(false);
    });
    engine.launch("tree");
    EXPECT_EQ(events, (std::vector<std::string>{"parent wake", "child wake", "parent start", "child start"}))
        << "a loaded scene wakes whole, then starts";

    events.clear();
    engine.frame(dt);
    EXPECT_EQ(events, (std::vector<std::string>{"parent update", "child update"}));

    events.clear();
    SceneObject& later = *engine.find_object("later");
    later.set_active(true);
    EXPECT_EQ(events, (std::vector<std::string>{"later wake"})) << "an object activated later wakes at once";
    engine.frame(dt);
    // The list was not cleared after the activation, so "later wake" is still the first entry. The
    // start waited for this frame and comes ahead of the updates of all three objects, as starts
    // are a phase of their own.
    EXPECT_EQ(events, (std::vector<std::string>{"later wake", "later start", "parent update", "child update",
                                                "later update"}));
}

// ---- Missing references ----------------------------------------------------------------------

TEST_F(EngineTest, AMissingReferenceStopsOnlyTheStepThatMetIt)
{
    // The target is left unset on purpose, so the routine meets a missing reference once its 0.1 s
    // wait is over.
    Probe& p = probe();
    p.start_routine(p.touch_target_later());
    run_frames(10);
    EXPECT_EQ(p.steps, 0) << "the step stopped at the missing reference";
    // The failed routine is removed, not tried again in later frames, which is also why there is
    // just one error line.
    EXPECT_EQ(engine.routines().running_count(), 0u);
    ASSERT_EQ(engine.log().error_count(), 1u);
    EXPECT_EQ(engine.log().lines().back().text, "Probe.target is missing; Probe.routine stopped");

    // Two entries, the second null. Index 1 (a null entry) and index 5 (past the end) both throw
    // ContentError, while get_if answers null for an index outside the list.
    p.list.push_back(&p.object());
    p.list.push_back(nullptr);
    EXPECT_THROW(p.list[1], ContentError);
    try {
        p.list[5].set_active(false);
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "Probe.list[5] is missing (the list holds 2)");
    }
    EXPECT_EQ(p.list.get_if(-1), nullptr);
}

TEST_F(EngineTest, AReferenceToADestroyedObjectReadsAsMissing)
{
    Probe& p = probe();
    SceneObject& other = engine.create_object("other");
    p.target = &other;
    other.destroy();
    // Reads as missing as soon as destroy() returns, before a frame has run.
    EXPECT_FALSE(p.target);
    EXPECT_EQ(p.target.get_if(), nullptr);
    run_frames(1);  // the memory goes; the reference stays safe
    EXPECT_FALSE(p.target);
}

TEST_F(EngineTest, ComponentsWithoutUpdateAreLeftOutOfTheWalk)
{
    for (int i = 0; i < 100; ++i) engine.create_object("quiet").add<Quiet>();
    Probe& p = probe();
    run_frames(1);
    // 100 quiet components and one probe make 101. The figure is for the latest frame, not a
    // running total, so it can drop to 1 below.
    EXPECT_EQ(engine.updates_walked(), 101u) << "each is looked at once, the first time it could update";
    run_frames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "probe update"), 3);
    EXPECT_EQ(p.steps, 0);
    EXPECT_EQ(engine.updates_walked(), 1u) << "from then on only the one with an update";

    p.object().set_active(false);
    SceneObject& off = engine.create_object("off");
    off.set_active(false);
    // Added to an object that is already off, so together with the switched-off probe nothing is
    // left to walk in the next frame.
    off.add<Probe>().events = &events;
    run_frames(1);
    EXPECT_EQ(engine.updates_walked(), 0u) << "nor one whose object is off";
    p.object().set_active(true);
    run_frames(1);
    EXPECT_EQ(engine.updates_walked(), 1u);
    // Three updates from the first three frames, none while the object was off, and one after it
    // came back.
    EXPECT_EQ(std::count(events.begin(), events.end(), "probe update"), 4);
}

// Runs `act` in its first update.
class OnceInUpdate : public Component {
    WH_COMPONENT(OnceInUpdate)
public:
    std::function<void()> act;

protected:
    void update() override
    {
        // Empties act before the call, so it runs once; the callable being run is a temporary that
        // lasts until the call returns.
        if (act) std::exchange(act, nullptr)();
    }
};

TEST_F(EngineTest, TheUpdateWalkReachesWhatComesOnAheadOfItAndSkipsWhatGoesOff)
{
    // The walk goes in the order of building: before, switcher, ahead, gone. What the switcher
    // does in its update therefore meets one probe already passed and two still to come.
    Probe& before = probe("before");  // built before the switcher
    auto& switcher = engine.create_object("switcher").add<OnceInUpdate>();
    Probe& ahead = probe("ahead");
    Probe& gone = probe("gone");
    run_frames(1);  // all started
    before.object().set_active(false);
    ahead.object().set_active(false);
    switcher.act = [&] {
        before.object().set_active(true);  // the walk has passed it: next frame
        ahead.object().set_active(true);   // the walk has not reached it: this frame
        gone.object().set_active(false);
        probe("made");  // not started yet: next frame
    };
    events.clear();
    run_frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"ahead update"}));
    events.clear();
    run_frames(1);
    // "made" starts before the updates although it was built last, because starts come first in a
    // frame; the updates then follow the order of building. "gone" is absent as it stays off.
    EXPECT_EQ(events, (std::vector<std::string>{"made start", "before update", "ahead update", "made update"}));
}

// ---- Work from other threads -----------------------------------------------------------------

TEST_F(EngineTest, WorkPostedFromAnotherThreadRunsOnTheGameThreadAtTheNextFrameForItsOwner)
{
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_threads);
    Probe& p = probe();
    Probe& gone = probe("gone");
    // Handles are taken here on the game thread, so the worker names its owners without touching
    // the components, and work can be dropped if its owner is gone by the time it would run.
    const Handle owner = p.handle();
    const Handle gone_owner = gone.handle();
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        engine.post_to_game_thread(owner, "first", [&] {
            heard.push_back("first");
            threads.push_back(std::this_thread::get_id());
        });
        // The target is unset, so this job fails when it runs. The failure is logged under the
        // job's label and must not keep "last", queued behind it, from running.
        engine.post_to_game_thread(owner, "reach", [&] { p.target->set_active(false); });
        engine.post_to_game_thread(gone_owner, "dropped", [&] { heard.push_back("dropped"); });
        engine.post_to_game_thread(owner, "last", [&] {
            heard.push_back("last");
            threads.push_back(std::this_thread::get_id());
            engine.post_to_game_thread(owner, "again", [&] { heard.push_back("again"); });
        });
    });
    // Joined before the lists are read, so the posting is finished; the jobs themselves only write
    // to the lists during frame(), and no lock is needed.
    worker.join();
    // Destroyed after its job was posted but before the frame that would run it, so "dropped" must
    // not be heard.
    gone.object().destroy();
    EXPECT_TRUE(heard.empty()) << "ran before a frame";

    ASSERT_NO_THROW(engine.frame(dt));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
    ASSERT_EQ(engine.log().error_count(), 1u);
    EXPECT_EQ(engine.log().lines().back().text, "Probe.target is missing; Probe.reach stopped");

    // Work posted by a running job waits for the following frame; run in the same one, a job that
    // posts itself again could keep that frame from ending.
    engine.frame(dt);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "last", "again"})) << "posted while posted work ran";
}

// ---- Hierarchy -------------------------------------------------------------------------------

TEST_F(EngineTest, AnObjectCannotGoUnderItselfOrUnderItsDescendants)
{
    SceneObject& root = engine.create_object("root");
    SceneObject& child = engine.create_object("child", &root);
    SceneObject& grandchild = engine.create_object("grandchild", &child);
    struct Case {
        SceneObject* object;
        SceneObject* parent;
        const char* error;
    };
    const Case cases[] = {
        {&root, &root, "\"root\" cannot become the parent of \"root\": it is the object itself"},
        {&root, &grandchild, "\"grandchild\" cannot become the parent of \"root\": it is one of its descendants"},
        {&child, &grandchild, "\"grandchild\" cannot become the parent of \"child\": it is one of its descendants"},
    };
    // A refused move logs one error and leaves the parent as it was, which for the root is none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        SceneObject* parent_before = c.object->parent();
        c.object->set_parent(c.parent);
        EXPECT_EQ(c.object->parent(), parent_before);
        ASSERT_GT(engine.log().error_count(), 0u);
        EXPECT_EQ(engine.log().lines().back().text, c.error);
    }
    EXPECT_EQ(engine.log().error_count(), 3u);
    // The child lists must be untouched too: a refusal that had already unhooked the object from
    // its old parent would leave the two directions disagreeing.
    EXPECT_EQ(root.children(), std::vector<SceneObject*>{&child});
    EXPECT_EQ(child.children(), std::vector<SceneObject*>{&grandchild});
    EXPECT_TRUE(grandchild.children().empty());
    // The walks down and up the hierarchy still end.
    root.set_active(false);
    EXPECT_FALSE(grandchild.active_in_hierarchy());
    EXPECT_EQ(&grandchild.root(), &root);
    run_frames(1);
}

// ---- Program-wide statics ----------------------------------------------------------------------

TEST(ProgramStatics, AFreshEngineStartsThePlatformsStaticsFresh)
{
    testing::TempDir dir;
    {
        Engine first({dir.path()});
        VehicleController::set_control_scheme(2);
        EXPECT_EQ(VehicleController::control_scheme(), 2);
    }
    // Set while no engine exists, so the 0 read below can only come from the construction of the
    // second engine, not from the end of the first.
    VehicleController::set_control_scheme(2);  // as a run left it
    Engine second({dir.path()});
    EXPECT_EQ(VehicleController::control_scheme(), 0);
}

// ---- Poses -----------------------------------------------------------------------------------

TEST(Pose, EulerDegreesRoundTripAndWorldPoseFollowsTheParent)
{
    // One rotation can be written with several sets of angles. The round trip has to give back the
    // set that went in, for example 350 rather than -10.
    const glm::vec3 angles[] = {{0, 0, 0}, {0, 90, 0}, {0, 270, 0}, {30, 45, 10}, {350, 200, 5}, {10, 0, 300}};
    for (const glm::vec3& a : angles) {
        const glm::vec3 back = euler_degrees(from_euler_degrees(a));
        EXPECT_NEAR(back.x, a.x, 1e-3);
        EXPECT_NEAR(back.y, a.y, 1e-3);
        EXPECT_NEAR(back.z, a.z, 1e-3);
    }

    testing::TempDir dir;
    Engine engine({dir.path()});
    SceneObject& parent = engine.create_object("parent");
    SceneObject& child = engine.create_object("child", &parent);
    parent.set_position({10, 0, 0});
    parent.set_rotation(from_euler_degrees({0, 90, 0}));
    // World coordinates: the child stands (0, 0, 5) away from its parent at (10, 0, 0). The
    // parent's turn by 90 degrees has to be undone when the offset is stored, or the position read
    // back would be turned as well.
    child.set_position({10, 0, 5});  // world
    EXPECT_NEAR(glm::length(child.position() - glm::vec3(10, 0, 5)), 0.0f, 1e-4);
    // Moving the parent by 10 along x carries the child from (10, 0, 5) to (20, 0, 5), as the
    // parent's rotation stays the same.
    parent.set_position({20, 0, 0});
    EXPECT_NEAR(glm::length(child.position() - glm::vec3(20, 0, 5)), 0.0f, 1e-4);
}

}  // namespace
}  // namespace wh

namespace wh {
namespace {

// Reads the touch controls every frame, as the garage camera will.
class TouchProbe : public Component {
    WH_COMPONENT(TouchProbe)
public:
    std::vector<std::string> seen;

protected:
    void update() override
    {
        // Writes one entry per frame: the edges and the held state that apply, then both drag axes
        // cut to whole numbers, such as "down held 5,-2".
        const TouchInput& t = engine().touch();
        seen.push_back(std::string(t.pointer_down(0) ? "down " : "") + (t.pointer_held(0) ? "held " : "") +
                       (t.pointer_up(0) ? "up " : "") + std::to_string(static_cast<int>(t.axis("Mouse X"))) + "," +
                       std::to_string(static_cast<int>(t.axis("Mouse Y"))));
    }
};

TEST(TouchInput, EdgesAndDragAxesBelongToTheFrameThatSawThem)
{
    testing::TempDir dir;
    Engine engine({dir.path()});
    auto& probe = engine.create_object("probe").add<TouchProbe>();
    engine.frame(dt);  // starts
    probe.seen.clear();
    engine.touch().press();  // a two-frame drag, as the runner plays `drag 5 -2 2`
    engine.touch().move(5, -2);
    engine.frame(dt);
    // The movement is given again because an axis holds only what was moved for that frame;
    // without it this frame would read 0,0.
    engine.touch().move(5, -2);
    engine.frame(dt);
    engine.touch().release();
    engine.frame(dt);
    engine.frame(dt);
    // The release frame reads "up" without "held", and the frame after it has no edge left, so
    // each edge is seen by exactly one update.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"down held 5,-2", "held 5,-2", "up 0,0", "0,0"}));
    // An axis name that is not known reads as 0 instead of failing.
    EXPECT_EQ(engine.touch().axis("Mouse Z"), 0.0f);
}

}  // namespace
}  // namespace wh
