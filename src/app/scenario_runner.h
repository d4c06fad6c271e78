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
//
// The run is steppable, so that whoever shows the game keeps its own loop: ScenarioRun::next()
// plays commands until one needs its host — a frame played, or a click landed — and hands that
// back. The headless runner (run_scenario) answers in a plain loop; the window answers from its
// frame loop, landing each click as a tap on the button's place on screen and drawing the
// frames. Either way the run prints the same lines and ends with the same status.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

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
    // After each command that played, in script order (a recorder writes down what it did).
    std::function<void(const scenario::Command&)> played;
    // run_scenario's loop: after each frame it played and each tap it landed, the game as a
    // player would see it now (a test watches the screens).
    std::function<void(PlayDriver&)> shown;
};

class ScenarioRun {
public:
    // The host plays one frame of the game: driver().frames(1), with whatever it does around a
    // frame. A frame it cannot play (the game has quit) stops the script.
    struct Frame {};
    // The host lands a click on `button`, then answers with landed().
    struct Tap {
        Button* button = nullptr;
    };
    // The script is over and the summary printed; the game is still there to read.
    struct Done {
        int status = 0;
    };
    using Need = std::variant<Frame, Tap, Done>;

    // Makes the game on the options' data folder; nothing plays before the first next().
    // Throws DataFolderInUse, having touched nothing, when another game holds the folder.
    ScenarioRun(const scenario::Script& script, const RunnerOptions& options);
    ~ScenarioRun();
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    // Plays on to what the host must do next. Done stays Done.
    Need next();
    // How the last Tap went: empty when it landed, else why not (something else was on top
    // where a finger taps it); the script stops with that reason.
    void landed(std::string why);

    PlayDriver& driver();

private:
    class Runner;
    std::unique_ptr<Runner> runner_;
};

// What the runner prints when another game holds the data folder: its message and an empty
// summary. The run plays nothing then, and ends with exit status 2.
void print_refusal(const DataFolderInUse& refused, std::FILE* out);

// Plays `script` headless. When the file had a malformed line (`script.error`), the lines before
// it play, then the script stops with the error and exit status 2.
int run_scenario(const scenario::Script& script, const RunnerOptions& options);

}  // namespace wh
