/*
 * Checks the scenario language in both directions, text parsed into commands and commands rendered
 * back into text, then plays scripts to see what the runner writes. The small builders at the top
 * make expected values and conditions, and the tables pair script lines with the commands or error
 * fragments they must give. Parsing goes mostly through one helper that names the script t.scn, so
 * that name turns up in the expected errors. The playing tests hand a parsed or hand-built script
 * to the runner and compare its exit status and printed lines. Where stored data matters, a
 * preferences database is written into a temporary folder before the game starts.
 */
#include "app/scenario_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <optional>
#include <ostream>
#include <set>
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
void PrintTo(const Command& c, std::ostream* os) { *os << "line " << c.line << ": " << render(c.body); }

namespace {

using namespace std::string_literals;

// Members that the kind does not select are left empty, so a value built here can be compared
// whole with a parsed one. The same holds for the builders below.
Value num(double v) { return {.kind = Value::Kind::number, .number = v, .text = {}, .boolean = false, .vector = {}}; }
// The text may hold NUL bytes, but only if the caller passes a sized string: a plain literal
// converted to std::string stops at its first NUL, hence the s suffix and the explicit lengths in
// the tables.
Value txt(std::string t) { return {.kind = Value::Kind::text, .number = 0, .text = std::move(t), .boolean = false, .vector = {}}; }
Value flag(bool b) { return {.kind = Value::Kind::boolean, .number = 0, .text = {}, .boolean = b, .vector = {}}; }
// A default-constructed Value is what the word absent parses to, as in `expect
// Class#2.list[3].member != absent`, so the default kind has to stay the absent one.
Value absent() { return {}; }
// The number of components is not checked here; it is the parser that refuses a vector such as
// (1).
Value vec(std::vector<double> v) { return {.kind = Value::Kind::vector, .number = 0, .text = {}, .boolean = false, .vector = std::move(v)}; }
// The operand written after @ in a script. The @ itself is not kept: `@target-fps` becomes the
// text target-fps. Quoted parts inside the expression keep their escapes, as the `@log-count` row
// below shows.
Value ref(std::string e) { return {.kind = Value::Kind::expression, .number = 0, .text = std::move(e), .boolean = false, .vector = {}}; }

// Builds a comparison, which is the default kind of a Condition. A tolerance left out and a
// tolerance of 0 are different conditions: `speed ~= 300` must come back with none, `+- 0` with 0.
Condition cmp(std::string expr, Op op, Value v, std::optional<double> tolerance = std::nullopt)
{
    Condition c;
    c.expr = std::move(expr);
    c.op = op;
    c.value = std::move(v);
    c.tolerance = tolerance;
    return c;
}

// Builds one of the log conditions. These carry their quoted word in text, already unescaped, and
// leave the expression, operator and value at their defaults, so a parsed log condition must leave
// them there too.
Condition log_check(Condition::Kind kind, std::string text)
{
    Condition c;
    c.kind = kind;
    c.text = std::move(text);
    return c;
}

// The fixed file name is what the tests expect in Script::file and at the head of each error. The
// result can hold both an error and the commands read before it.
Script parse_text(std::string_view text) { return parse(text, "t.scn"); }

// Gives the error as it would be printed. A script that parses gives the marker "(parsed)"
// instead, so a test that expected an error fails on a readable difference and never dereferences
// an empty optional.
std::string error_of(std::string_view text)
{
    const Script result = parse_text(text);
    if (result.error) return to_string(*result.error);
    return "(parsed)";
}

// One line and the command it must give. The whole line is also expected back as the command's
// source, and the parser trims outer blanks from that, so a row must not begin or end with a
// blank.
struct Valid {
    std::string_view line;
    Command::Body command;
};

// Quotes decide a pref's type: 3 is an integer, "3" a text. In drag, numbers go in threes: `0 1 2
// -0.5 0 1 0 0 3` is the first move (0, 1, 2) followed by the steps (-0.5, 0, 1) and (0, 0, 3). A
// log text is stored unescaped, while a log-count expression keeps its quotes and escapes.
// Literals such as "\xC2\xB1" "0.01" are split because a hex escape would otherwise swallow the
// digits after it.
const Valid valid_lines[] = {
    {"run 0.5", Run{0.5}},
    {"frames 120", Frames{120}},
    {"run-until scene == MainMenu within 20", RunUntil{cmp("scene", Op::eq, txt("MainMenu")), 20}},
    {"run-until advert == none", RunUntil{cmp("advert", Op::eq, txt("none")), std::nullopt}},
    {"click SelectLevel -3", Click{"SelectLevel", -3}},
    {"click Class.profilepic", Click{"Class.profilepic", std::nullopt}},
    {"type main.placeholder \"Ada Lovelace\"", Type{"main.placeholder", "Ada Lovelace"}},
    {"touch Player @Gate", Touch{"Player", "@Gate"}},
    {"leave Player Finish", Leave{"Player", "Finish"}},
    {"drag 12.5 -4 6", Drag{12.5, -4, 6}},
    {"drag 0 1", Drag{0, 1, std::nullopt}},
    {"drag 0 1 2 -0.5 0 1 0 0 3", Drag{0, 1, 2, {{-0.5, 0, 1}, {0, 0, 3}}}},
    {"drive 1 -0.25 2", Drive{1, -0.25, 2}},
    {"walk -1 0.5 1.5", Walk{-1, 0.5, 1.5}},
    {"background", Background{}},
    {"foreground", Foreground{}},
    {"pref UnlockLevelGamePLay 3", Pref{"UnlockLevelGamePLay", 3}},
    {"pref username \"3\"", Pref{"username", "3"}},
    {"device-memory 2048", DeviceMemory{2048}},
    {"load-time 0.25", LoadTime{0.25}},
    {"network off", Network{false}},
    {"ads fill on", AdsFill{true, std::nullopt}},
    {"ads fill off rewarded-interstitial", AdsFill{false, "rewarded-interstitial"}},
    {"ads latency 1.5", AdsLatency{1.5}},
    {"ads init 0", AdsInit{0}},
    {"ads init never", AdsInit{std::nullopt}},
    {"ads auto on", AdsAuto{true}},
    {"ad close", AdClose{}},
    {"ad reward", AdReward{}},
    {"ad fail-next app-open", AdFailNext{"app-open"}},
    {"consent form-error", Consent{"form-error"}},
    {"crash-deps missing", CrashDeps{true}},
    {"expect pref.username == \"Ada\"", Expect{cmp("pref.username", Op::eq, txt("Ada"))}},
    {"expect pref.name == \"3\"", Expect{cmp("pref.name", Op::eq, txt("3"))}},
    {"expect Truck.position ~= (1, 2.5, -3) +- 0.5", Expect{cmp("Truck.position", Op::approx, vec({1, 2.5, -3}), 0.5)}},
    {"expect speed ~= .5 \xC2\xB1" "0.01", Expect{cmp("speed", Op::approx, num(0.5), 0.01)}},
    {"expect Truck.far ~= +300", Expect{cmp("Truck.far", Op::approx, num(300))}},
    {"expect Class#2.list[3].member != absent", Expect{cmp("Class#2.list[3].member", Op::ne, absent())}},
    {"expect Level.buttons[4].interactable == false", Expect{cmp("Level.buttons[4].interactable", Op::eq, flag(false))}},
    {"expect controls <= @target-fps", Expect{cmp("controls", Op::le, ref("target-fps"))}},
    {"expect log-count \"Loaded.\" < 2", Expect{cmp("log-count \"Loaded.\"", Op::lt, num(2))}},
    {"expect links > @log-count \"a \\\"b\\\"\"", Expect{cmp("links", Op::gt, ref("log-count \"a \\\"b\\\"\""))}},
    {"expect speed >= -3", Expect{cmp("speed", Op::ge, num(-3))}},
    {"expect log \"No fill.\"", Expect{log_check(Condition::Kind::log, "No fill.")}},
    {"expect log-contains \"fill\"", Expect{log_check(Condition::Kind::log_contains, "fill")}},
    {"run-until no-log \"x\" within 0", RunUntil{log_check(Condition::Kind::no_log, "x"), 0}},
    {"print GAMEPLAY.LEVELINDEX", Print{"GAMEPLAY.LEVELINDEX"}},
    {"print digest", Print{"digest"}},
    {"expect digest == \"0123456789abcdef\"  # frame 12", Expect{cmp("digest", Op::eq, txt("0123456789abcdef"))}},
    {"dump", Dump{std::nullopt}},
    {"dump Truck", Dump{"Truck"}},
    // Quoting and comments.
    {"type p \"say \\\"hi\\\" \\\\o/ # not a comment\"", Type{"p", "say \"hi\" \\o/ # not a comment"}},
    {"type p\tplain   # a comment \"unclosed", Type{"p", "plain"}},
    {"type \"main name\" \"\"", Type{"main name", ""}},
    // Escapes for what a line cannot hold, so that any printed text pastes back.
    {"pref username \"a\\nb\\tc\\0d\\x1B\\x7f\\xff\\xC3\\xA9\"", Pref{"username", std::string("a\nb\tc\0d\x1b\x7f\xff\xc3\xa9", 12)}},
    {"click \"line\\nbreak\" 1", Click{"line\nbreak", 1}},
    {"expect log \"\\xe2\\x80\\xa8\"", Expect{log_check(Condition::Kind::log, "\u2028")}},
    {"expect log-count \"a\\0b\" == 0", Expect{cmp("log-count \"a\\0b\"", Op::eq, num(0))}},
    // Path numbers: digits only; a store key is any text.
    {"print banner[0].shown", Print{"banner[0].shown"}},
    {"print link[2147483647]", Print{"link[2147483647]"}},
    {"print pref.a[zz]#-1", Print{"pref.a[zz]#-1"}},
    {"dump Button#007", Dump{"Button#007"}},
    {"expect Class#3.list[0][12].x == @GAMEPLAY.LEVELS[9]", Expect{cmp("Class#3.list[0][12].x", Op::eq, ref("GAMEPLAY.LEVELS[9]"))}},
};

// Each row is used twice: the line must parse to the expected command, and the line rendered from
// that command must parse to the same command again. Rows therefore need not be in the form that
// render writes.
TEST(ScenarioScript, ParsesEachCommandIntoItsFields)
{
    for (const auto& [line, command] : valid_lines) {
        SCOPED_TRACE(line);
        const Script result = parse_text(line);
        // This has to be fatal, because the code below reads the first command; the message
        // dereferences the error only when there is one.
        ASSERT_FALSE(result.error) << to_string(*result.error);
        const auto& commands = result.commands;
        ASSERT_EQ(commands.size(), 1u);

        // The expected command includes line number 1 and the source text, so the comparison
        // covers where a command came from as well as its fields. A trailing comment counts as
        // source.
        const Command expected{1, std::string(line), command};
        EXPECT_EQ(commands[0], expected);

        // Writing the command back gives a line that reads as the same command.
        const Script again = parse_text(render(commands[0].body));
        ASSERT_FALSE(again.error) << render(commands[0].body);
        // at() throws if the rendered text held no command, for example if it read as a comment,
        // which fails the test instead of reading past the end.
        Command reread = again.commands.at(0);
        // Rendering drops comments and may change spacing, so the second parse has a different
        // source: `type p<tab>plain   # a comment` comes back without its comment. The source is
        // levelled here so that only line and body are compared.
        reread.source = expected.source;
        EXPECT_EQ(reread, expected) << render(commands[0].body);
    }
}

// Commands as a recording or a test builds them, with the values that are hardest to write
// back: texts that need quotes and escapes (NUL, \xNN, line breaks, quotes, backslashes), names
// with blanks or a leading #, the extremes of every number, tolerances, and each optional
// argument both left out and given.
const Command::Body odd_commands[] = {
    Run{0}, Run{max_seconds}, Run{DBL_TRUE_MIN}, Run{0.1},
    Frames{0}, Frames{INT32_MAX},
    RunUntil{cmp("scene", Op::eq, txt("a \"b\" \\ c")), std::nullopt},
    RunUntil{log_check(Condition::Kind::log_contains, "\n\t\0\x01\xff\x7f"s), max_seconds},
    RunUntil{cmp("Truck.position", Op::approx, vec({-1e300, -0.0, DBL_TRUE_MIN}), 0), 0},
    Click{"line\nbreak", INT32_MIN}, Click{"@Female avatars button", std::nullopt}, Click{"#2", INT32_MAX},
    Click{"Class.handler", 0},
    Type{"@Name", ""}, Type{"main.placeholder", "\0\x7f\xc2\x85\xe2\x80\xa8 \"q\" \\ # \xff"s}, Type{"a b", "\t"},
    Touch{"Player", "@Gate with blanks"}, Leave{"\"quoted\"\\", "#"},
    Drag{-DBL_MAX, DBL_MAX, std::nullopt}, Drag{-0.0, 0.5, INT32_MAX}, Drag{1e-300, -7, 1},
    Drag{0.1, -0.1, 1, {{-DBL_MAX, 0.30000001192092896, INT32_MAX}, {0, -0.0, 1}}},
    Drive{-1, 1, max_seconds}, Drive{0.30000001192092896, -0.25, 0},
    Walk{1, -1, max_seconds}, Walk{-0.0, 0.30000001192092896, 0},
    Background{}, Foreground{},
    Pref{"key with blanks", INT32_MIN}, Pref{"k\"ey\\", ""}, Pref{"username", "a\0b\xff\xc3"s}, Pref{"3", "3"},
    Pref{"#", INT32_MAX}, Pref{"", 0}, Pref{"a=b", -1}, Pref{"line\nbreak\xff", "v"},
    DeviceMemory{0}, DeviceMemory{INT32_MAX},
    LoadTime{0.000001}, LoadTime{max_seconds},
    Network{true}, Network{false},
    AdsFill{true, std::nullopt}, AdsFill{false, "banner"}, AdsFill{true, "rewarded-interstitial"},
    AdsLatency{0}, AdsLatency{123.456},
    AdsInit{std::nullopt}, AdsInit{0}, AdsInit{max_seconds},
    AdsAuto{false}, AdsAuto{true},
    AdClose{}, AdReward{},
    AdFailNext{"app-open"}, AdFailNext{"interstitial"},
    Consent{"none"}, Consent{"form"}, Consent{"error"}, Consent{"form-error"},
    CrashDeps{false}, CrashDeps{true},
    Expect{cmp("speed", Op::approx, num(-0.5), 0)}, Expect{cmp("speed", Op::approx, num(DBL_MAX), DBL_TRUE_MIN)},
    Expect{cmp("GAMEPLAY.adTimer", Op::approx, ref("speed"), max_seconds)},
    Expect{cmp("Truck.position", Op::approx, vec({1, 2, 3}), std::nullopt)},
    Expect{cmp("Truck.position", Op::ne, vec({-DBL_MAX, 0, DBL_MAX}))},
    Expect{cmp("pref.name", Op::eq, txt("true"))}, Expect{cmp("pref.name", Op::ne, txt(""))},
    Expect{cmp("pref.name", Op::eq, txt("\0\n\"\\\xe2\x80\xa9"s))}, Expect{cmp("Class#0.list[2147483647].x", Op::eq, absent())},
    Expect{cmp("Level.buttons[0].interactable", Op::ne, flag(true))},
    Expect{cmp("log-count \"a \\\"b\\\" \\\\ \\0\\xff\"", Op::ge, num(-2147483648.0))},
    Expect{cmp("links", Op::lt, ref("log-count \"\\n\""))}, Expect{cmp("controls", Op::le, num(3))},
    Expect{cmp("target-fps", Op::gt, num(0.5))},
    Expect{log_check(Condition::Kind::log, "")}, Expect{log_check(Condition::Kind::no_log, "\"no\" \\ fill\r"s)},
    Print{"log-count \"a\\0b\""}, Print{"banner[2147483647].shown"}, Print{"link[0]"}, Print{"pref.caf\xc3\xa9#1[x"},
    Dump{std::nullopt}, Dump{"Button#2147483647"}, Dump{"@Name with blanks"},
};

// The other direction from the test above: it starts from commands built in code, so values that
// no hand-written line happens to use are covered too. New command types need a case in
// odd_commands, or the loop at the end fails.
TEST(ScenarioScript, EveryCommandWritesBackAsALineThatReadsAsItself)
{
    std::set<std::string_view> rows_seen;
    for (const Command::Body& command : odd_commands) {
        const std::string line = render(command);
        SCOPED_TRACE(line);
        // syntax_of gives the table row a command belongs to. Its keyword is noted before the
        // parse, so a command that fails to read back has still counted as covered.
        rows_seen.insert(syntax_of(command).keyword);
        const Script again = parse_text(line);
        ASSERT_FALSE(again.error) << to_string(*again.error);
        ASSERT_EQ(again.commands.size(), 1u);
        // Only the body is compared, since a command built in code has no line or source to match.
        EXPECT_EQ(again.commands[0].body, command) << render(again.commands[0].body);
        // Rendering a second time can catch what == cannot. For instance -0.0 equals 0.0, so a
        // sign lost in parsing would pass the comparison above but show as a different line here.
        EXPECT_EQ(render(again.commands[0].body), line);
    }
    // A row that no case above writes is a command nothing checks.
    for (const CommandSyntax& row : command_table()) EXPECT_TRUE(rows_seen.count(row.keyword)) << row.keyword;
}

// The program plays what comes before a malformed line, from the one parse.
TEST(ScenarioScript, AMalformedLineComesBackWithTheLinesBeforeIt)
{
    // The script, the exact commands expected before the bad line with their line numbers and
    // sources, and the full error message rather than a fragment of it.
    struct Case {
        std::string script;
        std::vector<Command> before;
        int line;
        std::string_view message;
    };
    const Case cases[] = {
        {"bogus\nrun 1", {}, 1, "unknown command \"bogus\""},
        {"run 1\n# note\n\nframes 2  # two\nrun x\nrun 3", {{1, "run 1", scenario::Run{1}}, {4, "frames 2  # two", Frames{2}}}, 5,
         "run: SECONDS \"x\" is not a number (numbers are decimal, no exponent)"},
        {"\xEF\xBB\xBF" "ads fill off banner\r\nclick \xFF\r\n", {{1, "ads fill off banner", AdsFill{false, "banner"}}}, 2,
         "the line is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Script script = parse_text(c.script);
        EXPECT_EQ(script.file, "t.scn");
        // The lists must match exactly, so neither the malformed line nor anything after it may
        // leave a command behind.
        EXPECT_EQ(script.commands, c.before);
        ASSERT_TRUE(script.error);
        EXPECT_EQ(script.error->file, "t.scn");
        EXPECT_EQ(script.error->line, c.line);
        EXPECT_EQ(script.error->message, c.message);
    }
}

// Ties the help text to command_table(), row by row, so a command added to the table without a
// proper usage line, or left out of the help, fails here.
TEST(ScenarioScript, TheHelpListsEveryCommand)
{
    const std::string help = command_help();
    std::set<std::string_view> keywords;
    for (const CommandSyntax& row : command_table()) {
        SCOPED_TRACE(row.keyword);
        // insert reports false in second when the keyword was already there, which is how a
        // duplicate row shows up.
        EXPECT_TRUE(keywords.insert(row.keyword).second) << "two rows for one keyword";
        // The usage line names the command as it is typed, and the help gives it a line of its own.
        EXPECT_TRUE(row.usage == row.keyword || row.usage.starts_with(std::string(row.keyword) + " ")) << row.usage;
        // The line breaks and the two-blank indent are part of the search, so the usage must stand
        // as a whole line and cannot be found inside a longer one. Some text must also come before
        // the first command.
        EXPECT_NE(help.find("\n  " + std::string(row.usage) + "\n"), std::string::npos) << help;
    }
}

// log_count_text takes a whole expression and gives a text only when it is log-count followed by
// exactly one quoted word; anything else gives nullopt.
TEST(ScenarioScript, LogCountTextComesBackUnescaped)
{
    EXPECT_EQ(log_count_text("log-count \"a \\\"b\\\" \\\\\""), "a \"b\" \\");
    // An empty quoted text is still a match: the result holds an empty string and is not nullopt.
    EXPECT_EQ(log_count_text("log-count \"\""), "");
    // Here log-count is a member name after a dot, so the expression is an ordinary path.
    EXPECT_EQ(log_count_text("Class.log-count"), std::nullopt);
    EXPECT_EQ(log_count_text("log-count \"a\" \"b\""), std::nullopt);
}

TEST(ScenarioScript, BlankAndCommentLinesKeepLineNumbersAndSource)
{
    const Script script = parse_text("\xEF\xBB\xBF\n   # setup\r\n\t\r\n  run 1   # go  \r\nframes 2");
    ASSERT_FALSE(script.error) << to_string(*script.error);
    EXPECT_EQ(script.file, "t.scn");
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 4);
    // Source loses the outer blanks and the carriage return but keeps the blanks inside the line
    // and the comment.
    EXPECT_EQ(script.commands[0].source, "run 1   # go");
    EXPECT_EQ(script.commands[1].line, 5);
    EXPECT_EQ(script.commands[1].body, Command::Body(Frames{2}));
}

// A script that must be refused, the line the error must name, counted from 1, and a fragment of
// its message.
struct Malformed {
    std::string script;
    int line;
    std::string_view message;  // must appear in the error
};

TEST(ScenarioScript, RejectsMalformedLinesNamingTheProblem)
{
    // Some rows sit right at a limit: index 2147483648 is one more than the largest accepted
    // above, and `drag 1 1 2 3 4` has a full first triple, so 3 and 4 open a second one that lacks
    // its FRAMES. In `@a.b[ 1]` the blank ends the word, so the path is seen as a.b[ and the
    // bracket counts as unclosed. The rows also fix which problem is reported, not just that one
    // is.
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
        {"drag 1 1 2 3 4", 1, "drag: missing FRAMES"},
        {"drag 1 1 2 3 4 0", 1, "drag: FRAMES must be at least 1"},
        {"pref coins 99999999999", 1, "pref: INT \"99999999999\" is out of range"},
        {"pref coins lots", 1, "must be an INT or a quoted \"TEXT\""},
        {"drive 2 0 1", 1, "drive: THROTTLE must be within -1..1"},
        {"walk 0 -1.5 1", 1, "walk: STEER must be within -1..1"},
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
        // Cut to 60 characters, so that the row with 5000 letters does not fill the failure
        // output.
        SCOPED_TRACE(c.script.substr(0, 60));
        const Script result = parse_text(c.script);
        // The message is built only when a row parses after all, and then shows what the last line
        // was taken for.
        ASSERT_TRUE(result.error) << render(result.commands.back().body);
        const ParseError& error = *result.error;
        EXPECT_EQ(error.file, "t.scn");
        EXPECT_EQ(error.line, c.line);
        // A search and not an equality, because rows give only the telling part of a message; the
        // full wording is pinned by a few rows and by the tests that compare whole messages.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

// A printed text is one line that pastes back into a script as the same text, whatever it holds.
TEST(ScenarioScript, QuoteEscapesWhatCouldBreakALineAndReadsBack)
{
    // The raw strings show the quoted form byte for byte. Line feed, tab and NUL have short
    // escapes, while other controls use \x, so a carriage return becomes \x0d. Valid UTF-8 such as
    // é, a no-break space or a truck sign passes through unchanged, but U+0085, U+2028 and U+2029
    // are escaped although they are valid. "Ada\0Lovelace" needs its length of 12 to keep the NUL.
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
        // A pref value serves as the carrier: a quoted word there takes any text, including an
        // empty one, and is kept without interpretation.
        const Script result = parse_text("pref name " + quote(text));
        ASSERT_FALSE(result.error) << to_string(*result.error);
        // Comparing with a variant built from the text checks that the value was read as a text
        // and not as an integer. The extra parentheses keep the comma in the template arguments
        // from splitting the macro's arguments.
        EXPECT_EQ(std::get<Pref>(result.commands.at(0).body).value, (std::variant<std::int32_t, std::string>(text)));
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
    // The word is 3,001 characters long, and the x at its end keeps it from being a number.
    // Whatever the message says about it must stay below 200 bytes.
    const std::string error = error_of("run " + std::string(3000, '9') + "x");
    EXPECT_LT(error.size(), 200u) << error;
}

// Parses the example without playing it, then looks closely at three of its commands, one each of
// type, run-until and expect.
TEST(ScenarioScript, TheDocumentedExampleParses)
{
    // The text starts right after the opening parenthesis and has no blank or comment lines, so
    // the command at index i stands on line i + 1. Adding a line shifts the indexes checked below.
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
    const Script result = parse(example, "example.scn");
    ASSERT_FALSE(result.error) << to_string(*result.error);
    const auto& commands = result.commands;
    ASSERT_EQ(commands.size(), 18u);
    // Checking the alternative first is needed because std::get throws on a wrong one, which would
    // hide what was really parsed.
    ASSERT_TRUE(std::holds_alternative<Type>(commands[5].body));
    EXPECT_EQ(std::get<Type>(commands[5].body).text, "Ada");
    ASSERT_TRUE(std::holds_alternative<RunUntil>(commands[15].body));
    // The unquoted word GAMEPLAY is a text value here, while true in the last command is a
    // boolean; that difference is what the two builders txt and flag pin down.
    EXPECT_EQ(std::get<RunUntil>(commands[15].body).condition, cmp("scene", Op::eq, txt("GAMEPLAY")));
    EXPECT_EQ(std::get<RunUntil>(commands[15].body).within, 30);
    EXPECT_EQ(commands[17].line, 18);
    ASSERT_TRUE(std::holds_alternative<Expect>(commands[17].body));
    EXPECT_EQ(std::get<Expect>(commands[17].body).condition, cmp("GAMEPLAY.CUTSCENESTART[6].active", Op::eq, flag(true)));
}

// ---- Playing: what the runner writes ----------------------------------------------------------

using wh::testing::Played;
using wh::testing::play_script;

// Parses and plays in one step. A parse error is recorded as a failure and gives an empty result,
// so the commands before the bad line are not played, and callers must check that there are lines
// before indexing them. ADD_FAILURE is used because gtest's fatal assertions only work in
// functions that return void.
Played play(std::string_view text, RunnerOptions options = {})
{
    const Script parsed = parse_text(text);
    if (parsed.error) {
        ADD_FAILURE() << to_string(*parsed.error);
        return {};
    }
    return play_script(parsed, std::move(options));
}

// Points a run at a given data folder. Two runs on the same folder share its store, which lets a
// second run check what the first one left.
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
    // The second name needs its length, 3 + 1 + 1 + 18 = 23, to keep the NUL and what follows. The
    // third is split before the 9, which would otherwise be read as part of the hex escape. Each
    // one tries to look like a closing summary after some kind of line break.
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
            // The store is a temporary, destroyed at the end of this statement, so it is finished
            // with the database before the game opens the same file.
            PreferenceStore(dir.path() / "preferences.db", log).set_string("username", name);
        }
        // None of the names equals "Ada", so the expect fails on purpose: this makes the runner
        // show the stored text a second time, in the failure's "got" part.
        const Played played = play("print pref.username\nexpect pref.username == \"Ada\"\n", on_data(dir.path()));
        // Status 1 stands for a failed expectation; a run that is halted or meets an unexpected
        // error gives 2 in the tests below.
        EXPECT_EQ(played.status, 1);
        // ElementsAre allows no extra lines, so a name that broke its line or was cut at the NUL
        // would show up here.
        EXPECT_THAT(played.lines, ::testing::ElementsAre("pref.username = " + quote(name),
                                                         "FAIL t.scn:2: expect pref.username == \"Ada\" (got " +
                                                             quote(name) + ")",
                                                         "0 passed, 1 failed"));
        ASSERT_FALSE(played.lines.empty());
        // Removing the prefix leaves just the quoted literal. It is pasted as it stands into a
        // second script on the same folder, and status 0 means it read back as exactly the stored
        // name.
        const std::string shown = played.lines[0].substr(std::string_view("pref.username = ").size());
        EXPECT_EQ(play("expect pref.username == " + shown + "\n", on_data(dir.path())).status, 0) << shown;
    }
}

