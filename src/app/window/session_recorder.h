#pragma once
// Writes what the player did in the window as a scenario script that replays headless to the
// same state (`wildhaul --headless --script FILE`).
//
// It opens with the outside world the game launched into (the store's values, device memory,
// network, load time, the ad network's fill, latency and auto close, the consent and crash
// services' answers), then the session frame by frame: runs of frames, drives (the truck's
// input held over a run of frames), drags, clicks, typing, background and foreground, advert
// closes and rewards. It closes with expectations of the state reached: the scene and every
// stored value (money, levels, unlocks, skins).
//
// Because the window advances in the same fixed steps as the runner, a drive held for N frames
// replays as `drive T S N/fps`, exactly N frames. A drag is written as its average motion over
// its frames (the language moves a finger by one step per frame); nothing the game keeps
// depends on the shape of a drag. A button is named by its first binding when a click by that
// handler (and argument) would find it, else as `@OBJECT`, the extension the runner reads for
// buttons that only switch objects.

#include <filesystem>
#include <string>
#include <vector>

#include "app/scenario_script.h"

namespace wh {

class Button;
class PlayDriver;

namespace window {

class SessionRecorder {
public:
    explicit SessionRecorder(PlayDriver& driver) : driver_(driver) {}

    // The outside world the game launches into: call once, just before the first frame.
    void begin();
    bool begun() const { return begun_; }
    // Before every frame: the input that frame will read.
    void before_frame();
    // Between frames, just before the tap lands (its bindings may switch the button away).
    void clicked(Button& button);
    void typed(const std::string& object_name, const std::string& text);
    void background(bool paused);
    void advert_closed();
    void advert_rewarded();
    // A command a script played: written as it is when the language's command table says a
    // recording keeps it so (typing, background, a change of the outside world); frames,
    // drives, drags and clicks the recorder sees for itself.
    void played(const scenario::Command& command);

    // The session so far, with expectations of the state reached.
    std::string script();
    // Writes script() to `file`; false (and why) when it cannot.
    bool write(const std::filesystem::path& file, std::string& why);

private:
    enum class RunKind { idle, drive, drag };
    struct Run {
        RunKind kind = RunKind::idle;
        long frames = 0;
        float throttle = 0.0f;
        float steering = 0.0f;
        double dx = 0.0;  // a drag's motion so far
        double dy = 0.0;
    };

    void flush();
    void add(const scenario::Command::Body& command);
    void note(std::string comment);

    PlayDriver& driver_;
    bool begun_ = false;
    Run run_;
    std::vector<std::string> lines_;
};

}  // namespace window
}  // namespace wh
