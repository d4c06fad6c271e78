// The wildhaul-window program: the game in a window, as `wildhaul` without --headless starts it
// (command_line.h gives the options). It takes --headless too, and then plays as wildhaul does.

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/window/window_app.h"
#include "app/window/window_settings.h"

namespace {

// What the window takes from the command line, whether the player or a script plays.
wh::window::WindowOptions window_options(const wh::CommandLine& line)
{
    wh::window::WindowOptions window;
    window.data_dir = line.data_dir;
    window.scene = line.scene;
    window.width = line.width;
    window.height = line.height;
    window.size_given = line.size_given;
    // Only the player's own sessions remember the window: a script or a recording plays the
    // same wherever it plays.
    if (!line.script && line.record.empty()) window.settings_file = wh::window::WindowSettings::default_file();
    window.record = line.record;
    if (line.script) window.script_file = *line.script;
    for (const wh::CommandLine::Screenshot& shot : line.screenshots)
        window.screenshots.push_back({shot.seconds, shot.file});
    return window;
}

}  // namespace

int main(int argc, char** argv)
{
    wh::plug_closed_standard_streams();
    std::string why;
    const std::optional<wh::CommandLine> line = wh::parse_command_line(argc, argv, why);
    if (!line) return wh::print_usage(why);
    if (line->help) return wh::print_help();
    if (line->version) return wh::print_version();
    // The player plays: progress is kept in their own data folder.
    if (!line->headless && !line->script) return wh::window::run_window(window_options(*line));
    const std::optional<wh::scenario::Script> script = wh::read_scenario(*line);
    if (!script) return 2;
    if (line->headless) return wh::play_headless(*line, *script);
    wh::window::WindowOptions window = window_options(*line);
    window.script = &*script;
    return wh::flush_output(wh::window::run_window(window));
}
