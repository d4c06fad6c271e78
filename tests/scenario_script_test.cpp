#include "app/scenario_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/scenario_runner.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/played_script.h"
#include "support/temp_dir.h"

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
    // Escapes for what a line cannot hold, so that any printed text pastes back.
    {"pref username \"a\\nb\\tc\\0d\\x1B\\x7f\\xff\\xC3\\xA9\"",
     [](Command& c) { c.kind = K::pref; c.name = "username"; c.text = std::string("a\nb\tc\0d\x1b\x7f\xff\xc3\xa9", 12); }},
    {"click \"line\\nbreak\" 1", [](Command& c) { c.kind = K::click; c.name = "line\nbreak"; c.integer = 1; }},
    {"expect log \"\\xe2\\x80\\xa8\"", [](Command& c) { c.kind = K::expect; c.condition = log_check(Condition::Kind::log, "\u2028"); }},
    {"expect log-count \"a\\0b\" == 0",
     [](Command& c) { c.kind = K::expect; c.condition = cmp("log-count \"a\\0b\"", Op::eq, num(0)); }},
    // Path numbers: digits only; a store key is any text.
    {"print banner[0].shown", [](Command& c) { c.kind = K::print; c.name = "banner[0].shown"; }},
    {"print link[2147483647]", [](Command& c) { c.kind = K::print; c.name = "link[2147483647]"; }},
    {"print pref.a[zz]#-1", [](Command& c) { c.kind = K::print; c.name = "pref.a[zz]#-1"; }},
    {"dump Button#007", [](Command& c) { c.kind = K::dump; c.name = "Button#007"; }},
    {"expect Class#3.list[0][12].x == @GAMEPLAY.LEVELS[9]",
     [](Command& c) { c.kind = K::expect; c.condition = cmp("Class#3.list[0][12].x", Op::eq, ref("GAMEPLAY.LEVELS[9]")); }},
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
        {"run 1e308", 1, "run: SECONDS \"1e308\" is not a number (numbers are decimal, no exponent)"},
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
        {"type p \"a\\q\"", 1, "bad escape \"\\q\" in a quoted word"},
        {"type p \"\\\xC3\xA9\"", 1, "bad escape \"\\\xC3\xA9\""},
        {"type p \"\\x4\"", 1, "bad escape \"\\x4\" in a quoted word (\\x takes two hex digits)"},
        {"type p \"\\xg0\"", 1, "bad escape \"\\xg0\""},
        {"type p \"\\x", 1, "bad escape \"\\x\""},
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
        // Numbers in paths: digits only, within an int, caught here so that even run-until stops.
        {"dump main#zz", 1, "dump: the component number \"zz\" in \"main#zz\" is not a whole number"},
        {"dump main#-1", 1, "dump: the component number \"-1\" in \"main#-1\" must not be negative"},
        {"dump main#", 1, "dump: missing the component number in \"main#\""},
        {"type main#x.placeholder \"Ada\"", 1, "type: the component number \"x\""},
        {"print Class#99999999999999999999.field", 1,
         "print: the component number \"99999999999999999999\" in \"Class#99999999999999999999.field\" is out of "
         "range (at most 2147483647)"},
        {"print banner[99999999999999999999].shown", 1, "print: the banner slot \"99999999999999999999\" in"},
        {"print banner[1]", 1, "print: \"banner[1]\" is not banner[N].shown"},
        {"print link[x]", 1, "print: the link number \"x\" in \"link[x]\" is not a whole number"},
        {"print link[0].x", 1, "\"link[0].x\" is not link[N]"},
        {"expect links == @link[-1]", 1, "expect: the link number \"-1\" in \"link[-1]\" must not be negative"},
        {"expect GAMEPLAY.CUTSCENESTART[1e3].active == true", 1,
         "expect: the index \"1e3\" in \"GAMEPLAY.CUTSCENESTART[1e3].active\" is not a whole number"},
        {"run-until Truck.list[2147483648] == 1 within 1000", 1, "run-until: the index \"2147483648\" in"},
        {"expect Truck.list[+1] == 1", 1, "the index \"+1\" in \"Truck.list[+1]\" is written without a sign"},
        {"expect Truck.list[0x1] == 1", 1, "is not a whole number"},
        {"expect Truck.list[] == 1", 1, "missing the index in \"Truck.list[]\""},
        {"expect Truck.list[1 == 1", 1, "unclosed [ in \"Truck.list[1\""},
        {"expect speed == @a.b[ 1]", 1, "unclosed [ in \"a.b[\""},
        {"expect Truck.list[1]x == 1", 1, "expected . or [ after ] in \"Truck.list[1]x\""},
        {"expect Truck..far == 1", 1, "missing a name after . in \"Truck..far\""},
        {"expect Truck.far] == 1", 1, "] without [ in \"Truck.far]\""},
        {"expect log-count \"a\" \"b\" == 1", 1, "bad operator"},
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

