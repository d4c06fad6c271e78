// What the headless runner says when the data folder or its store lets the game down: a folder
// it may not play on, and writes the store could not save by the exit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "platform/data_folder_lock.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/played_script.h"
#include "support/temp_dir.h"
#include "support/browser_build.h"

namespace wh {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using wh::testing::Played;

Played play(const std::string& text, const fs::path& data_dir)
{
    const scenario::Script script = scenario::parse(text, "t.scn");
    if (script.error) {
        ADD_FAILURE() << scenario::to_string(*script.error);
        return {};
    }
    RunnerOptions options;
    options.data_dir = data_dir;
    return wh::testing::play_script(script, options);
}

// The refusal names the folder, which can hold a line break: escaped, it cannot pass for the
// summary. Whether another game holds the folder or its lock cannot be taken, the run plays
// nothing and exits 2.
TEST(RunnerDataFolder, AFolderItMayNotPlayOnIsOneEscapedLineAndExit2)
{
    const struct {
        const char* what;
        bool in_use;  // else a directory stands where the lock file goes
        const char* says;
    } cases[] = {
        {"held by another game", true, "another Wildhaul game is already using the data folder "},
        {"with a directory for its lock", false, "the data folder "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (wh::testing::browser_build && c.in_use) {
            std::printf("skipped, %s: %s\n", c.what, wh::testing::no_flock);
            continue;
        }
        wh::testing::TempDir dir;
        const fs::path folder = dir.path() / "d\n9 passed, 0 failed";
        std::optional<Engine> other;
        if (c.in_use)
            other.emplace(EngineConfig{folder});
        else
            fs::create_directories(folder / DataFolderLock::file_name);

        const Played played = play("frames 1\n", folder);
        EXPECT_EQ(played.status, 2);
        ASSERT_EQ(played.lines.size(), 2u) << played.text();
        EXPECT_THAT(played.lines[0], StartsWith(std::string(c.says) + dir.path().string() + R"(/d\n9 passed, 0 failed)"));
        EXPECT_EQ(played.lines[1], "0 passed, 0 failed");
    }
}

// Another program holds a write transaction on the store for the whole run: the exit's line
// naming the keys the game could not save comes before the summary, and counts.
TEST(RunnerDataFolder, WritesTheStoreCouldNotSaveByTheExitAreNamedBeforeTheSummary)
{
    wh::testing::TempDir dir;
    const fs::path file = dir.path() / "preferences.db";
    {
        Log log;
        PreferenceStore(file, log).set_int("money", 1);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const Played played = play("pref money 7\nexpect pref.money == 7\n", dir.path());
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_EQ(played.status, 2);
    const std::string lost = "preferences: could not save \"money\" to " + file.string() + " before exit (";
    ASSERT_GE(played.lines.size(), 3u) << played.text();
    EXPECT_THAT(played.lines, ::testing::Contains(StartsWith("[error] " + lost))) << played.text();
    EXPECT_THAT(played.lines[played.lines.size() - 2], StartsWith("unexpected error: " + lost));
    EXPECT_EQ(played.lines.back(), "1 passed, 0 failed");
}

}  // namespace
}  // namespace wh
