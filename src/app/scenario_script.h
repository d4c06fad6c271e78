#pragma once
// Scenario scripts: the text form of a headless play-through (tests/scenarios/*.scn).
//
// This file only turns a script into typed commands; running them is the scenario runner's
// job. It depends on nothing but the standard library (and the header-only text escaping it
// shares with the inspector) so that it can be built on its own (the fuzz target compiles it
// alone).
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

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wh::scenario {

inline constexpr std::size_t max_line_bytes = 4096;
inline constexpr double max_seconds = 1'000'000;               // any duration
inline constexpr double default_run_until_seconds = 60;  // run-until without `within`
inline constexpr long default_drag_frames = 1;           // drag without FRAMES
inline constexpr double default_tolerance = 0.001;       // ~= without ±T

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

struct Command {
    int line = 0;        // 1-based line in the file
    std::string source;  // the line as written, blanks trimmed, for FAIL messages

    enum class Kind {
        run, frames, run_until, click, type, touch, leave, drag, drive, background, foreground,
        pref, device_memory, load_time, network, ads_fill, ads_latency, ads_init, ads_auto,
        ad_close, ad_reward, ad_fail_next, consent, crash_deps, expect, print, dump
    };
    Kind kind = Kind::run;

    // Arguments, filled as each command needs; the rest keep their defaults.
    double seconds = 0;             // run, drive, load-time, ads latency, ads init
    long frames = 0;                // frames
    std::optional<double> within;   // run-until; nullopt: default_run_until_seconds
    bool never = false;             // ads init never
    std::string name;               // click HANDLER, type PATH, touch/leave A, pref KEY,
                                    // ads fill / ad fail-next FORMAT (empty: all formats),
                                    // consent and crash-deps answer, print EXPR,
                                    // dump Class (empty: the object tree)
    std::string other;              // type TEXT, touch/leave B
    std::optional<long> integer;    // click INT, pref INT, device-memory MB, drag FRAMES
    std::optional<std::string> text;  // pref "TEXT"
    bool on = false;                // network, ads fill, ads auto
    double a = 0, b = 0;            // drag DX DY, drive THROTTLE STEER
    Condition condition;            // expect, run-until

    bool operator==(const Command&) const = default;
};

// `message` says what is wrong and, for a bad argument, names the command.
struct ParseError {
    std::string file;
    int line = 0;
    std::string message;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

// Parses the whole script; stops at the first malformed line. Never throws on bad input.
std::variant<Script, ParseError> parse(std::string_view source, std::string file);

// "FILE:LINE: message", the way the runner reports a script it cannot go on with.
std::string to_string(const ParseError& error);

// The command's leading word(s): "run-until", "ads fill", "ad fail-next", …
std::string_view keyword(Command::Kind kind);

// The command in canonical spelling, one line without the line break. Parsing it gives the
// same command back (line and source aside).
std::string render(const Command& command);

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
