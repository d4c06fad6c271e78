/*
 * Takes the window options to an exit status. run_window tries the recording's path first, then
 * builds SDL, the window, the UI context and the presenter, and lends them as a Screen to play or
 * play_script. Both set up a driver and an optional recorder, run a WindowLoop over them and end
 * in close_session, or show a notice through refuse when the data folder is taken. Statuses
 * combine by maximum, so a later success cannot hide an earlier failure. The window's place is
 * saved last, while the window still exists.
 */
#include "app/window/window_app.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "app/window/game_data.h"
#include "app/window/gl_window.h"
#include "app/window/presenter.h"
#include "app/window/quit_signals.h"
#include "app/window/replaced_file.h"
#include "app/window/sdl_library.h"
#include "app/window/session_recorder.h"
#include "app/window/ui_context.h"
#include "app/window/window_error.h"
#include "app/window/window_loop.h"
#include "app/window/window_settings.h"
#include "app/window/world_renderer.h"
#include "platform/data_folder_lock.h"
#include "platform/desktop_opener.h"
#include "platform/preference_store.h"

namespace wh::window {

namespace {

// The desktop's host of the loop: a pass, then a wait until the next one is due or the player
// does something, whichever comes first.
void run_loop(WindowLoop& loop)
{
    while (loop.pass()) {
        const double wait = loop.wait_seconds();
        // Rounded up to whole milliseconds: 0.0004 s waits 1 ms, where truncation would give 0 and
        // spin until the step is due. The null event leaves whatever woke the wait in SDL's queue,
        // for the next pass to poll.
        if (wait > 0.0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
    }
}

// Returns null when no recording was asked for; callers pass that on as it is. It must run before
// the game launches, or the observer misses the launch.
std::unique_ptr<SessionRecorder> recorder_for(const WindowOptions& options, PlayDriver& driver)
{
    if (options.record.empty()) return nullptr;
    auto recorder = std::make_unique<SessionRecorder>(driver);
    // The observer holds the raw pointer, which stays good when the unique_ptr is returned, since
    // the recorder itself does not move.
    driver.set_launch_observer([r = recorder.get()] { r->begin(); });
    return recorder;
}

// What the window needs to show anything, made once it can show it.
struct Screen {
    // Borrowed from run_window, whose locals outlive each loop that uses them.
    GlWindow& window;
    UiContext& ui;
    Presenter& presenter;
};

std::string shown(const std::filesystem::path& path) { return scenario::escape_controls(path.string()); }

// Shows the refusal in a loop that has no driver. The notice's 0.0 seconds mean no time limit: it
// stays until closed, or under a script until it was shown once or the screenshots asked for are
// taken. Such a loop ends with status 2.
int refuse(const Screen& screen, const WindowOptions& options, const DataFolderInUse& refused)
{
    std::fprintf(stderr, "%s\n", scenario::escape_controls(refused.what()).c_str());
    WindowLoop loop(screen.window, screen.ui, screen.presenter, options,
                    WindowNotice{"Wildhaul is already running", refused.what(),
                                 "Close this window and go on in the other one.", 0.0, 0.0});
    run_loop(loop);
    return loop.status();
}

// The end of a session, after its loop: the store's exit, then the recording, then, when the
// store named keys it could not save, a notice of it before the window closes (which takes any
// screenshot due meanwhile). The exit status, with the session's loop's.
int close_session(const Screen& screen, const WindowOptions& options, PlayDriver& driver, SessionRecorder* recorder,
                  ReplacedFile* recording, const WindowLoop& session)
{
    int status = 0;
    Engine& engine = driver.engine();
    const std::vector<std::string> lost = engine.prefs().save_before_exit();
    if (recorder != nullptr && recording != nullptr) {
        if (const std::string why = recording->commit(recorder->script()); !why.empty()) {
            std::fprintf(stderr, "wildhaul: --record %s: cannot write the recording (%s); the session is not recorded\n",
                         shown(recording->path()).c_str(), why.c_str());
            status = std::max(status, 2);
        }
    }
    if (!lost.empty()) {
        std::string keys;
        for (const std::string& key : lost) keys += (keys.empty() ? "" : ", ") + scenario::quote(key);
        const std::string message = "could not save " + keys + " to " + shown(engine.prefs().file()) +
                                    " before closing; what the game last set for " +
                                    (lost.size() == 1 ? "it" : "them") + " is lost";
        std::fprintf(stderr, "wildhaul: %s\n", message.c_str());
        // The notice's clock goes on from the game's, so a screenshot due at 15 s is still taken
        // when the session ended at 12 s, 3 s into the notice. Each pass adds 1/60 s, so the 8 s
        // are about 480 passes; a key or a tap ends it sooner, and a script's notice lasts one
        // pass.
        WindowLoop notice(screen.window, screen.ui, screen.presenter, options,
                          WindowNotice{"Progress not saved", "The game " + message + ".",
                                       "The window closes in a few seconds.", engine.real_time(), 8.0});
        run_loop(notice);
        status = 2;
    }
    // Asked for only now because status() also counts screenshots not written, and the notice may
    // just have taken some.
    return std::max(status, session.status());
}

int play(const Screen& screen, const WindowOptions& options, ReplacedFile* recording)
{
    const std::filesystem::path folder = options.data_dir.empty() ? default_data_folder() : options.data_dir;
    // Optional so that only the construction sits in the try, while the driver lives on to the end
    // of the function.
    std::optional<PlayDriver> driver;
    try {
        driver.emplace(folder);
    } catch (const DataFolderInUse& refused) {
        return refuse(screen, options, refused);
    }
    Engine& engine = driver->engine();
    // Set before the loop is made, since the loop's constructor already launches the game and
    // plays a frame.
    engine.services().set_link_opener([&engine](const std::string& address) {
        engine.log().info("open link: " + address);
        open_with_desktop(address);
    });
    // The player closes adverts: none closes by itself.
    engine.ad_network().set_auto_close(false);
    const std::unique_ptr<SessionRecorder> recorder = recorder_for(options, *driver);
    WindowLoop loop(screen.window, screen.ui, screen.presenter, options, *driver, recorder.get());
    run_loop(loop);
    return close_session(screen, options, *driver, recorder.get(), recording, loop);
}

int play_script(const Screen& screen, const WindowOptions& options, ReplacedFile* recording)
{
    // Declared before the run because the callback below refers to this variable, which must
    // outlive the run. It stays null until the run has a driver to record, and the callback skips
    // commands until then.
    std::unique_ptr<SessionRecorder> recorder;
    RunnerOptions runner;
    runner.data_dir = options.data_dir;
    runner.scene = options.scene;
    runner.played = [&recorder](const scenario::Command& command) {
        if (recorder) recorder->played(command);
    };
    std::optional<ScenarioRun> run;
    try {
        run.emplace(*options.script, runner);
    } catch (const DataFolderInUse& refused) {
        print_refusal(refused, stdout);
        return refuse(screen, options, refused);
    }
    recorder = recorder_for(options, run->driver());
    WindowLoop loop(screen.window, screen.ui, screen.presenter, options, *run, recorder.get());
    // The summary is out once the loop ends (the runner has had the store's exit by then); then
    // the recording of what the script reached.
    while (loop.pass()) {
    }
    return close_session(screen, options, run->driver(), recorder.get(), recording, loop);
}

// The recording's file, tried before anything plays; nullopt (having said why) when it cannot
// be written or is the script's own file.
std::optional<int> refuse_record_path(const WindowOptions& options, ReplacedFile& recording)
{
    // Compared before open() is tried, so the script's own file is never opened for recording.
    if (!options.script_file.empty() && same_file(options.record, options.script_file)) {
        std::fprintf(stderr, "wildhaul: --record %s: that is the script being played; record to another file\n",
                     shown(options.record).c_str());
        return 2;
    }
    if (const std::string why = recording.open(); !why.empty()) {
        std::fprintf(stderr, "wildhaul: --record %s: cannot write there (%s)\n", shown(options.record).c_str(),
                     why.c_str());
        return 2;
    }
    return std::nullopt;
}

// The usable area of each display, the primary first.
std::vector<DisplayBounds> displays()
{
    std::vector<DisplayBounds> out;
    // Negative when SDL fails, which leaves the list empty. A display whose bounds cannot be read,
    // or have no area, is skipped.
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({{r.x, r.y}, {r.w, r.h}});
    }
    return out;
}

// The window as the player last left it, when it is remembered; as the options say otherwise.
WindowSettings opening_place(const WindowOptions& options)
{
    WindowSettings place;
    place.size = {options.width, options.height};
    if (options.settings_file.empty()) return place;
    place = WindowSettings::load(options.settings_file, place);
    // A given size beats the remembered one, and the two flags are cleared because either would
    // override it: with 1600x900 maximised remembered, 800x600 opens as a plain 800x600 window.
    if (options.size_given) {
        place.size = {options.width, options.height};
        place.maximised = place.full_screen = false;
    }
    // Needs SDL's video running to list the displays, so this is called after SdlLibrary is made.
    return place.fitted(displays());
}

// A failed save is only reported; the exit status stays as the session left it.
void remember_place(const WindowOptions& options, const GlWindow& window)
{
    if (options.settings_file.empty()) return;
    if (const std::string why = window.place().save(options.settings_file); !why.empty())
        std::fprintf(stderr, "wildhaul: cannot keep the window's size and place in %s (%s)\n",
                     shown(options.settings_file).c_str(), why.c_str());
}

}  // namespace

std::filesystem::path default_data_folder()
{
    // An unset, empty or relative value falls through to the home folder: "/srv/data" gives
    // /srv/data/wildhaul, "data" is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "wildhaul";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        // The user database stands in for an unusable HOME, and /tmp for a user with no entry. The
        // entry belongs to the C library, so its path is copied out below before anything else can
        // overwrite it.
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : "/tmp";
    }
    return std::filesystem::path(home) / ".local" / "share" / "wildhaul";
}

