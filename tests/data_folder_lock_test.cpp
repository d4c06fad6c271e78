// One game per data folder: the engine locks the folder before the store opens, and a second
// game on it stops before it has touched a file.

#include "platform/data_folder_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#if __has_include(<linux/fs.h>)
#include <linux/fs.h>  // a file's immutable flag
#endif

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "core/coins.h"
#include "core/store_keys.h"
#include "support/killed_child.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "support/browser_build.h"

namespace wh {
namespace {

namespace fs = std::filesystem;

// Everything under a folder with its type, modification time and (for a file) bytes: "nothing
// changed" compares these. Links are not followed, and only regular files are read.
std::map<std::string, std::string> snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        std::string bytes;
        if (S_ISREG(st.st_mode)) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        out[fs::relative(entry.path(), dir).string()] = std::to_string(st.st_mode & S_IFMT) + " " +
                                                        std::to_string(st.st_mtim.tv_sec) + "." +
                                                        std::to_string(st.st_mtim.tv_nsec) + ":" + bytes;
    }
    return out;
}

TEST(DataFolderLock, SecondGameOnAFolderStopsBeforeTouchingIt)
{
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_flock);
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
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_processes);
    testing::TempDir dir;
    const fs::path folder = dir.path() / "data";
    testing::KilledChild child([&](const std::function<void()>& ready) {
        Engine engine({folder});
        engine.prefs().set_int(keys::money, 7);
        ready();
        for (;;) pause();
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.kill());

    Engine next({folder});
    EXPECT_EQ(next.prefs().get_int(keys::money), 7);
    EXPECT_EQ(next.log().error_count(), 0u);
}

// Whatever stops the lock stops the game: one that played on unguarded would let a second in
// beside it. A link at the name is refused without being followed.
TEST(DataFolderLock, ALockThatCannotBeTakenIsARefusal)
{
    const struct {
        const char* what;
        const char* reason;
        // Makes it at `lock`; `outside` is a path beside the data folder a link may point at.
        void (*make)(const fs::path& lock, const fs::path& outside);
    } cases[] = {
        {"a directory", "it is a directory", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }},
        {"a FIFO", "it is a FIFO", [](const fs::path& l, const fs::path&) { ASSERT_EQ(::mkfifo(l.c_str(), 0644), 0); }},
        {"a socket", "it is a socket",
         [](const fs::path& l, const fs::path&) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(l.string().size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, l.c_str());
             ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         }},
        {"a link to nothing, outside the folder", "it is a symbolic link",
         [](const fs::path& l, const fs::path& o) { fs::create_symlink(o, l); }},
        {"a link to someone's file", "it is a symbolic link",
         [](const fs::path& l, const fs::path& o) {
             std::ofstream(o) << "someone's";
             fs::create_symlink(o, l);
         }},
        {"a link to a directory", "it is a symbolic link",
         [](const fs::path& l, const fs::path& o) {
             fs::create_directory(o);
             fs::create_symlink(o, l);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (testing::browser_build && (std::string_view(c.what) == "a FIFO" || std::string_view(c.what) == "a socket")) {
            std::printf("skipped, %s: %s\n", c.what, testing::no_special_files);
            continue;
        }
        testing::TempDir dir;
        const fs::path folder = dir.path() / "data";
        const fs::path lock = folder / DataFolderLock::file_name;
        fs::create_directories(folder);
        c.make(lock, dir.path() / "outside");
        const auto before = snapshot(dir.path());
        try {
            Engine engine({folder});
            ADD_FAILURE() << "the game plays on a folder it could not lock";
        } catch (const DataFolderInUse& refused) {
            EXPECT_EQ(refused.folder(), folder);
            EXPECT_THAT(refused.what(), ::testing::HasSubstr(lock.string() + ": " + c.reason));
        }
        // Nothing made or changed, in the folder or where a link points.
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}
// A folder the game cannot write is no refusal: the store runs on memory alone and writes
// nothing there for a second game to spoil, and its one error line says so.
TEST(DataFolderLock, AFolderTheGameCannotWritePlaysOnInMemory)
{
    const struct {
        const char* what;
        bool read_only_disk;
    } cases[] = {
        {"a file where the data folder goes", false},
        {"a folder on a read-only disk", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        fs::path folder = dir.path() / "data";
        std::optional<testing::SmallDisk> disk;
        if (c.read_only_disk) {
            disk.emplace("1m", true);
            if (!disk->mounted()) {
                std::cout << "skipped: " << disk->why_not() << "\n";
                continue;
            }
            folder = disk->path();
        } else {
            std::ofstream(folder) << "in the way";
        }
        Engine engine({folder});
        EXPECT_EQ(engine.log().error_count(), 1u);
        EXPECT_FALSE(engine.prefs().saves_to_disk());
        EXPECT_EQ(add_coins(engine.prefs(), 5), 5);
        EXPECT_EQ(engine.prefs().get_int(keys::money), 5);
    }
}

// flock() needs no write access: an immutable lock file still keeps a second game out.
TEST(DataFolderLock, AnImmutableLockFileStillLocks)
{
#ifndef FS_IMMUTABLE_FL
    GTEST_SKIP() << "no immutable files here (the browser build's C library has no Linux file flags)";
#else
    testing::TempDir dir;
    const fs::path folder = dir.path() / "data";
    const fs::path lock = folder / DataFolderLock::file_name;
    fs::create_directories(folder);
    std::ofstream(lock).close();
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool immutable = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    const std::string why = std::strerror(errno);
    // Mutable again whatever happens, or the folder could not be removed.
    struct Thaw {
        int fd;
        int flags;
        ~Thaw()
        {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            ::close(fd);
        }
    } thaw{fd, flags};
    if (!immutable) GTEST_SKIP() << "cannot make a file immutable here (" << why << ")";

    Engine first({folder});
    EXPECT_EQ(first.log().error_count(), 0u);
    EXPECT_TRUE(first.prefs().saves_to_disk());
    EXPECT_THROW(Engine({folder}), DataFolderInUse);
#endif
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
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_processes);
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
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_processes);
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
