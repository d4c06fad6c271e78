/*
 * Plays the game with input and outside conditions drawn from one seeded generator, and records
 * what happened. play() loops over frames: act() gives the input, the driver steps the engine, and
 * GameChecks looks at the result; a broken check or an exception ends the run. act() starts at
 * most one held action, which hold() carries on until it runs out. When the game quits,
 * end_session() adds the old session's totals to the run and start() builds a new engine on the
 * same folder. Each draw shifts the ones after it, so adding or reordering one changes what a seed
 * plays.
 */
#include "monkey/monkey.h"

#include <array>
#include <exception>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/play_driver.h"
#include "app/state_digest.h"
#include "core/store_keys.h"
#include "monkey/game_checks.h"
#include "platform/ad_network.h"
#include "platform/consent_service.h"
#include "platform/crash_reporter.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/services.h"
#include "platform/temp_dir.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"

namespace wh {

MonkeyWhere monkey_where;

namespace {

constexpr std::array<std::string_view, 5> scene_names{"splash", "profile", "MainMenu", "GAMEPLAY", "AnimalFood"};
constexpr std::array<AdFormat, 5> formats{AdFormat::banner, AdFormat::interstitial, AdFormat::app_open,
                                          AdFormat::rewarded, AdFormat::rewarded_interstitial};
// Screens a phone or a tablet has, in landscape, as the window lays the canvas out for them.
constexpr std::array<glm::vec2, 4> screens{glm::vec2{1920, 1080}, glm::vec2{2400, 1080}, glm::vec2{2048, 1536},
                                           glm::vec2{1280, 800}};

class Monkey {
public:
    Monkey(std::uint64_t seed, std::FILE* trace, long spoil_at) : rng_(seed), trace_(trace), spoil_at_(spoil_at)
    {
        run_.seed = seed;
    }

    MonkeyRun play(long frames)
    {
        try {
            start(true);
            while (run_.frames < frames) {
                // Set before act() and the step, so a crash handler names the frame being played.
                // It counts from 0: during the 100th frame it holds 99.
                monkey_where.frame = run_.frames;
                // A player who quit starts the game again, on what it stored.
                if (driver_->quit()) start(false);
                act();
                // run_.frames does not count this frame yet: with spoil_at 100 the write happens
                // at 99, and the check after the increment reports frame 100. A spoil_at of 0
                // never matches.
                if (run_.frames + 1 == spoil_at_) engine().prefs().set_int(keys::money, -1);
                if (driver_->frames(1) == 0) continue;
                after_frame();
                ++run_.frames;
                ++run_.frames_in_scene[engine().scene_name()];
                if (auto why = checks_.after_frame(engine(), driver_->frame_seconds())) {
                    fault(*why);
                    break;
                }
            }
        } catch (const std::exception& error) {
            fault(std::string("the game threw: ") + error.what());
        }
        // Outside the try, so a run that ended in an exception still gets its digest, game time
        // and error lines.
        end_session();
        return run_;
    }

private:
    enum class Kind { none, drag, drive, walk, background };
    struct Action {
        Kind kind = Kind::none;
        long frames_left = 0;
        float x = 0.0f, y = 0.0f;  // a drag's motion a frame, or a hold's throttle and steering
        Ref<VehicleController> truck;
        Ref<Walker> walker;
    };

    // ---- Chance -----------------------------------------------------------------------------
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    float real(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }
    // -1, 0 or 1 mostly, as keys give; now and then a value between, as a stick would.
    float axis() { return chance(0.8) ? static_cast<float>(between(-1, 1)) : real(-1.0f, 1.0f); }

    void note(const std::string& what)
    {
        // The text before the first space is the kind that is counted: "wait 40 frames" counts
        // under "wait". Without a space find gives npos and the whole text counts, as for
        // "restart".
        ++run_.actions[what.substr(0, what.find(' '))];
        if (trace_ != nullptr)
            std::fprintf(trace_, "frame %ld (%s): %s\n", run_.frames,
                         driver_ ? engine().scene_name().c_str() : "", what.c_str());
    }
    void fault(std::string what)
    {
        run_.fault = MonkeyFault{run_.frames, driver_ ? engine().scene_name() : std::string(), std::move(what)};
    }

    Engine& engine() { return driver_->engine(); }

