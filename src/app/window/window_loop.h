#pragma once
// The window's loop, one pass at a time. Its host calls pass() and waits between passes for
// wait_seconds() (or until the player does something): the desktop's own loop in run_window,
// or a browser's frame callback, which waits for the next display frame by itself. Nothing in
// a pass waits.
//
// One pass:
//   1. The window's events, through the input mapper: the player's input (gamepads plugged in
//      or out are opened or closed on the way).
//   2. Steps: the fixed stepper turns the real time since the last pass into steps of 1/60 s
//      (at most 4) — or, under a script, the scenario run is the source of input: it plays its
//      commands, the clicks it asks for land as taps on screen, and it asks for one step.
//   3. The input applied to the game (between steps, then at each step), the steps played.
//   4. Present: a frame is drawn only when what it shows changed — a step or the input changed
//      the game, the window was exposed or resized, the pointer's hover moved, or a screenshot
//      is due — and never while the window is minimised or hidden; the game plays on in the
//      background then, as it does with the window out of focus.
//
// A player's pass waits for the next step when none is due: a still menu draws almost nothing.
// Under a script no pass waits, so it plays as fast as it draws. With no game to show the loop
// shows a notice instead: why, when another game holds the data folder, until the player closes
// the window; what could not be saved, when the store's exit named keys, for a few seconds.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/window/fixed_stepper.h"
#include "app/window/gamepads.h"
#include "app/window/input_applier.h"
#include "app/window/input_mapper.h"
#include "app/window/presenter.h"
#include "app/window/tone_audio.h"
#include "platform/frame_view.h"

namespace wh {

class PlayDriver;
class ScenarioRun;

namespace window {

class GlWindow;
class SessionRecorder;
class UiContext;
struct WindowOptions;

// A screen of words in place of the game.
struct WindowNotice {
    std::string title;
    std::string message;
    std::string footer;
    // The clock the screenshots asked for go by, from the notice's first pass.
    double clock = 0.0;
    // How long a player sees it before the window closes by itself (a key or a tap closes it
    // sooner); 0: until the window is closed. A script's notice is shown once.
    double seconds = 0.0;
};

class WindowLoop {
public:
    // The player plays `driver`: it launches into options.scene and plays its first frame.
    // `recorder` (or nullptr) writes the session down. `presenter` draws on `window`.
    WindowLoop(GlWindow& window, UiContext& ui, Presenter& presenter, const WindowOptions& options,
               PlayDriver& driver, SessionRecorder* recorder);
    // A script plays through `run`, on its driver.
    WindowLoop(GlWindow& window, UiContext& ui, Presenter& presenter, const WindowOptions& options,
               ScenarioRun& run, SessionRecorder* recorder);
    // No game to show: the window shows `notice`.
    WindowLoop(GlWindow& window, UiContext& ui, Presenter& presenter, const WindowOptions& options,
               WindowNotice notice);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // One pass; false once the loop has ended (the window closed, the game quit, the script
    // done, or, with no game, the last screenshot taken or the notice's time up).
    bool pass();
    // How long the host may wait before the next pass; it wakes sooner for an event.
    double wait_seconds() const;
    // Once ended: 0 for a session the player ended, the script's status, 2 with no game; at
    // least 1 when a screenshot asked for was not written (which it says).
    int status() const;

private:
    WindowLoop(GlWindow& window, UiContext& ui, Presenter& presenter, const WindowOptions& options,
               PlayDriver* driver, SessionRecorder* recorder);
    double seconds() const;
    PlayerInput poll();
    void player_pass(const PlayerInput& input, double now);
    void script_pass(const PlayerInput& input);
    void notice_pass(const PlayerInput& input);
    void play_frame();
    std::string scripted_tap(Button& button);
    void refresh_view();
    void point_view();
    void present(const PlayerInput& input, bool stepped);
    void sync_text_input();

    GlWindow& window_;
    UiContext& ui_;
    Presenter& presenter_;
    const WindowOptions& options_;
    ToneAudio audio_;
    Gamepads gamepads_;
    InputMapper mapper_;
    FixedStepper stepper_;
    PlayDriver* driver_ = nullptr;
    ScenarioRun* run_ = nullptr;
    SessionRecorder* recorder_ = nullptr;
    FrameView view_;
    std::optional<InputApplier> applier_;  // reaches view_
    WindowNotice notice_;

    std::uint64_t clock_start_ = 0;
    std::optional<glm::vec2> scripted_pointer_;
    bool text_input_ = false;
    bool ended_ = false;
    int status_ = 0;
    double notice_shown_for_ = 0.0;
    // What the last drawn frame showed, to tell a changed one.
    bool drawn_ = false;
    double drawn_at_ = 0.0;
    std::uint64_t drawn_revision_ = 0;
    bool drawn_on_close_ = false;
    bool drawn_panel_ = false;
};

}  // namespace window
}  // namespace wh
