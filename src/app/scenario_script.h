#pragma once
// Scenario scripts: the text form of a headless play-through (tests/scenarios/*.scn).
//
// This library only turns a script into typed commands and back; running them is the scenario
// runner's job. It depends on nothing but the standard library (and the header-only text
// escaping it shares with the inspector) so that it can be built on its own (the fuzz target
// compiles it alone). Its files:
//
//   scenario_script.h    this header: the commands as types, and what the rest of the program
//                        calls (parse, render, the command table, quoting, path checks)
//   scenario_words.*     the words of a line and their numbers: splitting, quotes and escapes,
//                        number shapes and spellings
//   scenario_parse.*     reading a script: lines, arguments, conditions, path checks
//   scenario_render.*    writing a command back as one line
//   scenario_commands.*  the command table: one row per command, read by all of the above
//
// Lines: one command per line; blank lines and comment lines produce nothing. Words are
// split on blanks (space, tab). A word in double quotes may hold blanks and the escapes `\"`,
// `\\`, `\n`, `\t`, `\0` (one NUL byte, never octal) and `\xNN` (one byte, two hex digits), so
// that any text the game prints as a value can be pasted back as a literal. `#` at the start
// of a word starts a comment, so `Class#2.field` stays one word and a `#` inside quotes is
// text. CRLF endings and a leading UTF-8 byte-order mark are
// accepted. A line must be valid UTF-8 without control characters (tab aside) and at most
// max_line_bytes long.
//
// Numbers are decimal: an optional sign, digits, an optional fraction (`0.5`, `-3`, `+1`,
// `.5`); no exponents, no hex, no inf/nan. Durations, frame counts and tolerances must not be
// negative; durations are at most max_seconds, so that turning them into frame counts cannot
// overflow. Integers that the game reads as 32-bit ints (frames N, click INT, pref INT,
// device-memory MB, drag FRAMES) must fit one.
//
// Expressions (EXPR) are one bare word (`scene`, `pref.KEY`, `Class#2.list[3].member`), or
// `log-count "TEXT"`. The latter is kept in one string in its canonical spelling,
// `log-count "TEXT"` with TEXT re-quoted; log_count_text() gets TEXT back out. Expressions are
// not resolved here: a path that names nothing is the runner's error. Their numbers are
// checked here, though, as are those of `type PATH` and `dump Class#N`: the N of `Class#N`,
// `[N]`, `banner[N].shown` and `link[N]` is decimal digits only and fits an int, and a bracket
// closes before a `.`, a `[` or the end. A path that breaks these is malformed, never a path
// that does not resolve yet (which `run-until` would wait for).
//
// Optional arguments that were left out stay std::nullopt: the runner applies the defaults
// below, and render() writes the command back as it was written.
//
// A new command is a struct below (and its name in Command::Body), a row in the command table
// (scenario_commands.cpp), and an arm in the runner's visit; the compiler points at a missing
// row or arm.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace wh::scenario {

inline constexpr std::size_t max_line_bytes = 4096;
inline constexpr double max_seconds = 1'000'000;               // any duration
inline constexpr double default_run_until_seconds = 60;  // run-until without `within`
inline constexpr int default_drag_frames = 1;            // drag without FRAMES
inline constexpr double default_tolerance = 0.001;       // ~= without ±T

// ---- Conditions ---------------------------------------------------------------------------

// A literal or a reference to another expression's value.
struct Value {
    enum class Kind { number, text, boolean, absent, vector, expression };
    Kind kind = Kind::absent;
    double number = 0;
    std::string text;            // text literal, or for `expression` the EXPR after '@'
    bool boolean = false;
    std::vector<double> vector;  // `(1,2,3)`: exactly 3 components

    bool operator==(const Value&) const = default;
};

enum class Op { eq, ne, lt, le, gt, ge, approx };

