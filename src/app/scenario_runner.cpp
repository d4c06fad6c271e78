#include "app/scenario_runner.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/play_driver.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/inspector.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"

namespace wh {

namespace {

using scenario::Command;
using scenario::Condition;
using Kind = Command::Kind;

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

class Runner {
public:
    Runner(const scenario::Script& script, const RunnerOptions& options, const scenario::ParseError* bad_line)
        : script_(script),
          options_(options),
          bad_line_(bad_line),
          driver_(options.data_dir, options.fps),
          engine_(driver_.engine()),
          inspector_(driver_.inspector())
    {
        // Lines the engine wrote while it opened (a damaged store, say) come first.
        for (const LogLine& line : engine_.log().lines()) print(line);
        engine_.log().add_sink([this](const LogLine& line) { print(line); });
        // The runner opens no browser: an address the game opens goes to the log.
        engine_.services().set_link_opener([this](const std::string& address) { engine_.log().info("open link: " + address); });
        if (options_.attach) options_.attach(driver_);
    }

    int run()
    {
        std::optional<std::string> halt;  // "FILE:LINE: why"
        for (const Command& command : script_.commands) {
            current_ = &command;
            try {
                execute(command);
                if (options_.played) options_.played(command);
            } catch (const Halt& h) {
                halt = script_.file + ":" + std::to_string(command.line) + ": " + h.message;
                break;
            }
        }
        // A malformed line stops the script there, after everything before it has run.
        if (!halt && bad_line_ != nullptr) halt = scenario::to_string(*bad_line_);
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
        if (halt || unexpected) return 2;
        return failed_ > 0 ? 1 : 0;
    }

    const std::filesystem::path& data_dir() const { return driver_.data_dir(); }

private:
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
    // `n` frames; a quit on the way stops the script at the frame after it.
    void play_frames(long n)
    {
        playing();
        if (driver_.frames(n) < n) throw Halt{quit_message};
    }
    void frame() { play_frames(1); }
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
    void execute(const Command& c)
    {
        switch (c.kind) {
        case Kind::run: play_frames(frames_for(c.seconds)); break;
        case Kind::frames: play_frames(c.frames); break;
        case Kind::run_until: {
            playing();
            const long limit = frames_for(c.within.value_or(scenario::default_run_until_seconds));
            Outcome outcome = check(c.condition, true);
            for (long n = 0; !outcome.held && n < limit; ++n) {
                frame();
                outcome = check(c.condition, true);
            }
            if (!outcome.held && outcome.unresolved) throw Halt{"the path resolves to nothing: " + *outcome.unresolved};
            judge(outcome.held, outcome.got);
            break;
        }
        case Kind::expect: {
            Outcome outcome = check(c.condition, true);
            if (outcome.unresolved) throw Halt{"the path resolves to nothing: " + *outcome.unresolved};
            judge(outcome.held, outcome.got);
            break;
        }
        case Kind::click: click(c); break;
        case Kind::type: {
            launched_game();
            // `type @NAME TEXT` names the text by its object, as a recorded session does.
            const bool by_object = c.name.size() > 1 && c.name.front() == '@';
            if (std::string bad = by_object ? std::string() : scenario::path_error(c.name); !bad.empty()) throw Halt{bad};
            std::string* text = by_object ? text_on_object(c.name.substr(1)) : inspector_.text_at(c.name);
            if (text == nullptr) throw Halt{"no text to type into at " + c.name};
            *text = c.other;
            break;
        }
        case Kind::background:
        case Kind::foreground:
            launched_game();
            engine_.notify_background(c.kind == Kind::background);
            break;
        case Kind::touch:
        case Kind::leave: contact(c); break;
        case Kind::drag: drag(c); break;
        case Kind::drive: drive(c); break;
        case Kind::pref:
            if (c.text)
                engine_.prefs().set_string(c.name, *c.text);
            else
                engine_.prefs().set_int(c.name, static_cast<std::int32_t>(c.integer.value_or(0)));
            break;
        case Kind::device_memory: engine_.services().set_device_memory_mb(static_cast<int>(c.integer.value_or(0))); break;
        case Kind::load_time: engine_.services().set_scene_load_seconds(c.seconds); break;
        case Kind::network: engine_.services().set_network_reachable(c.on); break;
        case Kind::ads_fill:
            if (c.name.empty())
                engine_.ad_network().set_fill(c.on);
            else
                engine_.ad_network().set_fill(ad_format(c.name), c.on);
            break;
        case Kind::ads_latency: engine_.ad_network().set_latency(c.seconds); break;
        case Kind::ads_init:
            engine_.ad_network().set_init_seconds(c.never ? std::nullopt : std::optional<double>(c.seconds));
            break;
        case Kind::ads_auto: engine_.ad_network().set_auto_close(c.on); break;
        case Kind::ad_close:
            if (!engine_.ad_network().close_current()) throw Halt{"no full-screen advert on screen to close"};
            break;
        case Kind::ad_reward:
            if (!engine_.ad_network().reward_current()) throw Halt{"no rewarded advert on screen to reward"};
            break;
        case Kind::ad_fail_next: engine_.ad_network().fail_next_show(ad_format(c.name)); break;
        case Kind::consent: {
            auto answer = consent_answer_from_string(c.name);
            if (!answer) throw Halt{"unknown consent answer " + c.name};
            engine_.consent().set_answer(*answer);
            break;
        }
        case Kind::crash_deps:
            engine_.crash_reporter().set_dependency_result(c.name == "ok" ? DependencyStatus::available
                                                                          : DependencyStatus::missing);
            break;
        case Kind::print: emit(c.name + " = " + evaluate_or_halt(c.name).to_string()); break;
        case Kind::dump: dump(c.name); break;
        }
    }

