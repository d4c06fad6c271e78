/*
 * Builds a synthetic scene on the engine and runs it in fixed steps of 1/60 s, tallying what
 * happens. The constructor lays out the whole scene from the parameters, so they must be set
 * beforehand. Each frame() then lets the engine run the components' updates, routines and delayed
 * calls, which add to tallies in the components or in the workload itself; counters() gathers
 * these without resetting them. Seeds are fixed, so equal parameters give the same sequences of
 * delays.
 */
#include "peer/peer_workload.h"

#include <charconv>
#include <cstdio>

#include "platform/engine.h"
#include "platform/temp_dir.h"

namespace wh::bench {

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

// The workload's PRNG and delay: d = 0.5 + 2.5 u seconds of game time.
struct Lcg {
    std::uint32_t s;
    double delay()
    {
        // Unsigned arithmetic wraps at 2^32, the generator's modulus. Dropping the low eight bits,
        // the least random ones, leaves 24, so u lies in [0, 1) and the delay in [0.5, 3): s >> 8
        // = 8388608 gives 1.75.
        s = 1664525u * s + 1013904223u;
        return 0.5 + 2.5 * ((s >> 8) / 16777216.0);
    }
};

class CallTarget : public Component {
    WH_COMPONENT(CallTarget)
public:
    std::uint64_t bonuses = 0;
    // Counts calls that came due before the controller's next update could cancel them.
    std::uint64_t hints = 0;
    void bonus() { ++bonuses; }
    void hint() { ++hints; }
    WH_HANDLERS(bonus, hint)
};

// Component i crosses its threshold 3 + 0.25 (i mod 20) s of game time at a time.
class AdvertTimer : public Component {
    WH_COMPONENT(AdvertTimer)
public:
    float threshold = 3.0f;
    float t = 0.0f;
    // One tally shared by the timers. It must be set before the first update, which does not test
    // it.
    std::uint64_t* crossings = nullptr;

protected:
    void update() override
    {
        t += engine().frame_time();
        if (t >= threshold) {
            // Keeps the overshoot, so crossings do not drift: 3.2 against 3 leaves 0.2. At most
            // one crossing is counted per update, however long the frame.
            t -= threshold;
            ++*crossings;
        }
    }
};

}  // namespace

// Owns the routines.
class Toggler : public Component {
    WH_COMPONENT(Toggler)
public:
    std::uint64_t wakes = 0;

    // Runs without end. The generator lives in the coroutine's own frame, so each routine keeps
    // its sequence across waits. A null leaf still wakes and is counted.
    Routine toggle(SceneObject* leaf, std::uint32_t seed)
    {
        Lcg rng{seed};
        for (;;) {
            co_await wait_seconds(rng.delay());
            if (leaf != nullptr) leaf->set_active(!leaf->active_self());
            ++wakes;
        }
    }
};

// Makes the load of delayed calls and alternates the game speed. Even-numbered calls are left to
// fire; odd ones are cancelled at the next update.
class FrameController : public Component {
    WH_COMPONENT(FrameController)
public:
    std::vector<CallTarget*> targets;
    int calls_per_second = 0;
    int scale_high = 30;
    int scale_period = 600;
    std::int64_t frame = 0;
    std::uint64_t scheduled = 0;
    std::uint64_t scheduled_bonus = 0;
    std::uint64_t scheduled_hint = 0;
    std::uint64_t cancelled = 0;

