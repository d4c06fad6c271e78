// The scenario runner. In this file:
//   comparisons      how `expect` compares a value with what the script wrote (holds)
//   ScenarioRun::Runner
//     play           the script command by command, then the summary: the run's one coroutine
//     Time           frames asked of the host (next_frame), taps (tap), holding an input (hold)
//     Expressions    what an EXPR reads, literals, conditions and their judgement
//     Commands       one execute() per command; those that need the host return their steps
//   ScenarioRun, run_scenario   the public face, and the headless host's plain loop

#include "app/scenario_runner.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/play_driver.h"
#include "app/state_digest.h"
#include "app/runner_steps.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/inspector.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"

namespace wh {

namespace {

using scenario::Command;
using scenario::Condition;

// The script cannot go on: the message names what is wrong.
struct Halt {
    std::string message;
};

// An @EXPR on the right of a condition that resolves to nothing (yet).
struct Unresolved {
    std::string why;
};

constexpr const char* quit_message = "the game has quit; there is nothing left to play";

InspectValue text_value(std::string s) { return InspectValue::of(std::move(s)); }
InspectValue number_value(double d) { return InspectValue::of(d); }
InspectValue integer_value(long long i) { return InspectValue::of(i); }

bool numeric(const InspectValue& v)
{
    return v.kind == InspectValue::Kind::integer || v.kind == InspectValue::Kind::number;
}
double as_double(const InspectValue& v) { return v.kind == InspectValue::Kind::integer ? double(v.integer) : v.number; }

// Whether `actual OP expected` holds. Numbers read from float fields compare at float precision,
// so `expect GAMEPLAY.adTimer == 0.5` means what it says.
bool holds(const InspectValue& actual, scenario::Op op, const InspectValue& expected, double tolerance)
{
    using K = InspectValue::Kind;
    using scenario::Op;
    if (numeric(actual) && numeric(expected)) {
        double a = as_double(actual), b = as_double(expected);
        if (actual.kind == K::number && op != Op::approx) {
            a = static_cast<float>(a);
            b = static_cast<float>(b);
        }
        switch (op) {
        case Op::eq: return a == b;
        case Op::ne: return a != b;
        case Op::lt: return a < b;
        case Op::le: return a <= b;
        case Op::gt: return a > b;
        case Op::ge: return a >= b;
        case Op::approx: return std::fabs(a - b) <= tolerance;
        }
    }
    if (actual.kind == K::vector && expected.kind == K::vector && (op == Op::approx || op == Op::eq || op == Op::ne)) {
        bool same = true;
        for (int i = 0; i < 3; ++i) {
            const double a = actual.vector[i], b = expected.vector[i];
            same = same && (op == Op::approx ? std::fabs(a - b) <= tolerance : float(a) == float(b));
        }
        return op == Op::ne ? !same : same;
    }
    bool equal = false;
    if (actual.kind == expected.kind) {
        switch (actual.kind) {
        case K::absent: equal = true; break;
        case K::boolean: equal = actual.boolean == expected.boolean; break;
        case K::text: equal = actual.text == expected.text; break;
        case K::object: equal = actual.object == expected.object; break;
        default: break;
        }
    } else if (actual.kind == K::object && expected.kind == K::text) {
        equal = actual.object->name() == expected.text;  // an object compares with its name
    }
    if (op == Op::eq || op == Op::approx) return equal;
    if (op == Op::ne) return !equal;
    return false;
}

}  // namespace

class ScenarioRun::Runner {
public:
    Runner(const scenario::Script& script, const RunnerOptions& options)
        : script_(script),
          options_(options),
          driver_(options.data_dir, options.fps),
          engine_(driver_.engine()),
          inspector_(driver_.inspector()),
          steps_(play())
    {
        // Lines the engine wrote while it opened (a damaged store, say) come first.
        for (const LogLine& line : engine_.log().lines()) print(line);
        engine_.log().add_sink([this](const LogLine& line) { print(line); });
        // The runner opens no browser: an address the game opens goes to the log.
        engine_.services().set_link_opener([this](const std::string& address) { engine_.log().info("open link: " + address); });
    }

