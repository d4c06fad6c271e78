#pragma once
// A scripted session played in the real window (on the display the test runs under), and its
// screenshots read back: what the window tests share. A session's tests derive from
// PlayedInTheWindow, which plays it once before them; the program is started as a player's
// desktop would, without a shell. WH_WILDHAUL names the program and WH_WINDOW_SCRIPTS the folder
// of the session scripts.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/spawned.h"
#include "support/temp_dir.h"


namespace wh::testing {

namespace fs = std::filesystem;

// Runs the program with `args`, its output going to `output`; its exit status, its output in
// `out`.
inline int run_wildhaul(const std::vector<std::string>& args, const fs::path& output, std::string& out)
{
    std::vector<std::string> words{WH_WILDHAUL};
    words.insert(words.end(), args.begin(), args.end());
    Ran ran = finish_program(start_program(std::move(words), output), output);
    out = std::move(ran.out);
    return ran.status;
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
    // The share of pixels in the box that are a shade of `tint`: each channel the same multiple
    // of the tint's, within `tolerance` of full scale. It is how a material's tint or a figure's
    // colour shows on a lit surface, whatever the light on each face.
    double shade_share(double x0, double y0, double x1, double y1, Rgb tint, double tolerance = 0.05) const
    {
        const int t[3] = {tint.r, tint.g, tint.b};
        const int lead = t[2] >= t[0] && t[2] >= t[1] ? 2 : t[1] >= t[0] ? 1 : 0;  // its brightest channel
        int hits = 0, all = 0;
        for (int y = int(y0 * height_); y < int(y1 * height_); ++y)
            for (int x = int(x0 * width_); x < int(x1 * width_); ++x) {
                const unsigned char* p = pixels_.get() + (y * width_ + x) * 3;
                ++all;
                if (p[lead] < 60) continue;  // too dark to tell one shade from another
                const double k = double(p[lead]) / t[lead];
                bool shade = true;
                for (int c = 0; c < 3; ++c) shade = shade && std::abs(p[c] - k * t[c]) <= tolerance * 255;
                if (shade) ++hits;
            }
        return all == 0 ? 0.0 : double(hits) / all;
    }
    // The mean of the box's pixels' brightest channels, 0..255.
    double brightness(double x0, double y0, double x1, double y1) const
    {
        double sum = 0.0;
        int all = 0;
        for (int y = int(y0 * height_); y < int(y1 * height_); ++y)
            for (int x = int(x0 * width_); x < int(x1 * width_); ++x) {
                const unsigned char* p = pixels_.get() + (y * width_ + x) * 3;
                sum += std::max({p[0], p[1], p[2]});
                ++all;
            }
        return all == 0 ? 0.0 : sum / all;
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

// One scripted session in the window (tests/window/SCRIPT.scn) and the screenshots it takes.
struct Session {
    struct Shot {
        const char* seconds;
        const char* file;
    };
    const char* script;
    std::vector<Shot> shots;
    bool record = false;         // also written out as a scenario, session.scn
    const char* scene = nullptr;  // launched straight into this scene (--scene); the game's first by default
};

inline bool have_display() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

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
        if (s.scene != nullptr) args.insert(args.end(), {"--scene", s.scene});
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

}  // namespace wh::testing
