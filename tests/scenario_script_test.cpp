#include "app/scenario_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wh::scenario {

// Failures show the command as a script line.
void PrintTo(const Command& c, std::ostream* os) { *os << "line " << c.line << ": " << render(c); }

namespace {

using K = Command::Kind;

Value num(double v) { return {.kind = Value::Kind::number, .number = v, .text = {}, .boolean = false, .vector = {}}; }
Value txt(std::string t) { return {.kind = Value::Kind::text, .number = 0, .text = std::move(t), .boolean = false, .vector = {}}; }
Value flag(bool b) { return {.kind = Value::Kind::boolean, .number = 0, .text = {}, .boolean = b, .vector = {}}; }
Value absent() { return {}; }
Value vec(std::vector<double> v) { return {.kind = Value::Kind::vector, .number = 0, .text = {}, .boolean = false, .vector = std::move(v)}; }
Value ref(std::string e) { return {.kind = Value::Kind::expression, .number = 0, .text = std::move(e), .boolean = false, .vector = {}}; }

Condition cmp(std::string expr, Op op, Value v, std::optional<double> tolerance = std::nullopt)
{
    Condition c;
    c.expr = std::move(expr);
    c.op = op;
    c.value = std::move(v);
    c.tolerance = tolerance;
    return c;
}

Condition log_check(Condition::Kind kind, std::string text)
{
    Condition c;
    c.kind = kind;
    c.text = std::move(text);
    return c;
}

std::variant<Script, ParseError> parse_text(std::string_view text) { return parse(text, "t.scn"); }

std::string error_of(std::string_view text)
{
    auto result = parse_text(text);
    if (auto* e = std::get_if<ParseError>(&result)) return to_string(*e);
    return "(parsed)";
}

struct Valid {
    std::string_view line;
    void (*fill)(Command&);
};

const Valid valid_lines[] = {
    {"run 0.5", [](Command& c) { c.kind = K::run; c.seconds = 0.5; }},
    {"frames 120", [](Command& c) { c.kind = K::frames; c.frames = 120; }},
    {"run-until scene == MainMenu within 20",
     [](Command& c) { c.kind = K::run_until; c.condition = cmp("scene", Op::eq, txt("MainMenu")); c.within = 20; }},
    {"run-until advert == none", [](Command& c) { c.kind = K::run_until; c.condition = cmp("advert", Op::eq, txt("none")); }},
    {"click SelectLevel -3", [](Command& c) { c.kind = K::click; c.name = "SelectLevel"; c.integer = -3; }},
    {"click Class.profilepic", [](Command& c) { c.kind = K::click; c.name = "Class.profilepic"; }},
    {"type main.placeholder \"Ada Lovelace\"", [](Command& c) { c.kind = K::type; c.name = "main.placeholder"; c.other = "Ada Lovelace"; }},
    {"touch Player @Gate", [](Command& c) { c.kind = K::touch; c.name = "Player"; c.other = "@Gate"; }},
    {"leave Player Finish", [](Command& c) { c.kind = K::leave; c.name = "Player"; c.other = "Finish"; }},
    {"drag 12.5 -4 6", [](Command& c) { c.kind = K::drag; c.a = 12.5; c.b = -4; c.integer = 6; }},
    {"drag 0 1", [](Command& c) { c.kind = K::drag; c.b = 1; }},
    {"drive 1 -0.25 2", [](Command& c) { c.kind = K::drive; c.a = 1; c.b = -0.25; c.seconds = 2; }},
    {"background", [](Command& c) { c.kind = K::background; }},
    {"foreground", [](Command& c) { c.kind = K::foreground; }},
    {"pref UnlockLevelGamePLay 3", [](Command& c) { c.kind = K::pref; c.name = "UnlockLevelGamePLay"; c.integer = 3; }},
    {"pref username \"3\"", [](Command& c) { c.kind = K::pref; c.name = "username"; c.text = "3"; }},
    {"device-memory 2048", [](Command& c) { c.kind = K::device_memory; c.integer = 2048; }},
    {"load-time 0.25", [](Command& c) { c.kind = K::load_time; c.seconds = 0.25; }},
    {"network off", [](Command& c) { c.kind = K::network; }},
    {"ads fill on", [](Command& c) { c.kind = K::ads_fill; c.on = true; }},
    {"ads fill off rewarded-interstitial", [](Command& c) { c.kind = K::ads_fill; c.name = "rewarded-interstitial"; }},
    {"ads latency 1.5", [](Command& c) { c.kind = K::ads_latency; c.seconds = 1.5; }},
    {"ads init 0", [](Command& c) { c.kind = K::ads_init; }},
    {"ads init never", [](Command& c) { c.kind = K::ads_init; c.never = true; }},
    {"ads auto on", [](Command& c) { c.kind = K::ads_auto; c.on = true; }},
    {"ad close", [](Command& c) { c.kind = K::ad_close; }},
    {"ad reward", [](Command& c) { c.kind = K::ad_reward; }},
    {"ad fail-next app-open", [](Command& c) { c.kind = K::ad_fail_next; c.name = "app-open"; }},
    {"consent form-error", [](Command& c) { c.kind = K::consent; c.name = "form-error"; }},
    {"crash-deps missing", [](Command& c) { c.kind = K::crash_deps; c.name = "missing"; }},
    {"expect pref.username == \"Ada\"", [](Command& c) { c.kind = K::expect; c.condition = cmp("pref.username", Op::eq, txt("Ada")); }},
    {"expect pref.name == \"3\"", [](Command& c) { c.kind = K::expect; c.condition = cmp("pref.name", Op::eq, txt("3")); }},
    {"expect Truck.position ~= (1, 2.5, -3) +- 0.5",
     [](Command& c) { c.kind = K::expect; c.condition = cmp("Truck.position", Op::approx, vec({1, 2.5, -3}), 0.5); }},
    {"expect speed ~= .5 \xC2\xB1" "0.01", [](Command& c) { c.kind = K::expect; c.condition = cmp("speed", Op::approx, num(0.5), 0.01); }},
    {"expect Truck.far ~= +300", [](Command& c) { c.kind = K::expect; c.condition = cmp("Truck.far", Op::approx, num(300)); }},
    {"expect Class#2.list[3].member != absent",
     [](Command& c) { c.kind = K::expect; c.condition = cmp("Class#2.list[3].member", Op::ne, absent()); }},
    {"expect Level.buttons[4].interactable == false",
     [](Command& c) { c.kind = K::expect; c.condition = cmp("Level.buttons[4].interactable", Op::eq, flag(false)); }},
    {"expect controls <= @target-fps", [](Command& c) { c.kind = K::expect; c.condition = cmp("controls", Op::le, ref("target-fps")); }},
    {"expect log-count \"Loaded.\" < 2", [](Command& c) { c.kind = K::expect; c.condition = cmp("log-count \"Loaded.\"", Op::lt, num(2)); }},
    {"expect links > @log-count \"a \\\"b\\\"\"",
     [](Command& c) { c.kind = K::expect; c.condition = cmp("links", Op::gt, ref("log-count \"a \\\"b\\\"\"")); }},
    {"expect speed >= -3", [](Command& c) { c.kind = K::expect; c.condition = cmp("speed", Op::ge, num(-3)); }},
    {"expect log \"No fill.\"", [](Command& c) { c.kind = K::expect; c.condition = log_check(Condition::Kind::log, "No fill."); }},
    {"expect log-contains \"fill\"", [](Command& c) { c.kind = K::expect; c.condition = log_check(Condition::Kind::log_contains, "fill"); }},
    {"run-until no-log \"x\" within 0", [](Command& c) { c.kind = K::run_until; c.condition = log_check(Condition::Kind::no_log, "x"); c.within = 0; }},
    {"print GAMEPLAY.LEVELINDEX", [](Command& c) { c.kind = K::print; c.name = "GAMEPLAY.LEVELINDEX"; }},
    {"dump", [](Command& c) { c.kind = K::dump; }},
    {"dump Truck", [](Command& c) { c.kind = K::dump; c.name = "Truck"; }},
    // Quoting and comments.
    {"type p \"say \\\"hi\\\" \\\\o/ # not a comment\"", [](Command& c) { c.kind = K::type; c.name = "p"; c.other = "say \"hi\" \\o/ # not a comment"; }},
    {"type p\tplain   # a comment \"unclosed", [](Command& c) { c.kind = K::type; c.name = "p"; c.other = "plain"; }},
    {"type \"main name\" \"\"", [](Command& c) { c.kind = K::type; c.name = "main name"; }},
};

TEST(ScenarioScript, ParsesEachCommandIntoItsFields)
{
    for (const auto& [line, fill] : valid_lines) {
        SCOPED_TRACE(line);
        auto result = parse_text(line);
        ASSERT_TRUE(std::holds_alternative<Script>(result)) << to_string(std::get<ParseError>(result));
        const auto& commands = std::get<Script>(result).commands;
        ASSERT_EQ(commands.size(), 1u);

        Command expected;
        expected.line = 1;
        expected.source = std::string(line);
        fill(expected);
        EXPECT_EQ(commands[0], expected);

        // Writing the command back gives a line that reads as the same command.
        auto again = parse_text(render(commands[0]));
        ASSERT_TRUE(std::holds_alternative<Script>(again)) << render(commands[0]);
        Command reread = std::get<Script>(again).commands.at(0);
        reread.source = expected.source;
        EXPECT_EQ(reread, expected) << render(commands[0]);
    }
}

TEST(ScenarioScript, LogCountTextComesBackUnescaped)
{
    EXPECT_EQ(log_count_text("log-count \"a \\\"b\\\" \\\\\""), "a \"b\" \\");
    EXPECT_EQ(log_count_text("log-count \"\""), "");
    EXPECT_EQ(log_count_text("Class.log-count"), std::nullopt);
    EXPECT_EQ(log_count_text("log-count \"a\" \"b\""), std::nullopt);
}

TEST(ScenarioScript, BlankAndCommentLinesKeepLineNumbersAndSource)
{
    auto result = parse_text("\xEF\xBB\xBF\n   # setup\r\n\t\r\n  run 1   # go  \r\nframes 2");
    ASSERT_TRUE(std::holds_alternative<Script>(result)) << to_string(std::get<ParseError>(result));
    const Script& script = std::get<Script>(result);
    EXPECT_EQ(script.file, "t.scn");
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 4);
    EXPECT_EQ(script.commands[0].source, "run 1   # go");
    EXPECT_EQ(script.commands[1].line, 5);
    EXPECT_EQ(script.commands[1].frames, 2);
}