    // With a period of 600, frames 0 to 599 run at 1, 600 to 1199 at scale_high, and 1200 starts
    // again at 1. The period must not be zero.
    float speed_for(std::int64_t n) const
    {
        return (n / scale_period) % 2 == 1 ? static_cast<float>(scale_high) : 1.0f;
    }

protected:
    void update() override
    {
        // Runs before this frame's calls are made, or it would cancel them at once. Pending calls
        // are counted before the cancel removes them; a hint that has already fired is in its
        // target's tally instead.
        for (CallTarget* t : to_cancel_) {
            cancelled += t->engine().delayed_calls().pending(*t, "hint");
            t->cancel_invoke("hint");
        }
        to_cancel_.clear();
        // The difference of two rounded-down totals spreads a fractional rate without drift: 100 a
        // second gives 1, 2, 2 calls in the first three frames, 5 in all.
        const std::int64_t calls = (frame + 1) * calls_per_second / 60 - frame * calls_per_second / 60;
        for (std::int64_t c = 0; c < calls; ++c, ++scheduled) {
            const double d = rng_.delay();
            // Takes targets in turn, across frames. The list may be empty only when
            // calls_per_second is 0, as this loop then does not run. With an even number of
            // targets, each one gets only bonuses or only hints.
            CallTarget* t = targets[scheduled % targets.size()];
            if (scheduled % 2 == 0) {
                t->invoke("bonus", d);
                ++scheduled_bonus;
            } else {
                t->invoke("hint", d);
                to_cancel_.push_back(t);
                ++scheduled_hint;
            }
        }
        // The speed of the next frame, as the peer sets its time scale one frame ahead.
        engine().set_game_speed(speed_for(frame + 1));
        ++frame;
    }

private:
    Lcg rng_{123456789u};
    std::vector<CallTarget*> to_cancel_;
};

struct PeerWorkload::Folder {
    TempDir dir;
};

// Takes KEY=VALUE, with or without leading dashes. On false, no field has been changed.
bool PeerParams::set(std::string_view argument)
{
    while (!argument.empty() && argument.front() == '-') argument.remove_prefix(1);
    const auto eq = argument.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = argument.substr(0, eq);
    const std::string_view text = argument.substr(eq + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: "12x", an empty value, an overflow and a
    // negative are all refused.
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) return false;
    int* field = key == "O"           ? &objects
                 : key == "U"         ? &updaters
                 : key == "R"         ? &routines
                 : key == "D"         ? &calls_per_second
                 : key == "F"         ? &frames
                 : key == "NI"        ? &call_targets
                 : key == "TS_HI"     ? &scale_high
                 : key == "TS_PERIOD" ? &scale_period
                                      : nullptr;
    if (field == nullptr) return false;
    // These serve as divisors: frames in the per-frame report, scale_period in speed_for,
    // call_targets as the modulus that picks a target. The other fields may be zero.
    if ((field == &frames || field == &scale_period || field == &call_targets) && value < 1) return false;
    *field = value;
    return true;
}

std::string PeerCounters::line() const
{
    char text[1024];
    std::snprintf(text, sizeof text,
                  "frames=%llu physics_steps=%llu frames_fast=%llu game_time_s=%.4f comp_fired=%llu "
                  "routine_wakes=%llu calls_scheduled=%llu calls_to_fire=%llu calls_to_cancel=%llu "
                  "calls_fired=%llu calls_fired_cancelled=%llu calls_cancelled=%llu calls_pending_end=%llu "
                  "calls_pending_to_cancel_end=%llu objects_visible_end=%llu",
                  static_cast<unsigned long long>(frames), static_cast<unsigned long long>(physics_steps),
                  static_cast<unsigned long long>(frames_fast), game_time_s,
                  static_cast<unsigned long long>(comp_fired), static_cast<unsigned long long>(routine_wakes),
                  static_cast<unsigned long long>(calls_scheduled), static_cast<unsigned long long>(calls_to_fire),
                  static_cast<unsigned long long>(calls_to_cancel), static_cast<unsigned long long>(calls_fired),
                  static_cast<unsigned long long>(calls_fired_cancelled),
                  static_cast<unsigned long long>(calls_cancelled),
                  static_cast<unsigned long long>(calls_pending_end),
                  static_cast<unsigned long long>(calls_pending_to_cancel_end),
                  static_cast<unsigned long long>(objects_visible_end));
    return text;
}

