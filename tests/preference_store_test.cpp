#include "platform/log.h"
#include "platform/preference_store.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace wh {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::string& bytes, std::streamoff at = 0)
{
    std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(p, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "prefs.db.unreadable-YYYYMMDD-HHMMSS", maybe with a "-N" counter; not the -wal/-shm companions.
bool is_kept_name(std::string_view name)
{
    constexpr std::string_view prefix = "prefs.db.unreadable-";
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    auto digits = [&](std::size_t at, std::size_t count) {
        return name.size() >= at + count &&
               std::all_of(name.begin() + at, name.begin() + at + count, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(0, 8) || name.size() < 15 || name[8] != '-' || !digits(9, 6)) return false;
    name.remove_prefix(15);
    return name.empty() || (name.size() > 1 && name[0] == '-' && digits(1, name.size() - 1));
}

std::vector<fs::path> kept_aside(const fs::path& dir)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (is_kept_name(entry.path().filename().string())) out.push_back(entry.path());
    }
    return out;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "wh-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Nested so the store has to create its own parent directories.
        file_ = dir_ / "profile" / "prefs.db";
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path file_;
    Log log_;
};

TEST_F(PreferenceStoreTest, ValuesRoundTripAndSurviveReopening)
{
    {
        PreferenceStore store(file_, log_);
        store.set_int("CoinsTotal", 1250);
        store.set_string("PlayerName", "Dana");
        store.set_string("Switches", "was a string");
        store.set_int("Switches", 7);  // an int over a string replaces it
        store.set_int("CoinsTotal", 1300);
        EXPECT_EQ(store.get_int("CoinsTotal"), 1300);
    }
    PreferenceStore store(file_, log_);
    EXPECT_EQ(store.get_int("CoinsTotal"), 1300);
    EXPECT_EQ(store.get(" CoinsTotal"), PrefValue{});
    EXPECT_EQ(store.get("PlayerName"), PrefValue{std::string("Dana")});
    EXPECT_EQ(store.get("Switches"), PrefValue{std::int32_t{7}});
    EXPECT_EQ(store.file(), file_);
    EXPECT_EQ(log_.error_count(), 0u);
}

TEST_F(PreferenceStoreTest, AbsentOrStringKeysReadAsDefaults)
{
    PreferenceStore store(file_, log_);
    store.set_string("Name", "42");
    EXPECT_EQ(store.get_int("Missing"), 0);
    EXPECT_EQ(store.get_int("Missing", -5), -5);
    EXPECT_EQ(store.get("Missing"), PrefValue{});
    // A string that looks like a number is still not an int.
    EXPECT_EQ(store.get_int("Name", -5), -5);
    EXPECT_EQ(store.get_int(""), 0);
}

TEST_F(PreferenceStoreTest, KeysAreExactAndCaseSensitive)
{
    PreferenceStore store(file_, log_);
    store.set_int("UnlockLevelGamePLay", 1);
    store.set_int("UnlockLevelGameplay", 2);
    EXPECT_EQ(store.get_int("UnlockLevelGamePLay"), 1);
    EXPECT_EQ(store.get_int("UnlockLevelGameplay"), 2);
    EXPECT_EQ(store.get_int("unlocklevelgameplay", -1), -1);
    EXPECT_EQ(store.get_int("UnlockLevelGameplay ", -1), -1);
}

TEST_F(PreferenceStoreTest, AwkwardKeysAndValuesAreStoredLiterally)
{
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"Lowest", lowest},
        {"Highest", highest},
        {"Zero", std::int32_t{0}},
        {"It's \"quoted\"", std::string("a;b;c")},
        {"'); DROP TABLE prefs;--", std::string("'); DROP TABLE prefs;--")},
        {"% _ * ?", std::string("%")},  // wildcards must not match anything but themselves
        {std::string("nul\0inside", 10), std::string("before\0after", 12)},
        {"Empty", std::string()},
        {"Unicode \xC3\xA9", std::string("\xF0\x9F\x9A\x9A")},
    };
    {
        PreferenceStore store(file_, log_);
        for (const auto& [key, value] : cases) {
            if (const auto* number = std::get_if<std::int32_t>(&value))
                store.set_int(key, *number);
            else
                store.set_string(key, std::get<std::string>(value));
        }
    }
    PreferenceStore store(file_, log_);
    for (const auto& [key, value] : cases) EXPECT_EQ(store.get(key), value) << key;
    EXPECT_EQ(store.get_int("Lowest"), lowest);
    EXPECT_EQ(store.get_int("Highest", 0), highest);
    EXPECT_EQ(store.get("% _ x ?"), PrefValue{});
    EXPECT_EQ(log_.error_count(), 0u);
}

