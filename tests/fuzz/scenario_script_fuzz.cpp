// libFuzzer target for the scenario script parser. Any bytes must parse or fail cleanly, a
// failure handing back the lines before the malformed one; every command parsed must write back
// (render) into a line that parses to the same command and renders the same again, and hold
// only paths whose numbers the runner can read. Any bytes at all, quoted, must read back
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
    const std::string line = render(cmd.body);
    if (!line.starts_with(syntax_of(cmd.body).keyword)) broken("render lost the keyword", line);
    // Writing back can grow a line (bare words gain quotes), so past the limit it may not
    // read back; that is not a fault.
    if (line.size() > max_line_bytes) return;

    const Script again = parse(line, "render");
    if (again.error) broken("rendered line does not parse", line + " -> " + to_string(*again.error));
    if (again.commands.size() != 1) broken("rendered line is not one command", line);
    if (!(again.commands.front().body == cmd.body)) broken("rendered line parses to another command", cmd.source + " -> " + line);
    if (render(again.commands.front().body) != line) broken("a rendered line renders otherwise", line);

    // Expressions that count log lines give their text back, and the parser let through no
    // path that the runner would have to stop at for its numbers.
    auto checked = [](const std::string& error, const std::string& what) {
        if (!error.empty()) broken("a parsed path is malformed", what + ": " + error);
    };
    auto check_expr = [&](const std::string& expr) {
        if (expr.starts_with("log-count \"") != log_count_text(expr).has_value()) broken("log-count text lost", expr);
        checked(expression_error(expr), expr);
    };
    auto check_condition = [&](const Condition& c) {
        if (c.kind == Condition::Kind::compare) check_expr(c.expr);
        if (c.value.kind == Value::Kind::expression) check_expr(c.value.text);
    };
    if (const auto* expect = std::get_if<Expect>(&cmd.body)) check_condition(expect->condition);
    if (const auto* until = std::get_if<RunUntil>(&cmd.body)) check_condition(until->condition);
    if (const auto* print = std::get_if<Print>(&cmd.body)) check_expr(print->expr);
    if (const auto* type = std::get_if<Type>(&cmd.body)) checked(path_error(type->path), type->path);
    if (const auto* dump = std::get_if<Dump>(&cmd.body); dump != nullptr && dump->component)
        checked(path_error(*dump->component), *dump->component);
}

void check_escapes(std::string_view bytes)
{
    const std::string quoted = quote(bytes);
    if (quoted.size() + 10 <= max_line_bytes) {
        const Script again = parse("pref k " + quoted, "quote");
        if (again.error) broken("a quoted text does not parse", quoted + " -> " + to_string(*again.error));
        const auto* pref = again.commands.size() == 1 ? std::get_if<Pref>(&again.commands[0].body) : nullptr;
        const auto* text = pref != nullptr ? std::get_if<std::string>(&pref->value) : nullptr;
        if (text == nullptr || *text != bytes) broken("a quoted text reads back otherwise", quoted);
    }
    const std::string escaped = escape_controls(bytes);
    if (escaped.size() + 2 <= max_line_bytes) {
        // A comment line is checked for control characters and UTF-8 like any other.
        const Script line = parse("# " + escaped, "escape");
        if (line.error) broken("an escaped text is not one clean line", to_string(*line.error));
    }
}

// The lines before a malformed one come back with the error, as parsing them alone gives them.
void check_lines_before(std::string_view source, const Script& script)
{
    const ParseError& error = *script.error;
    if (error.line < 1 || error.message.empty()) broken("bad error", to_string(error));
    if (!script.commands.empty() && script.commands.back().line >= error.line) broken("a command after the error", to_string(error));
    std::size_t end = source.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (int line = 1; line < error.line; ++line) end = source.find('\n', end) + 1;
    const Script before = parse(source.substr(0, end), "fuzz.scn");
    if (before.error) broken("the lines before the error do not parse", to_string(*before.error));
    if (before.commands != script.commands) broken("the lines before the error parse otherwise", to_string(error));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    check_escapes(source);
    const Script script = parse(source, "fuzz.scn");
    if (script.error) check_lines_before(source, script);
    int last_line = 0;
    for (const Command& cmd : script.commands) {
        if (cmd.line <= last_line) broken("lines out of order", cmd.source);
        last_line = cmd.line;
        check_round_trip(cmd);
    }
    return 0;
}
