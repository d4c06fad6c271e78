#pragma once
// The game played through the window's input applier as the window's loop plays it, with no
// window: the frame view read again after each step and each tap, and the game's levels started
// as a player starts them. What the window's input tests share.

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "app/play_driver.h"
#include "app/window/advert_overlay.h"
#include "app/window/debug_panel.h"
#include "app/window/input_applier.h"
#include "app/window/tone_audio.h"
#include "app/window/ui_painter.h"
#include "platform/engine.h"
#include "platform/frame_view.h"

namespace wh::window {

// No speakers wanted: SDL's dummy audio, unless the test's environment chose one.
inline ToneAudio quiet()
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return {};
}

struct AppliedGame {
    void refresh()
    {
        view.set_window(window);
        view.build(engine);
        view.set_highlight(applier.highlighted());
    }
    // The pass's events, on the game as the last step left it; `gamepad`: the player used it last.
    void events(std::vector<PlayerInput::Event> list, bool gamepad = false)
    {
        PlayerInput in;
        in.events = std::move(list);
        in.gamepad = gamepad;
        applier.apply(in, window);
    }
    // Feeding level `level` under way: its introduction skipped, its instructions read and its
    // engine button pressed (in level 4 that sends the farmer out on foot).
    void start_feeding_level(int level)
    {
        engine.prefs().set_int("CurrentLevelGameplay1", level);
        driver.launch("AnimalFood");
        driver.frames(1);
        ASSERT_TRUE(driver.click("skip"));
        ASSERT_TRUE(driver.run_until([&] { return driver.find_button("ENGINE") != nullptr; }, 3));
        ASSERT_TRUE(driver.click("ok"));
        ASSERT_TRUE(driver.click("ENGINE"));
        driver.frames(2);
        refresh();
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    FrameView view;
    glm::vec2 window{1280, 720};
    const UiPainter painter{nullptr};
    AdvertOverlay overlay{painter};
    DebugPanel debug;
    ToneAudio audio{quiet()};
    InputApplier applier{driver, view, [this] { refresh(); }, overlay, debug, audio, nullptr};
};

}  // namespace wh::window
