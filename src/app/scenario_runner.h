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
#include <functional>
#include <string>

#include "app/scenario_script.h"

namespace wh {

class Button;
class DataFolderInUse;
class PlayDriver;

struct RunnerOptions {
    std::filesystem::path data_dir;  // empty: a fresh temporary folder, removed at the end
    int fps = 60;
    std::string scene;               // the scene to launch into; empty: the game's first scene
    std::FILE* out = stdout;

    // A front end that shows the run (the window) hooks in here; headless, all stay empty.
    // `attach` runs once the game's driver is made, before the first command.
    std::function<void(PlayDriver&)> attach;
    // How a scripted click lands on the button the script names: empty when it did, else why
    // not (the window taps the button's place on screen, and something else may be on top).
    std::function<std::string(Button&)> tap;
    // After each command that played, in script order (a recorder writes down what it did).
    std::function<void(const scenario::Command&)> played;
    // The script is over; the game is still there to read (a recorder writes what it reached).
    std::function<void()> finished;
    // Another game holds the data folder: the runner has printed the message; the front end
    // may show it too.
    std::function<void(const DataFolderInUse&)> refused;
};

// Plays `script`. When the file had a malformed line (`script.error`), the lines before it play,
// then the script stops with the error and exit status 2.
int run_scenario(const scenario::Script& script, const RunnerOptions& options);

}  // namespace wh
