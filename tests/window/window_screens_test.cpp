// The real window under a display (Xvfb with Mesa's software renderer in scripts/test): scripted
// sessions played through it, checked on their screenshots as a player would see them — a first
// launch (whose recording is replayed headless), the menu's adverts, the garage's skins — and a
// second window on a data folder in use. ctest runs each session's tests as a test of its own
// (--gtest_filter=SUITE.*), so the sessions play side by side.
//
// Each test starts the wildhaul program as a player's desktop would, without a shell.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/data_folder_lock.h"
#include "support/temp_dir.h"

extern char** environ;

namespace wh {
namespace {

namespace fs = std::filesystem;

// Runs the program with `args`, its output going to `output`; its exit status, its output in
// `out`.
int run_wildhaul(const std::vector<std::string>& args, const fs::path& output, std::string& out)
{
    std::vector<std::string> words{WH_WILDHAUL};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Rgb {
    int r, g, b;
};
constexpr Rgb hex(unsigned v) { return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}; }

class Picture {
public:
    explicit Picture(const fs::path& file)
    {
        pixels_.reset(stbi_load(file.c_str(), &width_, &height_, nullptr, 3));
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The share of pixels in the box (fractions of the picture) within `tolerance` of `colour`.
    double share(double x0, double y0, double x1, double y1, Rgb colour, int tolerance = 24) const
    {
        int hits = 0, all = 0;
        for (int y = int(y0 * height_); y < int(y1 * height_); ++y)
            for (int x = int(x0 * width_); x < int(x1 * width_); ++x) {
                const unsigned char* p = pixels_.get() + (y * width_ + x) * 3;
                ++all;
                if (std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
                    std::abs(p[2] - colour.b) <= tolerance)
                    ++hits;
            }
        return all == 0 ? 0.0 : double(hits) / all;
    }
    // The share of pixels in the box that are a shade of `tint`, a colour whose brightest channel
    // is blue: each channel the same multiple of the tint's, within `tolerance` of full scale. It
    // is how a material's tint shows on a lit surface, whatever the light on each face.
    double shade_share(double x0, double y0, double x1, double y1, Rgb tint, double tolerance = 0.05) const
    {
        int hits = 0, all = 0;
        for (int y = int(y0 * height_); y < int(y1 * height_); ++y)
            for (int x = int(x0 * width_); x < int(x1 * width_); ++x) {
                const unsigned char* p = pixels_.get() + (y * width_ + x) * 3;
                ++all;
                if (p[2] < 60) continue;  // too dark to tell one shade from another
                const double k = double(p[2]) / tint.b;
                if (std::abs(p[0] - k * tint.r) <= tolerance * 255 && std::abs(p[1] - k * tint.g) <= tolerance * 255)
                    ++hits;
            }
        return all == 0 ? 0.0 : double(hits) / all;
    }
    // How many distinct colours (to 1/16 per channel) the whole picture holds: a blank frame has one.
    int colours() const
    {
        std::vector<bool> seen(4096);
        int n = 0;
        for (int i = 0; i < width_ * height_; ++i) {
            const unsigned char* p = pixels_.get() + i * 3;
            const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
            if (!seen[key]) {
                seen[key] = true;
                ++n;
            }
        }
        return n;
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0, height_ = 0;
};

constexpr Rgb white = hex(0xFFFFFF);
constexpr Rgb backdrop = hex(0x1E3A5F);
constexpr Rgb panel = hex(0x12263F);
constexpr Rgb button = hex(0xF2A516);
constexpr Rgb bar_track = hex(0x0B1622);

// One scripted session in the window (tests/window/SCRIPT.scn) and the screenshots it takes.
struct Session {
    struct Shot {
        const char* seconds;
        const char* file;
    };
    const char* script;
    std::vector<Shot> shots;
    bool record = false;  // also written out as a scenario, session.scn
};

bool have_display() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

// The tests of one session: it plays once, in its own window on its own data folder, before
// them (each session is a test of its own for ctest, so the sessions play side by side).
// `Self::session()` says which.
template <class Self>
class PlayedInTheWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!have_display()) return;
        shots_ = new TempDir();
        const Session s = Self::session();
        std::vector<std::string> args{"--script", std::string(WH_WINDOW_SCRIPTS "/") + s.script + ".scn"};
        if (s.record) args.insert(args.end(), {"--record", (shots_->path() / "session.scn").string()});
        for (const Session::Shot& shot : s.shots)
            args.insert(args.end(), {"--screenshot-at", shot.seconds, (shots_->path() / shot.file).string()});
        status_ = run_wildhaul(args, shots_->path() / "session.out", output_);
        if (const char* keep = std::getenv("WH_SCREENSHOTS"); keep != nullptr) {
            fs::create_directories(keep);
            for (const Session::Shot& shot : s.shots)
                if (fs::exists(shots_->path() / shot.file))
                    fs::copy_file(shots_->path() / shot.file, fs::path(keep) / shot.file,
                                  fs::copy_options::overwrite_existing);
        }
    }
    static void TearDownTestSuite()
    {
        delete shots_;
        shots_ = nullptr;
    }
    void SetUp() override
    {
        if (shots_ == nullptr) GTEST_SKIP() << "no display to open a window on";
    }
    // Whether the session played to its end with every expectation held.
    static ::testing::AssertionResult played()
    {
        if (status_ == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << Self::session().script << " ended with " << status_ << ":\n"
                                             << output_;
    }
    static Picture shot(const char* name) { return Picture(shots_->path() / name); }
    static const fs::path& folder() { return shots_->path(); }

    static inline TempDir* shots_ = nullptr;
    static inline int status_ = -1;
    static inline std::string output_;
};

// The scripted first launch: the splash hands over to the loader at 7 s; the profile is up from
// about 7.2 s and clear of the advert panel from about 10.2 s; the main menu from about 16 s;
// the level's truck is driving from about 25 s.
class FirstLaunchInTheWindow : public PlayedInTheWindow<FirstLaunchInTheWindow> {
public:
    static Session session()
    {
        return {"level_in_the_window",
                {{"7.05", "loading.png"}, {"10.8", "profile.png"}, {"17.6", "menu.png"}, {"30", "level.png"}},
                true};
    }
};

// The menu with its banners from about 16.5 s; the advert on screen from about 24.5 s.
class MenuAdvertInTheWindow : public PlayedInTheWindow<MenuAdvertInTheWindow> {
public:
    static Session session()
    {
        return {"menu_advert_in_the_window", {{"17.6", "menu_banners.png"}, {"25.5", "menu_advert.png"}}};
    }
};

// The garage with the skin bought and the camera settled from about 43 s; the level's truck
// driving in it from about 53 s.
class GarageSkinInTheWindow : public PlayedInTheWindow<GarageSkinInTheWindow> {
public:
    static Session session()
    {
        return {"garage_skin_in_the_window", {{"44", "garage_skin.png"}, {"56", "level_skin.png"}}};
    }
};

TEST_F(FirstLaunchInTheWindow, TheSplashShowsItsLoadingBar)
{
    ASSERT_TRUE(played());
    const Picture p = shot("loading.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_EQ(p.width(), 1280);
    EXPECT_EQ(p.height(), 720);
    EXPECT_GT(p.share(0.0, 0.2, 1.0, 0.7, backdrop), 0.8);
    // "Loading" in the middle, the bar along the bottom, partly filled from the left.
    EXPECT_GT(p.share(0.4, 0.38, 0.6, 0.47, white), 0.08);
    EXPECT_GT(p.share(0.2, 0.80, 0.8, 0.83, bar_track) + p.share(0.2, 0.80, 0.8, 0.83, button), 0.9);
    EXPECT_GT(p.share(0.189, 0.80, 0.194, 0.83, button), 0.5);
    EXPECT_LT(p.share(0.5, 0.80, 0.8, 0.83, button), 0.01);
    EXPECT_GT(p.share(0.45, 0.68, 0.55, 0.77, white), 0.1);  // the percentage over it
}

TEST_F(FirstLaunchInTheWindow, TheProfileShowsItsTitleAvatarsAndButtons)
{
    ASSERT_TRUE(played());
    const Picture p = shot("profile.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.colours(), 8);
    EXPECT_GT(p.share(0.35, 0.07, 0.65, 0.16, white), 0.1);      // "Your profile"
    EXPECT_GT(p.share(0.30, 0.35, 0.70, 0.45, panel), 0.02);     // the avatar panel between the avatars
    EXPECT_GT(p.share(0.42, 0.72, 0.58, 0.82, button), 0.35);    // Back, bottom centre
    EXPECT_GT(p.share(0.02, 0.12, 0.10, 0.25, white), 0.05);     // the profile card's avatar
}

TEST_F(FirstLaunchInTheWindow, TheMainMenuShowsPlayOverTheWorld)
{
    ASSERT_TRUE(played());
    const Picture p = shot("menu.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.colours(), 12);
    EXPECT_GT(p.share(0.36, 0.52, 0.64, 0.64, button), 0.5);  // Play below the middle
    EXPECT_GT(p.share(0.0, 0.2, 1.0, 0.3, hex(0x8CBCEB), 40), 0.3);  // the sky of the world behind
}

TEST_F(FirstLaunchInTheWindow, ALevelInProgressShowsTheRoadTheTruckAndTheControls)
{
    ASSERT_TRUE(played());
    const Picture p = shot("level.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.colours(), 20);
    EXPECT_GT(p.share(0.3, 0.15, 0.7, 0.25, hex(0x8CBCEB), 40), 0.3);       // sky
    EXPECT_GT(p.share(0.0, 0.45, 1.0, 0.95, hex(0x62943F), 45), 0.15);      // grass
    EXPECT_GT(p.share(0.35, 0.75, 0.65, 1.0, hex(0x505050), 30), 0.3);      // the road ahead
    EXPECT_GT(p.share(0.65, 0.15, 1.0, 0.35, button), 0.1);                 // pause, view, controls
    EXPECT_GT(p.share(0.0, 0.75, 0.3, 1.0, white), 0.05);                   // the steering arrows
}

TEST_F(MenuAdvertInTheWindow, TheMenuShowsItsBannersAndAFullScreenAdvertCoversThem)
{
    ASSERT_TRUE(played());
    constexpr Rgb banner = hex(0xECECF0);
    constexpr Rgb overlay = hex(0x10121C);
    constexpr Rgb card = hex(0x3A6E9F);
    // The two top banners in the corners, the menu's sky between them.
    const Picture menu = shot("menu_banners.png");
    ASSERT_TRUE(menu.loaded());
    EXPECT_GT(menu.share(0.01, 0.01, 0.25, 0.06, banner), 0.6);
    EXPECT_GT(menu.share(0.75, 0.01, 0.99, 0.06, banner), 0.6);
    EXPECT_LT(menu.share(0.30, 0.0, 0.70, 0.06, banner), 0.01);
    EXPECT_GT(menu.share(0.36, 0.50, 0.64, 0.80, button), 0.2);  // Play, over the world
    // The advert over all of it, banners and menu alike: its card in the middle with the title,
    // the close button in the top right corner.
    const Picture advert = shot("menu_advert.png");
    ASSERT_TRUE(advert.loaded());
    EXPECT_LT(advert.share(0.01, 0.01, 0.25, 0.06, banner), 0.01);
    EXPECT_LT(advert.share(0.75, 0.01, 0.90, 0.06, banner), 0.01);
    EXPECT_LT(advert.share(0.0, 0.0, 1.0, 1.0, button, 8), 0.05);  // the menu's buttons are gone
    EXPECT_GT(advert.share(0.0, 0.1, 0.25, 0.95, overlay, 12), 0.95);
    EXPECT_GT(advert.share(0.75, 0.2, 1.0, 0.95, overlay, 12), 0.95);
    EXPECT_GT(advert.share(0.28, 0.32, 0.72, 0.68, card), 0.6);
    EXPECT_GT(advert.share(0.35, 0.35, 0.65, 0.45, white), 0.05);  // "Advert"
    EXPECT_GT(advert.share(0.92, 0.03, 0.98, 0.14, button), 0.5);
}

// Skin 2 tints the truck's white body by (0.5, 0.7, 1.0), so its faces show as shades of this.
constexpr Rgb skin_2 = hex(0x7AABF4);

TEST_F(GarageSkinInTheWindow, TheGarageShowsTheTruckInTheSkinBought)
{
    ASSERT_TRUE(played());
    const Picture p = shot("garage_skin.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.shade_share(0.15, 0.42, 0.52, 0.66, skin_2), 0.3);  // the truck, front left
    EXPECT_GT(p.share(0.40, 0.05, 0.60, 0.14, white), 0.1);         // "Garage"
    EXPECT_GT(p.share(0.52, 0.83, 0.71, 0.94, button, 40), 0.5);    // Use, in the shop's panel
}

TEST_F(GarageSkinInTheWindow, TheNextLevelsTruckWearsTheSkinBought)
{
    ASSERT_TRUE(played());
    const Picture p = shot("level_skin.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.shade_share(0.475, 0.375, 0.525, 0.425, skin_2), 0.5);  // the cab's roof ahead of the trailer
    EXPECT_GT(p.share(0.35, 0.75, 0.65, 1.0, hex(0x505050), 30), 0.3);  // on the road
}

TEST_F(FirstLaunchInTheWindow, TheRecordedSessionReplaysHeadless)
{
    ASSERT_TRUE(played());
    std::string out;
    const int status = run_wildhaul({"--headless", "--script", (folder() / "session.scn").string()},
                                    folder() / "replay.out", out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find(" passed, 0 failed"), std::string::npos) << out;
    std::ifstream in(folder() / "session.scn");
    std::stringstream session;
    session << in.rdbuf();
    EXPECT_NE(session.str().find("expect scene == \"GAMEPLAY\""), std::string::npos) << session.str();
    EXPECT_NE(session.str().find("drive 1 0 4"), std::string::npos) << session.str();
}

TEST(SecondWindow, OnTheSameDataFolderSaysSoInsteadOfPlaying)
{
    if (!have_display()) GTEST_SKIP() << "no display to open a window on";
    TempDir shots;
    TempDir folder;
    DataFolderLock first(folder.path());
    ASSERT_TRUE(first.held());
    std::string out;
    const fs::path png = shots.path() / "busy.png";
    const int status = run_wildhaul({"--data-dir", folder.path().string(), "--screenshot-at", "0.3", png.string()},
                                    shots.path() / "busy.out", out);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find(folder.path().string()), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(folder.path() / "preferences.db"));
    const Picture p(png);
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.share(0.3, 0.35, 0.7, 0.45, panel, 16), 0.3);  // the message's panel
    EXPECT_GT(p.share(0.2, 0.2, 0.8, 0.35, white), 0.05);      // "Wildhaul is already running"
}

}  // namespace
}  // namespace wh