int run_window(const WindowOptions& options)
{
    std::optional<ReplacedFile> recording;
    if (!options.record.empty()) {
        recording.emplace(options.record);
        if (const std::optional<int> refused = refuse_record_path(options, *recording)) return *refused;
    }
    catch_quit_signals();
    ReplacedFile* record = recording ? &*recording : nullptr;
    try {
        // The order of these locals matters: they are destroyed in reverse, so the presenter and
        // the UI go while the window still exists, and the window before SDL shuts down.
        const SdlLibrary sdl;
        GlWindow window(opening_place(options));
        if (const std::filesystem::path data = game_data_folder(running_program()); !data.empty())
            window.set_icon(data / "icon.png");
        UiContext ui(window);
        std::optional<Presenter> presenter;
        try {
            presenter.emplace(window, ui, options.screenshots, options.frame_shown);
        } catch (const ShaderError& error) {
            // Rethrown as a WindowError so that the outer handler reports it and returns 2 like
            // other failures to open.
            throw WindowError("cannot draw the world: " + std::string(error.what()));
        }
        const Screen screen{window, ui, *presenter};
        const int status = options.script != nullptr ? play_script(screen, options, record) : play(screen, options, record);
        remember_place(options, window);
        return status;
    } catch (const WindowError& failed) {
        std::fprintf(stderr, "wildhaul: %s\n", failed.what());
        return 2;
    }
}

}  // namespace wh::window
