#include "app/window/window_app.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/play_driver.h"
#include "app/scenario_runner.h"
#include "app/window/gl_window.h"
#include "app/window/presenter.h"
#include "app/window/sdl_library.h"
#include "app/window/session_recorder.h"
#include "app/window/ui_context.h"
#include "app/window/window_error.h"
#include "app/window/window_loop.h"
#include "app/window/world_renderer.h"
#include "platform/data_folder_lock.h"
#include "platform/desktop_opener.h"

namespace wh::window {

namespace {

// The desktop's host of the loop: a pass, then a wait until the next one is due or the player
// does something, whichever comes first.
int run_loop(WindowLoop& loop)
{
    while (loop.pass()) {
        const double wait = loop.wait_seconds();
        if (wait > 0.0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
    }
    return loop.status();
}

std::unique_ptr<SessionRecorder> recorder_for(const WindowOptions& options, PlayDriver& driver)
{
    if (options.record.empty()) return nullptr;
    auto recorder = std::make_unique<SessionRecorder>(driver);
    driver.set_launch_observer([r = recorder.get()] { r->begin(); });
    return recorder;
}

void save(SessionRecorder* recorder, const WindowOptions& options)
{
    if (recorder == nullptr) return;
    std::string why;
    if (!recorder->write(options.record, why)) std::fprintf(stderr, "wildhaul: record: %s\n", why.c_str());
}

// What the window needs to show anything, made once it can show it.
struct Screen {
    GlWindow& window;
    UiContext& ui;
    Presenter& presenter;
};

int refuse(const Screen& screen, const WindowOptions& options, const DataFolderInUse& refused)
{
    WindowLoop loop(screen.window, screen.ui, screen.presenter, options, std::string(refused.what()));
    return run_loop(loop);
}

int play(const Screen& screen, const WindowOptions& options)
{
    const std::filesystem::path folder = options.data_dir.empty() ? default_data_folder() : options.data_dir;
    std::optional<PlayDriver> driver;
    try {
        driver.emplace(folder);
    } catch (const DataFolderInUse& refused) {
        return refuse(screen, options, refused);
    }
    Engine& engine = driver->engine();
    engine.services().set_link_opener([&engine](const std::string& address) {
        engine.log().info("open link: " + address);
        open_with_desktop(address);
    });
    // The player closes adverts: none closes by itself.
    engine.ad_network().set_auto_close(false);
    const std::unique_ptr<SessionRecorder> recorder = recorder_for(options, *driver);
    WindowLoop loop(screen.window, screen.ui, screen.presenter, options, *driver, recorder.get());
    const int status = run_loop(loop);
    save(recorder.get(), options);
    return status;
}

int play_script(const Screen& screen, const WindowOptions& options)
{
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
    // The summary is out once the loop ends; then the recording of what the script reached.
    while (loop.pass()) {
    }
    save(recorder.get(), options);
    return loop.status();
}

}  // namespace

std::filesystem::path default_data_folder()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "wildhaul";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : "/tmp";
    }
    return std::filesystem::path(home) / ".local" / "share" / "wildhaul";
}

int run_window(const WindowOptions& options)
{
    try {
        const SdlLibrary sdl;
        GlWindow window(options.width, options.height);
        UiContext ui(window);
        std::optional<Presenter> presenter;
        try {
            presenter.emplace(window, ui, options.screenshots, options.frame_shown);
        } catch (const ShaderError& error) {
            throw WindowError("cannot draw the world: " + std::string(error.what()));
        }
        const Screen screen{window, ui, *presenter};
        return options.script != nullptr ? play_script(screen, options) : play(screen, options);
    } catch (const WindowError& failed) {
        std::fprintf(stderr, "wildhaul: %s\n", failed.what());
        return 2;
    }
}

}  // namespace wh::window
