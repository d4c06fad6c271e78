/*
 * Turns live play into script lines by cutting the session into runs: before_frame compares the
 * input of the coming frame with the open run in run_, and either lengthens it or has flush write
 * it as one line. Calls that come between frames flush that run first, so their own line lands
 * after the frames already played, and once they have written a command they mark a digest as due.
 * The next before_frame writes it, unless a drag is still open. script then joins the lines with
 * expectations of the state reached. Until begin has run, the calls between frames record nothing.
 */
#include "app/window/session_recorder.h"

#include "platform/std_compat.h"
#include <cstdio>

#include "app/play_driver.h"
#include "app/state_digest.h"
#include "platform/ui_button.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"

namespace wh::window {

namespace {

namespace sc = scenario;

// The truck the runner's `drive` takes hold of: the first running vehicle controller.
VehicleController* truck(Engine& engine)
{
    // The order of the engine's components decides between several running trucks. Null means that
    // none is running, which applied takes as no driving input.
    for (Component* component : engine.components())
        if (auto* v = dynamic_cast<VehicleController*>(component); v != nullptr && v->active()) return v;
    return nullptr;
}

// A float as the shortest decimal that reads back as that float (0.3, not 0.30000001192092896):
// the runner stores the driving input as a float again.
double as_written(float value)
{
    char text[32];
    // to_chars adds no terminator, so the reading back is bounded by end. If the text did not fit,
    // the plainly widened value would be returned.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc()) return value;
    double out = value;
    std::from_chars(text, end, out);
    return out;
}

}  // namespace

void SessionRecorder::add(const sc::Command::Body& command) { lines_.push_back(sc::render(command)); }

void SessionRecorder::note(std::string comment) { lines_.push_back("# " + std::move(comment)); }

void SessionRecorder::begin()
{
    // before_frame calls this too when nobody has yet, so a second call must not write the header
    // again.
    if (begun_) return;
    begun_ = true;
    Engine& engine = driver_.engine();
    note("A session played in the window. Replay: wildhaul --headless --script FILE");
    note("The outside world it ran with:");
    // These values are read before the first frame because play can change them, and the replay
    // has to start from what the game launched into.
    add(sc::DeviceMemory{engine.services().device_memory_mb()});
    add(sc::Network{engine.services().network_reachable()});
    add(sc::LoadTime{engine.services().scene_load_seconds()});
    AdNetwork& ads = engine.ad_network();
    for (AdFormat format : {AdFormat::banner, AdFormat::interstitial, AdFormat::app_open, AdFormat::rewarded,
                            AdFormat::rewarded_interstitial})
        if (!ads.fill(format)) add(sc::AdsFill{false, std::string(to_string(format))});
    add(sc::AdsLatency{ads.latency()});
    add(sc::AdsAuto{ads.auto_close()});
    add(sc::Consent{std::string(to_string(engine.consent().answer()))});
    add(sc::CrashDeps{engine.crash_reporter().dependency_result() == DependencyStatus::missing});
    for (const std::string& key : engine.prefs().keys()) {
        const PrefValue value = engine.prefs().get(key);
        if (const auto* i = std::get_if<std::int32_t>(&value))
            add(sc::Pref{key, *i});
        else if (const auto* s = std::get_if<std::string>(&value))
            add(sc::Pref{key, *s});
    }
    note("What the player did:");
}

// Whoever is on foot takes the input first: the window gives the keys to the active walker and
// holds the truck still meanwhile, and the runner's `walk` takes the same walker.
SessionRecorder::Run SessionRecorder::applied() const
{
    Engine& engine = driver_.engine();
    Run now;
    // Fills `now` only when there is some input, so a walker standing still leaves the truck to be
    // asked. When neither has input, the Run stays idle with a default handle, and frames of
    // waiting join into one run.
    auto given = [&now](RunKind kind, const auto& who) {
        if (who.throttle == 0.0f && who.steering == 0.0f) return false;
        now.kind = kind;
        now.who = who.handle();
        now.throttle = who.throttle;
        now.steering = who.steering;
        return true;
    };
    if (const Walker* w = engine.find_component<Walker>(); w != nullptr && given(RunKind::walk, *w)) return now;
    if (const VehicleController* v = truck(engine); v != nullptr) given(RunKind::drive, *v);
    return now;
}

void SessionRecorder::before_frame()
{
    if (!begun_) begin();
    Engine& engine = driver_.engine();
    const TouchInput& touch = engine.touch();
    // A press ends the run that was open. A digest that is due has to be written here, since the
    // drag branch below returns before the usual write_digest.
    if (touch.pointer_down(0)) {
        flush();
        write_digest();
        run_.kind = RunKind::drag;
    }
    if (run_.kind == RunKind::drag) {
        if (touch.pointer_up(0)) {
            // The frame the finger lifts in closes the drag, as the runner's drag plays it; the
            // digest waits for that frame to have played.
            if (!run_.motions.empty()) {
                // Drag takes its first motion as separate fields and the rest as a list, which is
                // why an empty path must not get here. With a single motion the list is empty.
                const sc::Drag::Motion& first = run_.motions.front();
                add(sc::Drag{first.dx, first.dy, first.frames, {run_.motions.begin() + 1, run_.motions.end()}});
                acted();
            }
            run_ = {};
            return;
        }
        ++run_.frames;
        // The finger's path as it went, in runs of equal motion.
        const double dx = as_written(touch.axis("Mouse X")), dy = as_written(touch.axis("Mouse Y"));
        // Three frames at (2, 0) and then two at (2, 1) leave two motions, with frames 3 and 2. A
        // finger held still counts too, as frames at (0, 0).
        if (run_.motions.empty() || run_.motions.back().dx != dx || run_.motions.back().dy != dy)
            run_.motions.push_back({dx, dy, 0});
        ++run_.motions.back().frames;
        return;
    }
    const Run now = applied();
    // The floats are compared exactly: a throttle going from 0.5 to 0.6 closes one run and opens
    // another.
    if (now.kind != run_.kind || now.who != run_.who || now.throttle != run_.throttle ||
        now.steering != run_.steering) {
        flush();
        run_ = now;
    }
    // After the flushed line and before this frame is counted: the digest describes the state that
    // the earlier lines lead to.
    write_digest();
    ++run_.frames;
}

void SessionRecorder::flush()
{
    // An open drag stays in run_, because before_frame writes it from its motions when the finger
    // lifts.
    if (run_.frames == 0 || run_.kind == RunKind::drag) return;
    // For example, 90 frames at 60 fps become 1.5 seconds.
    const double seconds = static_cast<double>(run_.frames) / driver_.fps();
    const double throttle = as_written(run_.throttle), steering = as_written(run_.steering);
    switch (run_.kind) {
    case RunKind::walk: add(sc::Walk{throttle, steering, seconds}); break;
    case RunKind::drive: add(sc::Drive{throttle, steering, seconds}); break;
    default: add(sc::Frames{static_cast<int>(run_.frames)}); break;
    }
    // Waiting is no input of the player's, so an idle run makes no digest due.
    if (run_.kind != RunKind::idle) acted();
    run_ = {};
}

std::string SessionRecorder::digest_line() const
{
    Engine& engine = driver_.engine();
    sc::Condition condition;
    condition.expr = "digest";
    condition.value.kind = sc::Value::Kind::text;
    condition.value.text = state_digest(engine).hash;
    return sc::render(sc::Expect{std::move(condition)}) + "  # frame " + std::to_string(engine.frame_count());
}

void SessionRecorder::write_digest()
{
    if (!digest_due_) return;
    digest_due_ = false;
    lines_.push_back(digest_line());
}

void SessionRecorder::clicked(Button& button)
{
    if (!begun_) return;
    // The frames played so far must stand above the click, or the replay would press the button
    // too early.
    flush();
    for (const ButtonBinding& binding : button.bindings) {
        if (binding.kind != ButtonBinding::Kind::call) continue;
        Component* target = binding.target.get_if();
        for (std::string name :
             {binding.handler, target ? std::string(target->type_name()) + "." + binding.handler : std::string()}) {
            // A name counts only if looking it up leads back to this very button. For a handler
            // Buy on a component of type Shop, Buy is tried first, then Shop.Buy; with no target
            // the second name is empty and is skipped.
            if (name.empty() || driver_.find_button(name, binding.argument) != &button) continue;
            add(sc::Click{name, binding.argument});
            acted();
            return;
        }
    }
    if (driver_.find_button("@" + button.object().name()) == &button) {
        add(sc::Click{"@" + button.object().name(), std::nullopt});
        acted();
        return;
    }
    note("a click on " + sc::quote(button.object().name()) + " that no click line can name");
}

void SessionRecorder::typed(const std::string& object_name, const std::string& text)
{
    if (!begun_) return;
    flush();
    add(sc::Type{"@" + object_name, text});
    acted();
}

void SessionRecorder::background(bool paused)
{
    if (!begun_) return;
    flush();
    if (paused)
        add(sc::Background{});
    else
        add(sc::Foreground{});
    acted();
}

void SessionRecorder::advert_closed()
{
    if (!begun_) return;
    flush();
    add(sc::AdClose{});
    acted();
}

void SessionRecorder::advert_rewarded()
{
    if (!begun_) return;
    flush();
    add(sc::AdReward{});
    acted();
}

void SessionRecorder::played(const sc::Command& command)
{
    // Commands whose effect the recorder sees for itself are turned away here, or they would be
    // written twice.
    if (!begun_ || sc::syntax_of(command.body).recording != sc::Recording::as_played) return;
    flush();
    add(command.body);
    acted();
}

std::string SessionRecorder::script()
{
    // Puts the open run's frames into the text. What follows goes into `out` and not into lines_,
    // so recording can go on after this call.
    flush();
    std::string out;
    for (const std::string& l : lines_) out += l + "\n";
    out += "# The state it reached:\n";
    Engine& engine = driver_.engine();
    auto expect = [&out](std::string expr, sc::Value value) {
        sc::Condition condition;
        condition.expr = std::move(expr);
        condition.value = std::move(value);
        out += sc::render(sc::Expect{std::move(condition)}) + "\n";
    };
    auto text = [](std::string t) {
        sc::Value v;
        v.kind = sc::Value::Kind::text;
        v.text = std::move(t);
        return v;
    };
    expect("scene", text(engine.scene_name()));
    int unnamed = 0;
    for (const std::string& key : engine.prefs().keys()) {
        sc::Condition condition;
        condition.expr = "pref." + key;
        const PrefValue value = engine.prefs().get(key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            condition.value.kind = sc::Value::Kind::number;
            condition.value.number = *i;
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            condition.value = text(*s);
        }
        // EXPR is one bare word: a key with a blank, an operator, a line break or a byte
        // outside UTF-8 in it cannot be named there. Only a line that reads back as this very
        // expectation is written.
        const std::string line = sc::render(sc::Expect{condition});
        const sc::Script back = sc::parse(line, "recording");
        // The line must parse, give exactly one command, and that command must equal the one
        // rendered; failing any of these, the key is only counted.
        if (back.error || back.commands.size() != 1 || back.commands[0].body != sc::Command::Body{sc::Expect{condition}}) {
            ++unnamed;
            continue;
        }
        out += line + "\n";
    }
    if (unnamed > 0)
        out += "# " + std::to_string(unnamed) + " stored key(s) no expression can name: the digest below holds their values\n";
    // This digest is not kept in lines_, and one that is still due stays due for the next
    // before_frame.
    return out + digest_line() + "\n";
}

}  // namespace wh::window
