// The simulated ad network as the advertising manager meets it: answers only on a later frame
// and after the latency, fill, show failures, auto close and rewards, start-up, banner views and
// the record of requests; answers run for the component that asked, through the engine's guard.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_network.h"
#include "platform/engine.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

constexpr const char* interstitial_unit = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* rewarded_unit = "wildhaul-test/rewarded";
constexpr const char* banner_unit = "wildhaul-test/banner";

// The component the requests are for.
class Asker : public Component {
    WH_COMPONENT(Asker)
public:
    Ref<SceneObject> missing;  // never filled in
    WH_FIELDS(missing)
};

// A network and the frames that drive it; table cases make one each. The requests are for a
// component of an engine of its own.
struct Harness {
    // The body runs after the member initialisers, `now` and `frame` included, so the network
    // starts at time 0.0 on frame 1. Requests made before the first advance() carry that stamp,
    // which RecordsWhatItWasAsked checks.
    Harness() : engine({dir.path()}), owner(engine.create_object("manager").add<Asker>()) { net.set_clock(now, frame); }

    // The next frame, `seconds` of real time on: the clock first, then whatever is due.
    void advance(double seconds)
    {
        now += seconds;
        // The frame number moves even when `seconds` is 0, so advance(0.0) releases answers that
        // wait for a later frame but not for time. Were it raised after deliver(), requests from
        // the last frame would still look like this frame's and stay queued.
        ++frame;
        net.set_clock(now, frame);
        net.deliver(now, frame);
    }

    // Events of an advert, and its rewards, as words in `events`.
    void watch(FullScreenAd& ad)
    {
        // The handlers keep a pointer to this harness, so it has to outlive any delivery that may
        // call them.
        ad.events.opened = [this] { events.push_back("opened"); };
        ad.events.closed = [this] { events.push_back("closed"); };
        ad.events.failed_to_open = [this](const AdError& e) { events.push_back("failed: " + e.text()); };
        ad.events.impression = [this] { events.push_back("impression"); };
        ad.events.clicked = [this] { events.push_back("clicked"); };
        ad.events.paid = [this](const AdValue& v) { events.push_back("paid " + v.currency_code); };
    }
    void watch(BannerView& view)
    {
        view.events.loaded = [this] { events.push_back("loaded"); };
        view.events.load_failed = [this](const AdError& e) { events.push_back("load failed: " + e.text()); };
        view.events.impression = [this] { events.push_back("impression"); };
        view.events.paid = [this](const AdValue& v) { events.push_back("paid " + v.currency_code); };
    }
    FullScreenAd::RewardHandler reward_words()
    {
        return [this](const AdReward& r) { events.push_back("reward " + r.type + " " + std::to_string(int(r.amount))); };
    }

