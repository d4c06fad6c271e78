#pragma once
// The command table's typed half, which the parser and the renderer go through: each row's
// own reading and writing of its arguments (the rows are in scenario_commands.cpp). Inside the
// scenario library only; the rows as plain data are command_table() in scenario_script.h.

#include <cstddef>

#include "app/scenario_script.h"

namespace wh::scenario {

class Arguments;
class Line;

// Reads the arguments of the command in row `row` of command_table() into `out`; false after
// `in` has recorded the error.
bool parse_arguments(std::size_t row, Arguments& in, Command::Body& out);

// Writes the arguments of `command` after its keyword.
void render_arguments(const Command::Body& command, Line& out);

}  // namespace wh::scenario