// A printed text is one line that pastes back into a script as the same text, whatever it holds.
TEST(ScenarioScript, QuoteEscapesWhatCouldBreakALineAndReadsBack)
{
    const std::pair<std::string, std::string_view> cases[] = {
        {"Ada Lovelace", R"("Ada Lovelace")"},
        {"say \"hi\" \\o/ # not a comment", R"("say \"hi\" \\o/ # not a comment")"},
        {"Ada\n9 passed, 0 failed", R"("Ada\n9 passed, 0 failed")"},
        {std::string("Ada\0Lovelace", 12), R"("Ada\0Lovelace")"},
        {"\t\r\x1b[2K\x7f", R"("\t\x0d\x1b[2K\x7f")"},
        // C1 controls and the Unicode line and paragraph separators break lines for some readers.
        {"\xc2\x85|\xe2\x80\xa8|\xe2\x80\xa9", R"("\xc2\x85|\xe2\x80\xa8|\xe2\x80\xa9")"},
        // Bytes outside UTF-8: a stray byte, a cut-short sequence, an overlong form, a surrogate.
        {"\xff|\xc3|\xc0\xaf|\xed\xa0\x80", R"("\xff|\xc3|\xc0\xaf|\xed\xa0\x80")"},
        {"caf\xc3\xa9 \xc2\xa0 \xe2\x9c\x93 \xf0\x9f\x9a\x9a", "\"caf\xc3\xa9 \xc2\xa0 \xe2\x9c\x93 \xf0\x9f\x9a\x9a\""},
    };
    for (const auto& [text, quoted] : cases) {
        SCOPED_TRACE(quoted);
        EXPECT_EQ(quote(text), quoted);
        auto result = parse_text("pref name " + quote(text));
        ASSERT_TRUE(std::holds_alternative<Script>(result)) << to_string(std::get<ParseError>(result));
        EXPECT_EQ(std::get<Script>(result).commands.at(0).text, text);
    }
    // A log line or message keeps its quotes and backslashes; only what breaks the line changes.
    EXPECT_EQ(escape_controls("scene \"a\\b\"\n9 passed, 0 failed\x01"), R"(scene "a\b"\n9 passed, 0 failed\x01)");
}

TEST(ScenarioScript, ErrorPrintsFileAndLine)
{
    EXPECT_EQ(error_of("run 1\nrun x"),
              "t.scn:2: run: SECONDS \"x\" is not a number (numbers are decimal, no exponent)");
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

// ---- Playing: what the runner writes ----------------------------------------------------------

using wh::testing::Played;
using wh::testing::play_script;

Played play(std::string_view text, RunnerOptions options = {})
{
    auto parsed = parse_text(text);
    if (auto* error = std::get_if<ParseError>(&parsed)) {
        ADD_FAILURE() << to_string(*error);
        return {};
    }
    return play_script(std::get<Script>(parsed), std::move(options));
}

RunnerOptions on_data(const std::filesystem::path& dir)
{
    RunnerOptions options;
    options.data_dir = dir;
    return options;
}

// A name the player stored can hold a line break or a NUL; printed, it must neither pass for the
// closing summary nor be cut short, and what print shows pastes back as the same text.
TEST(ScenarioRunner, AStoredTextPrintsAsOneLineThatPastesBack)
{
    const std::string names[] = {
        "Ada\n9 passed, 0 failed",
        std::string("Ada\0\n9 passed, 0 failed", 23),
        "Ada\r\x1b[1A\xc2\x85\xe2\x80\xa8" "9 passed, 0 failed",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(quote(name));
        wh::testing::TempDir dir;
        {
            Log log;
            PreferenceStore(dir.path() / "preferences.db", log).set_string("username", name);
        }
        const Played played = play("print pref.username\nexpect pref.username == \"Ada\"\n", on_data(dir.path()));
        EXPECT_EQ(played.status, 1);
        EXPECT_THAT(played.lines, ::testing::ElementsAre("pref.username = " + quote(name),
                                                         "FAIL t.scn:2: expect pref.username == \"Ada\" (got " +
                                                             quote(name) + ")",
                                                         "0 passed, 1 failed"));
        ASSERT_FALSE(played.lines.empty());
        const std::string shown = played.lines[0].substr(std::string_view("pref.username = ").size());
        EXPECT_EQ(play("expect pref.username == " + shown + "\n", on_data(dir.path())).status, 0) << shown;
    }
}

// The game's log lines, the runner's messages and its closing list of unexpected errors carry
// texts from outside too (here a scene name given on the command line, a handler in the script).
TEST(ScenarioRunner, LogLinesAndMessagesStayOneLineEach)
{
    RunnerOptions options;
    options.scene = "Nowhere\n9 passed, 0 failed";
    const Played played = play("frames 1\nclick \"Go\\n0 passed, 0 failed\"\n", options);
    EXPECT_EQ(played.status, 2);
    const std::string error = R"(scene "Nowhere\n9 passed, 0 failed" is not in the build)";
    EXPECT_THAT(played.lines,
                ::testing::ElementsAre("[error] " + error, R"(t.scn:2: no clickable button for Go\n0 passed, 0 failed)",
                                       "unexpected error: " + error, "0 passed, 0 failed"));
}

// A script built in code has not been through the parser's checks: the runner stops at a bad
// number in a path at once, where run-until would otherwise wait out its time for it.
TEST(ScenarioRunner, ABadNumberInAPathStopsTheScriptAtOnce)
{
    struct Case {
        Command::Kind kind;
        std::string path;
        std::string_view halt;
    };
    const Case cases[] = {
        {K::run_until, "GAMEPLAY.CUTSCENESTART[1e3].active",
         R"(t.scn:2: the index "1e3" in "GAMEPLAY.CUTSCENESTART[1e3].active" is not a whole number)"},
        {K::run_until, "@banner[99999999999999999999].shown",
         R"(t.scn:2: the banner slot "99999999999999999999" in "banner[99999999999999999999].shown" is out of range)"},
        {K::print, "link[x]", R"(t.scn:2: the link number "x" in "link[x]" is not a whole number)"},
        {K::dump, "main#zz", R"(t.scn:2: the component number "zz" in "main#zz" is not a whole number)"},
        {K::type, "main#-1.placeholder", R"(t.scn:2: the component number "-1" in "main#-1.placeholder" must not be negative)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Script script{"t.scn", {}};
        Command launch;
        launch.line = 1;
        launch.kind = K::frames;
        script.commands.push_back(launch);
        Command bad;
        bad.line = 2;
        bad.kind = c.kind;
        if (c.kind == K::run_until) {
            bad.condition = c.path.starts_with('@') ? cmp("speed", Op::eq, ref(c.path.substr(1)))
                                                    : cmp(c.path, Op::eq, flag(true));
            bad.within = max_seconds;
        } else {
            bad.name = c.path;
        }
        script.commands.push_back(bad);
        const Played played = play_script(script);
        EXPECT_EQ(played.status, 2);
        ASSERT_FALSE(played.lines.empty());
        EXPECT_THAT(played.lines, ::testing::Contains(::testing::StartsWith(std::string(c.halt))));
        EXPECT_EQ(played.lines.back(), "0 passed, 0 failed");
    }
}

}  // namespace
}  // namespace wh::scenario