// EXPR OP VALUE [±T], or a log check.
struct Condition {
    enum class Kind { compare, log, log_contains, no_log };
    Kind kind = Kind::compare;
    std::string expr;                  // compare
    Op op = Op::eq;                    // compare
    Value value;                       // compare
    std::optional<double> tolerance;   // `~= V ±T` (`+-T` is the ASCII spelling); nullopt: default
    std::string text;                  // log kinds

    bool operator==(const Condition&) const = default;
};

// ---- Commands -----------------------------------------------------------------------------
// One struct per command, its fields the command's arguments in the order they are written.

// Time.
struct Run {
    double seconds = 0;
    bool operator==(const Run&) const = default;
};
struct Frames {
    int count = 0;
    bool operator==(const Frames&) const = default;
};
struct RunUntil {
    Condition condition;
    std::optional<double> within;  // seconds; nullopt: default_run_until_seconds
    bool operator==(const RunUntil&) const = default;
};

// The player.
struct Click {
    std::string handler;  // HANDLER, Class.HANDLER, or @OBJECT
    std::optional<int> argument;
    bool operator==(const Click&) const = default;
};
struct Type {
    std::string path;  // a component path, or @OBJECT
    std::string text;
    bool operator==(const Type&) const = default;
};
struct Touch {
    std::string mover;   // A: a tag, or @NAME
    std::string volume;  // B
    bool operator==(const Touch&) const = default;
};
struct Leave {
    std::string mover;
    std::string volume;
    bool operator==(const Leave&) const = default;
};
struct Drag {
    // A finger that moved unevenly, as a recording writes it: after the first FRAMES, each
    // further motion for its own frames, the finger still down (`drag DX DY FRAMES DX DY FRAMES …`).
    struct Motion {
        double dx = 0;
        double dy = 0;
        int frames = 1;
        bool operator==(const Motion&) const = default;
    };
    Drag() = default;
    Drag(double dx, double dy, std::optional<int> frames, std::vector<Motion> then = {})
        : dx(dx), dy(dy), frames(frames), then(std::move(then))
    {
    }

    double dx = 0;
    double dy = 0;
    std::optional<int> frames;  // nullopt: default_drag_frames
    std::vector<Motion> then;
    bool operator==(const Drag&) const = default;
};
struct Drive {
    double throttle = 0;  // -1..1
    double steer = 0;     // -1..1
    double seconds = 0;
    bool operator==(const Drive&) const = default;
};
struct Walk {
    double throttle = 0;  // -1..1
    double steer = 0;     // -1..1
    double seconds = 0;
    bool operator==(const Walk&) const = default;
};
struct Background {
    bool operator==(const Background&) const = default;
};
struct Foreground {
    bool operator==(const Foreground&) const = default;
};

// The world.
struct Pref {
    std::string key;
    std::variant<std::int32_t, std::string> value;
    bool operator==(const Pref&) const = default;
};
struct DeviceMemory {
    int megabytes = 0;
    bool operator==(const DeviceMemory&) const = default;
};
struct LoadTime {
    double seconds = 0;
    bool operator==(const LoadTime&) const = default;
};
struct Network {
    bool on = false;
    bool operator==(const Network&) const = default;
};
struct AdsFill {
    bool on = false;
    std::optional<std::string> format;  // nullopt: every format
    bool operator==(const AdsFill&) const = default;
};
struct AdsLatency {
    double seconds = 0;
    bool operator==(const AdsLatency&) const = default;
};
struct AdsInit {
    std::optional<double> seconds;  // nullopt: never
    bool operator==(const AdsInit&) const = default;
};
struct AdsAuto {
    bool on = false;
    bool operator==(const AdsAuto&) const = default;
};
struct AdClose {
    bool operator==(const AdClose&) const = default;
};
struct AdReward {
    bool operator==(const AdReward&) const = default;
};
struct AdFailNext {
    std::string format;
    bool operator==(const AdFailNext&) const = default;
};
struct Consent {
    std::string answer;  // none, form, error, form-error
    bool operator==(const Consent&) const = default;
};
struct CrashDeps {
    bool missing = false;
    bool operator==(const CrashDeps&) const = default;
};

