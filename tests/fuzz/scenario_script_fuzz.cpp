// libFuzzer target for the scenario script parser. Any bytes must parse or fail cleanly; a
// script that parses must write back (render) into lines that parse to the same commands, and
// hold only paths whose numbers the runner can read. Any bytes at all, quoted, must read back
// as themselves (that is how the runner prints a text), and escaped for a log line must make
// one clean line.

#include "app/scenario_script.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace wh::scenario;

[[noreturn]] void broken(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "scenario_script_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

void check_round_trip(const Command& cmd)
{
    const std::string line = render(cmd);
    if (!line.starts_with(keyword(cmd.kind))) broken("render lost the keyword", line);
    // Writing back can grow a line (bare words gain quotes), so past the limit it may not
    // read back; that is not a fault.
    if (line.size() > max_line_bytes) return;

    auto again = parse(line, "render");
    if (const auto* error = std::get_if<ParseError>(&again)) broken("rendered line does not parse", line + " -> " + to_string(*error));
    const auto& commands = std::get<Script>(again).commands;
    if (commands.size() != 1) broken("rendered line is not one command", line);
    Command copy = commands.front();
    copy.line = cmd.line;
    copy.source = cmd.source;
    if (!(copy == cmd)) broken("rendered line parses to another command", cmd.source + " -> " + line);

    // Expressions that count log lines give their text back.
    auto check_expr = [&](const std::string& expr) {
        if (expr.starts_with("log-count \"") != log_count_text(expr).has_value()) broken("log-count text lost", expr);
    };
    check_expr(cmd.condition.expr);
    if (cmd.condition.value.kind == Value::Kind::expression) check_expr(cmd.condition.value.text);
    if (cmd.kind == Command::Kind::print) check_expr(cmd.name);

    // The parser let through no path that the runner would have to stop at for its numbers.
    auto checked = [](const std::string& error, const std::string& what) {
        if (!error.empty()) broken("a parsed path is malformed", what + ": " + error);
    };
    if (cmd.kind == Command::Kind::expect || cmd.kind == Command::Kind::run_until) {
        if (cmd.condition.kind == Condition::Kind::compare) checked(expression_error(cmd.condition.expr), cmd.condition.expr);
        if (cmd.condition.value.kind == Value::Kind::expression)
            checked(expression_error(cmd.condition.value.text), cmd.condition.value.text);
    }
    if (cmd.kind == Command::Kind::print) checked(expression_error(cmd.name), cmd.name);
    if (cmd.kind == Command::Kind::type || cmd.kind == Command::Kind::dump) checked(path_error(cmd.name), cmd.name);
}

void check_escapes(std::string_view bytes)
{
    const std::string quoted = quote(bytes);
    if (quoted.size() + 10 <= max_line_bytes) {
        auto again = parse("pref k " + quoted, "quote");
        const auto* script = std::get_if<Script>(&again);
        if (script == nullptr) broken("a quoted text does not parse", quoted + " -> " + to_string(std::get<ParseError>(again)));
        if (script->commands.size() != 1 || script->commands[0].text != bytes) broken("a quoted text reads back otherwise", quoted);
    }
    const std::string escaped = escape_controls(bytes);
    if (escaped.size() + 2 <= max_line_bytes) {
        // A comment line is checked for control characters and UTF-8 like any other.
        auto line = parse("# " + escaped, "escape");
        if (const auto* error = std::get_if<ParseError>(&line)) broken("an escaped text is not one clean line", to_string(*error));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    check_escapes(source);
    auto result = parse(source, "fuzz.scn");
    if (const auto* error = std::get_if<ParseError>(&result)) {
        if (error->line < 1 || error->message.empty()) broken("bad error", to_string(*error));
        (void)to_string(*error);
        return 0;
    }
    int last_line = 0;
    for (const Command& cmd : std::get<Script>(result).commands) {
        if (cmd.line <= last_line) broken("lines out of order", cmd.source);
        last_line = cmd.line;
        check_round_trip(cmd);
    }
    return 0;
}
