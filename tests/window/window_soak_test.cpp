// A short monkey in the real window on a virtual display: the player's loop as the program runs
// it (WindowLoop on a GL window), with random taps on what the frame shows — its buttons, any
// point, an advert's close button — and random keys (Escape, Return, Backspace, F1, text, the
// driving keys held through the X server when xdotool is there), focus lost and regained, and
// the ad network's fills and failures switched. After every pass GameChecks must hold for the
// frames it played; a crash or a sanitizer's report fails it too.
//
// Seeded (WH_WINDOW_SOAK_SEED, default 1) and timed by the wall clock (WH_WINDOW_SOAK_SECONDS,
// default 30): the window paces its steps by real time, so a seed chooses the same actions but
// not the same frames for them; a fault names its seed and frame all the same.

#include <gtest/gtest.h>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "app/window/gl_window.h"
#include "app/window/presenter.h"
#include "app/window/sdl_library.h"
#include "app/window/ui_context.h"
#include "app/window/window_app.h"
#include "app/window/window_loop.h"
#include "core/store_keys.h"
#include "monkey/game_checks.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "platform/preference_store.h"
#include "platform/ui_button.h"
#include "support/temp_dir.h"

extern char** environ;

namespace wh::window {
namespace {

double setting(const char* name, double fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atof(text) : fallback;
}

// xdotool, without waiting for it; false when it could not start.
bool xdotool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
    waitpid(pid, nullptr, 0);
    return true;
}

class Soak {
public:
    explicit Soak(std::uint64_t seed) : rng_(seed) {}

    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float real(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }

    void push_tap(const glm::vec2& at)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event b{};
            b.type = type;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.x = e.motion.x;
            b.button.y = e.motion.y;
            SDL_PushEvent(&b);
        }
        ++taps;
    }
    void push_key(SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        ++keys;
    }
    void push_text(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        SDL_PushEvent(&e);
        ++keys;
    }
    void push_focus(bool gained)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    }

    long taps = 0;
    long keys = 0;

private:
    std::mt19937_64 rng_;
};