// Expectations and looking.
struct Expect {
    Condition condition;
    bool operator==(const Expect&) const = default;
};
struct Print {
    std::string expr;
    bool operator==(const Print&) const = default;
};
struct Dump {
    std::optional<std::string> component;  // Class or Class#N; nullopt: the object tree
    bool operator==(const Dump&) const = default;
};

// One line of a script.
struct Command {
    using Body = std::variant<Run, Frames, RunUntil, Click, Type, Touch, Leave, Drag, Drive, Walk, Background,
                              Foreground, Pref, DeviceMemory, LoadTime, Network, AdsFill, AdsLatency, AdsInit,
                              AdsAuto, AdClose, AdReward, AdFailNext, Consent, CrashDeps, Expect, Print, Dump>;

    int line = 0;        // 1-based line in the file
    std::string source;  // the line as written, blanks trimmed, for FAIL messages
    Body body;

    bool operator==(const Command&) const = default;
};

// ---- The command table --------------------------------------------------------------------

// What a recording of a scripted window makes of a command the script played.
enum class Recording {
    as_played,  // written as it was: a player's action the window does not see, a change of the outside world
    as_seen,    // the recorder writes what it saw happen instead (frames, drives, drags, clicks)
    dropped,    // not written: checks and looks
};

// One row of the command table, as the rest of the program reads it.
struct CommandSyntax {
    std::string_view keyword;  // the leading word(s): "run-until", "ads fill", "ad fail-next", …
    std::string_view usage;    // "run-until CONDITION [within SECONDS]"
    Recording recording;
};

// Every row, in the order `wildhaul --help` lists them.
std::span<const CommandSyntax> command_table();

// The row of `command`.
const CommandSyntax& syntax_of(const Command::Body& command);

// The command list for `wildhaul --help`: a heading and each row's usage line.
std::string command_help();

// ---- Reading and writing ------------------------------------------------------------------

// `message` says what is wrong and, for a bad argument, names the command.
struct ParseError {
    std::string file;
    int line = 0;
    std::string message;
};

// A parsed script. A malformed line ends it: `commands` holds the lines before it and `error`
// says what is wrong, and the runner plays those lines, then stops with the error.
struct Script {
    std::string file;
    std::vector<Command> commands;
    std::optional<ParseError> error;
};

// Parses the whole script up to its first malformed line. Never throws on bad input.
Script parse(std::string_view source, std::string file);

// "FILE:LINE: message", the way the runner reports a script it cannot go on with.
std::string to_string(const ParseError& error);

// The command in canonical spelling, one line without the line break. Parsing it gives the
// same command back.
std::string render(const Command::Body& command);

// `"…"`: how any text is written in a script, and how the runner prints a text value. `"` and
// `\` are escaped, and so is everything that could break or rewrite a line of output: NUL,
// tab and line feed as `\0`, `\t`, `\n`; the other C0 controls, DEL, the C1 controls
// (U+0080..U+009F), U+2028 and U+2029, and every byte that is not part of valid UTF-8, byte by
// byte as `\xNN`. The result is one line of valid UTF-8 that reads back as `text`.
std::string quote(std::string_view text);

// `text` with the same escapes as quote() for what could break a line, but `"` and `\` as
// they are and no quotes around it: for a message or log line that must stay one line.
std::string escape_controls(std::string_view text);

// A path number, the N of `Class#N` or `[N]`: decimal digits only, 0..INT_MAX.
std::optional<int> index_number(std::string_view digits);

// What is wrong with the numbers and brackets of a component path (`Class#2.list[3].member`,
// `type PATH`, `dump Class#N`); empty when nothing is.
std::string path_error(std::string_view path);

// The same for EXPR, where `pref.KEY`, `log-count "TEXT"`, `banner[N].shown` and `link[N]`
// have their own shapes.
std::string expression_error(std::string_view expr);

// TEXT for an expression `log-count "TEXT"`; nullopt for any other expression.
std::optional<std::string> log_count_text(std::string_view expr);

}  // namespace wh::scenario
