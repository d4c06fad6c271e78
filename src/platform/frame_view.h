#pragma once
// One frame as a front end sees it: a read-only view of what the player sees and hears, built
// from the scene model after each game step (build), in the front end's own terms — roles, never
// names. The game's picture, clip and texture names stay in the model, where the game and its
// scripts read them; here an image says what it is (ImageRole, Icon, DrivingControl), a sound
// what kind it is (SoundKind, SoundEffect), a surface how it looks (a colour and a pattern).
//
//   world   the current camera (Engine::current_camera's rule), and every visible part of every
//           active visual with its world transform and its colour, the material's tint and its
//           texture's look already applied: opaque parts grouped by shape, so that parts sharing
//           a mesh can be drawn together, then the translucent ones farthest first.
//   UI      every UI element active in the hierarchy, in draw order (ui_draw_order), with its
//           rectangle on the canvas, its image's role, whether it is marked as the player's
//           choice, how far a steering wheel turns and where a stick's knob stands (from the
//           running truck's input), its text, its button's label and state, and the handles a
//           front end taps (Button) or types into (TextBase).
//   sound   the sounds started since the last build, whether music or an ambience is playing,
//           and the player's sound setting (Services::sound_on).
//   adverts the full-screen advert on screen and the banners shown.
//
// The canvas is the reference 1920 × 1080 stretched to the window's shape (set_window): exactly
// 1920 × 1080 for a 16:9 window, wider or taller otherwise, as UiRect lays elements out; a
// rectangle on it maps to the window by one scale (to_window).
//
// revision() moves exactly when something drawn changes: a part, an element, the camera, the
// adverts, or the pointer's hover and press, the stick it holds, the focused field and the
// gamepad's highlight the front end reports. A
// front end draws only when it moved. Sounds are heard, not drawn: they do not move it.
//
// The build keeps its buffers from frame to frame and finds the model's visuals, cameras, UI
// elements and sounds once per change of the hierarchy's shape (Engine::hierarchy_generation),
// so a steady frame allocates nothing and casts nothing. The handles (Button, TextBase) hold
// until the next game step.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/ad_network.h"
#include "platform/colour.h"
#include "platform/roles.h"
#include "platform/ui_rect.h"
#include "platform/visual.h"

namespace wh {

class Button;
class Engine;
class SceneObject;
class TextBase;

// ---- The world ------------------------------------------------------------------------------

struct FramePart {
    VisualShape shape = VisualShape::box;
    // The unit shape (VisualShape's, centred on the origin) to the world: the object's pose, the
    // part's offset and its size.
    glm::mat4 transform{1.0f};
    Colour colour;  // the part's own × the material's tint × its texture's tint
    SurfacePattern pattern = SurfacePattern::plain;

    friend bool operator==(const FramePart&, const FramePart&) = default;
};

struct FrameCamera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along +Z, +Y up
    float field_of_view = 60.0f;                 // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000.0f;

    friend bool operator==(const FrameCamera&, const FrameCamera&) = default;
};

// ---- The UI ---------------------------------------------------------------------------------

enum class TextStyle : unsigned char { none, plain, rich };

struct FrameElement {
    ScreenRect rect;  // on the canvas
    const SceneObject* object = nullptr;  // whose element it is, for a tool's messages

    // Its image, when it has one.
    bool has_image = false;
    ImageRole role = ImageRole::block;
    Icon icon = Icon::none;
    std::uint8_t variant = 0;
    DrivingControl control = DrivingControl::none;
    Colour colour;
    float fill = 1.0f;  // 0..1
    bool selected = false;  // the player's current choice among its like
    // A steering wheel's turn, radians clockwise: the running truck's steering as it shows it.
    float turn = 0.0f;
    // A stick's knob (is_stick), each axis -1..1 of its half size from its middle (+y down), kept
    // within the unit circle: where the finger holding it is; with no finger on it, the truck's
    // joystick shows the truck's steering and throttle and the walking stick stands in the middle.
    glm::vec2 knob{0.0f};

    // Its text, when it has one: as written (a rich text keeps its size mark-up).
    TextStyle text_style = TextStyle::none;
    std::string text;
    float font_size = 0.0f;  // canvas pixels
    Colour text_colour;
    TextBase* field = nullptr;  // a text field's text, to type into
    bool focused = false;       // the field the front end types into

    // Its button, when it has one.
    Button* button = nullptr;
    std::string label;  // empty for a picture-only button
    float label_size = 0.0f;
    Colour label_colour;
    bool interactable = false;  // a tap can land: active and interactable
    bool back_action = false;   // the scene's "back": what Escape taps
    bool hovered = false;       // under the pointer, and interactable
    bool pressed = false;       // held down on, with the pointer still over it
    bool highlighted = false;   // the gamepad's highlight is on it: what its A presses
};

// The topmost element under a point that takes a touch (one with an image or a button), and its
// button when a tap can land on it.
struct FrameHit {
    const FrameElement* element = nullptr;
    Button* button = nullptr;
};

// ---- Sound and adverts ----------------------------------------------------------------------

struct SoundStart {
    SoundKind kind = SoundKind::effect;
    SoundEffect effect = SoundEffect::chime;

    friend bool operator==(const SoundStart&, const SoundStart&) = default;
};

struct FrameBanner {
    BannerPosition position = BannerPosition::top;
    BannerSize size = BannerSize::standard;

    friend bool operator==(const FrameBanner&, const FrameBanner&) = default;
};

struct FrameAdvert {
    AdOnScreen on_screen = AdOnScreen::none;
    double seconds_shown = 0.0;  // of real time, since it came up
};

// ---- The view -------------------------------------------------------------------------------

