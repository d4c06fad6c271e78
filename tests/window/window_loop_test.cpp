// The window loop's logic without a display: the input mapper (SDL's events as SDL hands them
// over, to the player's input), the fixed stepper (on a clock of the test's own), where a
// script's tap lands on the frame view, a finger on the walking stick, every finger on the driving
// controls at once, and the countdown of a full-screen advert.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "applied_game.h"
#include "app/window/advert_overlay.h"
#include "app/window/debug_panel.h"
#include "app/window/fixed_stepper.h"
#include "app/window/input_applier.h"
#include "app/window/input_mapper.h"
#include "app/window/scripted_tap.h"
#include "app/window/tone_audio.h"
#include "app/window/ui_painter.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "support/temp_dir.h"

namespace wh::window {
namespace {

// ---- The input mapper ---------------------------------------------------------------------

SDL_Event button_event(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event down(int x, int y, Uint8 button = SDL_BUTTON_LEFT) { return button_event(SDL_MOUSEBUTTONDOWN, button, x, y); }
SDL_Event up(int x, int y, Uint8 button = SDL_BUTTON_LEFT) { return button_event(SDL_MOUSEBUTTONUP, button, x, y); }
SDL_Event motion(int x, int y, int dx, int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
SDL_Event key(SDL_Keycode sym)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}
SDL_Event text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}
SDL_Event window_event(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event quit()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

PlayerInput::Text typed(const char* utf8)
{
    PlayerInput::Text t;
    std::strncpy(t.utf8.data(), utf8, t.utf8.size() - 1);
    return t;
}

using P = PlayerInput;

TEST(InputMapper, TurnsSdlEventsIntoThePlayersInputInTheirOrder)
{
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        bool panel_has_mouse;
        std::vector<P::Event> want;
        bool quit;
        bool redraw;
    };
    const Case cases[] = {
        {"a click is a press and a release where they happened, in order",
         {down(10, 20), up(12, 22)}, false, {P::PointerDown{{10, 20}}, P::PointerUp{{12, 22}}}, false, false},
        {"the other mouse buttons are no finger", {down(1, 1, SDL_BUTTON_RIGHT), up(1, 1, SDL_BUTTON_MIDDLE)}, false, {},
         false, false},
        {"a press on the debug panel is the panel's, but a release still lifts the finger",
         {down(5, 5), up(6, 6)}, true, {P::PointerUp{{6, 6}}}, false, false},
        {"the pointer moves with its motion since the last event", {motion(100, 50, -3, 4)}, false,
         {P::PointerMove{{100, 50}, {-3, 4}}}, false, false},
        {"the keys the game answers, and no others",
         {key(SDLK_F1), key(SDLK_a), key(SDLK_ESCAPE), key(SDLK_BACKSPACE), key(SDLK_RETURN)}, false,
         {P::KeyPress{P::Key::debug_panel}, P::KeyPress{P::Key::escape}, P::KeyPress{P::Key::backspace},
          P::KeyPress{P::Key::enter}},
         false, false},
        {"text as typed, a character of several bytes whole", {text("A"), text("\xC3\xA9")}, false,
         {typed("A"), typed("\xC3\xA9")}, false, false},
        {"minimised or out of focus is the background; restored or focused again, the game is back",
         {window_event(SDL_WINDOWEVENT_MINIMIZED), window_event(SDL_WINDOWEVENT_RESTORED),
          window_event(SDL_WINDOWEVENT_FOCUS_LOST), window_event(SDL_WINDOWEVENT_FOCUS_GAINED)},
         false, {P::Background{true}, P::Background{false}, P::Background{true}, P::Background{false}}, false, true},
        {"exposed or resized, the frame is drawn again",
         {window_event(SDL_WINDOWEVENT_EXPOSED), window_event(SDL_WINDOWEVENT_SIZE_CHANGED)}, false, {}, false, true},
        {"nothing counts after the window is closed", {down(1, 1), quit(), up(1, 1), key(SDLK_ESCAPE)}, false,
         {P::PointerDown{{1, 1}}}, true, false},
    };
    const std::array<Uint8, SDL_NUM_SCANCODES> no_keys{};
    for (const Case& c : cases) {
        InputMapper mapper;
        for (const SDL_Event& e : c.events) mapper.add(e, c.panel_has_mouse);
        const PlayerInput got = mapper.take(no_keys.data());
        EXPECT_EQ(got.events, c.want) << c.name;
        EXPECT_EQ(got.quit, c.quit) << c.name;
        EXPECT_EQ(got.redraw, c.redraw) << c.name;
        // Each pass starts empty.
        const PlayerInput next = mapper.take(no_keys.data());
        EXPECT_TRUE(next.events.empty() && !next.quit && !next.redraw) << c.name;
    }
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Every finger down is in each pass's input, where it last was, until it lifts.
TEST(InputMapper, KeepsEveryFingerWhereItIsUntilItLifts)
{
    using F = PlayerInput::Finger;
    const std::array<Uint8, SDL_NUM_SCANCODES> no_keys{};
    InputMapper mapper;
    mapper.add(finger(SDL_FINGERDOWN, 7, 0.1f, 0.8f), false);
    mapper.add(finger(SDL_FINGERDOWN, 3, 0.9f, 0.7f), false);
    EXPECT_EQ(mapper.take(no_keys.data()).fingers, (std::vector<F>{{3, {0.9f, 0.7f}}, {7, {0.1f, 0.8f}}}));
    mapper.add(finger(SDL_FINGERMOTION, 7, 0.2f, 0.8f), false);
    EXPECT_EQ(mapper.take(no_keys.data()).fingers, (std::vector<F>{{3, {0.9f, 0.7f}}, {7, {0.2f, 0.8f}}}))
        << "a finger held still is still down in the next pass";
    mapper.add(finger(SDL_FINGERUP, 3, 0.9f, 0.7f), false);
    EXPECT_EQ(mapper.take(no_keys.data()).fingers, (std::vector<F>{{7, {0.2f, 0.8f}}}));
    mapper.add(finger(SDL_FINGERUP, 7, 0.2f, 0.8f), false);
    EXPECT_TRUE(mapper.take(no_keys.data()).fingers.empty());
}

TEST(InputMapper, ReadsTheDrivingKeysHeldFromTheKeyboardsState)
{
    struct Case {
        std::vector<SDL_Scancode> held;
        DriveKeys want;
    };
    const Case cases[] = {
        {{}, {}},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, {true, false, true, false}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {true, false, false, true}},
        {{SDL_SCANCODE_S, SDL_SCANCODE_A}, {false, true, true, false}},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE}, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        std::array<Uint8, SDL_NUM_SCANCODES> keys{};
        for (SDL_Scancode k : c.held) keys[k] = 1;
        InputMapper mapper;
        const DriveKeys got = mapper.take(keys.data()).held;
        EXPECT_EQ(got.ahead, c.want.ahead);
        EXPECT_EQ(got.back, c.want.back);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.right, c.want.right);
    }
}

