// What the game's store does with a file it cannot use: the game must start whatever state it is in.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SaveFolderLock.h"
#include "engine/platform/WallClock.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::Preferences;
using engine::WallClock;
using test_support::TempFolder;

// Returns the whole file as raw bytes. A file that can't be opened reads as an empty string rather
// than failing.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller goes on.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL through a connection of its own, outside the store. Opening creates the file if there
// is none. Closing the last connection to a WAL database normally moves the log into the main
// file, so the main file is complete afterwards. A failed ASSERT leaves just this helper, not the
// calling test.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
}

// Gives each test an empty folder, a clock that stands still and a log sink that counts messages.
// The clock makes the name of a file moved aside predictable, and the count shows whether a
// problem was reported exactly once.
class PreferenceRecovery : public ::testing::Test {
protected:
    PreferenceRecovery() { Restart(); }

    // Every static reset, then the fixed clock and the log sink again.
    void Restart() {
        // Taking the sink out first means it's registered once after Restart, however often a test
        // calls it and whatever the reset does to the sinks.
        engine::Log::RemoveSink(log);
        engine::StaticReset::ResetAll();
        // 2026-12-26 12:00:00 UTC
        WallClock::SetSource([] { return WallClock::FromUnixSeconds(1798286400); });
        // The clock source and the sink are set after the reset because ResetAll puts the real
        // clock back. Clearing the log then starts the error count at zero.
        engine::Log::AddSink(log);
        log->Clear();
    }
    ~PreferenceRecovery() override {
        engine::Log::RemoveSink(log);
        // The reset closes any open store while the folder still exists, since members are
        // destroyed after this body.
        engine::StaticReset::ResetAll();
        WallClock::Reset();
    }

    // A store of many entries, closed: enough pages that damage in the middle leaves a file that opens.
    void FillStore() {
        // The values alone take 400 * 200 = 80,000 bytes. The store closes when it goes out of
        // scope, so the damage is done to a file nobody has open.
        PreferenceStore store(folder.path());
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'x'));
        store.Save();
    }

    fs::path File() const { return folder.path() / PreferenceStore::kFileName; }
    // The suffix is the fixture's clock reading, 2026-12-26 12:00:00, written as date and time.
    fs::path Aside() const { return folder.path() / "preferences.sqlite.damaged-20261226-120000"; }

    // The store opened, works, and the log said so once.
    void ExpectUsableStore(bool inMemory) {
        // Opening must succeed whatever was on disk. The set, save and get that follow must work
        // for a store in memory too, where Save has no file to write. Exactly one error is
        // expected, so both a silent recovery and a repeated report fail.
        ASSERT_NO_THROW(Preferences::Open(folder.path()));
        EXPECT_EQ(Preferences::Store().IsInMemory(), inMemory);
        Preferences::SetString("after", "works");
        EXPECT_NO_THROW(Preferences::Save());
        EXPECT_EQ(Preferences::GetString("after"), "works");
        EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    }

    TempFolder folder{"prefs-recovery"};
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
};

