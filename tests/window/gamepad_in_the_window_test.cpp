// A gamepad plugged in while the menu plays in the real window (on the display the test runs
// under): SDL's own virtual gamepad, attached once the game is under way, is picked up, and its
// D-pad puts the highlight's ring round a button on screen, where it shows in a screenshot.

#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "app/play_driver.h"
#include "app/window/gl_window.h"
#include "app/window/palette.h"
#include "app/window/presenter.h"
#include "app/window/sdl_library.h"
#include "app/window/ui_context.h"
#include "app/window/window_app.h"
#include "app/window/window_loop.h"
#include "support/temp_dir.h"

namespace wh::window {
namespace {

namespace fs = std::filesystem;

// The share of the PNG's pixels within `tolerance` of `colour` in each channel; -1 when it cannot
// be read.
double share_of(const fs::path& png, const Colour& colour, int tolerance)
{
    int w = 0, h = 0;
    const std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(png.c_str(), &w, &h, nullptr, 3), stbi_image_free);
    if (pixels == nullptr) return -1.0;
    const int want[3] = {int(colour.r * 255 + 0.5f), int(colour.g * 255 + 0.5f), int(colour.b * 255 + 0.5f)};
    long hits = 0;
    for (long i = 0; i < long(w) * h; ++i) {
        const unsigned char* p = pixels.get() + i * 3;
        hits += std::abs(p[0] - want[0]) <= tolerance && std::abs(p[1] - want[1]) <= tolerance &&
                std::abs(p[2] - want[2]) <= tolerance;
    }
    return double(hits) / (double(w) * h);
}

TEST(GamepadInTheWindow, APadPluggedInWhilePlayingPutsTheHighlightRingOnScreen)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
    const testing::TempDir folder;
    const fs::path before = folder.path() / "before.png", after = folder.path() / "after.png";
    SdlLibrary sdl;
    GlWindow window(640, 360);
    UiContext ui(window);
    const std::vector<ScreenshotRequest> shots{{1.0, before}, {3.0, after}};
    Presenter presenter(window, ui, shots, {});
    WindowOptions options;
    options.scene = "MainMenu";
    PlayDriver driver(folder.path() / "data");
    WindowLoop loop(window, ui, presenter, options, driver, nullptr);

    SDL_Joystick* pad = nullptr;
    bool pressed = false;
    while (loop.pass() && !presenter.all_shots_taken()) {
        const double clock = driver.engine().real_time();
        if (pad == nullptr && clock >= 1.2) {
            const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                        SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(index, 0) << SDL_GetError();
            pad = SDL_JoystickOpen(index);
            ASSERT_NE(pad, nullptr) << SDL_GetError();
        } else if (pad != nullptr && !pressed && clock >= 1.6) {
            // The virtual gamepad's buttons are the game controller's, one for one.
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
            pressed = true;
        } else if (pressed && clock >= 1.8) {
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
        }
        SDL_Delay(static_cast<Uint32>(loop.wait_seconds() * 1000.0));
    }
    if (pad != nullptr) SDL_JoystickClose(pad);
    ASSERT_EQ(presenter.report_shots(), 0);

    const double ring_before = share_of(before, palette::highlight_ring, 6);
    const double ring_after = share_of(after, palette::highlight_ring, 6);
    ASSERT_GE(ring_before, 0.0) << "no screenshot before";
    ASSERT_GE(ring_after, 0.0) << "no screenshot after";
    // Left for a person to look at with the other tests' screenshots.
    if (const char* keep = std::getenv("WH_SCREENSHOTS")) {
        std::error_code error;
        fs::create_directories(keep, error);
        fs::copy_file(after, fs::path(keep) / "gamepad_highlight.png", fs::copy_options::overwrite_existing, error);
    }
    EXPECT_LT(ring_before, 0.0005) << "the ring shows before any gamepad was used";
    EXPECT_GT(ring_after, 0.003) << "no highlight ring on screen after the D-pad was pressed";
}

}  // namespace
}  // namespace wh::window