// ---- The fixed stepper --------------------------------------------------------------------

TEST(FixedStepper, TurnsRealTimeIntoStepsAndDropsAStall)
{
    constexpr double step = FixedStepper::step_seconds;
    struct Case {
        const char* name;
        std::vector<double> passes;  // the clock at each pass, from 0
        std::vector<int> want;       // the steps of each
    };
    const Case cases[] = {
        {"a pass a step", {step, 2 * step, 3 * step}, {1, 1, 1}},
        {"passes faster than the steps carry the remainder", {0.010, 0.020, 0.034, 0.040}, {0, 1, 1, 0}},
        {"a slow pass plays what it owes", {3 * step, 7 * step}, {3, 4}},
        {"a stall plays four steps, and the rest is not made up", {1.0, 1.0 + step, 1.0 + 2 * step}, {4, 1, 1}},
        {"a clock that stands still owes nothing", {step, step, step}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        FixedStepper stepper(0.0);
        std::vector<int> got;
        for (double t : c.passes) got.push_back(stepper.steps_due(t));
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST(FixedStepper, SaysHowLongUntilTheNextStep)
{
    constexpr double step = FixedStepper::step_seconds;
    FixedStepper stepper(0.0);
    EXPECT_NEAR(stepper.seconds_to_next(0.0), step, 1e-5);
    EXPECT_NEAR(stepper.seconds_to_next(0.25 * step), 0.75 * step, 1e-5);
    EXPECT_EQ(stepper.steps_due(0.25 * step), 0);
    EXPECT_NEAR(stepper.seconds_to_next(0.5 * step), 0.5 * step, 1e-5);
    EXPECT_EQ(stepper.seconds_to_next(1.5 * step), 0.0);  // one is due: no wait
    EXPECT_EQ(stepper.steps_due(1.5 * step), 1);
    EXPECT_NEAR(stepper.seconds_to_next(1.5 * step), 0.5 * step, 1e-5);
    // Woken right on the step's time, the step is due: the loop does not come back to wait again.
    EXPECT_EQ(stepper.steps_due(1.5 * step + stepper.seconds_to_next(1.5 * step)), 1);
}

// ---- Where a script's tap lands ------------------------------------------------------------

// A screen of UI in an engine of its own: elements on the canvas, each drawn after those made
// before it, in a window two thirds of the canvas.
struct Screen {
    SceneObject& element(const std::string& name, glm::vec2 centre, glm::vec2 size)
    {
        SceneObject& o = engine.create_object(name);
        o.add<UiRect>().pin({0, 0}, size, centre - size * 0.5f);
        return o;
    }
    Button& button(const std::string& name, glm::vec2 centre, glm::vec2 size = {300, 120})
    {
        SceneObject& o = element(name, centre, size);
        o.add<Image>();
        return o.add<Button>();
    }
    // Where a script's tap on `b` lands, on the screen as it stands.
    TapPoint tap(Button& b, bool advert = false)
    {
        view.set_window(window);
        view.build(engine);
        return aim_tap(view, advert, b, window);
    }

    testing::TempDir dir;
    Engine engine{{dir.path()}};
    FrameView view;
    glm::vec2 window{1280, 720};
};

TEST(ScriptedTap, LandsOnTheMiddleOfTheButtonWhenNothingElseIsOnTopThere)
{
    Screen s;
    Button& play = s.button("Play", {960, 600});
    s.button("Quit", {960, 800});
    // Over a corner of Play, not its middle; and a text alone takes no touch.
    s.element("Badge", {1090, 560}, {60, 60}).add<Image>();
    s.element("Caption", {960, 600}, {400, 60}).add<Text>().text = "Play";
    const TapPoint got = s.tap(play);
    ASSERT_TRUE(got.at) << got.why;
    EXPECT_FLOAT_EQ(got.at->x, 640.0f);
    EXPECT_FLOAT_EQ(got.at->y, 400.0f);
}

TEST(ScriptedTap, SaysWhyItCannotLand)
{
    struct Case {
        const char* name;
        std::function<Button&(Screen&)> make;
        bool advert;
        std::string why;
    };
    const Case cases[] = {
        {"a panel drawn over its middle",
         [](Screen& s) -> Button& {
             Button& b = s.button("Play", {960, 600});
             s.element("Settings panel", {960, 540}, {1000, 700}).add<Image>();
             return b;
         },
         false, "the button Play is covered by Settings panel where a finger taps it"},
        {"another button over it",
         [](Screen& s) -> Button& {
             Button& b = s.button("Play", {960, 600});
             s.button("Overlap", {960, 610});
             return b;
         },
         false, "the button Play is covered by Overlap where a finger taps it"},
        {"off the screen", [](Screen& s) -> Button& { return s.button("Hidden", {2400, 600}); }, false,
         "the button Hidden is off the screen"},
        {"no place on screen at all", [](Screen& s) -> Button& { return s.engine.create_object("Bare").add<Button>(); },
         false, "the button Bare has no place on screen"},
        {"under a full-screen advert", [](Screen& s) -> Button& { return s.button("Play", {960, 600}); }, true,
         "a full-screen advert covers Play"},
    };
    for (const Case& c : cases) {
        Screen s;
        const TapPoint got = s.tap(c.make(s), c.advert);
        EXPECT_FALSE(got.at) << c.name;
        EXPECT_EQ(got.why, c.why) << c.name;
    }
}

// ---- A finger on the walking stick ----------------------------------------------------------

// Feeding level 4 with its farmer out on foot, the walking stick on screen, played through the
// window's input applier as the loop plays it.
class OnFootInTheWindow : public ::testing::Test, protected AppliedGame {
protected:
    void SetUp() override { start_feeding_level(4); }
    // The walking stick's element in the view, or nullptr.
    const FrameElement* stick() const
    {
        for (const FrameElement& e : view.elements())
            if (e.control == DrivingControl::walking_stick) return &e;
        return nullptr;
    }
    // A point of the stick's picture, from its middle by `along` of its half size, in the window.
    glm::vec2 on_stick(glm::vec2 along) const
    {
        const ScreenRect r = FrameView::to_window(stick()->rect, window);
        return r.centre() + along * r.size() * 0.5f;
    }
    // One step with no keys held, as the loop plays it.
    void step()
    {
        applier.before_step({}, window);
        driver.frames(1);
        refresh();
    }
};

// The finger takes hold where it goes down on the stick, pushes it as far as its edge wherever
// it goes, and the knob follows it; the walker walks as it is pushed, and the truck stands.
TEST_F(OnFootInTheWindow, AFingerOnTheWalkingStickWalksTheWalkerAndTheKnobFollowsIt)
{
    ASSERT_NE(stick(), nullptr) << "no walking stick on foot";
    Walker& walker = require(engine.find_component<Walker>(), "the walker");
    VehicleController& truck = require(engine.find_component<VehicleController>(), "the truck");
    const glm::vec2 centre = on_stick({0, 0});
    events({PlayerInput::PointerDown{centre}});
    struct Case {
        glm::vec2 along;  // where the finger is, in the stick's half sizes from its middle
        float throttle, steering;
        glm::vec2 knob;
    };
    const Case cases[] = {
        {{0, 0}, 0, 0, {0, 0}},
        {{0, -0.5f}, 0.5f, 0, {0, -0.5f}},
        {{0.5f, 0}, 0, 0.5f, {0.5f, 0}},
        {{0, -3}, 1, 0, {0, -1}},        // beyond its edge: pushed all the way
        {{-3, 3}, -0.707f, -0.707f, {-0.7071f, 0.7071f}},
    };
    glm::vec2 at = centre;
    for (const Case& c : cases) {
        const glm::vec2 to = on_stick(c.along);
        events({PlayerInput::PointerMove{to, to - at}});
        at = to;
        step();
        SCOPED_TRACE(std::to_string(c.along.x) + ", " + std::to_string(c.along.y));
        EXPECT_NEAR(walker.throttle, c.throttle, 1e-3f);
        EXPECT_NEAR(walker.steering, c.steering, 1e-3f);
        EXPECT_EQ(truck.throttle, 0.0f);
        EXPECT_NEAR(stick()->knob.x, c.knob.x, 1e-3f);
        EXPECT_NEAR(stick()->knob.y, c.knob.y, 1e-3f);
    }
    events({PlayerInput::PointerUp{at}});
    step();
    EXPECT_EQ(walker.throttle, 0.0f);
    EXPECT_EQ(stick()->knob, glm::vec2(0.0f));

    // A finger that went down elsewhere does not take hold of the stick as it crosses it.
    const glm::vec2 elsewhere{640, 360};
    events({PlayerInput::PointerDown{elsewhere}, PlayerInput::PointerMove{on_stick({0, -0.5f}), {}}});
    step();
    EXPECT_EQ(walker.throttle, 0.0f);
    EXPECT_EQ(stick()->knob, glm::vec2(0.0f));
    events({PlayerInput::PointerUp{on_stick({0, -0.5f})}});
}

// A second finger takes hold of the stick while the first rests elsewhere: the walker walks as
// the second pushes, the knob follows it, and it keeps hold beyond the stick's edge.
TEST_F(OnFootInTheWindow, ASecondFingerOnTheStickWalksWhileTheFirstRestsElsewhere)
{
    ASSERT_NE(stick(), nullptr) << "no walking stick on foot";
    Walker& walker = require(engine.find_component<Walker>(), "the walker");
    const glm::vec2 elsewhere{640, 360};
    auto fingers = [&](std::vector<std::pair<std::int64_t, glm::vec2>> down) {
        PlayerInput in;
        for (const auto& [id, at] : down) in.fingers.push_back({id, at / window});
        applier.apply(in, window);
        step();
    };
    fingers({{1, elsewhere}, {2, on_stick({0, 0})}});
    fingers({{1, elsewhere}, {2, on_stick({0, -0.5f})}});
    EXPECT_NEAR(walker.throttle, 0.5f, 1e-3f);
    EXPECT_NEAR(stick()->knob.y, -0.5f, 1e-3f);
    fingers({{1, elsewhere}, {2, on_stick({0, -3})}});
    EXPECT_NEAR(walker.throttle, 1.0f, 1e-3f);
    fingers({{1, on_stick({0, -0.5f})}});
    EXPECT_EQ(walker.throttle, 0.0f) << "a finger that went down elsewhere takes no hold as it crosses the stick";
    EXPECT_EQ(stick()->knob, glm::vec2(0.0f));
}

// Paused, the walking controls make way for the loading panel and the walker gets nothing, keys
// and all; Escape, the screen's way back, is the pause on foot.
TEST_F(OnFootInTheWindow, EscapePausesOnFootAndThePausedWalkerGetsNoInput)
{
    Walker& walker = require(engine.find_component<Walker>(), "the walker");
    const glm::vec2 pushed = on_stick({0, -1});
    events({PlayerInput::KeyPress{PlayerInput::Key::escape}});
    EXPECT_TRUE(require(engine.find_object("Dummy loading"), "the loading panel").active_self());
    events({PlayerInput::PointerDown{pushed}});
    applier.before_step({true, false, false, false}, window);
    EXPECT_EQ(walker.throttle, 0.0f);
    EXPECT_EQ(walker.steering, 0.0f);
    driver.frames(1);
    refresh();
    EXPECT_EQ(stick(), nullptr) << "the walking controls stay up under the loading panel";
}

// ---- Fingers on the driving controls ----------------------------------------------------------

// A transport level with the buttons scheme (a pair of arrows, a pedal and a brake) up: every
// finger on them drives at once, one thumb steering and the other on a pedal.
TEST(DrivingFingers, EveryFingerOnTheDrivingControlsDrivesAtOnce)
{
    VehicleController::set_control_scheme(0);
    PlayDriver driver;
    Engine& engine = driver.engine();
    driver.launch("GAMEPLAY");
    driver.frames(1);
    require(engine.find_object("Driving controls"), "the driving controls").set_active(true);
    VehicleController& truck = require(DrivingInput::truck(engine), "the truck");
    FrameView view;
    const glm::vec2 window{844, 390};
    auto refresh = [&] {
        view.set_window(window);
        view.build(engine);
    };
    refresh();
    auto centre_of = [&](DrivingControl control) {
        for (const FrameElement& e : view.elements())
            if (e.control == control) return FrameView::to_window(e.rect, window).centre() / window;
        ADD_FAILURE() << "no " << enum_names(control)[static_cast<std::size_t>(control)] << " on screen";
        return glm::vec2(-1.0f);
    };
    const UiPainter painter{nullptr};
    AdvertOverlay overlay{painter};
    DebugPanel debug;
    ToneAudio audio{quiet()};
    InputApplier applier{driver, view, refresh, overlay, debug, audio, nullptr};

    using enum DrivingControl;
    struct Case {
        const char* name;
        std::vector<glm::vec2> fingers;
        float throttle, steering;
    };
    const Case cases[] = {
        {"left and the pedal", {centre_of(steer_left), centre_of(accelerator)}, 1, -1},
        {"the brake and right", {centre_of(brake), centre_of(steer_right)}, -1, 1},
        {"one finger on the pedal, one on no control", {centre_of(accelerator), {0.5f, 0.3f}}, 1, 0},
        {"no finger", {}, 0, 0},
    };
    std::int64_t id = 0;
    for (const Case& c : cases) {
        PlayerInput in;
        for (const glm::vec2& at : c.fingers) in.fingers.push_back({++id, at});
        applier.apply(in, window);
        applier.before_step({}, window);
        EXPECT_EQ(truck.throttle, c.throttle) << c.name;
        EXPECT_EQ(truck.steering, c.steering) << c.name;
    }
}

// ---- The advert's countdown -----------------------------------------------------------------

// The component an advert is loaded for.
class Asker : public Component {
    WH_COMPONENT(Asker)
};

// A full-screen advert of `format` on screen in `engine`, the player's to close (none closes
// by itself), or nullptr.
std::shared_ptr<FullScreenAd> show_advert(Engine& engine, Asker& owner, AdFormat format)
{
    AdNetwork& ads = engine.ad_network();
    ads.set_auto_close(false);
    std::shared_ptr<FullScreenAd> ad;
    ads.load(owner, format, "wildhaul-test/advert", {}, [&ad](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) {
        ad = std::move(a);
    });
    for (int i = 0; i < 120 && !ad; ++i) engine.frame(1.0 / 60);
    if (!ad) return nullptr;
    ad->show([](const AdReward&) {});
    for (int i = 0; i < 10 && ads.on_screen() == AdOnScreen::none; ++i) engine.frame(1.0 / 60);
    return ads.on_screen() == AdOnScreen::none ? nullptr : ad;
}

TEST(AdvertCountdown, ARewardedAdvertEarnsItsRewardOnceWatchedToTheEndOfItsCountdown)
{
    struct Case {
        AdFormat format;
        int frames;         // watched, after it came up
        double seconds_left;
        bool reward_due;
    };
    const Case cases[] = {
        {AdFormat::rewarded, 0, 5.0, false},
        {AdFormat::rewarded, 60, 4.0, false},
        {AdFormat::rewarded, 299, 5.0 - 299.0 / 60, false},
        {AdFormat::rewarded, 301, 0.0, true},
        {AdFormat::rewarded, 600, 0.0, true},
        {AdFormat::rewarded_interstitial, 301, 0.0, true},
        // The others count down too, to when they can be closed, and earn nothing.
        {AdFormat::interstitial, 120, 3.0, false},
        {AdFormat::interstitial, 301, 0.0, false},
        {AdFormat::app_open, 301, 0.0, false},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        Engine engine{{dir.path()}};
        Asker& owner = engine.create_object("manager").add<Asker>();
        const UiPainter painter(nullptr);
        AdvertOverlay overlay(painter);
        overlay.update(engine);
        ASSERT_TRUE(show_advert(engine, owner, c.format)) << int(c.format);
        overlay.update(engine);  // the frame it came up
        for (int i = 0; i < c.frames; ++i) {
            engine.frame(1.0 / 60);
            overlay.update(engine);
        }
        const std::string name = "format " + std::to_string(int(c.format)) + " after " + std::to_string(c.frames);
        EXPECT_TRUE(overlay.covering(engine)) << name;
        EXPECT_NEAR(overlay.seconds_left(engine), c.seconds_left, 1e-6) << name;
        EXPECT_EQ(overlay.take_reward_due(engine), c.reward_due) << name;
        EXPECT_FALSE(overlay.take_reward_due(engine)) << name << ": a reward is due once";
    }
}

TEST(AdvertCountdown, ANewAdvertCountsDownAfresh)
{
    testing::TempDir dir;
    Engine engine{{dir.path()}};
    Asker& owner = engine.create_object("manager").add<Asker>();
    const UiPainter painter(nullptr);
    AdvertOverlay overlay(painter);
    ASSERT_TRUE(show_advert(engine, owner, AdFormat::rewarded));
    overlay.update(engine);
    for (int i = 0; i < 120; ++i) {
        engine.frame(1.0 / 60);
        overlay.update(engine);
    }
    // Closed early: no reward, and the next advert's countdown starts from its own beginning.
    ASSERT_TRUE(engine.ad_network().close_current());
    engine.frame(1.0 / 60);
    overlay.update(engine);
    EXPECT_FALSE(overlay.covering(engine));
    EXPECT_FALSE(overlay.take_reward_due(engine));
    ASSERT_TRUE(show_advert(engine, owner, AdFormat::rewarded));
    overlay.update(engine);
    EXPECT_NEAR(overlay.seconds_left(engine), 5.0, 1e-6);
    EXPECT_FALSE(overlay.take_reward_due(engine));
}

}  // namespace
}  // namespace wh::window