    Need next()
    {
        if (steps_.next()) return steps_.need();
        return Done{status_};
    }
    void landed(std::string why) { tap_answer_ = std::move(why); }
    PlayDriver& driver() { return driver_; }

private:
    // The whole script, command by command, then the summary; status_ gets the exit status.
    RunnerSteps play()
    {
        std::optional<std::string> halt;  // "FILE:LINE: why"
        for (const Command& command : script_.commands) {
            current_ = &command;
            try {
                RunnerSteps steps = execute(command);
                while (steps.next()) co_yield steps.need();
                if (options_.played) options_.played(command);
            } catch (const Halt& h) {
                halt = script_.file + ":" + std::to_string(command.line) + ": " + h.message;
                break;
            }
        }
        // A malformed line stops the script there, after everything before it has run.
        if (!halt && script_.error) halt = scenario::to_string(*script_.error);
        if (halt) emit(*halt);
        // Writes a full or busy store held back are tried now, so a line naming what is lost
        // comes before the summary and counts.
        engine_.prefs().save_before_exit();
        bool unexpected = false;
        const auto& lines = engine_.log().lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].level != LogLevel::error || expected_errors_.count(i)) continue;
            emit("unexpected error: " + lines[i].text);
            unexpected = true;
        }
        emit(std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed");
        status_ = halt || unexpected ? 2 : failed_ > 0 ? 1 : 0;
    }

    // Every line goes out through here. Texts from the game, the store or the script can hold
    // anything, a line break or a NUL included; escaped, each stays one line, so that nothing
    // the game holds can pass for the runner's own lines (the closing summary above all).
    void emit(std::string_view line) const
    {
        const std::string escaped = scenario::escape_controls(line);
        std::fwrite(escaped.data(), 1, escaped.size(), options_.out);
        std::fputc('\n', options_.out);
    }
    void print(const LogLine& line) const
    {
        emit((line.level == LogLevel::error ? "[error] " : "[info] ") + line.text);
    }

    // ---- Time ---------------------------------------------------------------------------
    // The game launches at the first command that advances time (even by nothing).
    void launch()
    {
        if (!driver_.launched()) driver_.launch(options_.scene);
    }
    // `co_await next_frame()`: the host plays one frame. One it could not play, since the game
    // has quit on the way, stops the script there.
    struct FrameAwaiter {
        const Engine& engine;
        std::uint64_t asked_at;

        bool await_ready() const noexcept { return false; }
        void await_suspend(RunnerSteps::Handle steps) const noexcept { steps.promise().need = Frame{}; }
        void await_resume() const
        {
            if (engine.frame_count() == asked_at) throw Halt{quit_message};
        }
    };
    FrameAwaiter next_frame() const { return {engine_, engine_.frame_count()}; }
    // `co_await tap(button)`: the host lands a click on the button; why it did not, or empty.
    struct TapAwaiter {
        Runner& runner;
        Button* button;

        bool await_ready() const noexcept { return false; }
        void await_suspend(RunnerSteps::Handle steps) const noexcept { steps.promise().need = Tap{button}; }
        std::string await_resume() const { return std::exchange(runner.tap_answer_, {}); }
    };
    TapAwaiter tap(Button& button) { return {*this, &button}; }

    // `n` frames.
    RunnerSteps play_frames(long n)
    {
        playing();
        for (long i = 0; i < n; ++i) co_await next_frame();
    }
    // The player holds a driving input (a truck's, a walker's: anything with a throttle and a
    // steering) for `frames` frames, then lets go, if it is still there.
    template <class Driven>
    RunnerSteps hold(Driven* driven, double throttle, double steer, long frames)
    {
        Ref<Driven> held = driven;
        driven->throttle = static_cast<float>(throttle);
        driven->steering = static_cast<float>(steer);
        for (long i = 0; i < frames; ++i) co_await next_frame();
        if (Driven* still = held.get_if()) {
            still->throttle = 0.0f;
            still->steering = 0.0f;
        }
    }
    // Time and the player need a running game. After a quit the state stays as the game left
    // it for expectations to read, but nothing more can be played.
    void playing()
    {
        launch();
        if (driver_.quit()) throw Halt{quit_message};
    }
    // The player acts on a game that has launched.
    void launched_game()
    {
        if (!driver_.launched()) throw Halt{"the game has not launched yet: advance time first"};
        if (driver_.quit()) throw Halt{quit_message};
    }
    long frames_for(double seconds) const { return driver_.frames_for(seconds); }

    // ---- Expressions --------------------------------------------------------------------
    [[noreturn]] static void not_available(const std::string& what)
    {
        throw Halt{"not available yet: " + what};
    }

    // The value of EXPR, or the reason it resolves to nothing.
    std::variant<InspectValue, std::string> evaluate(const std::string& expr)
    {
        // A malformed path will never resolve: it stops the script rather than be waited for.
        if (std::string bad = scenario::expression_error(expr); !bad.empty()) throw Halt{bad};
        if (expr == "scene") return text_value(engine_.scene_name());
        if (expr == "speed") return number_value(engine_.game_speed());
        if (expr == "target-fps") return integer_value(engine_.target_frame_rate());
        if (expr == "controls") return integer_value(VehicleController::control_scheme());
        if (expr == "digest") return text_value(state_digest(engine_).hash);
        if (auto text = scenario::log_count_text(expr))
            return integer_value(static_cast<long long>(engine_.log().count(*text)));
        if (expr.rfind("pref.", 0) == 0) {
            const PrefValue stored = engine_.prefs().get(expr.substr(5));
            if (auto* i = std::get_if<std::int32_t>(&stored)) return integer_value(*i);
            if (auto* s = std::get_if<std::string>(&stored)) return text_value(*s);
            return InspectValue{};
        }
        if (expr == "advert") return text_value(std::string(to_string(engine_.ad_network().on_screen())));
        // expression_error() has checked the shapes of banner[N].shown and link[N].
        if (expr.starts_with("banner[")) return InspectValue::of(engine_.ad_network().banner_shown(bracketed(expr)));
        const auto& links = engine_.services().links();
        if (expr == "links") return integer_value(static_cast<long long>(links.size()));
        if (expr.starts_with("link[")) {
            const auto i = static_cast<std::size_t>(bracketed(expr));
            if (i >= links.size())
                return "\"" + expr + "\" is outside the links asked for (" + std::to_string(links.size()) + ")";
            return text_value(links[i]);
        }
        return inspector_.resolve(expr);
    }
    // The N of a checked `name[N]…`.
    static int bracketed(std::string_view expr)
    {
        const std::size_t open = expr.find('[');
        const auto n = scenario::index_number(expr.substr(open + 1, expr.find(']') - open - 1));
        if (!n) throw Halt{"bad number in " + scenario::quote(expr)};
        return *n;
    }
    InspectValue evaluate_or_halt(const std::string& expr)
    {
        auto value = evaluate(expr);
        if (auto* why = std::get_if<std::string>(&value)) throw Halt{"the path resolves to nothing: " + *why};
        return std::get<InspectValue>(value);
    }
    InspectValue literal(const scenario::Value& v)
    {
        using VK = scenario::Value::Kind;
        InspectValue out;
        switch (v.kind) {
        case VK::number: return number_value(v.number);
        case VK::text: return text_value(v.text);
        case VK::boolean: return InspectValue::of(v.boolean);
        case VK::absent: return out;
        case VK::vector:
            if (v.vector.size() != 3) throw Halt{"a position or rotation has three components"};
            return InspectValue::of(glm::vec3(v.vector[0], v.vector[1], v.vector[2]));
        case VK::expression: {
            auto value = evaluate(v.text);
            if (auto* why = std::get_if<std::string>(&value)) throw Unresolved{*why};
            return std::get<InspectValue>(value);
        }
        }
        return out;
    }

    // Whether the condition holds now, with what was seen; `halt_on_unresolved` false lets
    // run-until wait for a path that does not resolve yet.
    struct Outcome {
        bool held = false;
        std::string got;
        std::optional<std::string> unresolved;
    };
    Outcome check(const Condition& c, bool commit)
    {
        const auto& lines = engine_.log().lines();
        switch (c.kind) {
        case Condition::Kind::log:
        case Condition::Kind::log_contains:
            for (std::size_t i = log_mark_; i < lines.size(); ++i) {
                const bool match = c.kind == Condition::Kind::log ? lines[i].text == c.text
                                                                  : lines[i].text.find(c.text) != std::string::npos;
                if (!match) continue;
                if (commit) {
                    log_mark_ = i + 1;
                    if (lines[i].level == LogLevel::error) expected_errors_.insert(i);
                }
                return {true, "", std::nullopt};
            }
            return {false, "no such line", std::nullopt};
        case Condition::Kind::no_log:
            for (const LogLine& line : lines)
                if (line.text == c.text) return {false, scenario::quote(line.text), std::nullopt};
            return {true, "", std::nullopt};
        case Condition::Kind::compare: break;
        }
        auto actual = evaluate(c.expr);
        if (auto* why = std::get_if<std::string>(&actual)) return {false, *why, *why};
        const InspectValue& a = std::get<InspectValue>(actual);
        InspectValue expected;
        try {
            expected = literal(c.value);
        } catch (const Unresolved& u) {
            return {false, u.why, u.why};
        }
        return {holds(a, c.op, expected, c.tolerance.value_or(scenario::default_tolerance)), a.to_string(), std::nullopt};
    }
    void judge(bool held, const std::string& got)
    {
        if (held) {
            ++passed_;
            return;
        }
        ++failed_;
        emit("FAIL " + script_.file + ":" + std::to_string(current_->line) + ": " + current_->source + " (got " + got + ")");
    }

    // ---- Commands -----------------------------------------------------------------------
    // A command that needs its host (frames, a click) returns its steps; any other is done
    // before execute returns.
    RunnerSteps execute(const Command& command)
    {
        return std::visit(
            [this](const auto& c) -> RunnerSteps {
                if constexpr (std::is_void_v<decltype(this->execute(c))>) {
                    execute(c);
                    return {};
                } else {
                    return execute(c);
                }
            },
            command.body);
    }

    // Time.
    RunnerSteps execute(const scenario::Run& c) { return play_frames(frames_for(c.seconds)); }
    RunnerSteps execute(const scenario::Frames& c) { return play_frames(c.count); }
    RunnerSteps execute(const scenario::RunUntil& c)
    {
        playing();
        const long limit = frames_for(c.within.value_or(scenario::default_run_until_seconds));
        Outcome outcome = check(c.condition, true);
        for (long n = 0; !outcome.held && n < limit; ++n) {
            co_await next_frame();
            outcome = check(c.condition, true);
        }
        if (!outcome.held && outcome.unresolved) throw Halt{"the path resolves to nothing: " + *outcome.unresolved};
        judge(outcome.held, outcome.got);
    }

    // The player.
    RunnerSteps execute(const scenario::Click& c)
    {
        if (driver_.quit()) throw Halt{quit_message};
        Button* button = driver_.find_button(c.handler, c.argument);
        if (button == nullptr)
            throw Halt{"no clickable button for " + c.handler + (c.argument ? " " + std::to_string(*c.argument) : "")};
        if (std::string why = co_await tap(*button); !why.empty()) throw Halt{why};
    }
    void execute(const scenario::Type& c)
    {
        launched_game();
        // `type @NAME TEXT` names the text by its object, as a recorded session does.
        const bool by_object = c.path.size() > 1 && c.path.front() == '@';
        if (std::string bad = by_object ? std::string() : scenario::path_error(c.path); !bad.empty()) throw Halt{bad};
        std::string* text = by_object ? text_on_object(c.path.substr(1)) : inspector_.text_at(c.path);
        if (text == nullptr) throw Halt{"no text to type into at " + c.path};
        *text = c.text;
    }
    void execute(const scenario::Touch& c) { contact(c.mover, c.volume, true); }
    void execute(const scenario::Leave& c) { contact(c.mover, c.volume, false); }
    RunnerSteps execute(const scenario::Drag& c) { return drag(c); }
    RunnerSteps execute(const scenario::Drive& c)
    {
        playing();
        VehicleController* truck = nullptr;
        for (Component* component : engine_.components())
            if (auto* v = dynamic_cast<VehicleController*>(component); v != nullptr && v->active()) {
                truck = v;
                break;
            }
        if (truck == nullptr) throw Halt{"no truck to drive"};
        return hold(truck, c.throttle, c.steer, frames_for(c.seconds));
    }
    RunnerSteps execute(const scenario::Walk& c)
    {
        playing();
        Walker* walker = engine_.find_component<Walker>();
        if (walker == nullptr) throw Halt{"no walker to walk"};
        return hold(walker, c.throttle, c.steer, frames_for(c.seconds));
    }
    void execute(const scenario::Background&) { background(true); }
    void execute(const scenario::Foreground&) { background(false); }

    // The world.
    void execute(const scenario::Pref& c)
    {
        if (const auto* text = std::get_if<std::string>(&c.value))
            engine_.prefs().set_string(c.key, *text);
        else
            engine_.prefs().set_int(c.key, std::get<std::int32_t>(c.value));
    }
    void execute(const scenario::DeviceMemory& c) { engine_.services().set_device_memory_mb(c.megabytes); }
    void execute(const scenario::LoadTime& c) { engine_.services().set_scene_load_seconds(c.seconds); }
    void execute(const scenario::Network& c) { engine_.services().set_network_reachable(c.on); }
    void execute(const scenario::AdsFill& c)
    {
        if (c.format)
            engine_.ad_network().set_fill(ad_format(*c.format), c.on);
        else
            engine_.ad_network().set_fill(c.on);
    }
    void execute(const scenario::AdsLatency& c) { engine_.ad_network().set_latency(c.seconds); }
    void execute(const scenario::AdsInit& c) { engine_.ad_network().set_init_seconds(c.seconds); }
    void execute(const scenario::AdsAuto& c) { engine_.ad_network().set_auto_close(c.on); }
    void execute(const scenario::AdClose&)
    {
        if (!engine_.ad_network().close_current()) throw Halt{"no full-screen advert on screen to close"};
    }
    void execute(const scenario::AdReward&)
    {
        if (!engine_.ad_network().reward_current()) throw Halt{"no rewarded advert on screen to reward"};
    }
    void execute(const scenario::AdFailNext& c) { engine_.ad_network().fail_next_show(ad_format(c.format)); }
    void execute(const scenario::Consent& c)
    {
        auto answer = consent_answer_from_string(c.answer);
        if (!answer) throw Halt{"unknown consent answer " + c.answer};
        engine_.consent().set_answer(*answer);
    }
    void execute(const scenario::CrashDeps& c)
    {
        engine_.crash_reporter().set_dependency_result(c.missing ? DependencyStatus::missing
                                                                 : DependencyStatus::available);
    }

    // Expectations and looking.
    void execute(const scenario::Expect& c)
    {
        Outcome outcome = check(c.condition, true);
        if (outcome.unresolved) throw Halt{"the path resolves to nothing: " + *outcome.unresolved};
        judge(outcome.held, outcome.got);
    }
    void execute(const scenario::Print& c)
    {
        emit(c.expr + " = " + evaluate_or_halt(c.expr).to_string());
        // The digest's parts, for a tester comparing two runs line by line.
        if (c.expr == "digest")
            for (const std::string& part : state_digest(engine_).parts) emit("  " + part);
    }
    void execute(const scenario::Dump& c) { dump(c.component); }

    void background(bool paused)
    {
        launched_game();
        engine_.notify_background(paused);
    }

    // An active object by tag, or by name for a word starting with '@'.
    static bool named(const SceneObject& o, const std::string& word)
    {
        return word.size() > 1 && word[0] == '@' ? o.name() == std::string_view(word).substr(1) : o.tag() == word;
    }

    // `touch A B` moves A into the collider of B, taking the nearest pair of active objects
    // tagged A and B (the first in scene order on a tie); `leave A B` moves A out of B again.
    // The contact is reported at the next physics step.
    void contact(const std::string& mover_word, const std::string& volume_word, bool into)
    {
        launched_game();
        std::vector<SceneObject*> movers;
        std::vector<Collider*> volumes;
        for (SceneObject* o : engine_.objects()) {
            if (!o->active_in_hierarchy()) continue;
            if (named(*o, mover_word)) movers.push_back(o);
            if (named(*o, volume_word))
                if (auto* collider = o->get<Collider>()) volumes.push_back(collider);
        }
        if (movers.empty()) throw Halt{"no active object " + mover_word};
        SceneObject* mover = nullptr;
        Collider* target = nullptr;
        float best = 0.0f;
        for (SceneObject* m : movers)
            for (Collider* v : volumes) {
                if (&v->object() == m) continue;
                const float distance = glm::length(v->world_center() - m->position());
                if (target == nullptr || distance < best) {
                    mover = m;
                    target = v;
                    best = distance;
                }
            }
        if (target == nullptr) throw Halt{"no active object " + volume_word + " with a collider"};
        if (into)
            engine_.physics().place_inside(*mover, *target);
        else
            engine_.physics().place_outside(*mover, *target);
    }

    // A finger on the touch controls: down in the first frame, moving by (DX, DY) in each of
    // FRAMES frames, then by each further motion for its frames, up in the frame after the last.
    RunnerSteps drag(const scenario::Drag& c)
    {
        playing();
        std::vector<scenario::Drag::Motion> motions{{c.dx, c.dy, c.frames.value_or(scenario::default_drag_frames)}};
        motions.insert(motions.end(), c.then.begin(), c.then.end());
        bool down = false;
        for (const scenario::Drag::Motion& m : motions)
            for (int i = 0; i < m.frames; ++i) {
                if (!std::exchange(down, true)) engine_.touch().press();
                engine_.touch().move(static_cast<float>(m.dx), static_cast<float>(m.dy));
                co_await next_frame();
            }
        engine_.touch().release();
        co_await next_frame();
    }

    static AdFormat ad_format(const std::string& name)
    {
        auto format = ad_format_from_string(name);
        if (!format) throw Halt{"unknown advert format " + name};
        return *format;
    }

    // The text on the first active object named `name`, in scene order.
    std::string* text_on_object(std::string_view name)
    {
        for (Component* component : inspector_.in_scene_order())
            if (auto* t = dynamic_cast<TextBase*>(component); t != nullptr && t->object().name() == name && t->active())
                return &t->text;
        return nullptr;
    }

    void dump(const std::optional<std::string>& component_path)
    {
        if (component_path) {
            const std::string& class_name = *component_path;
            if (std::string bad = scenario::path_error(class_name); !bad.empty()) throw Halt{bad};
            std::string_view type = class_name;
            int skip = 0;
            if (auto hash = type.find('#'); hash != std::string::npos) {
                const auto n = scenario::index_number(type.substr(hash + 1));
                if (!n) throw Halt{"bad component number in " + scenario::quote(class_name)};
                skip = *n;
                type = type.substr(0, hash);
            }
            Component* component = inspector_.find(type, skip);
            if (component == nullptr) throw Halt{"no live component " + class_name};
            emit(class_name + ":");
            for (const auto& [name, value] : Inspector::fields(*component)) emit("  " + name + " = " + value);
            return;
        }
        emit("scene " + engine_.scene_name() + ":");
        for (SceneObject* o : engine_.objects())
            if (o->parent() == nullptr) dump_tree(*o, 1);
    }
    void dump_tree(const SceneObject& o, int depth)
    {
        std::string components;
        for (const auto& c : o.components()) components += std::string(components.empty() ? " [" : ", ") + c->type_name();
        if (!components.empty()) components += "]";
        emit(std::string(static_cast<std::size_t>(depth) * 2, ' ') + o.name() + (o.active_self() ? " (on)" : " (off)") +
             components);
        for (const SceneObject* child : o.children()) dump_tree(*child, depth + 1);
    }

    const scenario::Script& script_;
    const RunnerOptions& options_;
    PlayDriver driver_;
    Engine& engine_;
    Inspector& inspector_;
    const Command* current_ = nullptr;
    std::size_t log_mark_ = 0;
    std::set<std::size_t> expected_errors_;
    int passed_ = 0;
    int failed_ = 0;
    int status_ = 0;
    std::string tap_answer_;
    // Last: its coroutine reaches every member above.
    RunnerSteps steps_;
};