TEST(WindowSoak, RandomTapsAndKeysOnWhatIsDrawnKeepEveryRule)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
    const auto seed = static_cast<std::uint64_t>(setting("WH_WINDOW_SOAK_SEED", 1));
    const double seconds = setting("WH_WINDOW_SOAK_SECONDS", 30);

    SdlLibrary sdl;
    GlWindow window(640, 360);
    UiContext ui(window);
    Presenter presenter(window, ui, {}, {});
    testing::TempDir folder;
    // Each session launches into a scene of its own (as testers launch), on a store a player
    // reaches, and lasts 10 s at most; a player who quits starts the game again sooner, on what
    // it stored.
    WindowOptions options;
    {
        PlayDriver store(folder.path());
        store.engine().prefs().set_string(keys::username, "Player");
        store.engine().prefs().set_int(keys::money, 800);
        store.engine().prefs().set_int(keys::UnlockLevelGamePLay, 3);
        store.engine().prefs().set_int(keys::UnlockLevelGamePLay1, 2);
    }
    constexpr const char* launch_into[] = {"MainMenu", "GAMEPLAY", "AnimalFood", ""};
    std::optional<PlayDriver> driver;
    std::optional<WindowLoop> loop;
    std::optional<FrameView> view;  // what the frame shows, to aim at
    GameChecks checks;
    std::uint64_t last_frame = 0;
    long sessions = 0, frames = 0;
    std::set<std::string> scenes;
    double game_seconds = 0.0;
    std::chrono::steady_clock::time_point session_end;
    auto start = [&] {
        if (driver) game_seconds += driver->engine().game_time();
        loop.reset();
        view.reset();
        driver.reset();
        driver.emplace(folder.path());
        options.scene = launch_into[(seed + static_cast<std::uint64_t>(sessions)) % std::size(launch_into)];
        driver->engine().ad_network().set_auto_close(false);  // as the player's window: the player closes adverts
        loop.emplace(window, ui, presenter, options, *driver, nullptr);
        view.emplace();
        checks = {};
        last_frame = driver->engine().frame_count();
        ++sessions;
        session_end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    };
    start();

    // The driving keys reach SDL's keyboard state only from the X server: the pointer over the
    // window gives it the keys.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window.sdl(), &x, &y);
    const bool keys_held = xdotool({"mousemove", std::to_string(x + 320), std::to_string(y + 180)});

    Soak soak(seed);
    const char* held_key = nullptr;
    double advert_up_for = 0.0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long passes = 0;
    while (std::chrono::steady_clock::now() < end) {
        Engine& engine = driver->engine();
        const glm::vec2 size = window.size();
        if (soak.chance(0.08)) {
            view->set_window(size);
            view->build(engine);
            const bool advert = view->advert().on_screen != AdOnScreen::none;
            switch (soak.below(10)) {
            case 0: case 1: case 2: case 3: {
                // A button drawn, somewhere on it; over an advert, its close button if found.
                std::vector<glm::vec2> targets;
                if (advert) {
                    for (int i = 0; i < 200 && targets.empty(); ++i) {
                        const glm::vec2 at{soak.real(0, size.x), soak.real(0, size.y)};
                        if (presenter.overlay().on_close(at, size)) targets.push_back(at);
                    }
                } else {
                    for (const FrameElement& e : view->elements())
                        if (e.button != nullptr && e.interactable) {
                            const ScreenRect r = FrameView::to_window(e.rect, size);
                            targets.push_back({soak.real(r.min.x, r.max.x), soak.real(r.min.y, r.max.y)});
                        }
                }
                if (!targets.empty()) soak.push_tap(targets[static_cast<std::size_t>(soak.below(int(targets.size())))]);
                break;
            }
            case 4: soak.push_tap({soak.real(0, size.x), soak.real(0, size.y)}); break;
            case 5: {
                constexpr SDL_Keycode keys[] = {SDLK_ESCAPE, SDLK_RETURN, SDLK_BACKSPACE, SDLK_F1};
                soak.push_key(keys[soak.below(4)]);
                break;
            }
            case 6: soak.push_text(soak.chance(0.5) ? "Ada" : "\xc3\xab"); break;
            case 7:
                if (keys_held) {
                    constexpr const char* arrows[] = {"Up", "Up", "Left", "Right", "Down"};
                    if (held_key != nullptr) xdotool({"keyup", held_key});
                    held_key = soak.chance(0.3) ? nullptr : arrows[soak.below(5)];
                    if (held_key != nullptr) xdotool({"keydown", held_key});
                }
                break;
            case 8: soak.push_focus(soak.chance(0.5)); break;
            default: {
                AdNetwork& ads = engine.ad_network();
                const auto format = static_cast<AdFormat>(soak.below(static_cast<int>(ad_format_count)));
                if (soak.chance(0.5))
                    ads.set_fill(format, !ads.fill(format));
                else
                    ads.fail_next_show(format);
                break;
            }
            }
        }
        const bool on = loop->pass();
        ++passes;
        const std::uint64_t frame = engine.frame_count();
        scenes.insert(engine.scene_name());
        for (; last_frame < frame; ++last_frame, ++frames) {
            if (auto why = checks.after_frame(engine, driver->frame_seconds()))
                FAIL() << "window soak: FAULT in seed " << seed << " at frame " << frame << " of session " << sessions
                       << " (" << engine.scene_name() << "): " << *why;
            // A player leaves an advert up a while, not for ever.
            advert_up_for = engine.ad_network().on_screen() == AdOnScreen::none ? 0.0 : advert_up_for + driver->frame_seconds();
        }
        if (advert_up_for > 8.0) engine.ad_network().close_current();
        if (!on || std::chrono::steady_clock::now() > session_end) {
            start();
            continue;
        }
        const double wait = loop->wait_seconds();
        if (wait > 0.0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
    }
    if (held_key != nullptr) xdotool({"keyup", held_key});
    game_seconds += driver->engine().game_time();
    std::string reached;
    for (const std::string& scene : scenes) reached += " " + scene;
    std::printf("window soak: seed %llu, %ld passes, %ld session(s), %ld frames, %.1f s of game time, %ld taps, %ld "
                "keys%s; scenes:%s\n",
                static_cast<unsigned long long>(seed), passes, sessions, frames, game_seconds, soak.taps, soak.keys,
                keys_held ? "" : " (no driving keys: xdotool is missing)", reached.c_str());
    EXPECT_GT(soak.taps, 0);
}

}  // namespace
}  // namespace wh::window
