// The wildhaul program. For now it runs headless: it starts the transport scene, plays its
// opening and prints what happens, frame by frame, as the game's log and the objects it
// switches on and off.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "content/scenes.h"
#include "platform/engine.h"

namespace {

struct Options {
    std::filesystem::path data_dir;
    int fps = 60;
    double seconds = 20.0;
};

std::filesystem::path default_data_dir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "wildhaul";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local/share/wildhaul";
    return std::filesystem::current_path() / "wildhaul-data";
}

int usage()
{
    std::fprintf(stderr, "usage: wildhaul --headless [--data-dir DIR] [--fps N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    options.data_dir = default_data_dir();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") continue;
        if (arg == "--data-dir" && i + 1 < argc) {
            options.data_dir = argv[++i];
        } else if (arg == "--fps" && i + 1 < argc) {
            options.fps = std::atoi(argv[++i]);
            if (options.fps <= 0) return usage();
        } else {
            return usage();
        }
    }

    wh::Engine engine({options.data_dir});
    wh::content::add_scenes(engine.scenes());
    double now = 0.0;
    engine.log().add_sink([&](const wh::LogLine& line) {
        std::printf("%7.2f [%s] %s\n", now, line.level == wh::LogLevel::error ? "error" : "info", line.text.c_str());
    });
    std::printf("wildhaul: the transport scene, level %d, device memory %d MB\n",
                engine.prefs().get_int("CurrentLevelGameplay"), engine.services().device_memory_mb());
    engine.launch("GAMEPLAY");
    engine.observe_activation([&](const wh::SceneObject& object, bool on) {
        std::printf("%7.2f %s %s\n", now, on ? "shows" : "hides", object.name().c_str());
    });
    const int frames = static_cast<int>(options.seconds * options.fps);
    for (int i = 0; i < frames; ++i) {
        engine.frame(1.0 / options.fps);
        now = engine.game_time();
    }
    std::printf("wildhaul: %d frames, %.2f s of game time\n", frames, engine.game_time());
    return engine.log().error_count() == 0 ? 0 : 1;
}
