// One game per data folder: the engine locks the folder before the store opens, and a second
// game on it stops before it has touched a file.

#include "platform/data_folder_lock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "core/coins.h"
#include "core/store_keys.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

namespace fs = std::filesystem;

// Every file in a folder with its bytes and modification time: "nothing changed" compares these.
std::map<std::string, std::string> snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        std::ifstream in(entry.path(), std::ios::binary);
        out[entry.path().filename().string()] =
            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

TEST(DataFolderLock, SecondGameOnAFolderStopsBeforeTouchingIt)
{
    testing::TempDir dir;
    const fs::path folder = dir.path() / "data";
    Engine first({folder});
    first.prefs().set_int(keys::money, 40);
    first.prefs().flush();
    const auto before = snapshot(folder);

    try {
        Engine second({folder});
        ADD_FAILURE() << "a second game plays on a folder the first one holds";
    } catch (const DataFolderInUse& refused) {
        EXPECT_EQ(refused.folder(), folder);
        EXPECT_NE(std::string(refused.what()).find(folder.string()), std::string::npos) << refused.what();
    }
    EXPECT_EQ(snapshot(folder), before);

    // The first game plays on, untroubled; games on folders of their own play beside it.
    first.prefs().set_int(keys::money, 41);
    EXPECT_EQ(first.prefs().get_int(keys::money), 41);
    EXPECT_EQ(first.log().error_count(), 0u);
    Engine elsewhere({dir.path() / "other"});
    EXPECT_TRUE(elsewhere.prefs().saves_to_disk());
    EXPECT_EQ(elsewhere.log().error_count(), 0u);
}

TEST(DataFolderLock, KilledGameLeavesNoStaleLock)
{
    testing::TempDir dir;
    const fs::path folder = dir.path() / "data";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Engine engine({folder});
        engine.prefs().set_int(keys::money, 7);
        (void)!write(ready[1], "r", 1);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    Engine next({folder});
    EXPECT_EQ(next.prefs().get_int(keys::money), 7);
    EXPECT_EQ(next.log().error_count(), 0u);
}

TEST(DataFolderLock, LockFileThatCannotBeMadeIsNoRefusal)
{
    const struct {
        const char* what;
        void (*make)(const fs::path& folder);
        bool saves_to_disk;
    } cases[] = {
        // Only the lock is missing: its own error line says so.
        {"a folder where the lock file goes",
         [](const fs::path& f) { fs::create_directories(f / DataFolderLock::file_name); }, true},
        // Neither can be made: the store's line covers both.
        {"a file where the data folder goes", [](const fs::path& f) { std::ofstream(f) << "in the way"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        const fs::path folder = dir.path() / "data";
        c.make(folder);
        Engine engine({folder});
        EXPECT_EQ(engine.log().error_count(), 1u);
        EXPECT_EQ(engine.prefs().saves_to_disk(), c.saves_to_disk);
        EXPECT_EQ(add_coins(engine.prefs(), 5), 5);
        EXPECT_EQ(engine.prefs().get_int(keys::money), 5);
    }
}

// ---- Games started together ------------------------------------------------------------------

struct Outcome {
    int played = 0;
    int refused = 0;
    int failed = 0;  // anything else: an error line, a crash, a refusal not naming the folder
};

// Starts `games` processes at the same moment, each an Engine on `folder` that plays `play`.
// A game that gets the folder keeps it until every game has either started or been refused.
Outcome start_together(const fs::path& folder, int games, const std::function<void(Engine&)>& play)
{
    int start[2], report[2], finish[2];
    if (pipe(start) != 0 || pipe(report) != 0 || pipe(finish) != 0) return {0, 0, games};
    std::vector<pid_t> children;
    for (int i = 0; i < games; ++i) {
        const pid_t child = fork();
        if (child < 0) break;
        if (child > 0) {
            children.push_back(child);
            continue;
        }
        close(start[1]);
        close(report[0]);
        close(finish[1]);
        char byte = 0;
        (void)!read(start[0], &byte, 1);  // returns once the parent lets every game go
        int status = 1;
        try {
            Engine engine({folder});
            play(engine);
            (void)!write(report[1], "p", 1);
            (void)!read(finish[0], &byte, 1);
            status = engine.log().error_count() == 0 ? 0 : 1;
        } catch (const DataFolderInUse& refused) {
            (void)!write(report[1], "r", 1);
            status = std::string(refused.what()).find(folder.string()) != std::string::npos ? 3 : 1;
        } catch (...) {
            (void)!write(report[1], "x", 1);
        }
        _exit(status);
    }
    close(start[0]);
    close(report[1]);
    close(finish[0]);
    close(start[1]);
    char byte = 0;
    for (std::size_t heard = 0; heard < children.size() && read(report[0], &byte, 1) == 1;) ++heard;
    close(finish[1]);
    close(report[0]);

    Outcome outcome;
    outcome.failed = games - static_cast<int>(children.size());
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        (code == 0 ? outcome.played : code == 3 ? outcome.refused : outcome.failed)++;
    }
    return outcome;
}

TEST(DataFolderLock, ThreeGamesStartedTogetherOnANewFolderOnePlays)
{
    testing::TempDir dir;
    for (int trial = 0; trial < 50; ++trial) {
        const fs::path folder = dir.path() / ("trial" + std::to_string(trial));
        const Outcome outcome = start_together(folder, 3, [](Engine& engine) {
            engine.prefs().set_int(keys::CurrentLevelGameplay, 3);
            add_coins(engine.prefs(), 100);
        });
        ASSERT_EQ(outcome.played, 1) << "trial " << trial;
        ASSERT_EQ(outcome.refused, 2) << "trial " << trial;
        ASSERT_EQ(outcome.failed, 0) << "trial " << trial;
    }
}

TEST(DataFolderLock, TwoCoinRunsStartedTogetherKeepEveryCoin)
{
    constexpr int coins = 200;
    testing::TempDir dir;
    for (int trial = 0; trial < 20; ++trial) {
        const fs::path folder = dir.path() / ("trial" + std::to_string(trial));
        const Outcome outcome = start_together(folder, 2, [](Engine& engine) {
            for (int i = 0; i < coins; ++i) add_coins(engine.prefs(), 1);
        });
        ASSERT_EQ(outcome.played, 1) << "trial " << trial;
        ASSERT_EQ(outcome.refused, 1) << "trial " << trial;
        Log log;
        PreferenceStore store(folder / "preferences.db", log);
        ASSERT_EQ(store.get_int(keys::money), coins) << "trial " << trial;
    }
}

}  // namespace
}  // namespace wh