struct Malformed {
    std::string script;
    int line;
    std::string_view message;  // must appear in the error
};

TEST(ScenarioScript, RejectsMalformedLinesNamingTheProblem)
{
    const Malformed cases[] = {
        {"frobnicate 3", 1, "unknown command \"frobnicate\""},
        {"run 1\n\n# note\nRun 2", 4, "unknown command \"Run\""},
        {"ads volume 3", 1, "unknown command \"ads volume\""},
        {"ad", 1, "ad: missing what to set"},
        {"run", 1, "run: missing SECONDS"},
        {"click", 1, "click: missing HANDLER"},
        {"type main.placeholder", 1, "type: missing TEXT"},
        {"expect scene ==", 1, "expect: missing VALUE"},
        {"run 1\r\nrun abc\r\n", 2, "run: SECONDS \"abc\" is not a number"},
        {"run 1e3", 1, "is not a number"},
        {"run 0x10", 1, "is not a number"},
        {"run -0.5", 1, "run: SECONDS must not be negative"},
        {"run 123456789012345678901234567890", 1, "is out of range"},
        {"\"run\" 1", 1, "must not be quoted"},
        {"run-until scene == x within -1", 1, "must not be negative"},
        {"frames 2.5", 1, "frames: N \"2.5\" is not a whole number"},
        {"frames -1", 1, "frames: N must not be negative"},
        {"drag 1 1 0", 1, "drag: FRAMES must be at least 1"},
        {"pref coins 99999999999", 1, "pref: INT \"99999999999\" is out of range"},
        {"pref coins lots", 1, "must be an INT or a quoted \"TEXT\""},
        {"drive 2 0 1", 1, "drive: THROTTLE must be within -1..1"},
        {"expect speed ~= 1.2.3", 1, "VALUE \"1.2.3\" is not a number"},
        {"expect scene = MainMenu", 1, "expect: bad operator \"=\""},
        {"expect scene==MainMenu", 1, "put blanks around the operator"},
        {"expect == 3", 1, "missing EXPR"},
        {"expect speed == 1 \xC2\xB1" "0.1", 1, "only goes with ~="},
        {"expect speed ~= 1 +-", 1, "expect: missing tolerance"},
        {"expect speed < \"fast\"", 1, "< compares numbers"},
        {"expect scene ~= MainMenu", 1, "~= compares numbers"},
        {"expect Truck.position == (1,2", 1, "unclosed vector"},
        {"expect Truck.position == (1)", 1, "3 components"},
        {"expect Truck.position == (1,,2)", 1, "bad vector"},
        {"expect log Loaded", 1, "log needs a quoted \"TEXT\""},
        {"expect \"scene\" == x", 1, "must not be quoted"},
        {"type main.placeholder \"Ada", 1, "unterminated quote"},
        {"type p \"a\\\"", 1, "unterminated quote"},
        {"type p \"a\\n\"", 1, "bad escape"},
        {"type p \"a\"b", 1, "closing quote must be followed by a blank"},
        {"type p a\"b\"", 1, "quote inside the word"},
        {"ads fill on video", 1, "ads fill: bad FORMAT \"video\""},
        {"ad fail-next all", 1, "bad FORMAT"},
        {"consent maybe", 1, "consent: bad answer \"maybe\""},
        {"network yes", 1, "expected on or off"},
        {"background now", 1, "background: unexpected \"now\" at the end"},
        {"expect scene == MainMenu extra", 1, "unexpected \"extra\""},
        {"run-until scene == x within", 1, "missing SECONDS after within"},
        {"click \"\"", 1, "HANDLER is empty"},
        {"click a\x01" "b", 1, "control character 0x01"},
        {"run 1\nclick \xFF\xFE", 2, "not valid UTF-8"},
        {"click \xC0\xAF", 1, "not valid UTF-8"},  // overlong '/'
        {"click " + std::string(5000, 'a'), 1, "line too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 60));
        auto result = parse_text(c.script);
        ASSERT_TRUE(std::holds_alternative<ParseError>(result)) << render(std::get<Script>(result).commands.back());
        const ParseError& error = std::get<ParseError>(result);
        EXPECT_EQ(error.file, "t.scn");
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(ScenarioScript, ErrorPrintsFileAndLine)
{
    EXPECT_EQ(error_of("run 1\nrun x"), "t.scn:2: run: SECONDS \"x\" is not a number");
    EXPECT_EQ(error_of("dance"), "t.scn:1: unknown command \"dance\"");
}

TEST(ScenarioScript, LongWordsAreCutShortInMessages)
{
    const std::string error = error_of("run " + std::string(3000, '9') + "x");
    EXPECT_LT(error.size(), 200u) << error;
}

TEST(ScenarioScript, TheDocumentedExampleParses)
{
    constexpr std::string_view example = R"(pref UnlockLevelGamePLay 3
run-until scene == profile within 20
click ProfilePicChange 2
click profilepic
click flagPicChange 1
type main.placeholder "Ada"
click Creats
run-until scene == MainMenu within 30
expect pref.username == "Ada"
click PLAY
click next
click carrier
expect LevelsController.levelButtons[3].interactable == true
expect LevelsController.levelButtons[4].interactable == false
click SelectLevel 3
run-until scene == GAMEPLAY within 30
expect GAMEPLAY.LEVELINDEX == 3
expect GAMEPLAY.CUTSCENESTART[6].active == true
)";
    auto result = parse(example, "example.scn");
    ASSERT_TRUE(std::holds_alternative<Script>(result)) << to_string(std::get<ParseError>(result));
    const auto& commands = std::get<Script>(result).commands;
    ASSERT_EQ(commands.size(), 18u);
    EXPECT_EQ(commands[5].kind, K::type);
    EXPECT_EQ(commands[5].other, "Ada");
    EXPECT_EQ(commands[15].condition, cmp("scene", Op::eq, txt("GAMEPLAY")));
    EXPECT_EQ(commands[15].within, 30);
    EXPECT_EQ(commands[17].line, 18);
    EXPECT_EQ(commands[17].condition, cmp("GAMEPLAY.CUTSCENESTART[6].active", Op::eq, flag(true)));
}

}  // namespace
}  // namespace wh::scenario
