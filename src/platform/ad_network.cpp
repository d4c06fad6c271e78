#include "platform/ad_network.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/engine.h"
#include "platform/inspect.h"
#include "platform/timer_queue.h"

namespace wh {

namespace {

const AdValue impression_value{1000, "USD"};

constexpr std::string_view no_fill = "No fill.";
constexpr std::string_view failed_to_show = "Failed to show.";
constexpr std::string_view already_shown = "Advert already shown.";
constexpr std::string_view screen_taken = "Another advert is on screen.";
constexpr std::string_view not_full_screen = "Banners load through a banner view.";

std::size_t index(AdFormat format) { return static_cast<std::size_t>(format); }

bool rewarded(AdFormat format)
{
    return format == AdFormat::rewarded || format == AdFormat::rewarded_interstitial;
}

AdReward reward_for(AdFormat) { return {"coins", 10.0}; }

// What an advert's handler is, for the error line of one that stops: "rewarded closed".
std::string event_name(AdFormat format, std::string_view event)
{
    return std::string(to_string(format)) + " " + std::string(event);
}

}  // namespace

// ---- Names ------------------------------------------------------------------------------------

std::string_view to_string(AdFormat format)
{
    switch (format) {
    case AdFormat::banner: return "banner";
    case AdFormat::interstitial: return "interstitial";
    case AdFormat::app_open: return "app-open";
    case AdFormat::rewarded: return "rewarded";
    case AdFormat::rewarded_interstitial: return "rewarded-interstitial";
    }
    return "banner";
}

std::optional<AdFormat> ad_format_from_string(std::string_view text)
{
    for (std::size_t i = 0; i < ad_format_count; ++i)
        if (to_string(static_cast<AdFormat>(i)) == text) return static_cast<AdFormat>(i);
    return std::nullopt;
}

std::string_view to_string(AdOnScreen on_screen)
{
    switch (on_screen) {
    case AdOnScreen::none: return "none";
    case AdOnScreen::interstitial: return "interstitial";
    case AdOnScreen::app_open: return "app-open";
    case AdOnScreen::rewarded: return "rewarded";
    case AdOnScreen::rewarded_interstitial: return "rewarded-interstitial";
    }
    return "none";
}

std::span<const char* const> enum_names(BannerSize)
{
    static constexpr const char* names[] = {"standard", "medium-rectangle", "full-banner", "leaderboard", "adaptive"};
    return names;
}

std::string_view to_string(BannerSize size)
{
    const auto names = enum_names(size);
    const auto i = static_cast<std::size_t>(size);
    return i < names.size() ? names[i] : names[0];
}

BannerPixels banner_pixels(BannerSize size, int screen_width)
{
    switch (size) {
    case BannerSize::standard: return {320, 50};
    case BannerSize::medium_rectangle: return {300, 250};
    case BannerSize::full_banner: return {468, 60};
    case BannerSize::leaderboard: return {728, 90};
    case BannerSize::adaptive: return {screen_width, screen_width >= 728 ? 90 : 50};
    }
    return {320, 50};
}

std::string_view to_string(BannerPosition position)
{
    switch (position) {
    case BannerPosition::top: return "top";
    case BannerPosition::bottom: return "bottom";
    case BannerPosition::top_left: return "top-left";
    case BannerPosition::top_right: return "top-right";
    case BannerPosition::bottom_left: return "bottom-left";
    case BannerPosition::bottom_right: return "bottom-right";
    case BannerPosition::centre: return "centre";
    }
    return "top";
}

// ---- The network's state and queue ------------------------------------------------------------

struct AdNetwork::State : std::enable_shared_from_this<AdNetwork::State> {
    std::array<bool, ad_format_count> fill{true, true, true, true, true};
    std::array<bool, ad_format_count> fail_next{};
    double latency = 0.5;
    std::optional<double> init_seconds = 0.2;
    bool auto_close = true;

    double now = 0.0;
    std::uint64_t frame = 0;

    std::optional<double> init_due;  // set by the first initialize()
    bool initialized = false;
    std::shared_ptr<FullScreenAd> current;  // the advert on screen
    std::vector<std::shared_ptr<BannerView>> banners;
    std::vector<std::weak_ptr<FullScreenAd>> filled;  // the game owns its adverts; the network only looks
    std::vector<AdRequestRecord> requests;
    int responses = 0;

