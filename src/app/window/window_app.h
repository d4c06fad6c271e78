#pragma once
// The game in a window: SDL2 with an OpenGL ES 3.0 context, the world and the UI drawn from the
// scene model, keyboard and mouse play, adverts as overlays, sound, the F1 debug panel, and a
// recording of the session as a scenario.
//
// run_window opens what the window needs (SdlLibrary, GlWindow, UiContext), makes the game, and
// runs its WindowLoop, waiting between passes. The game advances in fixed steps of 1/60 s — as
// many as the real time calls for, at most FixedStepper::max_steps a pass — and a frame is drawn
// only when what it shows changed. Given a script, the window plays it through the same steppable
// runner as --headless, a step a pass, as fast as it draws, and the script's clicks land as taps
// on the buttons' places on screen.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wh {

namespace scenario {
struct Script;
}  // namespace scenario

namespace window {

struct ScreenshotRequest {
    double seconds = 0.0;  // of the game's real clock (frames played / 60)
    std::filesystem::path file;
};

struct WindowOptions {
    const scenario::Script* script = nullptr;         // nullptr: the player plays
    // Empty: the player's own data folder (default_data_folder()) when the player plays, a
    // fresh temporary one under a script, so tests never touch a player's saves.
    std::filesystem::path data_dir;
    std::string scene;                                // launch into this scene (testers)
    int width = 1280;
    int height = 720;
    bool size_given = false;  // --size: this size, whatever was remembered
    // Where the window's size, place and full screen are remembered (WindowSettings); empty:
    // neither read nor written, as for a script or a recording, which must play the same
    // wherever they play.
    std::filesystem::path settings_file;
    std::filesystem::path record;                     // empty: no recording
    // The script's file ("-": standard input), which a recording must not replace.
    std::filesystem::path script_file;
    std::vector<ScreenshotRequest> screenshots;
    // After each displayed frame is swapped to the screen: a benchmark times whole frames by it.
    std::function<void()> frame_shown;
};

// $XDG_DATA_HOME/wildhaul when that is an absolute path, else ~/.local/share/wildhaul.
std::filesystem::path default_data_folder();

// Runs the window until the player quits or the script ends (closing the window, SIGINT,
// SIGTERM, SIGHUP or SIGQUIT end it the same clean way). Before it closes, the store's exit
// tries what it held back; keys it could not save are named on a notice and on standard error.
// The recording is written last, whole (ReplacedFile); its path is tried before the window
// opens, and one that cannot be written, or that is the script's own file, stops the window at
// once. Each failure is said on standard error. Exit status: the script's as the runner gives
// it, 0 for a session the player ended; 2 when another game holds the data folder (the window
// shows why), the window cannot open, the record path is refused, the recording could not be
// written or the store could not save every key; at least 1 when a screenshot asked for was
// not written.
int run_window(const WindowOptions& options);

}  // namespace window
}  // namespace wh