// The engine's initialiser reads folder_, so folder_ must be declared before engine_; the engine
// is then also destroyed before its folder.
PeerWorkload::PeerWorkload(const PeerParams& params)
    : params_(params), folder_(std::make_unique<Folder>()),
      engine_(std::make_unique<Engine>(EngineConfig{folder_->dir.path()}))
{
    Engine& engine = *engine_;
    controller_ = &engine.create_object("Controller").add<FrameController>();
    controller_->calls_per_second = params.calls_per_second;
    controller_->scale_high = params.scale_high;
    controller_->scale_period = params.scale_period;
    // The controller sets only the speed of the frame after its own, so the first frame's is set
    // here.
    engine.set_game_speed(controller_->speed_for(0));

    SceneObject& world = engine.create_object("World");
    std::vector<SceneObject*> groups;
    // Rounds up, so 250 objects make three groups, the last holding 50.
    for (int g = 0; g < (params.objects + 99) / 100; ++g)
        groups.push_back(&engine.create_object("G" + std::to_string(g), &world));
    for (int i = 0; i < params.objects; ++i)
        leaves_.push_back(&engine.create_object("O" + std::to_string(i), groups[static_cast<std::size_t>(i / 100)]));

    SceneObject& components = engine.create_object("Components");
    for (int i = 0; i < params.updaters; ++i) {
        auto& timer = engine.create_object("C" + std::to_string(i), &components).add<AdvertTimer>();
        timer.threshold = 3.0f + 0.25f * static_cast<float>(i % 20);
        // Points into this workload, which must therefore stay at its address while the engine
        // runs.
        timer.crossings = &crossings_;
    }
    if (params.calls_per_second > 0) {
        SceneObject& targets = engine.create_object("CallTargets");
        for (int i = 0; i < params.call_targets; ++i)
            controller_->targets.push_back(&engine.create_object("I" + std::to_string(i), &targets).add<CallTarget>());
    }
    toggler_ = &engine.create_object("Routines").add<Toggler>();
    for (int r = 0; r < params.routines; ++r) {
        // Spreads the routines evenly over the leaves: 500 over 2,000 take every fourth, up to
        // 1996. With more routines than leaves, some share one. The 64-bit product keeps large
        // parameters from overflowing.
        SceneObject* leaf =
            leaves_.empty() ? nullptr
                            : leaves_[static_cast<std::size_t>(static_cast<std::int64_t>(r) * params.objects / params.routines)];
        // Multiplying by an odd number modulo 2^32 gives each routine a different seed.
        toggler_->start_routine(toggler_->toggle(leaf, static_cast<std::uint32_t>(r + 1) * 2654435761u));
    }
}

// Defined here, where Folder and Engine are complete types, as unique_ptr needs in order to delete
// them.
PeerWorkload::~PeerWorkload() = default;

void PeerWorkload::frame()
{
    engine_->frame(frame_seconds);
    ++frames_;
    // Half as much again as a normal frame tells a raised speed of 2 or more from speed 1; with
    // scale_high at 1, no frame counts as fast.
    if (engine_->frame_time() > 1.5 * frame_seconds) ++frames_fast_;
}

PeerCounters PeerWorkload::counters() const
{
    PeerCounters c;
    c.frames = frames_;
    c.frames_fast = frames_fast_;
    c.game_time_s = engine_->game_time();
    c.comp_fired = crossings_;
    c.routine_wakes = toggler_->wakes;
    c.calls_scheduled = controller_->scheduled;
    c.calls_to_fire = controller_->scheduled_bonus;
    c.calls_to_cancel = controller_->scheduled_hint;
    c.calls_cancelled = controller_->cancelled;
    for (CallTarget* t : controller_->targets) {
        c.calls_fired += t->bonuses;
        c.calls_fired_cancelled += t->hints;
        // Pending hints go into both pending totals. A scheduled call ends up fired, cancelled or
        // pending, so the totals can be checked against calls_scheduled.
        const std::size_t hints = engine_->delayed_calls().pending(*t, "hint");
        c.calls_pending_end += engine_->delayed_calls().pending(*t, "bonus") + hints;
        c.calls_pending_to_cancel_end += hints;
    }
    for (SceneObject* leaf : leaves_) c.objects_visible_end += leaf->active_self() ? 1 : 0;
    c.physics_steps = engine_->physics().steps();
    return c;
}

}  // namespace wh::bench
