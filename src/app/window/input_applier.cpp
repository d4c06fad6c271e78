/*
 * Turns one pass of player input into taps, typed text, touch edges and driving input. apply()
 * comes first: its events change the press, focus, stick and drag state kept here, and taps take
 * effect at once. before_step() then hands the step what has gathered since, one touch edge at a
 * time, and after_step() settles the advert reward. Pointer, Escape and gamepad all end in tap(),
 * and an advert covering the screen is checked before they reach the game's buttons.
 */
#include "app/window/input_applier.h"

#include <algorithm>

#include "app/play_driver.h"
#include "app/window/advert_overlay.h"
#include "app/window/debug_panel.h"
#include "app/window/session_recorder.h"
#include "app/window/tone_audio.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"

namespace wh::window {

// Everything but refresh_view is held by reference or pointer, so it must outlive this object.
InputApplier::InputApplier(PlayDriver& driver, FrameView& view, std::function<void()> refresh_view,
                           AdvertOverlay& overlay, DebugPanel& debug, ToneAudio& audio, SessionRecorder* recorder)
    : driver_(driver),
      engine_(driver.engine()),
      view_(view),
      refresh_view_(std::move(refresh_view)),
      overlay_(overlay),
      debug_(debug),
      audio_(audio),
      recorder_(recorder)
{
}

void InputApplier::apply(const PlayerInput& input, const glm::vec2& window)
{
    gamepad_ = input.gamepad;
    for (const PlayerInput::Event& event : input.events) {
        if (const auto* e = std::get_if<PlayerInput::KeyPress>(&event)) key(e->key);
        else if (const auto* e = std::get_if<PlayerInput::Text>(&event)) text(e->utf8.data());
        else if (const auto* e = std::get_if<PlayerInput::PointerMove>(&event)) move(*e, window);
        else if (const auto* e = std::get_if<PlayerInput::PointerDown>(&event)) down(e->at, window);
        else if (const auto* e = std::get_if<PlayerInput::PointerUp>(&event)) up(e->at, window);
        else if (const auto* e = std::get_if<PlayerInput::Background>(&event)) background(e->on);
        else if (const auto* e = std::get_if<PlayerInput::PadMove>(&event)) pad_move(e->to);
        else if (std::holds_alternative<PlayerInput::PadPress>(event)) pad_press();
    }
    // Comes after the events, so new fingers are matched against the screen that this pass's taps
    // left, and the knob set here replaces the one the pointer events set.
    follow_fingers(input.fingers, window);
}

void InputApplier::follow_fingers(const std::vector<PlayerInput::Finger>& fingers, const glm::vec2& window)
{
    std::vector<HeldFinger> now;
    now.reserve(fingers.size());
    for (const PlayerInput::Finger& finger : fingers) {
        // Finger positions are fractions of the window: (0.25, 0.5) in an 800 by 400 window is the
        // point (200, 200).
        const glm::vec2 at = finger.at * window;
        const auto was = std::find_if(fingers_.begin(), fingers_.end(), [&](const HeldFinger& f) { return f.id == finger.id; });
        // A finger new this pass takes hold of the stick it went down on, as the pointer does.
        const SceneObject* stick = was != fingers_.end() ? was->stick
                                   : overlay_.covering(engine_) ? nullptr
                                                                : DrivingInput::stick_at(view_, at, window);
        // A known id keeps its first answer, even nullptr: a finger that slides onto a stick
        // later, or went down under an advert, does not take hold of it.
        now.push_back({finger.id, at, stick});
    }
    fingers_ = std::move(now);
    // The knob follows whichever finger holds the stick, the pointer's or another.
    const auto holding = std::find_if(fingers_.begin(), fingers_.end(), [](const HeldFinger& f) { return f.stick != nullptr; });
    // With several sticks held, the first finger in the list wins. With no fingers at all the view
    // is left alone, so the knob a mouse is dragging stays where mark_stick() put it.
    if (holding != fingers_.end()) view_.set_stick(holding->stick, FrameView::to_canvas(holding->at, window));
    else if (!fingers_.empty()) view_.set_stick(nullptr, {});
}

void InputApplier::before_step(const DriveKeys& held_keys, const glm::vec2& window, const PlayerInput::PadAxes& pad)
{
    TouchInput& touch = engine_.touch();
    // One edge per step: a touch that goes down and lifts within one pass is pressed on the next
    // step and released on the one after, so the game sees both.
    if (touch_press_pending_) {
        touch.press();
        touch_press_pending_ = false;
    } else if (touch_release_pending_) {
        touch.release();
        touch_release_pending_ = false;
    }
    // Movement is summed between steps and handed over once. When a second step follows without
    // new movement it gets (0, 0), not the same drag again.
    if (touch.pointer_held(0) || touch.pointer_down(0)) {
        touch.move(drag_.x, drag_.y);
        drag_ = {};
    }
    // Keys typed into a field drive nothing.
    const DriveKeys held = typing() ? DriveKeys{} : held_keys;
    const bool covered = overlay_.covering(engine_);
    DriveInput touched;
    if (fingers_.empty()) {
        // With no touch fingers the mouse plays the finger, unless it is holding down a button.
        const bool on_controls = pointer_held_ && pressed_.get_if() == nullptr && !covered;
        touched = DrivingInput::on_screen(view_, pointer_, on_controls, window, stick_);
    }
    // A touch screen's fingers say it all: its first finger is the pointer as well.
    for (const HeldFinger& finger : fingers_) {
        const DriveInput one = DrivingInput::on_screen(view_, finger.at, !covered, window, finger.stick);
        // Fingers add up: one giving throttle 1 and another steering -1 drive as (1, -1). The sum
        // is not clamped here.
        touched.throttle += one.throttle;
        touched.steering += one.steering;
    }
    // The gamepad where neither the keys nor a finger ask for anything: the stick walks, and
    // steers the truck whose pedals are the triggers.
    auto or_pad = [&touched](float throttle, float steering) {
        // Chosen axis by axis: with a finger at throttle 0 and steering 1, and the pad at 0.5 and
        // -1, the result is throttle 0.5 and steering 1.
        return DriveInput{touched.throttle != 0.0f ? touched.throttle : throttle,
                          touched.steering != 0.0f ? touched.steering : steering};
    };
    // The triggers work against each other: accelerator 1 with brake 0.25 gives 0.75.
    const float pedals = pad.accelerator - pad.brake;
    // While someone walks, the keys and the controls walk them and the truck stands.
    Walker* walker = engine_.find_component<Walker>();
    // The triggers move a walker too, but only while the stick is level; without a walker the
    // stick's forward axis is ignored.
    const DriveInput on_screen = or_pad(walker != nullptr && pad.ahead != 0.0f ? pad.ahead : pedals, pad.steer);
    if (walker != nullptr) {
        // Zeros are written rather than the write skipped, or the walker would keep the throttle
        // of the last step before it was held. The truck below is stopped the same way.
        const DriveInput input = walker->held() ? DriveInput{} : DrivingInput::combine(held, on_screen);
        walker->throttle = input.throttle;
        walker->steering = input.steering;
    }
    if (VehicleController* truck = DrivingInput::truck(engine_)) {
        const DriveInput input = walker != nullptr ? DriveInput{} : DrivingInput::combine(held, on_screen);
        truck->throttle = input.throttle;
        truck->steering = input.steering;
    }
}

void InputApplier::after_step()
{
    // The recorder is tested last on purpose: the calls before it do the work and must run when
    // nothing is recorded.
    if (overlay_.take_reward_due(engine_) && engine_.ad_network().reward_current() && recorder_ != nullptr)
        recorder_->advert_rewarded();
}

// The view is refreshed last, so a later event of the same pass lands on the new screen. The
// button is not used again after click(), whose bindings may change anything.
void InputApplier::tap(Button& button)
{
    if (recorder_ != nullptr) recorder_->clicked(button);
    audio_.tick(view_);
    button.click();
    refresh_view_();
}

PointerState InputApplier::pointer() const
{
    PointerState state;
    state.position = pointer_;
    state.held = pointer_held_;
    state.pressed = pressed_.get_if();
    return state;
}

// Hiding the highlight does not forget it: highlighted_ stays set, and the next pad_move() starts
// from there.
const Button* InputApplier::highlighted() const
{
    const Button* button = highlighted_.get_if();
    return gamepad_ && view_.reachable(button) ? button : nullptr;
}

void InputApplier::key(PlayerInput::Key key)
{
    using Key = PlayerInput::Key;
    // Tested before the text field, so the panel opens and closes while typing too.
    if (key == Key::debug_panel) {
        debug_.toggle();
        return;
    }
    // A focused field swallows every other key, so the first Escape only leaves the field and a
    // second one reaches the scene's back button.
    if (TextBase* field = focused_.get_if()) {
        if (key == Key::backspace && !field->text.empty()) {
            // Back one whole UTF-8 character.
            std::size_t cut = field->text.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(field->text[cut]) & 0xC0) == 0x80) --cut;
            // For "aé", bytes 61 C3 A9, cut starts at 2, steps back over the continuation byte A9
            // and stops at C3, leaving "a".
            field->text.erase(cut);
            typed(*field);
        } else if (key == Key::enter || key == Key::escape) {
            focused_ = static_cast<TextBase*>(nullptr);
        }
        return;
    }
    if (key == Key::escape && !overlay_.covering(engine_)) {
        // The scene's back: pause or resume a level, close the panel that is open.
        if (Button* b = view_.back()) tap(*b);
    }
}

