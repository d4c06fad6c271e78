// The wildhaul program.
//
//     wildhaul --headless [--script FILE|-] [--data-dir DIR] [--fps N] [--scene NAME]
//
// Headless, it plays a scenario script frame by frame (the built-in demo when no script is
// given) and prints what happens; the scenario language is in scenario_script.h. --scene
// launches into that scene instead of the game's first one, for testers.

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

#include "app/demo_script.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"

namespace {

struct Options {
    std::optional<std::string> script;  // a path, or "-" for standard input
    std::filesystem::path data_dir;
    int fps = 60;
    std::string scene;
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
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--headless") {
            continue;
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
        } else {
            return usage();
        }
    }

    std::string source;
    std::string file = "demo.scn";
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
    wh::RunnerOptions runner;
    runner.data_dir = options.data_dir;
    runner.fps = options.fps;
    runner.scene = options.scene;
    const int status =
        wh::run_scenario(std::get<wh::scenario::Script>(parsed), runner, bad_line ? &*bad_line : nullptr);
    std::fflush(stdout);
    return status;
}
