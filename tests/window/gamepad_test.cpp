// A gamepad in the window, without a display or a gamepad: SDL's game-controller events as SDL
// hands them over, through the input mapper, and the player's input they make played on the game
// through the input applier — the highlight the D-pad moves, what A presses, what the stick and
// the triggers drive.

#include <gtest/gtest.h>

#include <SDL.h>

#include <glm/geometric.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "app/window/input_mapper.h"
#include "applied_game.h"
#include "core/store_keys.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"

namespace wh::window {
namespace {

using P = PlayerInput;

SDL_Event axis(Uint8 which, Sint16 value)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = value;
    return e;
}
SDL_Event pad_button(Uint8 which)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = which;
    return e;
}
SDL_Event of_type(Uint32 type)
{
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(GamepadMapping, TheStickAndTriggersAreHeldAndTheButtonsAreEvents)
{
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        P::PadAxes pad;
        std::vector<P::Event> want;
        bool gamepad;
    };
    const Case cases[] = {
        {"the left stick steers and, pushed up, is ahead",
         {axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)}, {1, 1, 0, 0}, {}, true},
        {"half way past the dead zone is half way", {axis(SDL_CONTROLLER_AXIS_LEFTX, -19660)}, {-0.5f, 0, 0, 0}, {}, true},
        {"within the dead zone is rest, and not yet the gamepad in use",
         {axis(SDL_CONTROLLER_AXIS_LEFTX, 6000), axis(SDL_CONTROLLER_AXIS_LEFTY, -6000)}, {}, {}, false},
        {"the right trigger is the accelerator, the left the brake",
         {axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)}, {0, 0, 1, 1}, {},
         true},
        {"the right stick drives nothing", {axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767)}, {}, {}, false},
        {"the D-pad moves the highlight, A presses, Start is the way back; other buttons do nothing",
         {pad_button(SDL_CONTROLLER_BUTTON_DPAD_UP), pad_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
          pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), pad_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
          pad_button(SDL_CONTROLLER_BUTTON_A), pad_button(SDL_CONTROLLER_BUTTON_START),
          pad_button(SDL_CONTROLLER_BUTTON_Y)},
         {},
         {P::PadMove{P::Direction::up}, P::PadMove{P::Direction::right}, P::PadMove{P::Direction::down},
          P::PadMove{P::Direction::left}, P::PadPress{}, P::KeyPress{P::Key::escape}},
         true},
        {"a gamepad unplugged lets go of its stick",
         {axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
          of_type(SDL_CONTROLLERDEVICEREMOVED)},
         {}, {}, true},
        {"the mouse or a key after it, and the gamepad is no longer in use",
         {pad_button(SDL_CONTROLLER_BUTTON_A), of_type(SDL_MOUSEBUTTONDOWN)}, {}, {P::PadPress{}}, false},
    };
    const std::array<Uint8, SDL_NUM_SCANCODES> no_keys{};
    for (const Case& c : cases) {
        InputMapper mapper;
        for (const SDL_Event& e : c.events) mapper.add(e, false);
        const PlayerInput got = mapper.take(no_keys.data());
        EXPECT_EQ(got.events, c.want) << c.name;
        EXPECT_NEAR(got.pad.steer, c.pad.steer, 1e-3f) << c.name;
        EXPECT_NEAR(got.pad.ahead, c.pad.ahead, 1e-3f) << c.name;
        EXPECT_NEAR(got.pad.accelerator, c.pad.accelerator, 1e-3f) << c.name;
        EXPECT_NEAR(got.pad.brake, c.pad.brake, 1e-3f) << c.name;
        EXPECT_EQ(got.gamepad, c.gamepad) << c.name;
        // A stick stays where it was pushed from one pass to the next; the buttons were once.
        const PlayerInput next = mapper.take(no_keys.data());
        EXPECT_TRUE(next.events.empty()) << c.name;
        EXPECT_EQ(next.pad, got.pad) << c.name;
    }
}

// The game, played through the window's input applier as the loop plays it, by a gamepad.
class GamepadInTheGame : public ::testing::Test, protected AppliedGame {
protected:
    void pad(std::vector<P::Event> list)
    {
        events(std::move(list), true);
        refresh();
    }
    // Presses the D-pad's four ways in a fixed, varied order until the highlight is on
    // `target`; false when it never gets there.
    bool highlight(const Button* target)
    {
        const P::Direction ways[] = {P::Direction::up, P::Direction::down, P::Direction::left, P::Direction::right};
        std::uint32_t seed = 1;
        for (int presses = 0; presses < 400 && applier.highlighted() != target; ++presses) {
            seed = seed * 1664525u + 1013904223u;
            pad({P::PadMove{ways[(seed >> 16) % 4]}});
        }
        return applier.highlighted() == target;
    }
    void step(const P::PadAxes& axes)
    {
        applier.before_step({}, window, axes);
        driver.frames(1);
        refresh();
    }
    const FrameElement* highlighted_element() const
    {
        for (const FrameElement& e : view.elements())
            if (e.highlighted) return &e;
        return nullptr;
    }
};

