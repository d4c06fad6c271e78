#pragma once
// What the command table's rows write a command's arguments with (scenario_commands.cpp), and
// the spellings the parser's messages share. Inside the scenario library only; render() itself
// is in scenario_script.h.

#include <string>
#include <string_view>

#include "app/scenario_script.h"

namespace wh::scenario {

// One line being written: the keyword, then each argument after a blank.
class Line {
public:
    explicit Line(std::string_view keyword) : line_(keyword) {}

    // As it is: a choice (`on`, `never`, `banner`), a keyword inside a command (`within`).
    void word(std::string_view word);
    // A name, bare when it reads back the same, else quoted.
    void name(std::string_view name);
    // A text, always quoted.
    void quoted(std::string_view text);
    void number(double value);
    void integer(long value);
    void on_off(bool on);
    void condition(const Condition& condition);

    std::string text() && { return std::move(line_); }

private:
    std::string line_;
};

// VALUE and CONDITION as a script writes them.
std::string render_value(const Value& value);
std::string render_condition(const Condition& condition);

}  // namespace wh::scenario
