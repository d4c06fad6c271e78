#include "app/window/session_recorder.h"

#include <charconv>
#include <cstdio>
#include <fstream>

#include "app/play_driver.h"
#include "app/scenario_script.h"
#include "platform/ui_button.h"
#include "platform/vehicle_controller.h"

namespace wh::window {

namespace {

using scenario::Command;
using Kind = Command::Kind;

using scenario::render;

// The truck the runner's `drive` takes hold of: the first running vehicle controller.
VehicleController* truck(Engine& engine)
{
    for (Component* component : engine.components())
        if (auto* v = dynamic_cast<VehicleController*>(component); v != nullptr && v->active()) return v;
    return nullptr;
}

std::string on_off(bool on) { return on ? "on" : "off"; }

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

void SessionRecorder::line(std::string text) { lines_.push_back(std::move(text)); }

void SessionRecorder::begin()
{
    if (begun_) return;
    begun_ = true;
    Engine& engine = driver_.engine();
    line("# A session played in the window. Replay: wildhaul --headless --script FILE");
    line("# The outside world it ran with:");
    Command c;
    c.kind = Kind::device_memory;
    c.integer = engine.services().device_memory_mb();
    line(render(c));
    line("network " + on_off(engine.services().network_reachable()));
    c = {};
    c.kind = Kind::load_time;
    c.seconds = engine.services().scene_load_seconds();
    line(render(c));
    AdNetwork& ads = engine.ad_network();
    for (AdFormat format : {AdFormat::banner, AdFormat::interstitial, AdFormat::app_open, AdFormat::rewarded,
                            AdFormat::rewarded_interstitial})
        if (!ads.fill(format)) line("ads fill off " + std::string(to_string(format)));
    c = {};
    c.kind = Kind::ads_latency;
    c.seconds = ads.latency();
    line(render(c));
    line("ads auto " + on_off(ads.auto_close()));
    line("consent " + std::string(to_string(engine.consent().answer())));
    line(std::string("crash-deps ") +
         (engine.crash_reporter().dependency_result() == DependencyStatus::missing ? "missing" : "ok"));
    for (const std::string& key : engine.prefs().keys()) {
        c = {};
        c.kind = Kind::pref;
        c.name = key;
        const PrefValue value = engine.prefs().get(key);
        if (const auto* i = std::get_if<std::int32_t>(&value))
            c.integer = *i;
        else if (const auto* s = std::get_if<std::string>(&value))
            c.text = *s;
        else
            continue;
        line(render(c));
    }
    line("# What the player did:");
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
            Command c;
            c.kind = Kind::drag;
            const double n = static_cast<double>(run_.frames);
            c.a = run_.frames > 0 ? run_.dx / n : 0.0;
            c.b = run_.frames > 0 ? run_.dy / n : 0.0;
            c.integer = run_.frames;
            line(render(c));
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
    Command c;
    if (run_.kind == RunKind::drive) {
        c.kind = Kind::drive;
        c.a = as_written(run_.throttle);
        c.b = as_written(run_.steering);
        c.seconds = static_cast<double>(run_.frames) / driver_.fps();
    } else {
        c.kind = Kind::frames;
        c.frames = run_.frames;
    }
    line(render(c));
    run_ = {};
}

void SessionRecorder::clicked(Button& button)
{
    if (!begun_) return;
    flush();
    Command c;
    c.kind = Kind::click;
    for (const ButtonBinding& binding : button.bindings) {
        if (binding.kind != ButtonBinding::Kind::call) continue;
        Component* target = binding.target.get_if();
        for (std::string name :
             {binding.handler, target ? std::string(target->type_name()) + "." + binding.handler : std::string()}) {
            if (name.empty() || driver_.find_button(name, binding.argument) != &button) continue;
            c.name = name;
            if (binding.argument) c.integer = *binding.argument;
            line(render(c));
            return;
        }
    }
    if (driver_.find_button("@" + button.object().name()) == &button) {
        c.name = "@" + button.object().name();
        line(render(c));
        return;
    }
    line("# a click on " + scenario::quote(button.object().name()) + " that no click line can name");
}

void SessionRecorder::typed(const std::string& object_name, const std::string& text)
{
    if (!begun_) return;
    flush();
    Command c;
    c.kind = Kind::type;
    c.name = "@" + object_name;
    c.other = text;
    line(render(c));
}

void SessionRecorder::background(bool paused)
{
    if (!begun_) return;
    flush();
    line(paused ? "background" : "foreground");
}

void SessionRecorder::advert_closed()
{
    if (!begun_) return;
    flush();
    line("ad close");
}

void SessionRecorder::advert_rewarded()
{
    if (!begun_) return;
    flush();
    line("ad reward");
}

void SessionRecorder::passed_through(std::string text)
{
    if (!begun_) return;
    flush();
    line(std::move(text));
}

std::string SessionRecorder::script()
{
    flush();
    std::string out;
    for (const std::string& l : lines_) out += l + "\n";
    out += "# The state it reached:\n";
    Engine& engine = driver_.engine();
    Command c;
    c.kind = Kind::expect;
    c.condition.expr = "scene";
    c.condition.value.kind = scenario::Value::Kind::text;
    c.condition.value.text = engine.scene_name();
    out += render(c) + "\n";
    for (const std::string& key : engine.prefs().keys()) {
        const PrefValue value = engine.prefs().get(key);
        c.condition.expr = "pref." + key;
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            c.condition.value.kind = scenario::Value::Kind::number;
            c.condition.value.number = *i;
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            c.condition.value.kind = scenario::Value::Kind::text;
            c.condition.value.text = *s;
        } else {
            continue;
        }
        // A key with a blank or a quote in it cannot stand in a bare expression.
        if (std::string(scenario::expression_error(c.condition.expr)).empty() &&
            c.condition.expr.find_first_of(" \t\"#") == std::string::npos)
            out += render(c) + "\n";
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