void InputApplier::text(const std::string& utf8)
{
    if (TextBase* field = focused_.get_if()) {
        field->text += utf8;
        typed(*field);
    }
}

void InputApplier::typed(TextBase& field)
{
    // The recorder gets the field's whole text after each change, not the keystroke.
    if (recorder_ != nullptr) recorder_->typed(field.object().name(), field.text);
}

void InputApplier::mark_stick(const glm::vec2& window)
{
    view_.set_stick(pointer_held_ ? stick_ : nullptr, FrameView::to_canvas(pointer_, window));
}

void InputApplier::move(const PlayerInput::PointerMove& move, const glm::vec2& window)
{
    pointer_ = move.at;
    if (stick_ != nullptr) mark_stick(window);
    if (touch_held_) {
        // Ten window points at scale 2 are 5 canvas pixels and add 0.5 to the drag. The floor of
        // 0.01 keeps a tiny window from dividing by zero.
        const float per_pixel = drag_axis_per_canvas_pixel / std::max(UiRect::scale(window), 0.01f);
        drag_ += move.moved * per_pixel;
    }
}

void InputApplier::down(const glm::vec2& at, const glm::vec2& window)
{
    pointer_ = at;
    pointer_held_ = true;
    // A press on an advert sets neither pressed_ nor touch_held_, so its lift does nothing to the
    // game underneath.
    if (overlay_.covering(engine_)) {
        if (overlay_.on_close(pointer_, window) && engine_.ad_network().close_current() && recorder_ != nullptr)
            recorder_->advert_closed();
        return;
    }
    const FrameHit hit = view_.hit(FrameView::to_canvas(pointer_, window));
    if (hit.button != nullptr) {
        pressed_ = hit.button;
        return;
    }
    // A press on anything without a field sets this to nullptr, which is how a press elsewhere
    // ends typing.
    focused_ = hit.element != nullptr ? hit.element->field : nullptr;
    if (typing()) return;
    // Anywhere else the finger is on the touch controls, and it may take hold of a stick.
    stick_ = DrivingInput::stick_at(view_, pointer_, window);
    mark_stick(window);
    touch_held_ = true;
    touch_press_pending_ = true;
    touch_release_pending_ = false;
    // Movement left over from an earlier touch must not drag the new one.
    drag_ = {};
}

