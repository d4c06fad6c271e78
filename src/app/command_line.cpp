#include "app/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include "platform/std_compat.h"
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include "app/demo_script.h"
#include "content/scenes.h"
#include "platform/scene_registry.h"
#include "app/scenario_runner.h"

namespace wh {

namespace {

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

// Every scene of the build, in name order.
std::vector<std::string> scene_names()
{
    SceneRegistry scenes;
    content::add_scenes(scenes);
    return scenes.names();
}

bool is_scene(std::string_view name)
{
    for (const std::string& scene : scene_names())
        if (scene == name) return true;
    return false;
}

constexpr std::string_view program_usage =
    "usage: wildhaul --headless [--script FILE|-] [--data-dir DIR] [--fps N] [--scene NAME]\n"
    "       wildhaul [--script FILE|-] [--data-dir DIR] [--scene NAME] [--size WxH] [--record FILE] "
    "[--screenshot-at SECONDS PNG]...\n"
    "       wildhaul --help | --version\n";

// Every option with what it means and what it takes, for --help; the scenes come after it.
constexpr std::string_view option_help =
    "\n"
    "Without --headless the game opens in a window; the player plays, or a script plays in it.\n"
    "\n"
    "options:\n"
    "  --headless             play with no window: a script, or the built-in demo when none is named\n"
    "  --script FILE|-        the scenario script to play (- reads standard input); its commands follow\n"
    "  --data-dir DIR         the folder of the game's store; default $XDG_DATA_HOME/wildhaul, else\n"
    "                         ~/.local/share/wildhaul for the player, a fresh temporary folder for a script\n"
    "  --scene NAME           launch into the scene NAME instead of the first one (for testers); one of\n"
    "                         the scenes listed below\n"
    "  --fps N                headless only: frames a second of game time, a whole number 1..1000\n"
    "                         (default 60)\n"
    "  --size WxH             the window's size in points: the width 160..16384, the height 120..16384\n"
    "                         (default: as the player last left it, else 1280x720)\n"
    "  --record FILE          the window only: write the session as a scenario script to FILE\n"
    "  --screenshot-at SECONDS PNG\n"
    "                         the window only, as often as wanted: save the window as the PNG file when\n"
    "                         the game's clock (frames played / 60) reaches SECONDS, 0..1000000\n"
    "  --version              print the version and end\n"
    "  --help                 print this help and end\n";

// The scenes of the build, "a, b, c".
std::string scene_list()
{
    std::string list;
    for (const std::string& name : scene_names()) list += (list.empty() ? "" : ", ") + name;
    return list;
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

std::optional<CommandLine> parse_command_line(int argc, char** argv, std::string& why)
{
    CommandLine line;
    std::string fps_given;     // the --fps given, for the message that it is headless only
    std::string window_only;   // the first of the window's options given
    auto fail = [&why](std::string message) {
        why = std::move(message);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The option's value, or nullptr (the message said so) when none follows.
        auto value = [&]() -> const char* {
            if (i + 1 < argc) return argv[++i];
            why = std::string(arg) + " needs a value";
            return nullptr;
        };
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? line.help : line.version) = true;
            return line;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--record") {
            const char* file = value();
            if (file == nullptr) return std::nullopt;
            line.record = file;
            if (window_only.empty()) window_only = arg;
        } else if (arg == "--screenshot-at") {
            if (i + 2 >= argc) return fail("--screenshot-at needs SECONDS and a PNG file");
            const std::string_view text = argv[++i];
            double seconds = -1.0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (error != std::errc() || end != text.data() + text.size() || !(seconds >= 0.0) || seconds > 1e6)
                return fail("--screenshot-at " + std::string(text) + ": SECONDS of the game's clock is 0..1000000");
            line.screenshots.push_back({seconds, argv[++i]});
            if (window_only.empty()) window_only = arg;
        } else if (arg == "--size") {
            const char* given = value();
            if (given == nullptr) return std::nullopt;
            const std::string_view text = given;
            const std::size_t x = text.find('x');
            const auto w = x == std::string_view::npos ? std::nullopt : whole_number(text.substr(0, x), 160, 16384);
            const auto h = x == std::string_view::npos ? std::nullopt : whole_number(text.substr(x + 1), 120, 16384);
            if (!w || !h)
                return fail("--size " + std::string(text) + ": the width is 160..16384 and the height 120..16384");
            line.width = *w;
            line.height = *h;
            line.size_given = true;
            if (window_only.empty()) window_only = arg;
        } else if (arg == "--script" || arg == "--scene" || arg == "--data-dir") {
            const char* given = value();
            if (given == nullptr) return std::nullopt;
            if (arg == "--script") line.script = given;
            else if (arg == "--scene") line.scene = given;
            else line.data_dir = given;
            if (arg == "--scene" && !is_scene(given))
                return fail("--scene " + std::string(given) + ": a scene of the build: " + scene_list());
        } else if (arg == "--fps") {
            const char* given = value();
            if (given == nullptr) return std::nullopt;
            const std::string_view text = given;
            const auto fps = whole_number(text, 1, 1000);
            if (!fps) return fail("--fps " + std::string(text) + ": frames a second, a whole number 1..1000");
            line.fps = *fps;
            fps_given = "--fps " + std::string(text);
        } else {
            return fail("unknown option " + std::string(arg) + " (wildhaul --help lists them)");
        }
    }
    // The window's options mean nothing headless, and the window keeps 60 steps a second.
    if (line.headless && !window_only.empty()) return fail(window_only + " is the window's: not with --headless");
    if (!line.headless && !fps_given.empty()) return fail(fps_given + ": only with --headless (the window keeps 60 steps a second)");
    return line;
}

int print_usage(const std::string& why)
{
    // The option may hold anything: escaped, the message stays one line.
    const std::string text = "wildhaul: " + scenario::escape_controls(why) + "\n" + std::string(program_usage);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 2;
}

int print_help()
{
    const std::string text = std::string(program_usage) + std::string(option_help) + "\nscenes: " + scene_list() +
                             "\n\n" + scenario::command_help();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int print_version()
{
    std::printf("wildhaul %s\n", WH_VERSION);
    return flush_output(0);
}

std::optional<scenario::Script> read_scenario(const CommandLine& line)
{
    // The demo runs like any scenario: on a fresh data folder unless one is named.
    if (!line.script) return scenario::parse(demo_script, "demo.scn");
    const std::string file = *line.script == "-" ? "<stdin>" : *line.script;
    std::string source;
    if (const std::string why = read_script(*line.script, source); !why.empty()) {
        // A file name can hold anything; escaped, the message stays one line.
        const std::string message =
            scenario::escape_controls(file + ":0: cannot read the script (" + why + ")") + "\n0 passed, 0 failed\n";
        std::fwrite(message.data(), 1, message.size(), stdout);
        return std::nullopt;
    }
    // A malformed line stops the script there: the lines before it still play.
    return scenario::parse(source, file);
}

int play_headless(const CommandLine& line, const scenario::Script& script)
{
    RunnerOptions runner;
    runner.data_dir = line.data_dir;
    runner.fps = line.fps;
    runner.scene = line.scene;
    return flush_output(run_scenario(script, runner));
}

int flush_output(int status)
{
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (!flushed || std::ferror(stdout)) {
        std::fprintf(stderr, "wildhaul: could not write the run's output (%s)\n",
                     flushed ? "a write failed" : std::strerror(error));
        return 2;
    }
    return status;
}

}  // namespace wh
