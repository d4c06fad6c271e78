// The command table: one row per command of the scenario language, read by the parser (the
// keyword, the usage line in its messages, the reading of the arguments), the renderer (the
// writing of them), `wildhaul --help` (the usage lines) and the window's recorder (whether a
// recording writes the command as it was played).
//
//   Rows                  the table, in the order of the language's description
//   command_table()       the rows as plain data; syntax_of()
//   parse_arguments()     a row's reading, render_arguments() its writing
//   command_help()        the --help list
//
// A row reads the arguments after the keyword (the parser then checks that nothing follows)
// and writes them after the keyword. Whatever a row writes must read back as the same command:
// the tests go over every row.

#include "app/scenario_commands.h"

#include <array>
#include <climits>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "app/scenario_parse.h"
#include "app/scenario_render.h"

namespace wh::scenario {

namespace {

// One command's keyword, usage, recording rule and pair of functions, typed by the command so that
// both functions get its real fields. CommandType lets parse_row() get from a row's index back to
// that type. The functions are plain pointers, which captureless lambdas and the shared templates
// below both convert to, and this keeps the table constexpr.
template <class C>
struct Row {
    using CommandType = C;
    CommandSyntax syntax;
    // False refuses the arguments. The command may be half filled by then, as a reader stops at
    // the first argument that fails.
    bool (*parse)(Arguments& in, C& command);
    void (*render)(Line& out, const C& command);
};

// Shared by ads fill and ad fail-next, so both take the same words. The chosen word itself is
// stored, and their renderers write it back unchanged.
bool format(Arguments& in, std::string& out)
{
    return in.choice(out, "FORMAT", {"banner", "interstitial", "app-open", "rewarded", "rewarded-interstitial"});
}

// For the commands that are a keyword alone: background, foreground, ad close and ad reward. It
// succeeds without looking at the input, so leftover words are not noticed here.
bool nothing_to_read(Arguments&, auto&) { return true; }
void nothing_to_write(Line&, const auto&) {}

// touch and leave: A B.
bool read_contact(Arguments& in, auto& c) { return in.name(c.mover, "A") && in.name(c.volume, "B"); }
// A template over touch and leave, so both need fields named mover and volume. The order must
// match read_contact(), or a replay would swap A and B.
void write_contact(Line& out, const auto& c)
{
    out.name(c.mover);
    out.name(c.volume);
}

// drive and walk: THROTTLE STEER SECONDS.
bool read_input(Arguments& in, auto& c)
{
    return in.axis(c.throttle, "THROTTLE") && in.axis(c.steer, "STEER") && in.duration(c.seconds, "SECONDS");
}
void write_input(Line& out, const auto& c)
{
    out.number(c.throttle);
    out.number(c.steer);
    out.number(c.seconds);
}

using enum Recording;

// ---- Rows ---------------------------------------------------------------------------------

constexpr std::tuple rows{
    // Time.
    Row<Run>{{"run", "run SECONDS", as_seen},
             [](Arguments& in, Run& c) { return in.duration(c.seconds, "SECONDS"); },
             [](Line& out, const Run& c) { out.number(c.seconds); }},
    Row<Frames>{{"frames", "frames N", as_seen},
                [](Arguments& in, Frames& c) { return in.whole(c.count, "N", 0, INT32_MAX); },
                [](Line& out, const Frames& c) { out.integer(c.count); }},
    Row<RunUntil>{{"run-until", "run-until CONDITION [within SECONDS]", as_seen},
                  [](Arguments& in, RunUntil& c) {
                      // The optional is filled only when "within" follows; otherwise it stays as
                      // it was. next_is() has to take the word it matches, since duration() reads
                      // what comes after it.
                      return in.condition(c.condition) &&
                             (!in.next_is("within") || in.duration(c.within.emplace(), "SECONDS after within"));
                  },
                  [](Line& out, const RunUntil& c) {
                      out.condition(c.condition);
                      // An absent limit is left out, not written as a number, so that it reads
                      // back as absent.
                      if (c.within) {
                          out.word("within");
                          out.number(*c.within);
                      }
                  }},

    // The player.
    Row<Click>{{"click", "click HANDLER [INT]", as_seen},
               [](Arguments& in, Click& c) {
                   // A missing INT and a zero stay distinct: `click Buy` leaves argument empty,
                   // while `click Buy 0` makes it hold 0.
                   return in.name(c.handler, "HANDLER") &&
                          (!in.more() || in.whole(c.argument.emplace(), "INT", INT32_MIN, INT32_MAX));
               },
               [](Line& out, const Click& c) {
                   out.name(c.handler);
                   if (c.argument) out.integer(*c.argument);
               }},
    Row<Type>{{"type", "type PATH TEXT", as_played},
              [](Arguments& in, Type& c) { return in.path(c.path, "PATH") && in.text(c.text, "TEXT"); },
              [](Line& out, const Type& c) {
                  out.name(c.path);
                  out.quoted(c.text);
              }},
    Row<Touch>{{"touch", "touch A B", as_played}, read_contact, write_contact},
    Row<Leave>{{"leave", "leave A B", as_played}, read_contact, write_contact},
    Row<Drag>{{"drag", "drag DX DY [FRAMES [DX DY FRAMES]...]", as_seen},
              [](Arguments& in, Drag& c) {
                  // Only the first motion may omit its frame count. A third number is taken as
                  // FRAMES, never as the next DX, so `drag 10 0 0 20 3` is refused because 0 is
                  // below 1.
                  if (!in.number(c.dx, "DX") || !in.number(c.dy, "DY") ||
                      (in.more() && !in.whole(c.frames.emplace(), "FRAMES", 1, INT32_MAX)))
                      return false;
                  // Each further motion needs all three numbers. `drag 10 0 5 0 20 3` gives dx 10,
                  // dy 0 and frames 5, then one entry in `then` with dx 0, dy 20 and frames 3.
                  while (in.more()) {
                      Drag::Motion& m = c.then.emplace_back();
                      if (!in.number(m.dx, "DX") || !in.number(m.dy, "DY") ||
                          !in.whole(m.frames, "FRAMES", 1, INT32_MAX))
                          return false;
                  }
                  return true;
              },
              [](Line& out, const Drag& c) {
                  out.number(c.dx);
                  out.number(c.dy);
                  // A command with entries in `then` must have frames set: without it the next
                  // motion's DX would be read back as FRAMES. The reader above keeps this rule,
                  // and code that builds a Drag by hand must keep it too.
                  if (c.frames) out.integer(*c.frames);
                  for (const Drag::Motion& m : c.then) {
                      out.number(m.dx);
                      out.number(m.dy);
                      out.integer(m.frames);
                  }
              }},
    Row<Drive>{{"drive", "drive THROTTLE STEER SECONDS", as_seen}, read_input, write_input},
    Row<Walk>{{"walk", "walk THROTTLE STEER SECONDS", as_seen}, read_input, write_input},
    Row<Background>{{"background", "background", as_played}, nothing_to_read, nothing_to_write},
    Row<Foreground>{{"foreground", "foreground", as_played}, nothing_to_read, nothing_to_write},

    // The world.
    Row<Pref>{{"pref", "pref KEY INT | pref KEY \"TEXT\"", as_played},
              // A store key is any text, the empty one too (`pref "" 1`): a recording of any store replays.
              [](Arguments& in, Pref& c) { return in.text(c.key, "KEY") && in.int_or_text(c.value); },
              [](Line& out, const Pref& c) {
                  out.name(c.key);
                  // The type held decides the form: the number 5 is written bare and the text 5 in
                  // quotes, so each reads back as the type it was.
                  if (const auto* number = std::get_if<std::int32_t>(&c.value))
                      out.integer(*number);
                  else
                      out.quoted(std::get<std::string>(c.value));
              }},
    Row<DeviceMemory>{{"device-memory", "device-memory MB", as_played},
                      [](Arguments& in, DeviceMemory& c) { return in.whole(c.megabytes, "MB", 0, INT32_MAX); },
                      [](Line& out, const DeviceMemory& c) { out.integer(c.megabytes); }},
    Row<LoadTime>{{"load-time", "load-time SECONDS", as_played},
                  [](Arguments& in, LoadTime& c) { return in.duration(c.seconds, "SECONDS"); },
                  [](Line& out, const LoadTime& c) { out.number(c.seconds); }},
    Row<Network>{{"network", "network on|off", as_played},
                 [](Arguments& in, Network& c) { return in.on_off(c.on); },
                 [](Line& out, const Network& c) { out.on_off(c.on); }},
    Row<AdsFill>{{"ads fill", "ads fill on|off [FORMAT]", as_played},
                 [](Arguments& in, AdsFill& c) {
                     // emplace() puts an empty string in the optional for format() to fill.
                     // Without a FORMAT the optional is not touched, and the renderer then writes
                     // on or off alone.
                     return in.on_off(c.on) && (!in.more() || format(in, c.format.emplace()));
                 },
                 [](Line& out, const AdsFill& c) {
                     out.on_off(c.on);
                     if (c.format) out.word(*c.format);
                 }},
    Row<AdsLatency>{{"ads latency", "ads latency SECONDS", as_played},
                    [](Arguments& in, AdsLatency& c) { return in.duration(c.seconds, "SECONDS"); },
                    [](Line& out, const AdsLatency& c) { out.number(c.seconds); }},
    Row<AdsInit>{{"ads init", "ads init SECONDS|never", as_played},
                 [](Arguments& in, AdsInit& c) {
                     // "never" stores nothing and so relies on seconds starting out empty;
                     // parse_row() hands each row a newly built command. The renderer turns the
                     // empty optional back into the word.
                     return in.next_is("never") || in.duration(c.seconds.emplace(), "SECONDS");
                 },
                 [](Line& out, const AdsInit& c) {
                     if (c.seconds)
                         out.number(*c.seconds);
                     else
                         out.word("never");
                 }},
    Row<AdsAuto>{{"ads auto", "ads auto on|off", as_played},
                 [](Arguments& in, AdsAuto& c) { return in.on_off(c.on); },
                 [](Line& out, const AdsAuto& c) { out.on_off(c.on); }},
    Row<AdClose>{{"ad close", "ad close", as_played}, nothing_to_read, nothing_to_write},
    Row<AdReward>{{"ad reward", "ad reward", as_played}, nothing_to_read, nothing_to_write},
    Row<AdFailNext>{{"ad fail-next", "ad fail-next FORMAT", as_played},
                    [](Arguments& in, AdFailNext& c) { return format(in, c.format); },
                    [](Line& out, const AdFailNext& c) { out.word(c.format); }},
    Row<Consent>{{"consent", "consent none|form|error|form-error", as_played},
                 [](Arguments& in, Consent& c) {
                     return in.choice(c.answer, "answer", {"none", "form", "error", "form-error"});
                 },
                 [](Line& out, const Consent& c) { out.word(c.answer); }},
    Row<CrashDeps>{{"crash-deps", "crash-deps ok|missing", as_played},
                   [](Arguments& in, CrashDeps& c) {
                       // The command keeps a bool, so the word is read into a local first and the
                       // command changes only once it is known to be one of the two.
                       std::string answer;
                       if (!in.choice(answer, "answer", {"ok", "missing"})) return false;
                       c.missing = answer == "missing";
                       return true;
                   },
                   [](Line& out, const CrashDeps& c) { out.word(c.missing ? "missing" : "ok"); }},

    // Expectations and looking.
    Row<Expect>{{"expect", "expect EXPR OP VALUE | expect log|log-contains|no-log \"TEXT\"", dropped},
                [](Arguments& in, Expect& c) { return in.condition(c.condition); },
                [](Line& out, const Expect& c) { out.condition(c.condition); }},
    Row<Print>{{"print", "print EXPR", dropped},
               [](Arguments& in, Print& c) { return in.expression(c.expr, "EXPR"); },
               [](Line& out, const Print& c) { out.word(c.expr); }},
    Row<Dump>{{"dump", "dump [Class]", dropped},
              [](Arguments& in, Dump& c) { return !in.more() || in.path(c.component.emplace(), "Class"); },
              [](Line& out, const Dump& c) {
                  // A bare `dump` leaves component empty and writes nothing after the keyword.
                  if (c.component) out.name(*c.component);
              }},
};

// ---- command_table() ----------------------------------------------------------------------

using Rows = std::remove_const_t<decltype(rows)>;
// Being one past the last index, this also serves row_of as its "no such row" value.
constexpr std::size_t row_count = std::tuple_size_v<Rows>;

// Each row in the tuple has a type of its own, so the tuple cannot be indexed at run time; this
// copies the common part into an array that can. The order is kept, so one number means the same
// row in rows, syntax_rows and row_parsers.
constexpr std::array<CommandSyntax, row_count> syntax_rows =
    std::apply([](const auto&... row) { return std::array{row.syntax...}; }, rows);

// The row of command C; row_count when it has none.
template <class C>
constexpr std::size_t row_of = []<std::size_t... I>(std::index_sequence<I...>) {
    // The fold below compares C with every row's type and stores the index that matches: Run gives
    // 0, Frames gives 1. With two rows for one command the later would win, which the assertion
    // below rules out.
    std::size_t found = row_count;
    ((std::is_same_v<std::tuple_element_t<I, Rows>, Row<C>> ? (found = I, 0) : 0), ...);
    return found;
}(std::make_index_sequence<row_count>{});

// The pointer is there only so that the compiler can deduce the variant's alternatives from its
// type. It is null and is not read.
template <class... C>
constexpr bool one_row_each(std::variant<C...>*)
{
    // The first test catches a command without a row. The count then catches a second row for the
    // same command, or a row whose type is not in the variant: three commands with four rows fail
    // although each command has one.
    return ((row_of<C> != row_count) && ...) && sizeof...(C) == row_count;
}
static_assert(one_row_each(static_cast<Command::Body*>(nullptr)), "every command has one row in the table");

}  // namespace

// The span views a constant array that lives as long as the program, so it may be kept. A row's
// position in it is the number parse_arguments() takes.
std::span<const CommandSyntax> command_table() { return syntax_rows; }

const CommandSyntax& syntax_of(const Command::Body& command)
{
    // The lambda's return type must be spelled out: plain deduction would return a copy, and the
    // reference handed to the caller would dangle.
    return std::visit(
        [](const auto& c) -> const CommandSyntax& { return syntax_rows[row_of<std::decay_t<decltype(c)>>]; }, command);
}

// ---- parse_arguments(), render_arguments() ------------------------------------------------

namespace {

// Row I's reading, into the alternative of its command.
template <std::size_t I>
bool parse_row(Arguments& in, Command::Body& out)
{
    using C = typename std::tuple_element_t<I, Rows>::CommandType;
    // emplace() destroys whatever command `out` held and builds a fresh C, so no fields of an
    // earlier command remain. After a false return `out` holds this new, perhaps half-read
    // command, not the old one.
    return std::get<I>(rows).parse(in, out.emplace<C>());
}

// std::get needs its index at compile time, while the parser knows the row only at run time. One
// instance of parse_row per row, stored in table order, bridges the two.
constexpr auto row_parsers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<bool (*)(Arguments&, Command::Body&), row_count>{parse_row<I>...};
}(std::make_index_sequence<row_count>{});

}  // namespace

// `row` must be below the size of command_table(): the array access does not check it.
bool parse_arguments(std::size_t row, Arguments& in, Command::Body& out) { return row_parsers[row](in, out); }

void render_arguments(const Command::Body& command, Line& out)
{
    // No row number is needed here, as the alternative held by the variant selects its row at
    // compile time. The assertion above ensures that this index exists for every command.
    std::visit([&out](const auto& c) { std::get<row_of<std::decay_t<decltype(c)>>>(rows).render(out, c); }, command);
}

// ---- command_help() -----------------------------------------------------------------------

std::string command_help()
{
    std::string out = "Scenario commands, one a line (# starts a comment):\n";
    // The lines come from the same rows the parser uses, so a new command shows up in the help
    // without a change here.
    for (const CommandSyntax& row : syntax_rows) out += "  " + std::string(row.usage) + "\n";
    // The two escapes are the UTF-8 bytes of the plus-minus sign. A hex escape takes in all hex
    // digits that follow, so T can stand right after it, but a digit or a letter from A to F could
    // not.
    return out + "CONDITION is EXPR OP VALUE [\xC2\xB1T] or log|log-contains|no-log \"TEXT\"; "
                 "OP is one of == != < <= > >= ~=\n";
}

}  // namespace wh::scenario