void InputApplier::up(const glm::vec2& at, const glm::vec2& window)
{
    pointer_ = at;
    pointer_held_ = false;
    if (stick_ != nullptr) {
        stick_ = nullptr;
        mark_stick(window);
    }
    // Only a press that began a touch owes the game a release; one on a button, field or advert
    // does not.
    if (touch_held_) {
        touch_held_ = false;
        touch_release_pending_ = true;
    }
    Button* pressed = pressed_.get_if();
    // Cleared before any return or tap, so no button stays sunk. A button destroyed while held
    // reads back as nullptr and is not tapped.
    pressed_ = static_cast<Button*>(nullptr);
    if (pressed == nullptr || overlay_.covering(engine_)) return;
    // A tap lands when the finger lifts on the button it went down on.
    if (view_.hit(FrameView::to_canvas(pointer_, window)).button == pressed) tap(*pressed);
}

void InputApplier::pad_move(PlayerInput::Direction to)
{
    if (overlay_.covering(engine_)) return;
    using D = PlayerInput::Direction;
    // Screen directions, with +y down, so up is (0, -1).
    const glm::vec2 toward = to == D::up ? glm::vec2(0, -1) : to == D::down ? glm::vec2(0, 1) : to == D::left ? glm::vec2(-1, 0) : glm::vec2(1, 0);
    highlighted_ = view_.next_button(highlighted_.get_if(), toward);
}

void InputApplier::pad_press()
{
    if (overlay_.covering(engine_)) {
        // The pad has no position to test, so A closes the advert without the on_close() check a
        // pointer needs.
        if (engine_.ad_network().close_current() && recorder_ != nullptr) recorder_->advert_closed();
        return;
    }
    // Only a button still where a finger would tap it: the screen may have changed under it.
    Button* button = highlighted_.get_if();
    // The only check before button is dereferenced, so reachable() has to answer false for
    // nullptr.
    if (!view_.reachable(button)) return;
    tap(*button);
}

void InputApplier::background(bool on)
{
    // Minimising can also take the focus away, so the same state may arrive twice; the engine and
    // the recorder hear only of changes.
    if (on == in_background_) return;
    in_background_ = on;
    engine_.notify_background(on);
    if (recorder_ != nullptr) recorder_->background(on);
}

}  // namespace wh::window
