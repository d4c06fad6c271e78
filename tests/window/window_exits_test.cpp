// How the window ends when something lets it down, the real program on a virtual display: a
// record path it cannot write stops it before it plays, a full disk fails the recording and the
// screenshot with their reasons and leaves no half-written file, the signals that end a program
// end it cleanly with the session recorded, and keys the store could not save are named on a
// notice before the window closes. Every such failure is a non-zero exit status.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

extern char** environ;

namespace wh {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window program in a child process, standard output and error each to a file of the test.
class Window {
public:
    Window(const fs::path& folder, std::vector<std::string> args, const char* standard_input = nullptr)
        : out_(folder / "window.out"), err_(folder / "window.err")
    {
        args.insert(args.begin(), WH_WILDHAUL);
        args.insert(args.end(), {"--size", "640x360"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        if (standard_input != nullptr) posix_spawn_file_actions_addopen(&files, 0, standard_input, O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Window()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void signal(int which) const { kill(pid_, which); }
    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    // The exit status once it has ended (-1 when a signal ended it).
    int status()
    {
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string out() const { return contents(out_); }
    std::string err() const { return contents(err_); }
    // Waits up to `seconds` for `text` on standard error.
    bool says(const std::string& text, double seconds) const
    {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms))
            if (err().find(text) != std::string::npos) return true;
        return false;
    }

private:
    fs::path out_, err_;
    pid_t pid_ = -1;
};

// The player's window has launched its game: the data folder is held and a moment has passed.
bool launched(const fs::path& data)
{
    for (int i = 0; i < 300 && !fs::exists(data / "wildhaul.lock"); ++i) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(1500ms);
    return fs::exists(data / "wildhaul.lock");
}

// The stand-ins a recording or screenshot is written under, left in `folder`.
std::vector<std::string> stand_ins(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().ends_with(".part")) found.push_back(entry.path().filename());
    return found;
}

class WindowExits : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
        script_ = folder_.path() / "play.scn";
        std::ofstream(script_) << "frames 3\n";
    }
    testing::TempDir folder_;
    fs::path script_;
};

// Each stops before the window opens, exit status 2, saying which path and why; the script is
// never overwritten, whichever name reaches it.
TEST_F(WindowExits, ARecordPathThatCannotBeWrittenStopsTheWindowAtOnce)
{
    fs::create_directory(folder_.path() / "a folder");
    fs::create_symlink(script_, folder_.path() / "link.scn");
    const struct {
        const char* what;
        std::string record;
        std::string script;
        std::string says;
    } cases[] = {
        {"in a missing folder", "missing/session.scn", "play.scn", "cannot write there (No such file or directory)"},
        {"a directory", "a folder", "play.scn", "cannot write there (Is a directory)"},
        {"under a file", "play.scn/session.scn", "play.scn", "cannot write there (Not a directory)"},
        {"the script", "play.scn", "play.scn", "that is the script being played; record to another file"},
        {"the script by another spelling", "./a folder/../play.scn", "play.scn", "that is the script being played; record to another file"},
        {"the script through a link", "link.scn", "play.scn", "that is the script being played; record to another file"},
        {"the script read from standard input", "play.scn", "-", "that is the script being played; record to another file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = (folder_.path() / c.record).string();
        Window window(folder_.path(), {"--script", c.script == "-" ? "-" : (folder_.path() / c.script).string(),
                                       "--record", record},
                      c.script == "-" ? script_.c_str() : nullptr);
        EXPECT_EQ(window.status(), 2);
        EXPECT_EQ(window.err(), "wildhaul: --record " + record + ": " + c.says + "\n");
        EXPECT_EQ(window.out(), "") << "nothing played";
        EXPECT_EQ(contents(script_), "frames 3\n");
        EXPECT_TRUE(stand_ins(folder_.path()).empty());
    }
}

// A disk with no room left: the recording and the screenshot each fail with the reason and a
// non-zero exit; the recording that was there is kept, and nothing half-written is left.
TEST_F(WindowExits, AFullDiskFailsTheRecordingAndTheScreenshotLeavingNothingHalfWritten)
{
    testing::SmallDisk disk("1m");
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    const fs::path recording = disk.path() / "session.scn";
    std::ofstream(recording) << "# an earlier session\n";
    const fs::path shot = disk.path() / "shot.png";
    disk.fill();

    Window window(folder_.path(), {"--script", script_.string(), "--record", recording.string(), "--screenshot-at",
                                   "0.01", shot.string()});
    EXPECT_EQ(window.status(), 2);
    const std::string err = window.err();
    EXPECT_NE(err.find("wildhaul: screenshot: cannot write " + shot.string() + " (No space left on device)"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("wildhaul: --record " + recording.string() +
                       ": cannot write the recording (No space left on device); the session is not recorded"),
              std::string::npos)
        << err;
    EXPECT_TRUE(window.out().ends_with("\n0 passed, 0 failed\n")) << window.out();
    disk.free();
    EXPECT_EQ(contents(recording), "# an earlier session\n");
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_TRUE(stand_ins(disk.path()).empty());
}

// The signals that ask a program to end end the player's window as closing it does: exit
// status 0, the session recorded to its end.
TEST_F(WindowExits, TheSignalsThatEndAProgramEndTheWindowWithTheSessionRecorded)
{
    for (const int which : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(which));
        testing::TempDir played;
        const fs::path recording = played.path() / "session.scn";
        Window window(played.path(), {"--data-dir", (played.path() / "data").string(), "--record", recording.string()});
        ASSERT_TRUE(launched(played.path() / "data")) << window.err();
        window.signal(which);
        EXPECT_EQ(window.status(), 0) << window.err();
        const std::string written = contents(recording);
        EXPECT_NE(written.find("# The state it reached:\nexpect scene == "), std::string::npos) << written;
    }
}

// Another program holds the store in a write transaction past the exit: the window's exit names
// the key it could not save, on standard error and on a notice that stays up until the player
// closes it (or for a few seconds), and the window exits 2.
TEST_F(WindowExits, KeysTheStoreCouldNotSaveAreNamedOnANoticeBeforeTheWindowCloses)
{
    const fs::path data = folder_.path() / "data";
    const fs::path file = data / "preferences.db";
    {
        Log log;
        PreferenceStore(file, log).set_int("gamesound", 0);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // The main menu's first start gives the player their first coins: a write the store holds back.
    Window window(folder_.path(), {"--data-dir", data.string(), "--scene", "MainMenu"});
    ASSERT_TRUE(launched(data)) << window.err();
    window.signal(SIGTERM);
    const std::string said = "wildhaul: could not save \"money\" to " + file.string() + " before closing";
    EXPECT_TRUE(window.says(said, 20)) << window.err();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(window.running()) << "the notice is up";
    window.signal(SIGTERM);  // the player closes it
    EXPECT_EQ(window.status(), 2) << window.err();
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

}  // namespace
}  // namespace wh