    TimerQueue<std::function<void()>> queue;

    void record(std::string text, std::vector<std::string> keywords = {})
    {
        requests.push_back({std::move(text), std::move(keywords), now, frame});
    }

    void queue_at(double due, std::function<void()> run) { queue.push(due, frame, std::move(run)); }

    void deliver(double real_now, std::uint64_t this_frame)
    {
        now = real_now;
        frame = this_frame;
        queue.run_due(real_now, this_frame, [](std::function<void()>& run) { run(); });
    }

    // ---- Banners --------------------------------------------------------------------------

    void came_on_screen(const std::shared_ptr<BannerView>& view)
    {
        if (view->impression_pending_) return;
        view->impression_pending_ = true;
        queue_at(now, [view] {
            view->impression_pending_ = false;
            if (!view->shown()) return;
            if (view->events.impression) deliver_to(view->owner_, "banner impression", view->events.impression);
            if (view->shown() && view->events.paid)
                deliver_to(view->owner_, "banner paid", [&] { view->events.paid(impression_value); });
        });
    }

    void load_banner(const std::shared_ptr<BannerView>& view)
    {
        const bool filled = fill[index(AdFormat::banner)];
        queue_at(now + latency, [this, view, filled] {
            if (view->destroyed_) return;
            if (!filled) {
                if (view->events.load_failed)
                    deliver_to(view->owner_, "banner load failed",
                               [&] { view->events.load_failed(AdError{std::string(no_fill)}); });
                return;
            }
            const bool was_shown = view->shown();
            view->loaded_ = true;
            if (!was_shown && view->shown()) came_on_screen(view);
            if (view->events.loaded) deliver_to(view->owner_, "banner loaded", view->events.loaded);
        });
    }

    void forget(const BannerView& view)
    {
        std::erase_if(banners, [&](const auto& b) { return b.get() == &view; });
    }

    // ---- Full-screen adverts --------------------------------------------------------------

    void raise(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> FullScreenAdEvents::*event,
               std::string_view name)
    {
        queue_at(now, [ad, event, what = event_name(ad->format_, name)] {
            if (!ad->destroyed_ && ad->events.*event) deliver_to(ad->owner_, what, ad->events.*event);
        });
    }

    void fail_to_open(const std::shared_ptr<FullScreenAd>& ad, std::string_view text)
    {
        queue_at(now, [ad, error = AdError{std::string(text)}] {
            if (!ad->destroyed_ && ad->events.failed_to_open)
                deliver_to(ad->owner_, event_name(ad->format_, "failed to open"),
                           [&] { ad->events.failed_to_open(error); });
        });
    }

    void give_reward(const std::shared_ptr<FullScreenAd>& ad)
    {
        if (ad->on_reward_)
            deliver_to(ad->owner_, event_name(ad->format_, "reward"), [&] { ad->on_reward_(reward_for(ad->format_)); });
    }

    void queue_reward(const std::shared_ptr<FullScreenAd>& ad, double due)
    {
        queue_at(due, [this, ad] {
            if (ad->destroyed_ || ad->rewarded_ || current != ad) return;
            ad->rewarded_ = true;
            give_reward(ad);
        });
    }

    bool reward_current()
    {
        const auto ad = current;
        if (!ad || !rewarded(ad->format_) || ad->rewarded_) return false;
        ad->rewarded_ = true;
        queue_at(now, [this, ad] {
            if (!ad->destroyed_) give_reward(ad);
        });
        return true;
    }