    // ---- The start --------------------------------------------------------------------------
    // A session of the game on the run's data folder: the first with a store of the seed's
    // choosing, the later ones on what the earlier left.
    void start(bool first)
    {
        if (!first) note("restart");
        // Has to come before emplace, which destroys the old engine and with it the log and state
        // read here.
        end_session();
        driver_.emplace(folder_.path());
        // A view keeps what it found in one engine's hierarchy: a new game needs a new view.
        view_.emplace();
        // Puts the stop timer back to 0, so seconds stopped in the old game do not count against
        // the new one.
        checks_ = {};
        action_ = {};
        idle_ = 0;
        set_up(first);
    }
    void end_session()
    {
        if (!driver_) return;
        // Overwritten by each session, so the run keeps the digest of its last one, while game
        // time and error counts add up.
        run_.digest = state_digest(engine()).hash;
        run_.game_seconds += engine().game_time();
        for (const LogLine& line : engine().log().lines()) {
            if (line.level != LogLevel::error) continue;
            std::string text;
            // A run of digits becomes a single #, so lines that differ only in their numbers count
            // as one: "slot 12 of 340" turns into "slot # of #".
            for (char c : line.text)
                if (!(c >= '0' && c <= '9') || text.empty() || text.back() != '#') text += c >= '0' && c <= '9' ? '#' : c;
            ++run_.error_lines[text];
        }
        driver_.reset();
    }
    // Sets the outside world and the store before launch(), so the launched scene already starts
    // under them. The world is drawn afresh for each session, the store only for the first.
    void set_up(bool first)
    {
        Engine& engine = driver_->engine();
        window_ = screens[static_cast<std::size_t>(below(static_cast<int>(screens.size())))];
        Services& services = engine.services();
        services.set_device_memory_mb(chance(0.2) ? between(512, 2048) : between(3000, 12000));
        services.set_network_reachable(chance(0.85));
        services.set_scene_load_seconds(real(0.0f, 2.0f));
        AdNetwork& ads = engine.ad_network();
        ads.set_latency(real(0.0f, 3.0f));
        ads.set_init_seconds(chance(0.05) ? std::nullopt : std::optional<double>(real(0.0f, 2.0f)));
        ads.set_auto_close(chance(0.5));
        for (AdFormat format : formats) ads.set_fill(format, chance(0.8));
        constexpr std::array answers{ConsentAnswer::none, ConsentAnswer::form, ConsentAnswer::error,
                                     ConsentAnswer::form_error};
        engine.consent().set_answer(answers[static_cast<std::size_t>(below(4))]);
        engine.crash_reporter().set_dependency_result(chance(0.1) ? DependencyStatus::missing
                                                                  : DependencyStatus::available);
        // What a player's store holds somewhere along the game.
        PreferenceStore& prefs = engine.prefs();
        // On a restart the store stays as the last session left it. The values written here lie
        // inside the ranges GameChecks allows, so they cannot trip it by themselves.
        if (first && chance(0.6)) {
            prefs.set_int(keys::money, chance(0.3) ? 0 : between(0, 5000));
            const int transport = between(0, 9), feeding = between(0, 5);
            prefs.set_int(keys::UnlockLevelGamePLay, transport);
            // The current level never lies above the unlock counter: a transport of 3 gives 0..3.
            // For feeding it also stops at 4, so a counter of 5 gives 0..4.
            prefs.set_int(keys::CurrentLevelGameplay, between(0, transport));
            prefs.set_int(keys::UnlockLevelGamePLay1, feeding);
            prefs.set_int(keys::CurrentLevelGameplay1, between(0, std::min(feeding, 4)));
            if (chance(0.7)) prefs.set_string(keys::username, "Player");
        }
        // Half the launches take the first scene outright and the rest pick among all five, so it
        // gets 0.5 + 0.5 / 5 = 0.6 and each other scene 0.1.
        const std::string_view scene =
            chance(0.5) ? scene_names[0] : scene_names[static_cast<std::size_t>(below(static_cast<int>(scene_names.size())))];
        note("launch " + std::string(scene));
        driver_->launch(scene);
    }