// The D-pad walks the highlight over the menu's buttons, each way to the nearest that way; A
// presses the one it is on, as a tap would; the highlight shows only while the gamepad is used.
TEST_F(GamepadInTheGame, TheDpadMovesTheHighlightBetweenTheButtonsAndAPressesIt)
{
    driver.launch("MainMenu");
    driver.frames(2);
    refresh();
    pad({P::PadMove{P::Direction::right}});
    const Button* first = applier.highlighted();
    ASSERT_NE(first, nullptr) << "the first press of the D-pad highlights a button";
    ASSERT_NE(highlighted_element(), nullptr) << "the highlight is marked on the view, for the painter to draw";
    EXPECT_TRUE(view.reachable(first));

    // Each way moves to a button that lies that way, or stays where there is none.
    for (P::Direction way : {P::Direction::up, P::Direction::down, P::Direction::left, P::Direction::right}) {
        const glm::vec2 from = highlighted_element()->rect.centre();
        pad({P::PadMove{way}});
        const glm::vec2 to = highlighted_element()->rect.centre();
        const glm::vec2 toward = way == P::Direction::up     ? glm::vec2(0, -1)
                                 : way == P::Direction::down ? glm::vec2(0, 1)
                                 : way == P::Direction::left ? glm::vec2(-1, 0)
                                                             : glm::vec2(1, 0);
        EXPECT_GE(glm::dot(to - from, toward), 0.0f) << "moved the wrong way";
    }

    // The settings button, reached by the D-pad and pressed by A, opens the settings; there A
    // chooses the steering wheel.
    ASSERT_TRUE(highlight(driver.find_button("Seeting"))) << "the D-pad cannot reach the settings button";
    pad({P::PadPress{}});
    driver.frames(1);
    refresh();
    EXPECT_EQ(applier.highlighted(), nullptr) << "the ring stays on the settings button under the settings";
    Button* wheel = driver.find_button("ChangeControl", 2);
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(highlight(wheel)) << "the D-pad cannot reach the steering wheel's button";
    pad({P::PadPress{}});
    EXPECT_EQ(engine.prefs().get_int(keys::Controll), 2);

    // The mouse in use again: no highlight shows.
    applier.apply(P{}, window);
    EXPECT_EQ(applier.highlighted(), nullptr);
}

// Driving, the stick steers and the triggers are the pedals; on foot the stick walks.
TEST_F(GamepadInTheGame, TheStickSteersTheTriggersDriveAndOnFootTheStickWalks)
{
    auto running_truck = [&]() -> VehicleController* {
        for (Component* component : engine.components())
            if (auto* v = dynamic_cast<VehicleController*>(component); v != nullptr && v->active()) return v;
        return nullptr;
    };
    start_feeding_level(1);  // driven all the way
    ASSERT_EQ(engine.find_component<Walker>(), nullptr);
    struct Case {
        P::PadAxes pad;
        float throttle, steering;
    };
    const Case cases[] = {
        {{0.5f, 0, 1, 0}, 1, 0.5f},
        {{-1, 0, 0, 1}, -1, -1},
        {{0, 1, 0.25f, 0}, 0.25f, 0},  // pushed up, the stick is no pedal
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        step(c.pad);
        VehicleController* truck = running_truck();
        ASSERT_NE(truck, nullptr);
        EXPECT_NEAR(truck->throttle, c.throttle, 1e-3f);
        EXPECT_NEAR(truck->steering, c.steering, 1e-3f);
    }

    start_feeding_level(4);  // on foot
    Walker* walker = engine.find_component<Walker>();
    ASSERT_NE(walker, nullptr) << "no one on foot in feeding level 4";
    step({0.5f, 1, 0, 0});
    EXPECT_NEAR(walker->throttle, 1.0f, 1e-3f);
    EXPECT_NEAR(walker->steering, 0.5f, 1e-3f);
    if (VehicleController* truck = running_truck()) {
        EXPECT_EQ(truck->throttle, 0.0f) << "the truck stands while he walks";
    }
}

}  // namespace
}  // namespace wh::window