// The game's log lines, the runner's messages and its closing list of unexpected errors carry
// texts from outside too (here a scene name given on the command line, a handler in the script).
TEST(ScenarioRunner, LogLinesAndMessagesStayOneLineEach)
{
    // Two outside texts with line breaks meet in one run: the scene name is set directly, with a
    // real line break, while the handler's \n is a script escape that the parser turns into one.
    // Both must come out escaped again.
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
    // A command the parser would refuse, and how the line that reports it must begin.
    struct Case {
        Command::Body bad;
        std::string_view halt;
    };
    // The bad number stands on the left of a comparison in the first case and in the @ operand in
    // the second, so both sides have to be checked. The others reach print, dump and type, whose
    // arguments are paths too.
    const Case cases[] = {
        {RunUntil{cmp("GAMEPLAY.CUTSCENESTART[1e3].active", Op::eq, flag(true)), max_seconds},
         R"(t.scn:2: the index "1e3" in "GAMEPLAY.CUTSCENESTART[1e3].active" is not a whole number)"},
        {RunUntil{cmp("speed", Op::eq, ref("banner[99999999999999999999].shown")), max_seconds},
         R"(t.scn:2: the banner slot "99999999999999999999" in "banner[99999999999999999999].shown" is out of range)"},
        {Print{"link[x]"}, R"(t.scn:2: the link number "x" in "link[x]" is not a whole number)"},
        {Dump{"main#zz"}, R"(t.scn:2: the component number "zz" in "main#zz" is not a whole number)"},
        {Type{"main#-1.placeholder", ""}, R"(t.scn:2: the component number "-1" in "main#-1.placeholder" must not be negative)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(render(c.bad));
        // The harmless Frames{0} comes first so that the bad command is second; its line is given
        // as 2 by hand, which is where the t.scn:2 in the expected texts comes from. The sources
        // are empty because nothing was read from a file.
        const Script script{"t.scn", {Command{1, {}, Frames{0}}, Command{2, {}, c.bad}}, std::nullopt};
        const Played played = play_script(script);
        EXPECT_EQ(played.status, 2);
        ASSERT_FALSE(played.lines.empty());
        // Only the start is compared, so a message may go on after the expected part, as the
        // parser's out-of-range one does with the largest allowed number.
        EXPECT_THAT(played.lines, ::testing::Contains(::testing::StartsWith(std::string(c.halt))));
        // Stopping at a bad path is not counted as a failed expectation, so the summary shows
        // zeros and only the status tells that the run went wrong.
        EXPECT_EQ(played.lines.back(), "0 passed, 0 failed");
    }
}

// `walk` holds the walker on foot as the window's keys would, then lets go; `print digest`
// shows the parts the digest is made of, one line each under it.
TEST(ScenarioRunner, AWalkMovesTheWalkerOnFootAndTheDigestShowsItsParts)
{
    RunnerOptions options;
    options.scene = "AnimalFood";
    // The level is chosen through a pref, the opening is skipped, and the script waits for an
    // instruction to appear before it closes it and clicks ENGINE. The walk is throttle 1, no
    // steering, for 3.5 seconds. A throttle of 0 straight afterwards shows that the input was let
    // go, and the last line compares the digest with itself, so it must not change between two
    // readings in a row.
    const Played played = play(
        "pref CurrentLevelGameplay1 4\n"
        "run 1\n"
        "click skip\n"
        "run-until ANIAMLFOOD.instruction[4].active == true within 3\n"
        "click ok\n"
        "click ENGINE\n"
        "walk 1 0 3.5\n"
        "expect MultiTriggerSwap#2.currentIndex == 1\n"  // straight ahead lies a piece of the feed
        "expect Walker.throttle == 0\n"
        "expect Walker.shown == true\n"
        "print digest\n"
        "expect digest == @digest\n",
        options);
    // Status 0 means every expect in the script held; the whole output is shown otherwise, as the
    // failing line is in it.
    EXPECT_EQ(played.status, 0) << played.text();
    const auto printed = std::find_if(played.lines.begin(), played.lines.end(),
                                      [](const std::string& l) { return l.starts_with("digest = \""); });
    ASSERT_NE(printed, played.lines.end()) << played.text();
    // Only the length is compared, sixteen characters between the quotes, because the value
    // depends on the state of the whole scene.
    EXPECT_EQ(printed->size(), std::string_view("digest = \"0123456789abcdef\"").size()) << *printed;
    // More than three lines from the digest on, itself included, so the fixed positions read below
    // exist.
    ASSERT_GT(played.lines.end() - printed, 3);
    EXPECT_EQ(printed[1], "  scene \"AnimalFood\"");
    EXPECT_EQ(printed[2], "  speed 1");
    // Where an object's line falls depends on what else the scene holds, so it is searched for,
    // and the prefix stops before the coordinates, which the test does not fix.
    EXPECT_THAT(std::vector<std::string>(printed, played.lines.end()),
                ::testing::Contains(::testing::StartsWith("  object \"Feeder\" on (")));
}

}  // namespace
}  // namespace wh::scenario
