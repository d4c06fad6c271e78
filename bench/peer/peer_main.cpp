// wh_peer: the peer workload on this engine as a program of its own, so that bench/peer.sh can
// run it beside the peer engine and compare like with like — CPU over the same frames, and the
// peak memory of a whole process that holds nothing but the engine and the scene.
//
//     wh_peer [O=2000] [U=200] [R=500] [D=100] [F=36000] [NI=100] [TS_HI=30] [TS_PERIOD=600]
//
// Prints one line, "BENCH key=value ...", with the keys of the peer's own report: the loop's CPU
// (all threads, frames 0 to F-1 only; set-up and shutdown are outside), the main thread's CPU per
// frame by game-speed phase, and the workload's counters.

#include <time.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "peer/peer_workload.h"

#if WH_PEER_STATIC
// Linked statically with dlopen wrapped (bench/CMakeLists.txt): SQLite may ask to load an
// extension, which this program never does.
extern "C" void* __wrap_dlopen(const char*, int) { return nullptr; }
#endif

namespace {

std::int64_t cpu_ns(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv)
{
    wh::bench::PeerParams params;
    for (int i = 1; i < argc; ++i)
        if (!params.set(argv[i])) {
            std::fprintf(stderr, "wh_peer: bad argument \"%s\" (O U R D F NI TS_HI TS_PERIOD as KEY=VALUE)\n", argv[i]);
            return 2;
        }

    wh::bench::PeerWorkload workload(params);
    const int frames = params.frames;
    double phase_ns[2] = {0, 0};  // main thread, frames at speed 1 and at the high speed
    std::int64_t phase_frames[2] = {0, 0};

    const auto wall0 = std::chrono::steady_clock::now();
    const std::int64_t all0 = cpu_ns(CLOCK_PROCESS_CPUTIME_ID);
    const std::int64_t main0 = cpu_ns(CLOCK_THREAD_CPUTIME_ID);
    std::int64_t mark = main0;
    for (int n = 0; n < frames; ++n) {
        workload.frame();
        const bool last = n + 1 == frames;
        if (last || (n + 1) % params.scale_period == 0) {
            const std::int64_t now = cpu_ns(CLOCK_THREAD_CPUTIME_ID);
            const int kind = (n / params.scale_period) % 2;
            phase_ns[kind] += static_cast<double>(now - mark);
            phase_frames[kind] += n + 1 - (n / params.scale_period) * params.scale_period;
            mark = now;
        }
    }
    const std::int64_t all1 = cpu_ns(CLOCK_PROCESS_CPUTIME_ID);
    const std::int64_t main1 = cpu_ns(CLOCK_THREAD_CPUTIME_ID);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();

    auto per_frame = [&](int kind) { return phase_frames[kind] > 0 ? phase_ns[kind] / 1e3 / phase_frames[kind] : 0.0; };
    std::printf("BENCH %s loop_wall_s=%.6f loop_cpu_s=%.6f loop_cpu_main_s=%.6f loop_cpu_us_per_frame=%.3f "
                "main_us_per_frame_scale1=%.3f main_us_per_frame_scale_hi=%.3f O=%d U=%d R=%d D=%d F=%d NI=%d "
                "TS_HI=%d TS_PERIOD=%d\n",
                workload.counters().line().c_str(), wall, static_cast<double>(all1 - all0) / 1e9,
                static_cast<double>(main1 - main0) / 1e9, static_cast<double>(all1 - all0) / 1e3 / frames,
                per_frame(0), per_frame(1), params.objects, params.updaters, params.routines,
                params.calls_per_second, params.frames, params.call_targets, params.scale_high, params.scale_period);
    return 0;
}
