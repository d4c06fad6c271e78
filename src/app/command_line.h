#pragma once
// The command line the wildhaul programs share:
//
//     wildhaul [--script FILE|-] [--data-dir DIR] [--scene NAME] [--size WxH]
//              [--record FILE] [--screenshot-at SECONDS PNG]...
//     wildhaul --headless [--script FILE|-] [--data-dir DIR] [--fps N] [--scene NAME]
//     wildhaul --help | --version
//
// Two programs read it: wildhaul, which plays headless and loads no window, sound or GL library,
// and wildhaul-window beside it, which wildhaul starts in its own place for everything else.
// Both read the same options and say the same things.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario_script.h"

namespace wh {

struct CommandLine {
    struct Screenshot {
        double seconds;
        std::string file;
    };

    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<std::string> script;  // a path, or "-" for standard input
    std::filesystem::path data_dir;
    int fps = 60;
    std::string scene;
    // The window's own.
    std::string record;
    std::vector<Screenshot> screenshots;
    int width = 1280;
    int height = 720;
    bool size_given = false;
};

// A standard stream the caller closed would go to the first file the game opens (the data
// folder's lock file), and the run's output into it. Called first thing, it puts /dev/null in
// each closed one's place, opened the wrong way round, so using it still fails as on a closed one.
void plug_closed_standard_streams();

// The command line, or nullopt when it is not one wildhaul takes: `why` then names the option
// and what it takes ("--size 10x10: the width is 160..16384 and the height 120..16384"),
// and the caller prints the usage with it.
std::optional<CommandLine> parse_command_line(int argc, char** argv, std::string& why);

// Each prints its text and returns the exit status that goes with it: 2 for `why` and the usage
// after a bad command line, 0 for --help (the usage, every option with what it takes, the scenes
// and the scenario language's commands) and for --version.
int print_usage(const std::string& why);
int print_help();
int print_version();

// The script to play, or the built-in demo when none is named: parsed, a malformed line kept as
// script.error. nullopt when the file cannot be read: its message and an empty summary are
// printed then, and the exit status is 2.
std::optional<scenario::Script> read_scenario(const CommandLine& line);

// Plays `script` headless as the command line says; the runner's exit status.
int play_headless(const CommandLine& line, const scenario::Script& script);

// Flushes a run's output: `status` when all of it was written, else 2 with the reason on
// standard error (a pass nobody could read is no pass).
int flush_output(int status);

}  // namespace wh