    // An active object by tag, or by name for a word starting with '@'.
    static bool named(const SceneObject& o, const std::string& word)
    {
        return word.size() > 1 && word[0] == '@' ? o.name() == std::string_view(word).substr(1) : o.tag() == word;
    }

    // `touch A B` moves A into the collider of B, taking the nearest pair of active objects
    // tagged A and B (the first in scene order on a tie); `leave A B` moves A out of B again.
    // The contact is reported at the next physics step.
    void contact(const Command& c)
    {
        launched_game();
        std::vector<SceneObject*> movers;
        std::vector<Collider*> volumes;
        for (SceneObject* o : engine_.objects()) {
            if (!o->active_in_hierarchy()) continue;
            if (named(*o, c.name)) movers.push_back(o);
            if (named(*o, c.other))
                if (auto* collider = o->get<Collider>()) volumes.push_back(collider);
        }
        if (movers.empty()) throw Halt{"no active object " + c.name};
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
        if (target == nullptr) throw Halt{"no active object " + c.other + " with a collider"};
        if (c.kind == Kind::touch)
            engine_.physics().place_inside(*mover, *target);
        else
            engine_.physics().place_outside(*mover, *target);
    }

    // A finger on the touch controls: down in the first frame, moving by (DX, DY) in each of
    // FRAMES frames, up in the frame after the last.
    void drag(const Command& c)
    {
        playing();
        const long frames = c.integer.value_or(scenario::default_drag_frames);
        for (long i = 0; i < frames; ++i) {
            if (i == 0) engine_.touch().press();
            engine_.touch().move(static_cast<float>(c.a), static_cast<float>(c.b));
            frame();
        }
        engine_.touch().release();
        frame();
    }

    // The player holds the truck's driving input for a while, then lets go.
    void drive(const Command& c)
    {
        playing();
        VehicleController* truck = nullptr;
        for (Component* component : engine_.components())
            if (auto* v = dynamic_cast<VehicleController*>(component); v != nullptr && v->active()) {
                truck = v;
                break;
            }
        if (truck == nullptr) throw Halt{"no truck to drive"};
        Ref<VehicleController> held = truck;
        truck->throttle = static_cast<float>(c.a);
        truck->steering = static_cast<float>(c.b);
        play_frames(frames_for(c.seconds));
        if (VehicleController* still = held.get_if()) {
            still->throttle = 0.0f;
            still->steering = 0.0f;
        }
    }

    static AdFormat ad_format(const std::string& name)
    {
        auto format = ad_format_from_string(name);
        if (!format) throw Halt{"unknown advert format " + name};
        return *format;
    }

    void click(const Command& c)
    {
        const std::optional<int> argument =
            c.integer ? std::optional<int>(static_cast<int>(*c.integer)) : std::nullopt;
        if (driver_.quit()) throw Halt{quit_message};
        if (Button* button = driver_.find_button(c.name, argument)) {
            if (!options_.tap) {
                button->click();
                return;
            }
            if (std::string why = options_.tap(*button); !why.empty()) throw Halt{why};
            return;
        }
        throw Halt{"no clickable button for " + c.name + (argument ? " " + std::to_string(*argument) : "")};
    }

    // The text on the first active object named `name`, in scene order.
    std::string* text_on_object(std::string_view name)
    {
        for (Component* component : inspector_.in_scene_order())
            if (auto* t = dynamic_cast<TextBase*>(component); t != nullptr && t->object().name() == name && t->active())
                return &t->text;
        return nullptr;
    }

    void dump(const std::string& class_name)
    {
        if (!class_name.empty()) {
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
    const scenario::ParseError* bad_line_;
    PlayDriver driver_;
    Engine& engine_;
    Inspector& inspector_;
    const Command* current_ = nullptr;
    std::size_t log_mark_ = 0;
    std::set<std::size_t> expected_errors_;
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace

int run_scenario(const scenario::Script& script, const RunnerOptions& options, const scenario::ParseError* bad_line)
{
    std::optional<Runner> runner;
    try {
        runner.emplace(script, options, bad_line);
    } catch (const DataFolderInUse& refused) {
        // Another game holds the folder: this one has opened and changed nothing, and plays nothing.
        // The message names the folder, which can hold anything: escaped like every other line.
        const std::string message = scenario::escape_controls(refused.what()) + "\n0 passed, 0 failed\n";
        std::fwrite(message.data(), 1, message.size(), options.out);
        if (options.refused) options.refused(refused);
        return 2;
    }
    // Once the game switches crash reporting on, an uncaught exception leaves its report here.
    CrashReporter::install_terminate_handler(runner->data_dir());
    const int status = runner->run();
    if (options.finished) options.finished();
    return status;
}

}  // namespace wh
