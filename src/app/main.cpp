// The wildhaul program.
//
//     wildhaul --headless [--script FILE|-] [--data-dir DIR] [--fps N] [--scene NAME]
//
// Headless, it plays a scenario script frame by frame (the built-in demo when no script is
// given) and prints what happens; the scenario language is in scenario_script.h. --scene
// launches into that scene instead of the game's first one, for testers.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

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
            char* end = nullptr;
            const long fps = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || fps <= 0 || fps > 1000) return usage();
            options.fps = static_cast<int>(fps);
        } else {
            return usage();
        }
    }

    std::string source;
    std::string file = "demo.scn";
    if (!options.script) {
        // The demo runs like any scenario: on a fresh data folder unless one is named.
        source = wh::demo_script;
    } else if (*options.script == "-") {
        file = "<stdin>";
        source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        file = *options.script;
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stdout, "%s:0: cannot read the script\n0 passed, 0 failed\n", file.c_str());
            return 2;
        }
        std::ostringstream buffer;
        buffer << in.rdbuf();
        source = buffer.str();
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
