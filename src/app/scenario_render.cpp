// Writing a scenario command back as one line, in canonical spelling: what a recording writes
// and what the parser reads back as the same command.
//
//   Line       the words of a line being written (names bare or quoted, numbers, choices)
//   Values     render_value, render_condition
//   render()   a command: its keyword from the table, its arguments by its row

#include "app/scenario_render.h"

#include "app/scenario_commands.h"
#include "app/scenario_words.h"

namespace wh::scenario {

// ---- Line ---------------------------------------------------------------------------------

void Line::word(std::string_view word)
{
    line_ += ' ';
    line_ += word;
}

void Line::name(std::string_view name)
{
    // Bare when quoting changes nothing inside (no quote, backslash or escaped byte in it) and
    // it cannot pass for a comment or two words.
    std::string quoted = quote(name);
    if (name.empty() || name.front() == '#' || name.find_first_of(" \t") != std::string_view::npos ||
        quoted.size() != name.size() + 2)
        word(quoted);
    else
        word(name);
}

void Line::quoted(std::string_view text) { word(quote(text)); }

void Line::number(double value) { word(number_text(value)); }

void Line::integer(long value) { word(integer_text(value)); }

void Line::on_off(bool on) { word(on ? "on" : "off"); }

void Line::condition(const Condition& condition) { word(render_condition(condition)); }

// ---- Values -------------------------------------------------------------------------------

std::string render_value(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::number: return number_text(v.number);
    case Value::Kind::text: return quote(v.text);
    case Value::Kind::boolean: return v.boolean ? "true" : "false";
    case Value::Kind::absent: return "absent";
    case Value::Kind::expression: return "@" + v.text;
    case Value::Kind::vector: {
        std::string out = "(";
        for (std::size_t i = 0; i < v.vector.size(); ++i) {
            if (i) out += ',';
            out += number_text(v.vector[i]);
        }
        return out + ")";
    }
    }
    return "absent";
}

std::string render_condition(const Condition& c)
{
    switch (c.kind) {
    case Condition::Kind::log: return "log " + quote(c.text);
    case Condition::Kind::log_contains: return "log-contains " + quote(c.text);
    case Condition::Kind::no_log: return "no-log " + quote(c.text);
    case Condition::Kind::compare: break;
    }
    std::string out = c.expr + " " + std::string(op_text(c.op)) + " " + render_value(c.value);
    if (c.tolerance) out += " " + std::string(plus_minus) + number_text(*c.tolerance);
    return out;
}

// ---- render() -----------------------------------------------------------------------------

std::string render(const Command::Body& command)
{
    Line line(syntax_of(command).keyword);
    render_arguments(command, line);
    return std::move(line).text();
}

}  // namespace wh::scenario