    // ---- Each frame -------------------------------------------------------------------------
    void act()
    {
        Engine& engine = driver_->engine();
        AdNetwork& ads = engine.ad_network();
        // An advert up is the player's to close (or the network's, with auto close on).
        if (ads.on_screen() != AdOnScreen::none) {
            // The reward is tried before the close, so both can fall on one frame in that order. A
            // close is tried once in 90 frames on average.
            if (chance(1.0 / 150) && ads.reward_current()) note("ad-reward");
            if (chance(1.0 / 90) && ads.close_current()) note("ad-close");
        }
        // A held action or a wait uses up the frame, so no second action starts under it. With
        // neither, one frame in 15 starts something, about four a second at 60 frames a second.
        if (action_.kind != Kind::none) return hold();
        if (idle_ > 0) {
            --idle_;
            return;
        }
        if (!chance(1.0 / 15)) return;
        // Twenty equal shares: 7 to tapping a reachable button, 3 to driving, 2 each to tapping
        // anywhere, dragging and waiting, 1 each to the other four cases.
        switch (below(20)) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: tap_reachable(); break;
        case 7: case 8: tap_anywhere(); break;
        case 9: back(); break;
        case 10: case 11: drag(); break;
        case 12: case 13: case 14: drive(); break;
        case 15: walk(); break;
        case 16:
            if (chance(0.3)) background();
            else type();
            break;
        case 17: switch_ads(); break;
        default:
            idle_ = between(30, 600);
            note("wait " + std::to_string(idle_) + " frames");
            break;
        }
    }

    void after_frame()
    {
        // hold() leaves a finished drag in place, so the finger is lifted here, after the frame
        // that used its last motion.
        if (action_.kind == Kind::drag && action_.frames_left == 0) {
            driver_->engine().touch().release();
            action_ = {};
        }
    }

    // The action under way, one frame more.
    void hold()
    {
        Engine& engine = driver_->engine();
        --action_.frames_left;
        // The last frame of a drive or walk writes 0 to the keys, since nothing else here would
        // let go of them. A drive of 10 frames thus holds its throttle for 9 and releases on the
        // tenth.
        const bool last = action_.frames_left <= 0;
        switch (action_.kind) {
        case Kind::drag: engine.touch().move(action_.x + real(-2, 2), action_.y + real(-2, 2)); return;
        case Kind::drive:
            if (VehicleController* truck = action_.truck.get_if()) {
                truck->throttle = last ? 0.0f : action_.x;
                truck->steering = last ? 0.0f : action_.y;
            }
            break;
        case Kind::walk:
            if (Walker* walker = action_.walker.get_if()) {
                walker->throttle = last ? 0.0f : action_.x;
                walker->steering = last ? 0.0f : action_.y;
            }
            break;
        case Kind::background:
            // The background began before the frame that chose it, so a count of 1 covers exactly
            // that frame and ends before the next.
            if (last) {
                engine.notify_background(false);
                note("foreground");
            }
            break;
        case Kind::none: break;
        }
        if (last) action_ = {};
    }

    // ---- Taps -------------------------------------------------------------------------------
    // The view as a finger meets it now; false when an advert covers everything.
    bool look()
    {
        // The view's elements(), hit() and back() are asked about this build, so each routine that
        // uses them calls look() first.
        view_->set_window(window_);
        view_->build(driver_->engine());
        return view_->advert().on_screen == AdOnScreen::none;
    }
    void tap(Button& button, const glm::vec2& at, const char* how)
    {
        // Noted before click(), so a tap that makes the game throw is still counted and traced.
        note(std::string(how) + " " + button.object().name() + " at (" + std::to_string(int(at.x)) + ", " +
             std::to_string(int(at.y)) + ")");
        button.click();
    }
    void tap_reachable()
    {
        if (!look()) return;
        std::vector<std::pair<Button*, glm::vec2>> reachable;
        for (const FrameElement& e : view_->elements()) {
            if (e.button == nullptr || !e.interactable) continue;
            const ScreenRect& r = e.rect;
            // Somewhere on it that is on the screen, where nothing else is drawn over it.
            for (int tries = 0; tries < 4; ++tries) {
                // With four random points, a button that is half covered is missed about once in
                // 16 (0.5 to the fourth power).
                const glm::vec2 at{real(r.min.x, r.max.x), real(r.min.y, r.max.y)};
                if (view_->hit(at).button != e.button) continue;
                reachable.emplace_back(e.button, at);
                break;
            }
        }
        if (reachable.empty()) return;
        const auto& [button, at] = reachable[static_cast<std::size_t>(below(static_cast<int>(reachable.size())))];
        // The click may change the screen, so the view is built again before a second tap, and the
        // buttons collected above are not used after this.
        tap(*button, at, "tap");
        // A quick finger taps again before the next frame: the same place, or what is there now.
        if (chance(0.1) && look())
            if (Button* again = view_->hit(at).button) tap(*again, at, "tap-again");
    }
    void tap_anywhere()
    {
        if (!look()) return;
        const glm::vec2 canvas = view_->canvas();
        const glm::vec2 at{real(0, canvas.x), real(0, canvas.y)};
        if (Button* button = view_->hit(at).button) tap(*button, at, "tap-anywhere");
    }
    void back()
    {
        if (!look()) return;
        if (Button* button = view_->back()) tap(*button, {}, "back");
    }
    void type()
    {
        if (!look()) return;
        std::vector<TextBase*> fields;
        for (const FrameElement& e : view_->elements())
            if (e.field != nullptr) fields.push_back(e.field);
        if (fields.empty()) return;
        static constexpr std::array<std::string_view, 6> words{"", "Ada", "a b", "Zoë", "x", "123456789012345678901234"};
        TextBase& field = *fields[static_cast<std::size_t>(below(static_cast<int>(fields.size())))];
        field.text = words[static_cast<std::size_t>(below(static_cast<int>(words.size())))];
        note("type " + field.object().name());
    }

