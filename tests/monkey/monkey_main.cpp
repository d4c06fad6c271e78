// wh_monkey: seeded monkey runs of the game headless (monkey.h says what a run does).
//
//     wh_monkey [--seeds FIRST..LAST | --seed N] [--frames N] [--for SECONDS] [--trace]
//               [--spoil-at FRAME]
//
// Plays each seed for --frames frames (default 3600, a minute of play at 60 frames a second),
// or, with --for, seed after seed from FIRST on until SECONDS of the clock on the wall have
// passed (the long soak). --trace prints every action of every run. --spoil-at makes a fault
// of its own at that frame (monkey.h), to see one reported. Prints each fault with its
// seed and frame and the command that replays it, then what the runs covered: seeds, runs,
// frames, game time, frames in each scene, actions of each kind. Exit status: 0 when no run
// found a fault, 1 when one did, 2 for a bad command line. A crash or a sanitizer's report
// still says which seed and frame it came from before the process ends.

#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define WH_MONKEY_SANITIZED 1
#endif

#include "monkey/monkey.h"

namespace {

// Async-signal-safe: formats and writes with nothing but write().
void say_where_it_died()
{
    char line[160];
    std::size_t n = 0;
    auto put = [&](std::string_view text) {
        for (char c : text)
            if (n < sizeof line) line[n++] = c;
    };
    auto number = [&](long long value) {
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        if (error == std::errc()) put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    };
    const auto seed = static_cast<long long>(wh::monkey_where.seed);
    const long frame = wh::monkey_where.frame;
    put("monkey: the game died in seed ");
    number(seed);
    put(" at frame ");
    number(frame);
    put("; replay: wh_monkey --seed ");
    number(seed);
    put(" --frames ");
    number(frame + 1);
    put(" --trace\n");
    (void)!::write(STDERR_FILENO, line, n);
}

void on_fatal_signal(int signal)
{
    say_where_it_died();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void say_where_a_crash_comes_from()
{
#ifdef WH_MONKEY_SANITIZED
    __sanitizer_set_death_callback(say_where_it_died);
#endif
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction was {};
        // A sanitizer's own handler reports first; its death callback then says where.
        if (::sigaction(signal, nullptr, &was) == 0 && was.sa_handler != SIG_DFL) continue;
        ::signal(signal, on_fatal_signal);
    }
}

bool whole(std::string_view text, long long& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

int usage()
{
    std::fprintf(stderr, "usage: wh_monkey [--seeds FIRST..LAST | --seed N] [--frames N] [--for SECONDS] [--trace] "
                         "[--spoil-at FRAME]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    long long first = 1, last = 20, frames = 3600, for_seconds = 0, spoil_at = 0;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--trace") {
            trace = true;
        } else if (arg == "--seed" && has_value) {
            if (!whole(argv[++i], first)) return usage();
            last = first;
        } else if (arg == "--seeds" && has_value) {
            const std::string_view range = argv[++i];
            const std::size_t dots = range.find("..");
            if (dots == std::string_view::npos || !whole(range.substr(0, dots), first) ||
                !whole(range.substr(dots + 2), last) || last < first)
                return usage();
        } else if (arg == "--frames" && has_value) {
            if (!whole(argv[++i], frames) || frames == 0) return usage();
        } else if (arg == "--spoil-at" && has_value) {
            if (!whole(argv[++i], spoil_at) || spoil_at == 0) return usage();
        } else if (arg == "--for" && has_value) {
            if (!whole(argv[++i], for_seconds) || for_seconds == 0) return usage();
        } else {
            return usage();
        }
    }
    say_where_a_crash_comes_from();

    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto deadline = start + std::chrono::seconds(for_seconds);
    long long runs = 0, played = 0, errors = 0, seed = first;
    double game_seconds = 0.0;
    std::map<std::string, long long> in_scene, actions, error_lines;
    std::vector<std::string> faults;
    for (;; ++seed) {
        if (for_seconds > 0 ? clock::now() >= deadline : seed > last) break;
        const wh::MonkeyRun run = wh::play_monkey(static_cast<std::uint64_t>(seed), static_cast<long>(frames),
                                                  trace ? stdout : nullptr, static_cast<long>(spoil_at));
        ++runs;
        played += run.frames;
        game_seconds += run.game_seconds;
        for (const auto& [text, n] : run.error_lines) {
            errors += n;
            error_lines[text] += n;
        }
        for (const auto& [scene, n] : run.frames_in_scene) in_scene[scene] += n;
        for (const auto& [kind, n] : run.actions) actions[kind] += n;
        if (run.fault) {
            const std::string line = "monkey: FAULT in seed " + std::to_string(seed) + " at frame " +
                                     std::to_string(run.fault->frame) + " (" + run.fault->scene +
                                     "): " + run.fault->what + "; replay: wh_monkey --seed " + std::to_string(seed) +
                                     " --frames " + std::to_string(run.fault->frame) +
                                     (spoil_at > 0 ? " --spoil-at " + std::to_string(spoil_at) : "") + " --trace";
            std::fprintf(stderr, "%s\n", line.c_str());
            faults.push_back(line);
        }
    }
    const double wall = std::chrono::duration<double>(clock::now() - start).count();
    std::printf("monkey: seeds %lld..%lld, %lld runs, %lld frames, %.1f min of game time, %.1f s on the wall, %zu "
                "fault(s), %lld error line(s) from the game\n",
                first, seed - 1, runs, played, game_seconds / 60.0, wall, faults.size(), errors);
    std::string scenes = "monkey: frames by scene:", kinds = "monkey: actions:";
    for (const auto& [scene, n] : in_scene) scenes += " " + scene + " " + std::to_string(n);
    for (const auto& [kind, n] : actions) kinds += " " + kind + " " + std::to_string(n);
    std::printf("%s\n%s\n", scenes.c_str(), kinds.c_str());
    for (const auto& [text, n] : error_lines) std::printf("monkey: %lld× [error] %s\n", n, text.c_str());
    return faults.empty() ? 0 : 1;
}