// Each case damages a filled store in its own way, then expects the same outcome: the damaged
// bytes under the aside name, one error naming that path, and an empty store on disk that works.
TEST_F(PreferenceRecovery, ADamagedFileIsKeptAsideAndTheGameStartsOnAFreshStore) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> damage;
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"broken b-tree",
         [](const fs::path& file) {
             std::string bytes = ReadBytes(file);
             // Overwrites bytes 4096 to 12287. The SQLite header at the start of the file stays
             // intact, so the file still looks like a database until its pages are read.
             for (size_t i = 4096; i < 4096 * 3 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
             WriteBytes(file, bytes);
         }},
        {"not a database", [](const fs::path& file) { WriteBytes(file, std::string(5000, 'n')); }},
        {"wrong schema",
         [](const fs::path& file) {
             // The filled store already has a preferences table, so CREATE TABLE would fail unless
             // the old file goes first.
             fs::remove(file);
             RunSql(file, "PRAGMA journal_mode=WAL; CREATE TABLE preferences (name TEXT, data TEXT)");
         }},
        {"another database",
         [](const fs::path& file) {
             fs::remove(file);
             RunSql(file, "PRAGMA journal_mode=WAL; CREATE TABLE scores (name TEXT, points INTEGER)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restart closes the store of the previous case before its folder is deleted. Emptying the
        // folder also frees the aside name: the clock doesn't move, so a leftover file would push
        // this case to a "-2" name.
        Restart();
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        FillStore();
        c.damage(File());
        // Taken after the damage and before the open, so it shows whether recovery altered the
        // file while examining it.
        const std::string damaged = ReadBytes(File());

        ExpectUsableStore(false);
        EXPECT_FALSE(Preferences::HasKey("key1"));
        EXPECT_TRUE(log->Contains(LogLevel::Error, Aside().string()));
        ASSERT_TRUE(fs::is_regular_file(Aside()));
        EXPECT_TRUE(ReadBytes(Aside()) == damaged);  // the bytes are kept as they were

        // The fresh store is a real one: what it saved is there after a restart.
        Preferences::Close();
        Preferences::Open(folder.path());
        EXPECT_EQ(Preferences::GetString("after"), "works");
        // The log hasn't been cleared since the first open, so a count still at one means the
        // second open found nothing to report.
        EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    }
}

// A write-ahead log from a different database lies beside a good main file. SQLite would read that
// log's pages in place of the file's own, so the store appears to have no preferences table.
// Recovery has to set both files aside and still bring over the values held in the main file.
TEST_F(PreferenceRecovery, ALogOfAnotherDatabaseIsKeptAsideAndTheMainFilesValuesStay) {
    {
        PreferenceStore store(folder.path());
        store.SetString("money", "999");
        store.SetInt("experience", 900);
        store.Save();
    }
    const std::string main = ReadBytes(File());
    // Another database's log, left by a process that never checkpointed it, next to our file.
    const TempFolder other{"prefs-other"};
    const fs::path otherFile = other.path() / "other.sqlite";
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(otherFile.c_str(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE scores (points); "
                           "INSERT INTO scores VALUES (1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The copy has to happen while the other connection is open. With automatic checkpoints off
    // its changes stay in the -wal file, but closing the last connection would fold them into the
    // database and delete the log.
    fs::copy_file(otherFile.string() + "-wal", File().string() + "-wal");
    sqlite3_close(database);
    const std::string foreignLog = ReadBytes(File().string() + "-wal");

    ASSERT_NO_THROW(Preferences::Open(folder.path()));
    EXPECT_FALSE(Preferences::Store().IsInMemory());
    EXPECT_EQ(Preferences::GetString("money"), "999");
    EXPECT_EQ(Preferences::GetInt("experience"), 900);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "holds no preferences table"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, Aside().string()));
    // Kept as they were: the main file untouched by the foreign log, and the log beside it.
    EXPECT_TRUE(ReadBytes(Aside()) == main);
    // The log keeps its -wal suffix behind the aside name, so the two files still belong together.
    EXPECT_TRUE(ReadBytes(Aside().string() + "-wal") == foreignLog);

    // The values are in the fresh file itself.
    Preferences::Close();
    Preferences::Open(folder.path());
    EXPECT_EQ(Preferences::GetInt("experience"), 900);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

TEST_F(PreferenceRecovery, ASecondGameOnTheSameSavePlaysWithoutSavingAndNothingIsLost) {
    // The first game's progress, and the lock it holds while it runs.
    Preferences::Open(folder.path());
    Preferences::SetInt("experience", 900);
    Preferences::Save();
    Preferences::Close();
    // Stands in for the first running game. The store was closed just before, because an open
    // store on disk holds this same lock and TryTake would return null.
    std::unique_ptr<engine::SaveFolderLock> first = engine::SaveFolderLock::TryTake(folder.path());
    ASSERT_TRUE(first);

    ASSERT_NO_THROW(Preferences::Open(folder.path()));
    EXPECT_TRUE(Preferences::Store().IsInMemory());
    EXPECT_EQ(Preferences::GetInt("experience"), 900);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "is in use by another game"));
    // This change lives in memory alone: Save succeeds without reaching the file, and the later
    // open still finds 900.
    Preferences::SetInt("experience", 700);
    EXPECT_NO_THROW(Preferences::Save());
    Preferences::Close();
    // Closing the store in memory must not release a lock it never obtained.
    EXPECT_FALSE(engine::SaveFolderLock::TryTake(folder.path())) << "still the first game's";

    // Once the first game has ended, the next one saves again, on the first game's progress.
    first.reset();
    // Cleared so that the zero below counts errors from the last open and not the "in use" message
    // before it.
    log->Clear();
    Preferences::Open(folder.path());
    EXPECT_FALSE(Preferences::Store().IsInMemory());
    EXPECT_EQ(Preferences::GetInt("experience"), 900);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_FALSE(engine::SaveFolderLock::TryTake(folder.path())) << "the game holds the lock while it runs";
}

TEST_F(PreferenceRecovery, AFolderWhereTheFileBelongsIsMovedAside) {
    // The inner folder makes the obstacle non-empty, so it can't be dealt with by a plain remove;
    // it must arrive at the aside name with its content.
    fs::create_directories(File() / "inside");
    ExpectUsableStore(false);
    EXPECT_TRUE(fs::is_directory(Aside() / "inside"));
}

TEST_F(PreferenceRecovery, ASecondDamageOnTheSameSecondGetsItsOwnName) {
    // Occupies the name the clock would give. The damaged file must then take the next free one,
    // ending in "-2", and leave what is already there alone.
    fs::create_directories(Aside());
    WriteBytes(File(), "not a database at all, but long enough to be read as a header of one");
    ExpectUsableStore(false);
    EXPECT_TRUE(fs::is_regular_file(Aside().string() + "-2"));
}

TEST_F(PreferenceRecovery, AFolderThatCannotBeMadeLeavesAStoreInMemory) {
    // A regular file can't have children, so creating "blocker/save" fails whatever the user's
    // permissions are.
    const fs::path blocker = folder.path() / "blocker";
    WriteBytes(blocker, "a file where the folder should be");
    ASSERT_NO_THROW(Preferences::Open(blocker / "save"));
    EXPECT_TRUE(Preferences::Store().IsInMemory());
    Preferences::SetInt("n", 3);
    EXPECT_NO_THROW(Preferences::Save());
    EXPECT_EQ(Preferences::GetInt("n"), 3);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_EQ(ReadBytes(blocker), "a file where the folder should be");
}

TEST_F(PreferenceRecovery, AStoreThatCannotBeWrittenIsReadIntoMemory) {
    {
        // The inner scope closes the store, so the read-only pass below works from what is on
        // disk.
        PreferenceStore store(folder.path());
        store.SetString("progress", "kept");
        store.Save();
    }
    // The read a store in memory starts from, as it is when the folder may not be written.
    const auto entries = PreferenceStore::ReadOnlyEntries(folder.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "kept");
    const auto store = PreferenceStore::InMemory(entries);
    EXPECT_EQ(store->GetString("progress"), "kept");
    // A folder that doesn't exist gives an empty list and no exception, so a store in memory can
    // still start from it.
    EXPECT_TRUE(PreferenceStore::ReadOnlyEntries(folder.path() / "missing").empty());
}

}  // namespace
