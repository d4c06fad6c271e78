#pragma once
// Writes what the player did in the window as a scenario script that replays headless to the
// same state (`wildhaul --headless --script FILE`).
//
// It opens with the outside world the game launched into (the store's values, device memory,
// network, load time, the ad network's fill, latency and auto close, the consent and crash
// services' answers), then the session frame by frame: runs of frames, the player's input as it
// was applied — walks (the active walker's input held over a run of frames) while someone is on
// foot, drives (the truck's) otherwise — drags, clicks, typing, background and foreground,
// advert closes and rewards. It closes with expectations of the state reached: the scene and
// every stored value (money, levels, unlocks, skins) whose key an expression can name. Any key
// replays, whatever it holds (`pref` quotes it); one that `pref.KEY` cannot name (a blank, an
// operator, a line break, a byte outside UTF-8) has only the digest to check its value.
//
// After each run of input (a walk, a drive, a drag, a click, typing and the rest) and at the end
// it writes `expect digest == "…"  # frame N`: the whole state (app/state_digest.h) as it stands
// N frames after the launch. A replay that goes another way fails there, and its FAIL line,
// which quotes the line, names the frame. The digest is taken just before the next frame plays,
// once whatever happened between the frames (taps, the outside world's changes) has been written
// above it, so the replay reads it at the same point of the session.
//
// Because the window advances in the same fixed steps as the runner, an input held for N frames
// replays as `walk T S N/fps` or `drive T S N/fps`, exactly N frames; a run ends where the input
// changes or passes to another walker or truck, since the runner holds one for the whole run. A
// drag is written as the finger moved, frame by frame, in runs of equal motion: what follows a
// finger (the garage's camera) eases after it, so its path matters, not only where it ends. A
// button is named by its first binding when a click by that handler (and argument) would find
// it, else as `@OBJECT`, the extension the runner reads for buttons that only switch objects.

#include <string>
#include <vector>

#include "app/scenario_script.h"
#include "platform/handle.h"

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

private:
    enum class RunKind { idle, walk, drive, drag };
    struct Run {
        RunKind kind = RunKind::idle;
        long frames = 0;
        Handle who;  // the walker or truck given the input
        float throttle = 0.0f;
        float steering = 0.0f;
        std::vector<scenario::Drag::Motion> motions;  // a drag's, so far
    };

    // The input the coming frame applies, and to whom.
    Run applied() const;
    void flush();
    void add(const scenario::Command::Body& command);
    void note(std::string comment);
    // The player's input since the last digest: a digest is due before the next frame.
    void acted() { digest_due_ = true; }
    void write_digest();
    // `expect digest == "…"  # frame N` for the state now.
    std::string digest_line() const;

    PlayDriver& driver_;
    bool begun_ = false;
    bool digest_due_ = false;
    Run run_;
    std::vector<std::string> lines_;
};

}  // namespace window
}  // namespace wh
