// The wildhaul program (command_line.h gives its options).
//
// Headless, it plays a scenario script frame by frame (the built-in demo when no script is
// given) and prints what happens; the scenario language is in scenario_script.h. --scene
// launches into that scene instead of the game's first one, for testers. --help prints the
// usage and the scenario language's commands.
//
// Without --headless the game opens in a window: the player plays on their own data folder, or
// a script plays in the window on a fresh one; --record writes the session as a scenario and
// --screenshot-at saves what the window shows at that moment of the game's clock. The window is
// a program of its own, wildhaul-window, installed beside this one: this program links no
// window, sound or GL library, so a headless run loads none, and for the window it becomes that
// program, in the same process, with the same command line.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/command_line.h"

namespace {

#ifdef WH_WINDOW_PROGRAM
// Becomes the window program beside this one (found from where this program is, never on the
// PATH); returns only when it cannot.
int open_window(char** argv)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path window = (error ? std::filesystem::path(argv[0]) : self).parent_path() / WH_WINDOW_PROGRAM;
    argv[0] = const_cast<char*>(window.c_str());
    ::execv(window.c_str(), argv);
    std::fprintf(stderr, "wildhaul: cannot start the window (%s: %s); use --headless\n", window.c_str(),
                 std::strerror(errno));
    return 2;
}
#else
int open_window(char**)
{
    std::fprintf(stderr, "wildhaul: this build has no window (SDL2, ImGui or GLES were missing); use --headless\n");
    return 2;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    wh::plug_closed_standard_streams();
    std::string why;
    const std::optional<wh::CommandLine> line = wh::parse_command_line(argc, argv, why);
    if (!line) return wh::print_usage(why);
    if (line->help) return wh::print_help();
    if (line->version) return wh::print_version();
    if (!line->headless) return open_window(argv);
    const std::optional<wh::scenario::Script> script = wh::read_scenario(*line);
    if (!script) return 2;
    return wh::play_headless(*line, *script);
}