ScenarioRun::ScenarioRun(const scenario::Script& script, const RunnerOptions& options)
    : runner_(std::make_unique<Runner>(script, options))
{
    // Once the game switches crash reporting on, an uncaught exception leaves its report here.
    CrashReporter::install_terminate_handler(runner_->driver().data_dir());
}

ScenarioRun::~ScenarioRun() = default;

ScenarioRun::Need ScenarioRun::next() { return runner_->next(); }

void ScenarioRun::landed(std::string why) { runner_->landed(std::move(why)); }

PlayDriver& ScenarioRun::driver() { return runner_->driver(); }

void print_refusal(const DataFolderInUse& refused, std::FILE* out)
{
    // Another game holds the folder: this one has opened and changed nothing, and plays nothing.
    // The message names the folder, which can hold anything: escaped like every other line.
    const std::string message = scenario::escape_controls(refused.what()) + "\n0 passed, 0 failed\n";
    std::fwrite(message.data(), 1, message.size(), out);
}

int run_scenario(const scenario::Script& script, const RunnerOptions& options)
{
    std::optional<ScenarioRun> run;
    try {
        run.emplace(script, options);
    } catch (const DataFolderInUse& refused) {
        print_refusal(refused, options.out);
        return 2;
    }
    while (true) {
        const ScenarioRun::Need need = run->next();
        if (const auto* tap = std::get_if<ScenarioRun::Tap>(&need)) {
            tap->button->click();
            run->landed({});
        } else if (std::holds_alternative<ScenarioRun::Frame>(need)) {
            run->driver().frames(1);
        } else {
            return std::get<ScenarioRun::Done>(need).status;
        }
        if (options.shown) options.shown(run->driver());
    }
}

}  // namespace wh
