// The wildhaul program.
//
//     wildhaul [--script FILE|-] [--data-dir DIR] [--scene NAME] [--size WxH]
//              [--record FILE] [--screenshot-at SECONDS PNG]...
//     wildhaul --headless [--script FILE|-] [--data-dir DIR] [--fps N] [--scene NAME]
//
// Without --headless it opens the window: the player plays on their own data folder, or a
// script plays in the window on a fresh one; --record writes the session as a scenario and
// --screenshot-at saves what the window shows at that moment of the game's clock. Headless, it
// plays a scenario script frame by frame (the built-in demo when no script is given) and prints
// what happens; the scenario language is in scenario_script.h. --scene launches into that scene
// instead of the game's first one, for testers.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/demo_script.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#if WH_WINDOW
#include "app/window/window_app.h"
#endif

namespace {

struct Screenshot {
    double seconds;
    std::string file;
};

struct Options {
    bool headless = false;
    std::optional<std::string> script;  // a path, or "-" for standard input
    std::filesystem::path data_dir;
    int fps = 60;
    bool fps_given = false;
    std::string scene;
    // The window's own.
    std::string record;
    std::vector<Screenshot> screenshots;
    int width = 1280;
    int height = 720;
    bool window_only = false;  // one of the window's options was given
};

// Far beyond any script anyone writes; it keeps `--script /dev/zero` from eating the memory.
constexpr std::size_t max_script_bytes = std::size_t{64} << 20;

// Reads the whole of `fd` into `out`. Empty when that worked, else why not, in the system's
// words. Opening is not reading: a folder opens, and so does /proc/self/mem, whose reads fail.
std::string read_all(int fd, std::string& out)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::strerror(errno);
    // Not every system fails read() on a folder, so it is turned away by name.
    if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return {};
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > max_script_bytes) return "larger than " + std::to_string(max_script_bytes >> 20) + " MiB";
    }
}

// The script at `path`, or "-" for standard input; empty when it can be read, else why not.
std::string read_script(const std::string& path, std::string& out)
{
    if (path == "-") return read_all(STDIN_FILENO, out);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    std::string why = read_all(fd, out);
    ::close(fd);
    return why;
}

int usage()
{
    std::fprintf(stderr, "usage: wildhaul --headless [--script FILE|-] [--data-dir DIR] [--fps N] [--scene NAME]\n");
    std::fprintf(stderr, "       wildhaul [--script FILE|-] [--data-dir DIR] [--scene NAME] [--size WxH] [--record FILE] "
                         "[--screenshot-at SECONDS PNG]...\n");
    return 2;
}

// A standard stream the caller closed would go to the first file the game opens (the data
// folder's lock file), and the run's output into it. /dev/null opened the wrong way round
// takes its place instead, so reading or writing it still fails as on a closed one.
void plug_closed_standard_streams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int plug = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (plug > fd) {
            ::dup2(plug, fd);
            ::close(plug);
        }
    }
}

// A whole decimal number within [low, high].
std::optional<int> whole_number(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv)
{
    plug_closed_standard_streams();
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--record" && has_value) {
            options.record = argv[++i];
            options.window_only = true;
        } else if (arg == "--screenshot-at" && i + 2 < argc) {
            const std::string_view text = argv[++i];
            double seconds = -1.0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (error != std::errc() || end != text.data() + text.size() || !(seconds >= 0.0) || seconds > 1e6)
                return usage();
            options.screenshots.push_back({seconds, argv[++i]});
            options.window_only = true;
        } else if (arg == "--size" && has_value) {
            const std::string_view text = argv[++i];
            const std::size_t x = text.find('x');
            if (x == std::string_view::npos) return usage();
            const auto w = whole_number(text.substr(0, x), 160, 16384);
            const auto h = whole_number(text.substr(x + 1), 120, 16384);
            if (!w || !h) return usage();
            options.width = *w;
            options.height = *h;
            options.window_only = true;
        } else if (arg == "--script" && has_value) {
            options.script = argv[++i];
        } else if (arg == "--scene" && has_value) {
            options.scene = argv[++i];
        } else if (arg == "--data-dir" && has_value) {
            options.data_dir = argv[++i];
        } else if (arg == "--fps" && has_value) {
            const std::string_view text = argv[++i];
            int fps = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fps);
            if (error != std::errc() || end != text.data() + text.size() || fps <= 0 || fps > 1000) return usage();
            options.fps = fps;
            options.fps_given = true;
        } else {
            return usage();
        }
    }

    // The window's options mean nothing headless, and the window keeps 60 steps a second.
    if (options.headless ? options.window_only : options.fps_given) return usage();
#if !WH_WINDOW
    if (!options.headless) {
        std::fprintf(stderr, "wildhaul: this build has no window (SDL2, ImGui or GLES were missing); use --headless\n");
        return 2;
    }
#endif

    std::string source;
    std::string file = "demo.scn";
#if WH_WINDOW
    // What the window takes from the command line, whether the player or a script plays.
    auto window_options = [&options] {
        wh::window::WindowOptions window;
        window.data_dir = options.data_dir;
        window.scene = options.scene;
        window.width = options.width;
        window.height = options.height;
        window.record = options.record;
        for (const Screenshot& shot : options.screenshots) window.screenshots.push_back({shot.seconds, shot.file});
        return window;
    };
    if (!options.headless && !options.script) {
        // The player plays: progress is kept in their own data folder.
        return wh::window::run_window(window_options());
    }
#endif
    if (!options.script) {
        // The demo runs like any scenario: on a fresh data folder unless one is named.
        source = wh::demo_script;
    } else {
        file = *options.script == "-" ? "<stdin>" : *options.script;
        if (const std::string why = read_script(*options.script, source); !why.empty()) {
            // A file name can hold anything; escaped, the message stays one line.
            const std::string message =
                wh::scenario::escape_controls(file + ":0: cannot read the script (" + why + ")") + "\n0 passed, 0 failed\n";
            std::fwrite(message.data(), 1, message.size(), stdout);
            return 2;
        }
    }

    // A malformed line stops the script there: the lines before it still play.
    auto parsed = wh::scenario::parse(source, file);
    std::optional<wh::scenario::ParseError> bad_line;
    if (auto* error = std::get_if<wh::scenario::ParseError>(&parsed)) {
        bad_line = *error;
        std::size_t end = 0;
        for (int line = 1; line < error->line && end != std::string::npos; ++line) {
            end = source.find('\n', end);
            if (end != std::string::npos) ++end;
        }
        parsed = wh::scenario::parse(std::string_view(source).substr(0, error->line > 1 ? end : 0), file);
        if (std::holds_alternative<wh::scenario::ParseError>(parsed)) parsed = wh::scenario::Script{file, {}};
    }
#if WH_WINDOW
    if (!options.headless) {
        wh::window::WindowOptions window = window_options();
        window.script = &std::get<wh::scenario::Script>(parsed);
        window.bad_line = bad_line ? &*bad_line : nullptr;
        const int status = wh::window::run_window(window);
        std::fflush(stdout);
        return status;
    }
#endif
    wh::RunnerOptions runner;
    runner.data_dir = options.data_dir;
    runner.fps = options.fps;
    runner.scene = options.scene;
    const int status =
        wh::run_scenario(std::get<wh::scenario::Script>(parsed), runner, bad_line ? &*bad_line : nullptr);
    // A pass nobody could read is no pass: a closed or full output fails the run.
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (!flushed || std::ferror(stdout)) {
        std::fprintf(stderr, "wildhaul: could not write the run's output (%s)\n",
                     flushed ? "a write failed" : std::strerror(error));
        return 2;
    }
    return status;
}
