#pragma once
// The F1 debug panel: the scene tree with each component's fields (through the inspector; lists
// and records open on their entries and members), the log, the game speed and the frame times. It only reads: nothing it shows changes the game, so
// a session recorded with it open replays the same.

namespace wh {

class Engine;
class Inspector;

namespace window {

struct FrameTimes {
    double step_ms = 0.0;  // the last game step
    double draw_ms = 0.0;  // the last drawn frame, world and UI
    double frame_ms = 0.0; // from one displayed frame to the next
    int draw_calls = 0;    // the world's, in the last drawn frame
};

class DebugPanel {
public:
    void toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    // Builds the panel's ImGui windows for this frame, when shown.
    void build(Engine& engine, Inspector& inspector, const FrameTimes& times);

private:
    bool shown_ = false;
};

}  // namespace window
}  // namespace wh
