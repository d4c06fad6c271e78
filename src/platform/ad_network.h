#pragma once
// The simulated advertising network: start-up, banner views and full-screen adverts
// (interstitial, app-open, rewarded, rewarded interstitial). Tests and scenarios set its fill,
// latency, start-up time, auto close and show failures; the game's advertising manager uses the
// SDK surface below and cannot tell it from a real network.
//
// Time
//   The network never reads a clock. The engine owns one network and, on the game thread:
//     - calls set_clock(real_now, frame) at the start of every frame, before any game code, so
//       that each request is stamped with the real time and frame it was made in;
//     - calls deliver(real_now, frame) once per frame (deliver sets the clock as well).
//   deliver runs every queued answer and event whose due real time has come, in order of due
//   time (ties: request order), but never one queued in the same frame number: an answer never
//   arrives inside the call that asked for it, nor later in that frame (TimerQueue's rule). This
//   is the only way answers and events reach the game.
//
// Owners
//   Every request names the component it is for: a load, a banner view, start-up. A load's
//   advert and a view keep their owner, and every answer and event of theirs — load answers,
//   banner and advert events, rewards — runs for it, through its engine's guard: a missing
//   reference met in a handler logs an error line and stops that handler only, and the network
//   and the rest of the frame go on (any other exception leaves deliver; what else is due runs
//   at the next). Once the owner is destroyed its handlers are dropped; the network itself
//   carries on as before (an advert still closes, start-up still completes).
//
// Banners
//   A view is on screen (BannerView::shown) while its ad has loaded, it is not hidden and it is
//   not destroyed. Each time a view comes on screen — when a load answer arrives for a view not
//   hidden, or on show() after a load — "impression" and then "paid" follow on the next frame
//   (at most one pair pending per view, and only if the view is still on screen then). A failed
//   load leaves the view as it was and it can be loaded again. A destroyed view raises nothing
//   and ignores every call.
//
// Full-screen adverts
//   load() answers after the latency with an advert or an error ("No fill." when fill is off for
//   the format). show() uses the advert up: can_show() is false from then on, whatever happens.
//   A show answers on the next frame with "opened", "impression", "paid" — or with
//   "failed to open" when: the format was set to fail its next show ("Failed to show."), the
//   advert had been shown already ("Advert already shown."), or another advert is on screen
//   ("Another advert is on screen."). While an opened advert is up, on_screen() names its
//   format. With auto close on (read when the advert is shown) it closes by itself 5 s of real
//   time after the show, a rewarded one reporting its reward just before; otherwise it stays
//   until close_current(). reward_current() reports the reward once and leaves it up. A
//   destroyed advert raises nothing and leaves the screen at once.
//
// Lifetime: views and adverts hold only a weak link to the network; once it is gone their calls
// do nothing and they raise nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"

namespace wh {

class Component;

enum class AdFormat { banner, interstitial, app_open, rewarded, rewarded_interstitial };
inline constexpr std::size_t ad_format_count = 5;
// "banner", "interstitial", "app-open", "rewarded", "rewarded-interstitial".
std::string_view to_string(AdFormat format);
std::optional<AdFormat> ad_format_from_string(std::string_view text);

// What full-screen advert is on screen.
enum class AdOnScreen { none, interstitial, app_open, rewarded, rewarded_interstitial };
// "none", "interstitial", "app-open", "rewarded", "rewarded-interstitial".
std::string_view to_string(AdOnScreen on_screen);

// Standard 320×50, medium rectangle 300×250, full banner 468×60, leaderboard 728×90, adaptive
// the full width of the screen.
enum class BannerSize { standard, medium_rectangle, full_banner, leaderboard, adaptive };
std::string_view to_string(BannerSize size);  // "standard", "medium-rectangle", ...
std::span<const char* const> enum_names(BannerSize);  // the same texts, in order
struct BannerPixels {
    int width;
    int height;
};
// Adaptive: the screen's width, 50 high (90 from 728 wide).
BannerPixels banner_pixels(BannerSize size, int screen_width);

// The codes are the game's position numbers.
enum class BannerPosition { top = 0, bottom = 1, top_left = 2, top_right = 3, bottom_left = 4, bottom_right = 5, centre = 6 };
std::string_view to_string(BannerPosition position);  // "top", "bottom", "top-left", ...

struct AdError {
    std::string message;
    const std::string& text() const { return message; }
};

// What an impression earned.
struct AdValue {
    std::int64_t value_micros;
    std::string currency_code;
};

struct AdReward {
    std::string type;
    double amount;
};

// One thing the network was asked, e.g. "load interstitial <unit id>" or "show banner 2".
struct AdRequestRecord {
    std::string text;
    std::vector<std::string> keywords;  // a full-screen load's request keywords
    double real_time;
    std::uint64_t frame;
};

struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> load_failed;
    std::function<void()> impression;
    std::function<void(const AdValue&)> paid;
};

struct FullScreenAdEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failed_to_open;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void(const AdValue&)> paid;
};

class BannerView;
class FieldVisitor;
class FullScreenAd;