    void show(const std::shared_ptr<FullScreenAd>& ad, FullScreenAd::RewardHandler on_reward)
    {
        if (ad->used_) return fail_to_open(ad, already_shown);
        ad->used_ = true;
        if (current) return fail_to_open(ad, screen_taken);
        if (std::exchange(fail_next[index(ad->format_)], false)) return fail_to_open(ad, failed_to_show);

        ad->on_reward_ = std::move(on_reward);
        current = ad;
        raise(ad, &FullScreenAdEvents::opened, "opened");
        raise(ad, &FullScreenAdEvents::impression, "impression");
        queue_at(now, [ad] {
            if (!ad->destroyed_ && ad->events.paid)
                deliver_to(ad->owner_, event_name(ad->format_, "paid"), [&] { ad->events.paid(impression_value); });
        });
        if (!auto_close) return;
        const double due = now + auto_close_seconds;
        if (rewarded(ad->format_)) queue_reward(ad, due);  // queued first: the reward comes just before
        queue_at(due, [this, ad] {
            if (current != ad) return;  // closed or destroyed already
            current.reset();
            if (ad->events.closed) deliver_to(ad->owner_, event_name(ad->format_, "closed"), ad->events.closed);
        });
    }
};

// ---- AdNetwork ---------------------------------------------------------------------------------

AdNetwork::AdNetwork() : state_(std::make_shared<State>()) {}
AdNetwork::~AdNetwork() = default;

void AdNetwork::set_clock(double real_now, std::uint64_t frame)
{
    state_->now = real_now;
    state_->frame = frame;
}

void AdNetwork::deliver(double real_now, std::uint64_t frame) { state_->deliver(real_now, frame); }

void AdNetwork::set_fill(bool on) { state_->fill.fill(on); }
void AdNetwork::set_fill(AdFormat format, bool on) { state_->fill[index(format)] = on; }
bool AdNetwork::fill(AdFormat format) const { return state_->fill[index(format)]; }
void AdNetwork::set_latency(double seconds) { state_->latency = std::max(0.0, seconds); }
double AdNetwork::latency() const { return state_->latency; }
void AdNetwork::set_init_seconds(std::optional<double> seconds) { state_->init_seconds = seconds; }
void AdNetwork::set_auto_close(bool on) { state_->auto_close = on; }
bool AdNetwork::auto_close() const { return state_->auto_close; }

void AdNetwork::fail_next_show(AdFormat format)
{
    if (format != AdFormat::banner) state_->fail_next[index(format)] = true;
}

bool AdNetwork::close_current()
{
    auto ad = std::exchange(state_->current, nullptr);
    if (!ad) return false;
    state_->raise(ad, &FullScreenAdEvents::closed, "closed");
    return true;
}

bool AdNetwork::reward_current() { return state_->reward_current(); }

bool AdNetwork::click_current()
{
    if (!state_->current) return false;
    state_->raise(state_->current, &FullScreenAdEvents::clicked, "clicked");
    return true;
}

AdOnScreen AdNetwork::on_screen() const
{
    if (!state_->current) return AdOnScreen::none;
    switch (state_->current->format()) {
    case AdFormat::interstitial: return AdOnScreen::interstitial;
    case AdFormat::app_open: return AdOnScreen::app_open;
    case AdFormat::rewarded: return AdOnScreen::rewarded;
    case AdFormat::rewarded_interstitial: return AdOnScreen::rewarded_interstitial;
    case AdFormat::banner: break;
    }
    return AdOnScreen::none;
}

bool AdNetwork::banner_shown(int slot) const
{
    const auto& banners = state_->banners;
    auto newest = std::find_if(banners.rbegin(), banners.rend(), [&](const auto& b) { return b->slot() == slot; });
    return newest != banners.rend() && (*newest)->shown();
}

const std::vector<std::shared_ptr<BannerView>>& AdNetwork::live_banners() const { return state_->banners; }
bool AdNetwork::initialized() const { return state_->initialized; }

std::vector<AdFormat> AdNetwork::loaded_adverts() const
{
    std::vector<AdFormat> out;
    for (const auto& f : state_->filled)
        if (const auto ad = f.lock(); ad && ad->can_show()) out.push_back(ad->format());
    return out;
}
const std::vector<AdRequestRecord>& AdNetwork::requests() const { return state_->requests; }

void AdNetwork::initialize(Component& owner, std::function<void()> on_complete)
{
    State& s = *state_;
    s.record("initialize");
    if (!s.init_due) {
        if (!s.init_seconds) return;  // start-up never completes
        s.init_due = s.now + std::max(0.0, *s.init_seconds);
    }
    s.queue_at(std::max(s.now, *s.init_due), [&s, owner = owner.handle(), on_complete = std::move(on_complete)] {
        s.initialized = true;
        if (on_complete) deliver_to(owner, "ads start-up", on_complete);
    });
}

std::shared_ptr<BannerView> AdNetwork::create_banner(Component& owner, int slot, std::string unit_id,
                                                     BannerSize size, BannerPosition position)
{
    state_->record("create banner " + std::to_string(slot) + " " + unit_id + " " + std::string(to_string(size)) +
                   " " + std::string(to_string(position)));
    auto view = std::make_shared<BannerView>(state_, owner.handle(), slot, std::move(unit_id), size, position);
    state_->banners.push_back(view);
    return view;
}

void AdNetwork::load(Component& owner, AdFormat format, std::string unit_id, std::vector<std::string> keywords,
                     LoadHandler on_loaded)
{
    State& s = *state_;
    s.record("load " + std::string(to_string(format)) + " " + unit_id, keywords);
    const bool filled = s.fill[index(format)];
    s.queue_at(s.now + s.latency, [&s, owner = owner.handle(), format, filled, unit_id = std::move(unit_id),
                                   on_loaded = std::move(on_loaded)] {
        if (!on_loaded) return;
        const std::string what = event_name(format, "load answer");
        if (format == AdFormat::banner)
            return void(deliver_to(owner, what, [&] { on_loaded(nullptr, AdError{std::string(not_full_screen)}); }));
        if (!filled) return void(deliver_to(owner, what, [&] { on_loaded(nullptr, AdError{std::string(no_fill)}); }));
        std::string description = std::string(to_string(format)) + " response " + std::to_string(++s.responses) +
                                  " for " + unit_id + " (simulated network)";
        std::weak_ptr<State> network = s.shared_from_this();
        auto ad = std::make_shared<FullScreenAd>(network, owner, format, unit_id, std::move(description));
        std::erase_if(s.filled, [](const auto& f) { return f.expired(); });
        s.filled.push_back(ad);
        deliver_to(owner, what, [&] { on_loaded(ad, std::nullopt); });
    });
}

// ---- BannerView --------------------------------------------------------------------------------

BannerView::BannerView(std::weak_ptr<AdNetwork::State> network, Handle owner, int slot, std::string unit_id,
                       BannerSize size, BannerPosition position)
    : network_(std::move(network)), owner_(owner), slot_(slot), unit_id_(std::move(unit_id)), size_(size),
      position_(position)
{
}

void BannerView::load()
{
    auto network = network_.lock();
    if (!network || destroyed_) return;
    network->record("load banner " + std::to_string(slot_));
    network->load_banner(shared_from_this());
}

void BannerView::show()
{
    auto network = network_.lock();
    if (!network || destroyed_) return;
    network->record("show banner " + std::to_string(slot_));
    const bool was_shown = shown();
    hidden_ = false;
    if (!was_shown && shown()) network->came_on_screen(shared_from_this());
}

void BannerView::hide()
{
    auto network = network_.lock();
    if (!network || destroyed_) return;
    network->record("hide banner " + std::to_string(slot_));
    hidden_ = true;
}

void BannerView::destroy()
{
    auto network = network_.lock();
    if (!network || destroyed_) return;
    network->record("destroy banner " + std::to_string(slot_));
    destroyed_ = true;
    network->forget(*this);
}

// ---- FullScreenAd ------------------------------------------------------------------------------

FullScreenAd::FullScreenAd(std::weak_ptr<AdNetwork::State> network, Handle owner, AdFormat format,
                           std::string unit_id, std::string response_description)
    : network_(std::move(network)), owner_(owner), format_(format), unit_id_(std::move(unit_id)),
      description_(std::move(response_description))
{
}

bool FullScreenAd::can_show() const { return !used_ && !destroyed_ && !network_.expired(); }

bool FullScreenAd::on_screen() const
{
    const auto network = network_.lock();
    return network && network->current.get() == this;
}

void FullScreenAd::show(RewardHandler on_reward)
{
    auto network = network_.lock();
    if (!network || destroyed_) return;
    network->record("show " + std::string(to_string(format_)));
    network->show(shared_from_this(), std::move(on_reward));
}

void FullScreenAd::destroy()
{
    auto network = network_.lock();
    if (!network || destroyed_) return;
    network->record("destroy " + std::string(to_string(format_)));
    destroyed_ = true;
    if (network->current.get() == this) network->current.reset();
}

// ---- Seen by the inspector ---------------------------------------------------------------------

void visit_fields(FieldVisitor& visitor, BannerView& view)
{
    bool loaded = view.loaded();
    bool shown = view.shown();
    visitor.field("loaded", loaded);
    visitor.field("shown", shown);
}

void visit_fields(FieldVisitor& visitor, FullScreenAd& ad)
{
    bool loaded = ad.can_show();
    bool shown = ad.on_screen();
    visitor.field("loaded", loaded);
    visitor.field("shown", shown);
}

}  // namespace wh
