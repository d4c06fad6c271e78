#pragma once
// A seeded monkey: plays the game headless for a number of frames as a careless player and an
// unkind world would, checking GameChecks after every frame. Everything it does follows from its
// seed, so a run that went wrong plays again, frame for frame, from the seed alone.
//
// The run's start, from the seed: the scene it launches into (most often the game's own first
// scene, where the advertising manager starts; else any scene, as testers launch), what the
// store holds (values a player reaches: coins, levels played and opened), the shape of the
// screen, and the outside world (device memory, network, load time, the ad network's latency,
// start-up, fill and auto close, the consent and crash services' answers).
//
// A player who quits starts the game again on what it stored: a run is sessions, one after
// another on the same data folder, until its frames are played.
//
// Then, frame by frame, now and then (a few times a second) one of:
//   - a tap on a button a finger can reach: drawn, interactable, and the topmost element where
//     the finger lands (the frame view's hit test), never while a full-screen advert covers
//     the screen (now and then a second one there before the next frame, as a quick finger
//     taps); or a tap anywhere, landing on whatever is there; or the back action (Escape);
//   - a drag of a finger over a few frames; a drive or a walk (the truck's or the walker's
//     keys held a while); typing into a field on screen;
//   - the game sent to the background and brought back;
//   - an advert format's fill switched, its next show made to fail;
//   - nothing for a while.
// While a full-screen advert is up the monkey closes it sooner or later, and rewards a rewarded
// one now and then first.

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace wh {

struct MonkeyFault {
    long frame = 0;  // the frame it showed after, counted from 1 over the run's sessions
    std::string scene;
    std::string what;
};

struct MonkeyRun {
    std::uint64_t seed = 0;
    long frames = 0;            // played, over every session (fewer than asked when a fault ended it)
    double game_seconds = 0.0;
    std::map<std::string, long> frames_in_scene;
    std::map<std::string, long> actions;  // by kind
    // The game's own error lines, which the checks leave alone, by text (numbers in it as #).
    std::map<std::string, long> error_lines;
    std::optional<MonkeyFault> fault;
    std::string digest;  // the state the run ended in (app/state_digest.h)
};

// Which run and frame is playing, for a crash handler to say (it can read nothing else).
struct MonkeyWhere {
    volatile std::uint64_t seed = 0;
    volatile long frame = -1;
};
extern MonkeyWhere monkey_where;

// Plays seed `seed` for at most `frames` frames. `trace`, when given, hears every action with
// its frame. An exception out of the game ends the run as a fault. `spoil_at` (counted as
// MonkeyFault::frame is) stores a negative "money" just before that frame: a fault of the
// test's own making, to show how one is reported.
MonkeyRun play_monkey(std::uint64_t seed, long frames, std::FILE* trace = nullptr, long spoil_at = 0);

}  // namespace wh