// A steering wheel at full lock turns this far either way (radians).
inline constexpr float wheel_full_turn = 2.0f;

class FrameView {
public:
    FrameView();
    ~FrameView();
    FrameView(const FrameView&) = delete;
    FrameView& operator=(const FrameView&) = delete;

    // Reads the model as it stands. Call after every step (the sounds started are those since
    // the last build), after a tap (its bindings change what the next touch lands on) and
    // whenever the window's shape changed.
    void build(Engine& engine);
    // Moves exactly when something drawn changed since the last reading of it.
    std::uint64_t revision() const { return revision_; }

    // ---- World
    // The view the player sees, or nullptr: a screen of UI only.
    const FrameCamera* camera() const { return has_camera_ ? &camera_ : nullptr; }
    // Opaque parts, grouped by shape in VisualShape's order.
    std::span<const FramePart> opaque() const { return opaque_; }
    // The opaque parts of one shape: one run of opaque().
    std::span<const FramePart> opaque(VisualShape shape) const;
    // Translucent parts (alpha below 1), farthest from the camera first.
    std::span<const FramePart> translucent() const { return translucent_; }

    // ---- UI
    std::span<const FrameElement> elements() const
    {
        return std::span<const FrameElement>(elements_).first(element_count_);
    }
    // The window the UI is laid out for (the reference canvas until told); takes effect at the
    // next build.
    void set_window(const glm::vec2& window) { window_ = window; }
    glm::vec2 canvas() const { return canvas_for(window_); }
    // Canvas pixels to window pixels, as UiRect scales them.
    static float scale(const glm::vec2& window) { return UiRect::scale(window); }
    static glm::vec2 canvas_for(const glm::vec2& window);
    static ScreenRect to_window(const ScreenRect& on_canvas, const glm::vec2& window);
    static glm::vec2 to_canvas(const glm::vec2& window_point, const glm::vec2& window);
    // What a touch at `point` (canvas pixels) lands on, as a touch lands on the topmost graphic.
    FrameHit hit(const glm::vec2& point) const;
    // The button Escape taps: the topmost back action a tap can land on, or nullptr.
    Button* back() const;
    // What the front end's pointer does: the button under it, the button it went down on (while
    // held; nullptr otherwise), and the text field typed into. Marks the elements at once.
    void set_pointer(const Button* hovered, const Button* held_on);
    void set_focus(const TextBase* field);
    // Whether a tap on the middle of `button`'s place lands on it: shown, interactable, uncovered.
    bool reachable(const Button* button) const;
    // The button the gamepad's highlight is on (nullptr: none shown).
    void set_highlight(const Button* button);
    // The buttons a gamepad reaches: those a tap can land on where a finger taps them (their
    // middle), so nothing covered. From `from`'s middle, the nearest one `toward` that way (a
    // unit vector on the canvas, +y down), ahead of it rather than aside; `from` when there is
    // none that way. With `from` not among them (none yet, or gone with its screen), the one
    // nearest the canvas's middle. nullptr when there is none.
    Button* next_button(const Button* from, const glm::vec2& toward) const;
    // The stick a finger holds (the element of `stick`, its object; nullptr: none) and where the
    // finger is now, on the canvas: its knob follows the finger.
    void set_stick(const SceneObject* stick, const glm::vec2& at);
    // The driving controls a finger holds once it went down on them, wherever it moves.
    static bool is_stick(DrivingControl control)
    {
        return control == DrivingControl::joystick || control == DrivingControl::walking_stick;
    }
    // How far a finger at `at` pushes a stick laid out at `rect`: FrameElement::knob.
    static glm::vec2 stick_offset(const ScreenRect& rect, const glm::vec2& at);

    // ---- Sound
    std::span<const SoundStart> sounds() const { return sounds_; }
    bool music() const { return music_; }
    bool ambience() const { return ambience_; }
    bool sound_on() const { return sound_on_; }

    // ---- Adverts
    const FrameAdvert& advert() const { return advert_; }
    std::span<const FrameBanner> banners() const { return banners_; }

    // Parts and elements of the last build, for a front end's own counts.
    std::size_t part_count() const { return opaque_.size() + translucent_.size(); }

private:
    struct Cache;  // what the build found in the model, renewed when the hierarchy reshapes

    std::span<FrameElement> marked_elements() { return std::span<FrameElement>(elements_).first(element_count_); }
    bool mark_pointer();
    void moved() { ++revision_; }

    std::unique_ptr<Cache> cache_;
    std::uint64_t revision_ = 0;
    glm::vec2 window_ = UiRect::reference;

    bool has_camera_ = false;
    FrameCamera camera_;
    std::vector<FramePart> opaque_;
    std::vector<FramePart> translucent_;
    std::size_t shape_start_[5] = {};  // opaque_'s run of each shape: [start[s], start[s + 1])
    // The build's own buffers, kept for the next.
    std::vector<FramePart> gathered_, placed_, next_translucent_;
    std::vector<std::pair<float, std::uint32_t>> depths_;

    std::vector<FrameElement> elements_;  // never shrinks: the texts keep their room
    std::size_t element_count_ = 0;
    const Button* hovered_ = nullptr;
    const Button* held_on_ = nullptr;
    const TextBase* focus_ = nullptr;
    const Button* highlight_ = nullptr;
    const SceneObject* stick_ = nullptr;
    glm::vec2 stick_at_{0.0f};
    glm::vec2 truck_knob_{0.0f};  // the running truck's steering and throttle, as its joystick shows them

    std::vector<SoundStart> sounds_;
    bool music_ = false;
    bool ambience_ = false;
    bool sound_on_ = true;

    FrameAdvert advert_;
    double advert_since_ = 0.0;
    std::vector<FrameBanner> banners_;
};

}  // namespace wh