    // ---- Held input -------------------------------------------------------------------------
    void drag()
    {
        action_.kind = Kind::drag;
        action_.frames_left = between(1, 40);
        action_.x = real(-30, 30);
        action_.y = real(-15, 15);
        driver_->engine().touch().press();
        note("drag for " + std::to_string(action_.frames_left) + " frames");
    }
    void drive()
    {
        // Takes the first active truck in component order; with none, no action starts and nothing
        // is noted. hold() sets the keys from the next frame on.
        for (Component* c : driver_->engine().components())
            if (auto* truck = dynamic_cast<VehicleController*>(c); truck != nullptr && truck->active()) {
                action_.kind = Kind::drive;
                action_.truck = truck;
                // Mostly on up the road, as a player wants to.
                action_.x = chance(0.6) ? 1.0f : axis();
                // No steering comes out at about 0.71: 0.6 directly, plus 0.4 * 0.8 / 3 when
                // axis() draws a 0.
                action_.y = chance(0.6) ? 0.0f : axis();
                action_.frames_left = between(10, 900);
                note("drive " + std::to_string(action_.x) + " " + std::to_string(action_.y) + " for " +
                     std::to_string(action_.frames_left) + " frames");
                return;
            }
    }
    void walk()
    {
        Walker* walker = driver_->engine().find_component<Walker>();
        if (walker == nullptr) return;
        action_.kind = Kind::walk;
        action_.walker = walker;
        action_.x = axis();
        action_.y = axis();
        action_.frames_left = between(10, 400);
        note("walk " + std::to_string(action_.x) + " " + std::to_string(action_.y) + " for " +
             std::to_string(action_.frames_left) + " frames");
    }
    void background()
    {
        action_.kind = Kind::background;
        action_.frames_left = between(1, 300);
        driver_->engine().notify_background(true);
        note("background for " + std::to_string(action_.frames_left) + " frames");
    }

    // ---- The world --------------------------------------------------------------------------
    void switch_ads()
    {
        AdNetwork& ads = driver_->engine().ad_network();
        const AdFormat format = formats[static_cast<std::size_t>(below(static_cast<int>(formats.size())))];
        // Banners are only switched, never made to fail. Over the five formats a failing show is
        // chosen in 0.8 * 0.4 = 0.32 of the calls.
        if (format != AdFormat::banner && chance(0.4)) {
            ads.fail_next_show(format);
            note("ad-fail-next " + std::string(to_string(format)));
            return;
        }
        const bool on = !ads.fill(format);
        ads.set_fill(format, on);
        note("ads-fill " + std::string(on ? "on " : "off ") + std::string(to_string(format)));
    }

    // The standard fixes this generator's numbers but not how the distributions use them, so a
    // replay should use the same standard library.
    std::mt19937_64 rng_;
    std::FILE* trace_;
    long spoil_at_;
    // Declared before driver_ and so destroyed after it: the folder outlives the engine that runs
    // on it.
    TempDir folder_;
    std::optional<PlayDriver> driver_;
    GameChecks checks_;
    std::optional<FrameView> view_;
    glm::vec2 window_{1920, 1080};
    Action action_;
    long idle_ = 0;
    MonkeyRun run_;
};

}  // namespace

MonkeyRun play_monkey(std::uint64_t seed, long frames, std::FILE* trace, long spoil_at)
{
    monkey_where.seed = seed;
    monkey_where.frame = -1;
    return Monkey(seed, trace, spoil_at).play(frames);
}

}  // namespace wh