class AdNetwork {
public:
    using LoadHandler = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    static constexpr double auto_close_seconds = 5.0;

    AdNetwork();
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // ---- Engine ---------------------------------------------------------------------------
    void set_clock(double real_now, std::uint64_t frame);
    void deliver(double real_now, std::uint64_t frame);

    // ---- Knobs (tests, the runner) --------------------------------------------------------
    // Fill decides the answer of loads asked for from then on.
    void set_fill(bool on);
    void set_fill(AdFormat format, bool on);
    bool fill(AdFormat format) const;
    // Real seconds from a load request to its answer (default 0.5).
    void set_latency(double seconds);
    double latency() const;
    // Real seconds from initialize() to start-up complete (default 0.2); nullopt: never.
    void set_init_seconds(std::optional<double> seconds);
    void set_auto_close(bool on);
    bool auto_close() const;
    // The next show of that full-screen format fails to open (a banner format is ignored).
    void fail_next_show(AdFormat format);
    // The player's side of the advert on screen. Each returns false when there is nothing to
    // act on (no advert up; for reward, not a rewarded one or already rewarded).
    bool close_current();
    bool reward_current();
    bool click_current();

    // ---- Readings -------------------------------------------------------------------------
    AdOnScreen on_screen() const;
    // Whether the newest live view created for `slot` is on screen.
    bool banner_shown(int slot) const;
    // Every view not destroyed, oldest first.
    const std::vector<std::shared_ptr<BannerView>>& live_banners() const;
    // The formats of the full-screen adverts the network filled that the game still holds and
    // can show (loaded, not shown, not destroyed), in the order they were filled.
    std::vector<AdFormat> loaded_adverts() const;
    bool initialized() const;
    const std::vector<AdRequestRecord>& requests() const;

    // ---- SDK surface (the game) -----------------------------------------------------------
    // Start-up; `on_complete` runs once when it completes (timed from the first call).
    void initialize(Component& owner, std::function<void()> on_complete);
    // `slot` is the game's banner slot number, which banner_shown() answers for. The view's
    // events run for `owner`.
    std::shared_ptr<BannerView> create_banner(Component& owner, int slot, std::string unit_id, BannerSize size,
                                              BannerPosition position);
    // A full-screen advert; `on_loaded` gets exactly one of the advert and an error. The
    // advert's events and reward run for `owner` too.
    void load(Component& owner, AdFormat format, std::string unit_id, std::vector<std::string> keywords,
              LoadHandler on_loaded);

    struct State;  // the network itself, shared weakly with its views and adverts

private:
    std::shared_ptr<State> state_;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    // Made by AdNetwork::create_banner.
    BannerView(std::weak_ptr<AdNetwork::State> network, Handle owner, int slot, std::string unit_id,
               BannerSize size, BannerPosition position);

    BannerEvents events;

    void load();
    void show();
    void hide();
    void destroy();

    bool shown() const { return loaded_ && !hidden_ && !destroyed_; }
    bool loaded() const { return loaded_; }
    bool hidden() const { return hidden_; }
    bool destroyed() const { return destroyed_; }
    int slot() const { return slot_; }
    const std::string& unit_id() const { return unit_id_; }
    BannerSize size() const { return size_; }
    BannerPosition position() const { return position_; }

private:
    friend struct AdNetwork::State;

    std::weak_ptr<AdNetwork::State> network_;
    Handle owner_;
    int slot_;
    std::string unit_id_;
    BannerSize size_;
    BannerPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool impression_pending_ = false;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    using RewardHandler = std::function<void(const AdReward&)>;

    // Made by the network when a load fills.
    FullScreenAd(std::weak_ptr<AdNetwork::State> network, Handle owner, AdFormat format, std::string unit_id,
                 std::string response_description);

    FullScreenAdEvents events;

    bool can_show() const;
    // It is the advert on screen now: opened, and not yet closed or destroyed.
    bool on_screen() const;
    void show() { show(nullptr); }
    // Rewarded formats report the player's reward to `on_reward`; other formats never call it.
    void show(RewardHandler on_reward);
    void destroy();

    AdFormat format() const { return format_; }
    const std::string& unit_id() const { return unit_id_; }
    const std::string& response_description() const { return description_; }

private:
    friend struct AdNetwork::State;

    std::weak_ptr<AdNetwork::State> network_;
    Handle owner_;
    AdFormat format_;
    std::string unit_id_;
    std::string description_;
    RewardHandler on_reward_;
    bool used_ = false;
    bool destroyed_ = false;
    bool rewarded_ = false;
};

// What the inspector reads of a banner view and of a full-screen advert, each a record of two
// flags. A view: `loaded` its ad has loaded, `shown` it is on screen (loaded, not hidden, not
// destroyed). An advert: `loaded` it still holds a fill it can show (can_show: not shown yet,
// not destroyed), `shown` it is the advert on screen now.
void visit_fields(FieldVisitor& visitor, BannerView& view);
void visit_fields(FieldVisitor& visitor, FullScreenAd& ad);

}  // namespace wh
