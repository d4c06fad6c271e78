#pragma once
// A script played through the headless runner in-process: its exit status and every line it
// wrote, exactly as the program prints them.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/scenario_runner.h"
#include "app/scenario_script.h"

namespace wh::testing {

struct Played {
    int status = -1;
    std::vector<std::string> lines;

    // The whole output, for a failure message.
    std::string text() const
    {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }
};

inline Played play_script(const scenario::Script& script, RunnerOptions options = {})
{
    char* buffer = nullptr;
    std::size_t size = 0;
    options.out = open_memstream(&buffer, &size);
    Played played;
    played.status = run_scenario(script, options);
    std::fclose(options.out);
    const std::string all(buffer, size);
    std::free(buffer);
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\n', start);
        played.lines.push_back(all.substr(start, end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    return played;
}

}  // namespace wh::testing
