#include "app/window/session_recorder.h"

#include <charconv>
#include <cstdio>
#include <fstream>

#include "app/play_driver.h"
#include "platform/ui_button.h"
#include "platform/vehicle_controller.h"

namespace wh::window {

namespace {

namespace sc = scenario;

// The truck the runner's `drive` takes hold of: the first running vehicle controller.
VehicleController* truck(Engine& engine)
{
    for (Component* component : engine.components())
        if (auto* v = dynamic_cast<VehicleController*>(component); v != nullptr && v->active()) return v;
    return nullptr;
}

// A float as the shortest decimal that reads back as that float (0.3, not 0.30000001192092896):
// the runner stores the driving input as a float again.
double as_written(float value)
{
    char text[32];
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
    if (begun_) return;
    begun_ = true;
    Engine& engine = driver_.engine();
    note("A session played in the window. Replay: wildhaul --headless --script FILE");
    note("The outside world it ran with:");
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

void SessionRecorder::before_frame()
{
    if (!begun_) begin();
    Engine& engine = driver_.engine();
    const TouchInput& touch = engine.touch();
    if (touch.pointer_down(0)) {
        flush();
        run_.kind = RunKind::drag;
    }
    if (run_.kind == RunKind::drag) {
        if (touch.pointer_up(0)) {
            // The frame the finger lifts in closes the drag, as the runner's drag plays it.
            const double n = static_cast<double>(run_.frames);
            add(sc::Drag{run_.frames > 0 ? run_.dx / n : 0.0, run_.frames > 0 ? run_.dy / n : 0.0,
                         static_cast<int>(run_.frames)});
            run_ = {};
            return;
        }
        ++run_.frames;
        run_.dx += touch.axis("Mouse X");
        run_.dy += touch.axis("Mouse Y");
        return;
    }
    Run now;
    if (VehicleController* v = truck(engine); v != nullptr && (v->throttle != 0.0f || v->steering != 0.0f)) {
        now.kind = RunKind::drive;
        now.throttle = v->throttle;
        now.steering = v->steering;
    }
    if (now.kind != run_.kind || now.throttle != run_.throttle || now.steering != run_.steering) {
        flush();
        run_ = now;
    }
    ++run_.frames;
}

void SessionRecorder::flush()
{
    if (run_.frames == 0 || run_.kind == RunKind::drag) return;
    if (run_.kind == RunKind::drive)
        add(sc::Drive{as_written(run_.throttle), as_written(run_.steering),
                      static_cast<double>(run_.frames) / driver_.fps()});
    else
        add(sc::Frames{static_cast<int>(run_.frames)});
    run_ = {};
}

void SessionRecorder::clicked(Button& button)
{
    if (!begun_) return;
    flush();
    for (const ButtonBinding& binding : button.bindings) {
        if (binding.kind != ButtonBinding::Kind::call) continue;
        Component* target = binding.target.get_if();
        for (std::string name :
             {binding.handler, target ? std::string(target->type_name()) + "." + binding.handler : std::string()}) {
            if (name.empty() || driver_.find_button(name, binding.argument) != &button) continue;
            add(sc::Click{name, binding.argument});
            return;
        }
    }
    if (driver_.find_button("@" + button.object().name()) == &button) {
        add(sc::Click{"@" + button.object().name(), std::nullopt});
        return;
    }
    note("a click on " + sc::quote(button.object().name()) + " that no click line can name");
}

void SessionRecorder::typed(const std::string& object_name, const std::string& text)
{
    if (!begun_) return;
    flush();
    add(sc::Type{"@" + object_name, text});
}

void SessionRecorder::background(bool paused)
{
    if (!begun_) return;
    flush();
    if (paused)
        add(sc::Background{});
    else
        add(sc::Foreground{});
}

void SessionRecorder::advert_closed()
{
    if (!begun_) return;
    flush();
    add(sc::AdClose{});
}

void SessionRecorder::advert_rewarded()
{
    if (!begun_) return;
    flush();
    add(sc::AdReward{});
}

void SessionRecorder::played(const sc::Command& command)
{
    if (!begun_ || sc::syntax_of(command.body).recording != sc::Recording::as_played) return;
    flush();
    add(command.body);
}

std::string SessionRecorder::script()
{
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
    for (const std::string& key : engine.prefs().keys()) {
        const std::string expr = "pref." + key;
        // A key with a blank or a quote in it cannot stand in a bare expression.
        if (!sc::expression_error(expr).empty() || expr.find_first_of(" \t\"#") != std::string::npos) continue;
        const PrefValue value = engine.prefs().get(key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sc::Value number;
            number.kind = sc::Value::Kind::number;
            number.number = *i;
            expect(expr, number);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            expect(expr, text(*s));
        }
    }
    return out;
}

bool SessionRecorder::write(const std::filesystem::path& file, std::string& why)
{
    const std::string text = script();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        why = "cannot open " + file.string() + " for writing";
        return false;
    }
    out << text;
    out.close();
    if (!out) {
        why = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace wh::window
