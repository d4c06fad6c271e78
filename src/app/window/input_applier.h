#pragma once
// Plays the player's input (PlayerInput) on the game, as a finger and a keyboard would on the
// device: between steps, the pass's events in order on the state the last step left; at each
// step, the touch and the driving input that step reads.
//
// A press on a button holds it (it sinks), and the tap lands when the finger lifts on that same
// button. A press on a text field gives it the keys until Return, Escape or a press elsewhere.
// A press anywhere else is a finger on the touch controls: down at the next step, dragging by
// drag_axis_per_canvas_pixel per canvas pixel moved, up at the step after it lifts. Over a
// full-screen advert only its close button answers. Escape pauses a level and resumes it. The
// driving keys and a finger held on the on-screen controls walk the active walker while there is
// one, and drive the truck otherwise; a walker held by the level (paused) gets no input at all.
// A finger that goes down on a stick holds it until it lifts, and the view shows the stick's
// knob under the finger.
// On a touch screen every finger on the on-screen controls counts at once (steering with one
// thumb, the pedal under the other), each holding the stick it went down on.
//
// A gamepad plays alongside: its left stick steers the truck and walks the walker (the keys,
// then a finger on the controls, come first where they ask for anything), its right trigger is
// the accelerator and its left the brake; its D-pad moves a highlight between the buttons on
// screen (FrameView::next_button), shown only while the gamepad is what the player uses, and A
// taps the highlighted button as a finger would — over a full-screen advert, its close button.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "app/window/player_input.h"
#include "platform/ref.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"

namespace wh {

class Engine;
class FrameView;
class PlayDriver;

namespace window {

class AdvertOverlay;
class DebugPanel;
class SessionRecorder;
class ToneAudio;

// The player's finger (the mouse) as the window shows it.
struct PointerState {
    glm::vec2 position{-1.0f};        // window points; negative before the pointer is seen
    bool held = false;
    const Button* pressed = nullptr;  // the button the pointer went down on, while held
};

class InputApplier {
public:
    static constexpr float drag_axis_per_canvas_pixel = 0.1f;

    // Touches land on what `view` shows; `refresh_view` reads the model into it again, once a
    // tap's bindings have changed what the next touch lands on. `recorder` may be nullptr:
    // nothing is recorded.
    InputApplier(PlayDriver& driver, FrameView& view, std::function<void()> refresh_view, AdvertOverlay& overlay,
                 DebugPanel& debug, ToneAudio& audio, SessionRecorder* recorder);

    // The pass's events, on the game as the last step left it, in a window of `window` points.
    void apply(const PlayerInput& input, const glm::vec2& window);
    // Just before each step: the touch edges and drag, and the driving input held.
    void before_step(const DriveKeys& held, const glm::vec2& window, const PlayerInput::PadAxes& pad = {});
    // Just after each step: a rewarded advert watched to its end earns its reward.
    void after_step();

    // A tap that lands on `button`, the player's or a script's: recorded before it lands,
    // since its bindings may switch it away.
    void tap(Button& button);

    // What the painter shows of the pointer.
    PointerState pointer() const;
    const TextBase* focused() const { return focused_.get_if(); }
    // Whether a text field takes the keys: the window turns the system's text input on for it.
    bool typing() const { return focused_.get_if() != nullptr; }
    // The button the gamepad's highlight is on while the gamepad is in use and the button can
    // be tapped (a panel opened over it hides the highlight too), else nullptr.
    const Button* highlighted() const;

private:
    void key(PlayerInput::Key key);
    void text(const std::string& utf8);
    void move(const PlayerInput::PointerMove& move, const glm::vec2& window);
    void down(const glm::vec2& at, const glm::vec2& window);
    void up(const glm::vec2& at, const glm::vec2& window);
    void background(bool on);
    void typed(TextBase& field);
    void mark_stick(const glm::vec2& window);
    void follow_fingers(const std::vector<PlayerInput::Finger>& fingers, const glm::vec2& window);
    void pad_move(PlayerInput::Direction to);
    void pad_press();

    PlayDriver& driver_;
    Engine& engine_;
    FrameView& view_;
    std::function<void()> refresh_view_;
    AdvertOverlay& overlay_;
    DebugPanel& debug_;
    ToneAudio& audio_;
    SessionRecorder* recorder_;

    glm::vec2 pointer_{-1.0f};
    bool pointer_held_ = false;
    Ref<Button> pressed_;
    Ref<TextBase> focused_;
    // Only ever compared with the view's elements, which hold live objects.
    const SceneObject* stick_ = nullptr;
    bool touch_held_ = false;
    bool touch_press_pending_ = false;
    bool touch_release_pending_ = false;
    glm::vec2 drag_{0.0f};
    // The fingers down as the last pass ended, in window points, each with the stick it went
    // down on (nullptr: none).
    struct HeldFinger {
        std::int64_t id;
        glm::vec2 at;
        const SceneObject* stick;
    };
    std::vector<HeldFinger> fingers_;
    bool in_background_ = false;
    Ref<Button> highlighted_;
    bool gamepad_ = false;
};

}  // namespace window
}  // namespace wh