    // A loaded advert of `format`, watched, with the events of loading it cleared.
    std::shared_ptr<FullScreenAd> loaded(AdFormat format, const char* unit = interstitial_unit)
    {
        // The handler writes to this local by reference, which holds because the advance below
        // covers the whole latency and the answer comes before the function returns. With no fill
        // `ad` stays null, so callers check it before use.
        std::shared_ptr<FullScreenAd> ad;
        net.load(owner, format, unit, {}, [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
        // Real time moves on for the whole network here: other requests and an advert already on
        // screen get their due events too.
        advance(net.latency());
        if (ad) watch(*ad);
        return ad;
    }

    // Members are built in this order, and it matters: the engine is given the directory's path,
    // and `owner` refers to a component made by the engine.
    testing::TempDir dir;
    Engine engine;
    Asker& owner;
    AdNetwork net;
    double now = 0.0;
    std::uint64_t frame = 1;
    std::vector<std::string> events;
};

class AdNetworkTest : public ::testing::Test, public Harness {};

using Words = std::vector<std::string>;

TEST_F(AdNetworkTest, AnswersOnlyOnALaterFrame)
{
    // With no latency the time condition is met at once, so the frame number alone can hold an
    // answer back.
    net.set_latency(0.0);
    int answers = 0;
    net.load(owner, AdFormat::interstitial, interstitial_unit, {}, [&](auto, auto) {
        ++answers;
        // Asked from inside an answer: not in this delivery, nor any other of this frame.
        net.load(owner, AdFormat::interstitial, interstitial_unit, {}, [&](auto, auto) { ++answers; });
    });

    net.deliver(now, frame);
    EXPECT_EQ(answers, 0) << "delivered in the frame that asked";

    // Frame 2 at the same time 0.0: the first answer arrives and asks again. That second request
    // belongs to frame 2, so the repeated deliver() brings nothing and frame 3 brings it.
    advance(0.0);
    EXPECT_EQ(answers, 1);
    net.deliver(now, frame);
    EXPECT_EQ(answers, 1) << "an answer asked for during delivery came in the same frame";

    advance(0.0);
    EXPECT_EQ(answers, 2);
}

TEST_F(AdNetworkTest, LatencyCountsRealTime)
{
    net.set_latency(1.0);
    bool answered = false;
    net.load(owner, AdFormat::rewarded, rewarded_unit, {}, [&](auto, auto) { answered = true; });

    // Ten frames of 0.1 s: summed frame by frame, the clock reads a hair under 1.0 at the tenth.
    for (int i = 1; i <= 9; ++i) advance(0.1);
    EXPECT_FALSE(answered) << "answered at 0.9 s";
    // Ten additions of 0.1 give 0.9999999999999999, so a strict comparison with 1.0 would put the
    // answer off to an eleventh frame. The network has to allow a little slack, and the check at
    // 0.9 s shows that the slack is well under a frame.
    advance(0.1);
    EXPECT_TRUE(answered) << "not answered at 1.0 s";
}

TEST_F(AdNetworkTest, NoFillAnswersWithTheNoFillError)
{
    struct Case {
        const char* name;
        std::function<void(AdNetwork&)> set;
        AdFormat format;
        bool fills;
    };
    const Case cases[] = {
        {"all off, interstitial", [](AdNetwork& n) { n.set_fill(false); }, AdFormat::interstitial, false},
        {"all off, app-open", [](AdNetwork& n) { n.set_fill(false); }, AdFormat::app_open, false},
        {"rewarded off, rewarded", [](AdNetwork& n) { n.set_fill(AdFormat::rewarded, false); }, AdFormat::rewarded, false},
        {"rewarded off, rewarded-interstitial", [](AdNetwork& n) { n.set_fill(AdFormat::rewarded, false); },
         AdFormat::rewarded_interstitial, true},
        {"rewarded off, interstitial", [](AdNetwork& n) { n.set_fill(AdFormat::rewarded, false); },
         AdFormat::interstitial, true},
        {"all off, then app-open on",
         [](AdNetwork& n) {
             // The order counts: the call without a format covers all of them, and the later one
             // for app-open overrides it for that format.
             n.set_fill(false);
             n.set_fill(AdFormat::app_open, true);
         },
         AdFormat::app_open, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This network gets no clock, so the load carries whatever time and frame it starts with.
        // The deliver(1.0, 1) below has to count as a later frame and reach past the default
        // latency.
        AdNetwork network;
        c.set(network);
        std::shared_ptr<FullScreenAd> ad;
        std::optional<AdError> error;
        int answers = 0;
        network.load(owner, c.format, interstitial_unit, {}, [&](auto a, auto e) {
            ++answers;
            ad = a;
            error = e;
        });
        network.deliver(1.0, 1);
        ASSERT_EQ(answers, 1);
        // An answer brings either an advert or an error, and the other one is empty. The ASSERT
        // forms stop the test before a null advert or an empty error is read.
        if (c.fills) {
            ASSERT_NE(ad, nullptr);
            EXPECT_FALSE(error.has_value());
            EXPECT_EQ(ad->format(), c.format);
            EXPECT_TRUE(ad->can_show());
            EXPECT_FALSE(ad->response_description().empty());
        } else {
            EXPECT_EQ(ad, nullptr);
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->text(), "No fill.");
        }
    }
}

TEST_F(AdNetworkTest, FillIsDecidedWhenTheLoadIsAsked)
{
    std::shared_ptr<FullScreenAd> ad;
    net.load(owner, AdFormat::interstitial, interstitial_unit, {}, [&](auto a, auto) { ad = a; });
    // Switched off between the request and its answer. The advert still comes, because the outcome
    // was fixed inside load(); deciding at delivery would give null here.
    net.set_fill(false);
    advance(net.latency());
    EXPECT_NE(ad, nullptr);
}

TEST_F(AdNetworkTest, ShowOpensOnTheNextFrameAndUsesTheAdvertUp)
{
    auto ad = loaded(AdFormat::interstitial);
    ASSERT_TRUE(ad);
    ad->show();
    // show() changes state at once, using the advert up and taking the screen, while its events
    // wait for the next frame. Code that calls show() can therefore rely on can_show() and
    // on_screen() straight away, before `opened` is heard.
    EXPECT_FALSE(ad->can_show());
    EXPECT_EQ(net.on_screen(), AdOnScreen::interstitial);
    EXPECT_EQ(events, Words{}) << "opened inside show()";

    advance(1.0 / 60);
    EXPECT_EQ(events, (Words{"opened", "impression", "paid USD"}));
}

TEST_F(AdNetworkTest, ShowsThatFailToOpen)
{
    struct Case {
        const char* name;
        // Returns the advert whose show() is to fail, after whatever else it needs.
        std::function<std::shared_ptr<FullScreenAd>(Harness&)> set_up;
        std::string error;
    };
    const Case cases[] = {
        {"shown before",
         [](Harness& t) {
             auto ad = t.loaded(AdFormat::interstitial);
             ad->show();
             // Closing frees the screen, so the second show() can fail for one reason, that the
             // advert is used up. The advance and clear then drop the words of the first showing.
             t.net.close_current();
             t.advance(0.1);
             t.events.clear();
             return ad;
         },
         "Advert already shown."},
        {"another on screen",
         [](Harness& t) {
             // The pointer returned here is a temporary that is gone after this statement, yet the
             // advert must remain on screen. The 0.1 s and the latency of the second load together
             // have to stay below the five seconds of auto close, or the screen would be free
             // again.
             t.loaded(AdFormat::rewarded)->show();
             t.advance(0.1);
             t.events.clear();
             return t.loaded(AdFormat::interstitial);
         },
         "Another advert is on screen."},
        {"fail-next",
         [](Harness& t) {
             // Set before the load: it leaves loading alone and waits for the show().
             t.net.fail_next_show(AdFormat::interstitial);
             return t.loaded(AdFormat::interstitial);
         },
         "Failed to show."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness t;
        auto ad = c.set_up(t);
        ASSERT_TRUE(ad);
        // A failed show() must leave the screen as it was: still `rewarded` in the second case,
        // empty in the other two.
        const AdOnScreen before = t.net.on_screen();
        ad->show();
        // Failure uses the advert up as well, so a caller has to load a new one instead of trying
        // this one again.
        EXPECT_FALSE(ad->can_show());
        EXPECT_EQ(t.net.on_screen(), before);
        t.advance(0.1);
        EXPECT_EQ(t.events, Words{"failed: " + c.error});
    }
}

TEST_F(AdNetworkTest, FailNextFailsOneShowOfThatFormatOnly)
{
    net.fail_next_show(AdFormat::interstitial);
    auto rewarded = loaded(AdFormat::rewarded);
    auto first = loaded(AdFormat::interstitial);
    // Both interstitials are loaded while the failure is pending, which proves that it belongs to
    // the next show() and not to a particular advert.
    auto second = loaded(AdFormat::interstitial);

    rewarded->show();  // another format is not affected
    advance(0.1);
    // The screen has to be free before `first` is shown, or it would fail with "Another advert is
    // on screen." and leave the case untested.
    net.close_current();
    advance(0.1);
    ASSERT_EQ(events, (Words{"opened", "impression", "paid USD", "closed"}));
    events.clear();

    first->show();
    advance(0.1);
    EXPECT_EQ(events, Words{"failed: Failed to show."});
    EXPECT_EQ(net.on_screen(), AdOnScreen::none);
    events.clear();

    second->show();
    advance(0.1);
    EXPECT_EQ(events, (Words{"opened", "impression", "paid USD"}));
    EXPECT_EQ(net.on_screen(), AdOnScreen::interstitial);
}

TEST_F(AdNetworkTest, AutoCloseAfterFiveSecondsRewardingJustBefore)
{
    struct Case {
        AdFormat format;
        AdOnScreen on_screen;
        bool rewards;
    };
    const Case cases[] = {
        {AdFormat::interstitial, AdOnScreen::interstitial, false},
        {AdFormat::app_open, AdOnScreen::app_open, false},
        {AdFormat::rewarded, AdOnScreen::rewarded, true},
        {AdFormat::rewarded_interstitial, AdOnScreen::rewarded_interstitial, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.format)));
        Harness t;
        auto ad = t.loaded(c.format);
        ad->show(t.reward_words());
        // The five seconds count from show(), not from the delivery of `opened`. This one step of
        // 4.9 s brings the opening events, and 0.1 s more reaches 5.0 and closes the advert.
        t.advance(4.9);
        EXPECT_EQ(t.net.on_screen(), c.on_screen);
        EXPECT_EQ(t.events, (Words{"opened", "impression", "paid USD"}));
        t.events.clear();

        t.advance(0.1);
        EXPECT_EQ(t.net.on_screen(), AdOnScreen::none);
        // Reward and close fall in the same delivery, reward first, so a game that acts on
        // `closed` already knows whether the player earned it. The formats without rewards are
        // given the same handler and leave it uncalled.
        EXPECT_EQ(t.events, (c.rewards ? Words{"reward coins 10", "closed"} : Words{"closed"}));
        EXPECT_EQ(to_string(c.on_screen), to_string(c.format));  // the runner's words
    }
}

TEST_F(AdNetworkTest, WithAutoCloseOffTheAdvertStaysUntilClosed)
{
    net.set_auto_close(false);
    auto ad = loaded(AdFormat::rewarded);
    ad->show(reward_words());
    advance(0.1);
    events.clear();

    // Twelve times the auto-close period, so a timer that was still running would show up as a
    // reward or a close.
    advance(60.0);
    EXPECT_EQ(net.on_screen(), AdOnScreen::rewarded);
    EXPECT_EQ(events, Words{});

    // One showing earns one reward: the first call returns true and queues it for the next frame,
    // a repeat returns false and queues nothing.
    EXPECT_TRUE(net.reward_current());
    EXPECT_FALSE(net.reward_current()) << "rewarded twice";
    EXPECT_EQ(events, Words{}) << "reward reported inside the call";
    advance(0.1);
    EXPECT_EQ(events, Words{"reward coins 10"});
    EXPECT_EQ(net.on_screen(), AdOnScreen::rewarded) << "the reward closed the advert";

    // The screen is free inside the call and the `closed` event follows a frame later. With
    // nothing on screen the call returns false.
    EXPECT_TRUE(net.close_current());
    EXPECT_EQ(net.on_screen(), AdOnScreen::none);
    EXPECT_FALSE(net.close_current());
    advance(0.1);
    EXPECT_EQ(events, (Words{"reward coins 10", "closed"}));
}

TEST_F(AdNetworkTest, ClosedByThePlayerBeforeAutoCloseClosesOnce)
{
    auto ad = loaded(AdFormat::rewarded);
    ad->show(reward_words());
    advance(1.0);
    net.close_current();
    // Passes the moment, five seconds after show(), when auto close would have come. A timer left
    // over from the early close would add a reward or a second "closed".
    advance(10.0);
    EXPECT_EQ(events, (Words{"opened", "impression", "paid USD", "closed"})) << "no reward after leaving early";
}

TEST_F(AdNetworkTest, ADestroyedAdvertRaisesNothingAndLeavesTheScreen)
{
    auto ad = loaded(AdFormat::interstitial);
    ad->show();
    // Destroyed in the frame that showed it, with its opening events still queued. The two
    // advances below cover the time when those were due and the time of auto close.
    ad->destroy();
    EXPECT_EQ(net.on_screen(), AdOnScreen::none);
    EXPECT_FALSE(ad->can_show());
    advance(0.1);
    advance(10.0);
    EXPECT_EQ(events, Words{});
}

TEST_F(AdNetworkTest, StartUpCompletesAfterItsTimeOrNever)
{
    struct Case {
        // An empty value means that start-up never completes; the case for it waits 1000 s to show
        // that.
        std::optional<double> seconds;
        double not_yet;
        double done;  // when it has completed; 0: never
    };
    const Case cases[] = {{0.2, 0.19, 0.2}, {3.0, 2.9, 3.0}, {std::nullopt, 1000.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds ? std::to_string(*c.seconds) : "never");
        Harness t;
        t.net.set_init_seconds(c.seconds);
        int completions = 0;
        t.net.initialize(t.owner, [&] { ++completions; });
        t.advance(c.not_yet);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(t.net.initialized());
        if (c.done > 0) {
            t.advance(c.done - c.not_yet);
            EXPECT_EQ(completions, 1);
            EXPECT_TRUE(t.net.initialized());
        }
        // Start-up completes once: the extra 100 s must not call the handler again, and the
        // "never" case stays at zero.
        t.advance(100.0);
        EXPECT_EQ(completions, c.done > 0 ? 1 : 0);
    }
}

TEST_F(AdNetworkTest, BannerIsShownOnceLoadedUnlessHidden)
{
    auto view = net.create_banner(owner, 2, banner_unit, BannerSize::adaptive, BannerPosition::bottom_left);
    watch(*view);
    view->load();
    EXPECT_FALSE(net.banner_shown(2));
    advance(net.latency());
    // The banner is on screen as soon as the load is answered, but its impression and payment are
    // reported one frame later. Slots are separate, so slot 0 stays empty while slot 2 shows.
    EXPECT_TRUE(net.banner_shown(2));
    EXPECT_FALSE(net.banner_shown(0));
    EXPECT_EQ(events, Words{"loaded"});
    advance(0.1);
    EXPECT_EQ(events, (Words{"loaded", "impression", "paid USD"}));
    events.clear();

    view->hide();
    // A repeated hide() changes nothing. If hides were counted, the single show() below would not
    // bring the banner back.
    view->hide();
    EXPECT_FALSE(net.banner_shown(2));
    view->show();
    view->hide();
    view->show();  // back on screen within the frame: one impression
    EXPECT_TRUE(net.banner_shown(2));
    advance(0.1);
    EXPECT_EQ(events, (Words{"impression", "paid USD"}));
}

TEST_F(AdNetworkTest, BannerHiddenBeforeItLoadsStaysOffScreen)
{
    auto view = net.create_banner(owner, 0, banner_unit, BannerSize::standard, BannerPosition::top);
    watch(*view);
    // The wish to be hidden is kept although there is nothing to show yet. The load still reports
    // "loaded", but no impression or payment follows until show(), which then needs no second
    // load.
    view->hide();
    view->load();
    advance(net.latency());
    advance(0.1);
    EXPECT_FALSE(net.banner_shown(0));
    EXPECT_EQ(events, Words{"loaded"});

    view->show();
    EXPECT_TRUE(net.banner_shown(0));
    advance(0.1);
    EXPECT_EQ(events, (Words{"loaded", "impression", "paid USD"}));
}

TEST_F(AdNetworkTest, BannerLoadsAgainAfterNoFill)
{
    net.set_fill(AdFormat::banner, false);
    auto view = net.create_banner(owner, 1, banner_unit, BannerSize::standard, BannerPosition::top);
    watch(*view);
    view->load();
    advance(net.latency());
    EXPECT_EQ(events, Words{"load failed: No fill."});
    EXPECT_FALSE(net.banner_shown(1));

    // The call without a format also lifts the earlier switch for banners alone. The same view can
    // then load again, as a failed load does not use it up the way a show uses up an advert.
    net.set_fill(true);
    view->load();
    advance(net.latency());
    EXPECT_TRUE(net.banner_shown(1));
    EXPECT_EQ(events, (Words{"load failed: No fill.", "loaded"}));
}

TEST_F(AdNetworkTest, DestroyedBannerRaisesNothing)
{
    auto old_view = net.create_banner(owner, 2, banner_unit, BannerSize::standard, BannerPosition::bottom_left);
    watch(*old_view);
    old_view->load();
    advance(net.latency());
    ASSERT_TRUE(net.banner_shown(2));
    // Hidden in the same frame as it loaded, so the impression that was due next is not raised and
    // "loaded" stays the single word.
    old_view->hide();
    old_view->load();  // an answer on its way
    old_view->destroy();
    // Calls on a destroyed view are accepted and do nothing: no event, nothing on screen.
    old_view->show();
    old_view->load();
    advance(10.0);
    EXPECT_EQ(events, Words{"loaded"}) << "events after destroy";
    EXPECT_FALSE(net.banner_shown(2));
    // destroy() is what ends a view's life for the network, not the last pointer to it: `old_view`
    // still holds the object here.
    EXPECT_TRUE(net.live_banners().empty());

    // A slot answers for its newest live view.
    auto new_view = net.create_banner(owner, 2, banner_unit, BannerSize::standard, BannerPosition::bottom_left);
    new_view->load();
    advance(net.latency());
    EXPECT_TRUE(net.banner_shown(2));
}

TEST_F(AdNetworkTest, RecordsWhatItWasAsked)
{
    net.set_auto_close(false);
    net.initialize(owner, nullptr);
    auto view = net.create_banner(owner, 2, banner_unit, BannerSize::medium_rectangle, BannerPosition::centre);
    view->load();
    // A null handler is allowed. This load falls due by the time loaded() returns, and there is
    // nobody to call.
    net.load(owner, AdFormat::app_open, interstitial_unit, {"trucks", "offroad"}, nullptr);
    advance(0.25);
    auto ad = loaded(AdFormat::interstitial);
    ad->show();
    view->hide();
    view->show();
    view->destroy();
    ad->destroy();

    std::vector<std::string> texts;
    // The record holds what was asked, in call order, and no answers or events. An entry is
    // written even when the request is still waiting for its answer.
    for (const auto& r : net.requests()) texts.push_back(r.text);
    EXPECT_EQ(texts, (Words{
                         "initialize",
                         std::string("create banner 2 ") + banner_unit + " medium-rectangle centre",
                         "load banner 2",
                         std::string("load app-open ") + interstitial_unit,
                         std::string("load interstitial ") + interstitial_unit,
                         "show interstitial",
                         "hide banner 2",
                         "show banner 2",
                         "destroy banner 2",
                         "destroy interstitial",
                     }));
    // Index 3 is the app-open load, asked before the first advance, hence time 0.0 and frame 1.
    // Index 4 was asked after advance(0.25), hence 0.25 and frame 2: the stamp is that of the
    // request, not of the answer.
    const AdRequestRecord& app_open = net.requests()[3];
    EXPECT_EQ(app_open.keywords, (Words{"trucks", "offroad"}));
    EXPECT_DOUBLE_EQ(app_open.real_time, 0.0);
    EXPECT_EQ(app_open.frame, 1u);
    EXPECT_DOUBLE_EQ(net.requests()[4].real_time, 0.25);
    EXPECT_EQ(net.requests()[4].frame, 2u);
}

// ---- Owners ---------------------------------------------------------------------------------

// Through the engine's own network and frames, as the game meets it.
TEST_F(AdNetworkTest, AHandlerThatMeetsAMissingReferenceStopsAloneAndTheGameRunsOn)
{
    // This is the engine's network, not the harness's `net`, so engine.frame() moves its clock and
    // delivers; advance() would not reach it.
    AdNetwork& sdk = engine.ad_network();
    sdk.set_latency(0.0);
    std::shared_ptr<FullScreenAd> ad;
    // Asked first on purpose: its handler stops at the missing reference, and the rewarded answer
    // queued behind it shows that the delivery carries on.
    sdk.load(owner, AdFormat::interstitial, interstitial_unit, {}, [&](auto, auto) {
        owner.missing->set_active(false);
        events.push_back("past the missing reference");
    });
    sdk.load(owner, AdFormat::rewarded, rewarded_unit, {}, [&](auto a, auto) { ad = a; });
    ASSERT_NO_THROW(engine.frame(1.0 / 60));
    ASSERT_TRUE(ad) << "the answer due after the one that stopped";
    ASSERT_EQ(engine.log().error_count(), 1u);
    EXPECT_EQ(engine.log().lines().back().text, "Asker.missing is missing; Asker.interstitial load answer stopped");

    watch(*ad);
    // Replaces the handler set by watch(), so "opened" is missing from the words below. Impression
    // and payment still arrive, as a handler that stops does not take the other events of the same
    // advert with it.
    ad->events.opened = [&] { owner.missing->set_active(false); };
    ad->show();
    ASSERT_NO_THROW(engine.frame(1.0 / 60));
    EXPECT_EQ(events, (Words{"impression", "paid USD"})) << "the events after the one that stopped";
    ASSERT_EQ(engine.log().error_count(), 2u);
    EXPECT_EQ(engine.log().lines().back().text, "Asker.missing is missing; Asker.rewarded opened stopped");
}

TEST_F(AdNetworkTest, AnswersForADestroyedComponentAreDroppedAndTheNetworkGoesOn)
{
    AdNetwork& sdk = engine.ad_network();
    Asker& gone = engine.create_object("old manager").add<Asker>();
    int heard = 0;
    sdk.initialize(gone, [&] { ++heard; });
    sdk.load(gone, AdFormat::interstitial, interstitial_unit, {}, [&](auto, auto) { ++heard; });
    auto view = sdk.create_banner(gone, 0, banner_unit, BannerSize::standard, BannerPosition::top);
    view->events.loaded = [&] { ++heard; };
    view->events.impression = [&] { ++heard; };
    view->load();
    // Start-up, the load and the banner's load are all still waiting when their component goes.
    gone.object().destroy();
    // Sixty frames make one second, time for the three answers and the banner's impression to fall
    // due.
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(heard, 0);
    // Only the calls into the dead component are dropped. The network's own state moves on, with
    // start-up complete and the banner on screen, and dropping an answer is not logged as an
    // error.
    EXPECT_TRUE(sdk.initialized());
    EXPECT_TRUE(sdk.banner_shown(0));
    EXPECT_EQ(engine.log().error_count(), 0u);
}

TEST(AdNetworkNames, RunnerWordsRoundTrip)
{
    for (const char* word : {"banner", "interstitial", "app-open", "rewarded", "rewarded-interstitial"}) {
        auto format = ad_format_from_string(word);
        ASSERT_TRUE(format.has_value()) << word;
        EXPECT_EQ(to_string(*format), word);
    }
    // An unknown word gives an empty result, not some default format.
    EXPECT_FALSE(ad_format_from_string("video").has_value());
    EXPECT_EQ(to_string(AdOnScreen::none), "none");
}

TEST_F(AdNetworkTest, ViewsAndAdvertsOutliveTheNetworkQuietly)
{
    std::shared_ptr<FullScreenAd> ad;
    std::shared_ptr<BannerView> view;
    {
        // The inner scope ends the network while the advert and the view are still held outside.
        // From then on their methods must do nothing and report "not available", without reaching
        // for the network that made them.
        AdNetwork network;
        network.load(owner, AdFormat::interstitial, interstitial_unit, {}, [&](auto a, auto) { ad = a; });
        network.deliver(1.0, 1);
        view = network.create_banner(owner, 0, banner_unit, BannerSize::standard, BannerPosition::top);
    }
    ASSERT_TRUE(ad);
    EXPECT_FALSE(ad->can_show());
    ad->show();
    ad->destroy();
    view->load();
    view->show();
    view->destroy();
    EXPECT_FALSE(view->shown());
}

}  // namespace
}  // namespace wh