TEST_F(PreferenceStoreTest, UnflushedWriteSurvivesCrash)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructors, no flush, no checkpoint: only what each write committed is left.
        Log log;
        auto* store = new PreferenceStore(file_, log);
        store->set_int("Level", 12);
        store->set_string("Truck", "hauler");
        _exit(store->get_int("Level") == 12 && log.error_count() == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    PreferenceStore store(file_, log_);
    EXPECT_EQ(store.get_int("Level"), 12);
    EXPECT_EQ(store.get("Truck"), PrefValue{std::string("hauler")});
    EXPECT_EQ(log_.error_count(), 0u);
}

// How a file can fail to be a store: it never was one, or it was and got damaged.
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

const Damage damages[] = {
    {"text", [](const fs::path& f) { write_bytes(f, std::string(3000, 'x') + "not a store\n"); }},
    {"header_then_junk",
     [](const fs::path& f) { write_bytes(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f')); }},
    {"scribbled_table_page",
     [](const fs::path& f) {
         {
             Log log;
             PreferenceStore store(f, log);
             for (int i = 0; i < 50; ++i) store.set_int("Key" + std::to_string(i), i);
         }
         const std::string header = read_bytes(f).substr(16, 2);
         const int page_size = (static_cast<unsigned char>(header[0]) << 8) | static_cast<unsigned char>(header[1]);
         write_bytes(f, std::string(64, '\xAB'), page_size);  // the prefs table's root page
     }},
};

class DamagedStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsKeptAsideAndStoreStartsEmpty)
{
    fs::create_directories(file_.parent_path());
    GetParam().make(file_);
    write_bytes(fs::path(file_) += "-wal", "old wal");
    const std::string old_bytes = read_bytes(file_);

    {
        PreferenceStore store(file_, log_);
        EXPECT_EQ(store.get("Key1"), PrefValue{});
        store.set_int("Fresh", 3);
        EXPECT_EQ(store.get_int("Fresh"), 3);
    }

    const auto aside = kept_aside(file_.parent_path());
    ASSERT_EQ(aside.size(), 1u);
    const fs::path kept = aside[0];
    EXPECT_EQ(read_bytes(kept), old_bytes);
    EXPECT_EQ(read_bytes(fs::path(kept) += "-wal"), "old wal");

    ASSERT_EQ(log_.error_count(), 1u);
    const std::string& line = log_.lines().back().text;
    EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
    EXPECT_NE(line.find(kept.string()), std::string::npos) << line;

    // The fresh file is a real store now.
    PreferenceStore reopened(file_, log_);
    EXPECT_EQ(reopened.get_int("Fresh"), 3);
    EXPECT_EQ(log_.error_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, RepeatedDamageNeverOverwritesAnEarlierKeptFile)
{
    fs::create_directories(file_.parent_path());
    // Both land within the same second often enough; the second must not clobber the first.
    for (const char* bytes : {"first garbage ........", "second garbage ......."}) {
        fs::remove(file_);
        write_bytes(file_, std::string(bytes) + std::string(2000, '#'));
        PreferenceStore store(file_, log_);
    }
    std::vector<std::string> contents;
    for (const auto& p : kept_aside(file_.parent_path())) contents.push_back(read_bytes(p).substr(0, 6));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
}

TEST_F(PreferenceStoreTest, UnopenablePathRunsOnDefaultsInMemory)
{
    // A plain file where the directory should be: nothing can be created under it.
    write_bytes(dir_ / "profile", "in the way");
    const std::string blocker = read_bytes(dir_ / "profile");

    PreferenceStore store(file_, log_);
    EXPECT_EQ(log_.error_count(), 1u);
    EXPECT_EQ(store.get_int("Level", 4), 4);
    store.set_int("Level", 9);
    store.set_string("Name", "kept for the session");
    store.flush();
    EXPECT_EQ(store.get_int("Level"), 9);
    EXPECT_EQ(store.get("Name"), PrefValue{std::string("kept for the session")});
    EXPECT_EQ(log_.error_count(), 1u);
    EXPECT_EQ(read_bytes(dir_ / "profile"), blocker);
}

TEST_F(PreferenceStoreTest, FlushedDataIsInTheMainFile)
{
    PreferenceStore store(file_, log_);
    store.set_string("Marker", "flushed-marker-value");
    store.flush();
    // The checkpoint has copied the WAL into the main file, so it alone carries the data.
    EXPECT_NE(read_bytes(file_).find("flushed-marker-value"), std::string::npos);
    EXPECT_EQ(log_.error_count(), 0u);
}

}  // namespace
}  // namespace wh
