#pragma once
// Plays a scenario script on a fresh game (a PlayDriver, the same the tests drive), frame by
// frame, and checks what the game shows.
//
// The game launches (its first scene built and woken) at the first command that advances
// time; commands before it shape the launch. Output: the game's log lines as they come
// ("[info] …", "[error] …"), each failed expectation ("FAIL FILE:LINE: LINE (got ACTUAL)"),
// and last, alone on its line, "N passed, M failed". Exit status: 0 when every expectation held,
// 1 when some failed, 2 when the script could not go on or the game logged an error line that
// no log expectation matched.

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/scenario_script.h"

namespace wh {

struct RunnerOptions {
    std::filesystem::path data_dir;  // empty: a fresh temporary folder, removed at the end
    int fps = 60;
    std::string scene;               // the scene to launch into; empty: the game's first scene
    std::FILE* out = stdout;
};

// Plays `script`. When the file had a malformed line, `script` holds the lines before it and
// `bad_line` says what is wrong: the script plays up to it, then stops with exit status 2.
int run_scenario(const scenario::Script& script, const RunnerOptions& options,
                 const scenario::ParseError* bad_line = nullptr);

}  // namespace wh
