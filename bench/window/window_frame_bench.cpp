// The cost of one whole frame in the real window: the game's step, the world and UI drawn, the
// swap. The transport scene is loaded with the truck driving; every drawn frame is timed on its
// own (from the swap before it: a step that changed nothing on screen is drawn with the next),
// and the median and the 99th percentile are what decide whether the window keeps up.
//
// Needs a display: xvfb-run -a -s "-screen 0 1280x720x24" with LIBGL_ALWAYS_SOFTWARE=1 and
// SDL_AUDIODRIVER=dummy for Mesa's software renderer, as the window tests run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/scenario_script.h"
#include "app/window/window_app.h"

namespace {

using Clock = std::chrono::steady_clock;

// The level's opening skipped, the engine started, then a long drive with a gentle curve. The
// frames timed are the last `timed_frames` drawn, all of them on the drive (the truck moves in
// physics steps of 1/50 s, so about five steps in six draw a frame).
constexpr const char* driving = R"(ads fill off interstitial
ads fill off app-open
run 1
click SKIP
run-until GAMEPLAY.instruction[0].active == true within 5
click engine
drive 1 0.15 15
)";
constexpr std::size_t timed_frames = 600;

double percentile(std::vector<double> ms, double p)
{
    std::sort(ms.begin(), ms.end());
    const std::size_t at = std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())));
    return ms[at];
}

void BM_WindowGameplayFrame(benchmark::State& state)
{
    const wh::scenario::Script parsed = wh::scenario::parse(driving, "driving");
    if (parsed.error) {
        state.SkipWithError("the driving script does not parse");
        return;
    }
    std::vector<double> all_ms;
    for (auto _ : state) {
        std::vector<double> ms;
        Clock::time_point last = Clock::now();
        wh::window::WindowOptions options;
        options.script = &parsed;
        options.scene = "GAMEPLAY";
        options.frame_shown = [&] {
            const Clock::time_point now = Clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        };
        if (wh::window::run_window(options) != 0 || ms.size() < timed_frames) {
            state.SkipWithError("the window did not open or the drive did not play (no display?)");
            return;
        }
        all_ms.insert(all_ms.end(), ms.end() - timed_frames, ms.end());
    }
    state.counters["median_ms"] = percentile(all_ms, 0.5);
    state.counters["p99_ms"] = percentile(all_ms, 0.99);
    state.counters["max_ms"] = percentile(all_ms, 1.0);
    state.counters["frames"] = static_cast<double>(all_ms.size());
}
BENCHMARK(BM_WindowGameplayFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
