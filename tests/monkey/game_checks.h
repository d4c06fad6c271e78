#pragma once
// What must hold after every frame of the game, however it is played: what the monkeys
// (headless and in the window) check.
//
//   - "money" is never negative;
//   - the unlock counters stay in range: "UnlockLevelGamePLay" 0..9, "UnlockLevelGamePLay1" 0..5
//     (absent reads as 0);
//   - the ad network holds at most one loaded advert of each format;
//   - the game speed is not held at 0 for more than 10 s of real time unless a full-screen
//     advert or the advertising manager's loading panel is up (only they stop the game).

#include <optional>
#include <string>

namespace wh {

class Engine;

class GameChecks {
public:
    static constexpr double longest_stop_seconds = 10.0;

    // What the frame broke, or nullopt; `frame_seconds` of real time have passed since the last.
    std::optional<std::string> after_frame(Engine& engine, double frame_seconds);

private:
    double stopped_for_ = 0.0;  // real seconds at game speed 0 with nothing up to explain it
};

}  // namespace wh
