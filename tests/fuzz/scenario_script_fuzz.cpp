// libFuzzer target for the scenario script parser. Any bytes must parse or fail cleanly; a
// script that parses must write back (render) into lines that parse to the same commands.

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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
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
