/*
 * Checks the key-value store against a real SQLite file, mostly by saving, closing and reopening,
 * so that results come from disk and not from memory. Changes collect in the store until Save
 * commits them together; closing without a save discards them. Two tests fork a child that saves
 * in a loop, kill it, and compare the file with what the child acknowledged through a pipe. The
 * last group covers the static Preferences front, whose single store is shared by the process and
 * therefore has to be reset around each test.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/Preferences.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::string_literals;
using engine::PreferenceStoreError;
using engine::StaticReset;
using Store = engine::PreferenceStore;
using test_support::TempFolder;

// This fixture has the same name as the class it tests and hides it inside this namespace, which
// is why the tests say Store.
class PreferenceStore : public ::testing::Test {
protected:
    // Closes the current store before opening the file again, dropping whatever wasn't saved. The
    // member is null until the caller assigns the result, hence the pattern store = Reopen().
    std::unique_ptr<Store> Reopen() {
        store.reset();
        return std::make_unique<Store>(folder.path());
    }

    TempFolder folder{"prefs"};
    // Declared after the folder because it needs the folder's path, and so destroyed before it,
    // which closes the database while its folder still exists.
    std::unique_ptr<Store> store = std::make_unique<Store>(folder.path());
};

TEST_F(PreferenceStore, EntriesRoundTripThroughTheFile) {
    // Empty text, embedded NULs, both kinds of quote, multi-byte UTF-8 and one mebibyte of text:
    // values that break when lengths are taken from a terminator or text is pasted into SQL.
    const std::vector<std::string> texts = {
        ""s, "plain"s, "nul\0inside\0"s, "\"quotes\" and 'apostrophes'"s, "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80"s,
        std::string(1 << 20, 'x'),
    };
    const std::vector<int32_t> numbers = {0, -1, 42, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max()};
    for (size_t i = 0; i < texts.size(); ++i) store->SetString("text" + std::to_string(i), texts[i]);
    for (size_t i = 0; i < numbers.size(); ++i) store->SetInt("number" + std::to_string(i), numbers[i]);
    // Key and lookup differ only after the NUL. If keys were cut at the first NUL, this one would
    // be stored as "nul" and the HasKey check below would find it.
    store->SetString("nul\0key"s, "value");
    store->Save();

    store = Reopen();
    EXPECT_TRUE(store->CheckIntegrity());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(store->GetString("text" + std::to_string(i)), texts[i]) << i;
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(store->GetInt("number" + std::to_string(i)), numbers[i]) << i;
    EXPECT_EQ(store->GetString("nul\0key"s), "value");
    EXPECT_FALSE(store->HasKey("nul"));
}

TEST_F(PreferenceStore, MissingKeysAndOtherKindsReadAsTheDefault) {
    store->SetString("text", "7");
    store->SetInt("number", 7);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("missing", -3), -3);
    // Kinds aren't converted: the text "7" doesn't read as the number 7, and a number doesn't read
    // as text. A mismatch behaves like an absent key and gives the caller's default.
    EXPECT_EQ(store->GetInt("text", -3), -3);
    EXPECT_EQ(store->GetString("number", "n"), "n");
    EXPECT_TRUE(store->HasKey("text"));
    EXPECT_FALSE(store->HasKey("missing"));
}

// An overwrite, a new key and a delete are all left pending. After reopening, the last saved state
// must be back, with "kept" at 1 and neither 2 nor gone.
TEST_F(PreferenceStore, UnsavedChangesAreNotOnDisk) {
    store->SetString("kept", "1");
    store->Save();
    store->SetString("kept", "2");
    store->SetInt("lost", 5);
    store->DeleteKey("kept");

    store = Reopen();
    EXPECT_EQ(store->GetString("kept"), "1");
    EXPECT_FALSE(store->HasKey("lost"));
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(PreferenceStore, DeletesTakeEffectAtOnceAndPersistAfterSave) {
    store->SetString("a", "1");
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    store->Save();

    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    // The key also changes kind here, from text to number, so the save has to replace the old row
    // completely.
    store->SetInt("a", 9);  // a key deleted and set again before the save is simply set
    store->DeleteKey("b");
    store->Save();
    store = Reopen();
    EXPECT_EQ(store->GetInt("a"), 9);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);

    // The pending delete of everything must apply before the key set after it; otherwise "after"
    // would be wiped too, or "a" and "c" would survive.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("c"));
    store->SetString("after", "x");
    store->Save();
    store = Reopen();
    const std::vector<Store::Entry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "after");
    EXPECT_EQ(entries[0].kind, Store::Kind::String);
    EXPECT_EQ(entries[0].text, "x");
}

// The quotes would end an SQL literal if keys or values were joined into the statement text. Two
// entries at the end show that neither the DROP nor the DELETE ran.
TEST_F(PreferenceStore, SqlInKeysAndValuesIsStoredVerbatim) {
    const std::string key = "'; DROP TABLE preferences; --";
    const std::string value = "x'); DELETE FROM preferences; --";
    store->SetString(key, value);
    store->SetInt("other\" OR 1=1 --", 1);
    store->Save();
    store = Reopen();
    EXPECT_EQ(store->GetString(key), value);
    EXPECT_EQ(store->GetInt("other\" OR 1=1 --"), 1);
    EXPECT_EQ(store->Entries().size(), 2u);
}

TEST_F(PreferenceStore, SaveWithoutChangesDoesNothing) {
    EXPECT_FALSE(store->HasUnsavedChanges());
    store->Save();
    store->SetInt("n", 1);
    EXPECT_TRUE(store->HasUnsavedChanges());
    store->Save();
    EXPECT_FALSE(store->HasUnsavedChanges());
    store->Save();
    // Deleting a key that isn't there changes nothing, so it mustn't leave the store marked as
    // needing a save.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasUnsavedChanges());
    store = Reopen();
    EXPECT_EQ(store->GetInt("n"), 1);
}

TEST_F(PreferenceStore, EntriesListKindsAndIncludeUnsavedChanges) {
    store->SetInt("b", 5);
    store->Save();
    // Left unsaved on purpose: the listing has to merge the pending "a" with the stored "b". It
    // also comes first although it was set later, so the order follows the keys here and not the
    // time of writing.
    store->SetString("a", "t");
    const std::vector<Store::Entry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].kind, Store::Kind::String);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].kind, Store::Kind::Int);
    EXPECT_EQ(entries[1].number, 5);
}

// The store itself throws when it can't use its file. Moving the obstacle aside and carrying on is
// what Preferences::Open adds on top.
TEST_F(PreferenceStore, OpeningAnUnusableFileThrows) {
    const std::filesystem::path blocked = folder.path() / "blocked";
    std::filesystem::create_directories(blocked / Store::kFileName);
    // The braces matter: Store(blocked) as a statement would declare a new variable called blocked
    // instead of opening that folder.
    EXPECT_THROW(Store{blocked}, PreferenceStoreError);
}

// SQLite doesn't treat a text and a blob as equal even when their bytes match, so a row inserted
// by hand with a text key can sit beside the store's own blob row for the same key. The store has
// to present the two as one entry, with its own row winning.
TEST_F(PreferenceStore, AKeyWrittenAsTextBesideItsBlobRowReadsAndWritesAsOneKey) {
    store->SetString("k", "ours");
    store->Save();
    store.reset();
    // Rows as a plain SQL insert writes them: the key as text.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / Store::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "INSERT INTO preferences VALUES ('k', 'theirs');"
                           "INSERT INTO preferences VALUES ('only', 'text key')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    store = Reopen();
    EXPECT_EQ(store->GetString("k"), "ours");
    EXPECT_EQ(store->GetString("only"), "text key");
    // Setting "k" must also get rid of the text row, and deleting "only" must reach a row that has
    // no blob twin. Otherwise the old values would show up again after reopening.
    store->SetString("k", "new");
    store->DeleteKey("only");
    store->Save();
    store = Reopen();
    EXPECT_EQ(store->GetString("k"), "new");
    EXPECT_FALSE(store->HasKey("only"));
    EXPECT_EQ(store->Entries().size(), 1u);
    // Entries would hide a leftover twin, so the rows are counted through a separate connection
    // once the store is closed. One row in total proves that both text rows are gone.
    store.reset();
    ASSERT_EQ(sqlite3_open((folder.path() / Store::kFileName).c_str(), &other), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM preferences", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 1);
    sqlite3_finalize(count);
    sqlite3_close(other);
}

// Saves continuously in the child, acknowledging each finished Save on `ack`; never returns.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& folder, int ack) {
    Store child(folder);
    // Continues after the last committed save, so numbers run on from round to round. In an empty
    // store GetInt gives 0 and the first save is 1.
    for (int32_t save = child.GetInt("last") + 1;; ++save) {
        child.SetInt("last", save);
        // The length follows from the save number, so the parent can work out the expected text:
        // save 450 has 100 + 50 = 150 characters.
        child.SetString("save" + std::to_string(save), std::string(100 + save % 400, 'v'));
        child.Save();
        // Sent after Save has returned, so a number in the pipe stands for a finished save. _exit
        // skips the exit handlers and destructors that the child inherited from the test process.
        if (write(ack, &save, sizeof save) != sizeof save) _exit(1);
    }
}

TEST_F(PreferenceStore, AWriterKilledAtAnyMomentLosesNoAcknowledgedSave) {
    // An SQLite connection must not be carried across fork, so the fixture's store is closed
    // before the first child starts.
    store.reset();
    int32_t acknowledged = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            // Doesn't return, so the child can't run on into the parent's checks.
            SaveUntilKilled(folder.path(), pipeEnds[1]);
        }
        // The parent must give up its copy of the write end. While it stays open, the draining
        // loop below would wait for more data instead of seeing the end of the pipe.
        close(pipeEnds[1]);
        // Kill after a different number of saves each round, while the child goes on saving.
        const int saves = 1 + round * 3;
        int32_t save = 0;
        for (int i = 0; i < saves; ++i) {
            ASSERT_EQ(read(pipeEnds[0], &save, sizeof save), static_cast<ssize_t>(sizeof save));
            acknowledged = save;
        }
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone before the file is opened again. The status then
        // shows that it died from the signal and didn't leave through _exit(1).
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        // Saves acknowledged between the last read and the kill count as well.
        while (read(pipeEnds[0], &save, sizeof save) == static_cast<ssize_t>(sizeof save)) acknowledged = save;
        close(pipeEnds[0]);

        const Store reopened(folder.path());
        ASSERT_TRUE(reopened.CheckIntegrity());
        // The child may have committed one more save without getting to acknowledge it, so the
        // stored number can be ahead of the pipe but not behind it.
        EXPECT_GE(reopened.GetInt("last"), acknowledged);
        // Starts at 1 each round, so saves from earlier rounds are checked again after each later
        // kill.
        for (int32_t i = 1; i <= acknowledged; ++i) {
            ASSERT_EQ(reopened.GetString("save" + std::to_string(i)), std::string(100 + i % 400, 'v')) << i;
        }
    }
    // The reads alone ask for 1 + 4 + ... + 58 = 590 saves over the rounds, so this floor of 290
    // is passed whenever the children made real progress.
    EXPECT_GE(acknowledged, 20 * 29 / 2);
}

// Each save sets every key of a batch to the save's number, deletes the last one's marker and adds its own;
// acknowledges each finished Save on `ack`; never returns.
[[noreturn]] void SaveBatchesUntilKilled(const std::filesystem::path& folder, int ack) {
    Store child(folder);
    // The first key of the batch doubles as the counter from which the next child resumes.
    for (int32_t save = child.GetInt("batch0") + 1;; ++save) {
        for (int key = 0; key < 40; ++key) child.SetInt("batch" + std::to_string(key), save);
        // Length and letter both come from the save number: save 27 writes 77 times 'b'. Text from
        // another save would therefore stand out.
        child.SetString("text", std::string(50 + save % 3000, static_cast<char>('a' + save % 26)));
        // Each save thus mixes overwrites, a delete and an insert. For save 1 there is no marker0,
        // and the delete does nothing.
        child.DeleteKey("marker" + std::to_string(save - 1));
        child.SetInt("marker" + std::to_string(save), save);
        child.Save();
        if (write(ack, &save, sizeof save) != sizeof save) _exit(1);
    }
}

TEST_F(PreferenceStore, ASaveInterruptedAtAnyPointLeavesAllOfItsChangesOrNone) {
    store.reset();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            SaveBatchesUntilKilled(folder.path(), pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // The kill lands at a different point of a save each round: after a few acknowledgements, while the
        // child is inside its next Save or between two.
        int32_t save = 0;
        // One to seven acknowledgements, depending on the round. Later ones needn't be drained,
        // since the last number read serves as a lower bound and no more.
        for (int i = 0; i < 1 + round % 7; ++i) {
            ASSERT_EQ(read(pipeEnds[0], &save, sizeof save), static_cast<ssize_t>(sizeof save));
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(pipeEnds[0]);

        const Store reopened(folder.path());
        ASSERT_TRUE(reopened.CheckIntegrity());
        // Names the save the file claims to hold. The other 39 numbers, the text and the markers
        // must all agree with it; a partly applied save would mix two numbers, keep the old marker
        // or lack the new one.
        const int32_t last = reopened.GetInt("batch0");
        EXPECT_GE(last, save);
        for (int key = 1; key < 40; ++key) ASSERT_EQ(reopened.GetInt("batch" + std::to_string(key)), last) << key;
        EXPECT_EQ(reopened.GetString("text"), std::string(50 + last % 3000, static_cast<char>('a' + last % 26)));
        EXPECT_FALSE(reopened.HasKey("marker" + std::to_string(last - 1)));
        EXPECT_EQ(reopened.GetInt("marker" + std::to_string(last)), last);
    }
}

// Preferences keeps its store in static state, so it's reset before and after each test. The
// second reset runs before the folder member is destroyed. The fixture hides the class of the same
// name, hence the engine:: prefix in the tests.
class Preferences : public ::testing::Test {
protected:
    Preferences() { StaticReset::ResetAll(); }
    ~Preferences() override { StaticReset::ResetAll(); }

    TempFolder folder{"prefs"};
};

TEST_F(Preferences, CallsBeforeOpenThrow) {
    EXPECT_FALSE(engine::Preferences::IsOpen());
    // Written out as try and catch because the message is checked as well as the type.
    try {
        engine::Preferences::GetInt("x");
        FAIL() << "no throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Preferences is not initialized");
    }
}

TEST_F(Preferences, TheResetClosesTheStoreAndDiscardsUnsavedChanges) {
    engine::Preferences::Open(folder.path());
    engine::Preferences::SetString("saved", "yes");
    engine::Preferences::Save();
    engine::Preferences::SetInt("unsaved", 1);
    // Visible before the reset, which shows that its absence afterwards comes from discarding and
    // not from a failed set.
    EXPECT_EQ(engine::Preferences::GetInt("unsaved"), 1);

    StaticReset::ResetAll();
    EXPECT_FALSE(engine::Preferences::IsOpen());
    engine::Preferences::Open(folder.path());
    EXPECT_EQ(engine::Preferences::GetString("saved"), "yes");
    EXPECT_FALSE(engine::Preferences::HasKey("unsaved"));
    EXPECT_EQ(engine::Preferences::Store().file(), folder.path() / Store::kFileName);
}

TEST_F(Preferences, PausingOrQuittingTheApplicationSavesWhatChanged) {
    {
        // The inner scope ends the engine before the file is examined.
        engine::Engine engine;
        engine::Preferences::Open(folder.path());
        engine::Preferences::SetInt("paused", 1);
        engine.SetApplicationPaused(true);
        engine.SetApplicationPaused(false);
        engine::Preferences::SetInt("quit", 2);
        engine.Quit();
    }
    // A separate store reads the values from disk, so they can't come from the memory of the
    // static one.
    Store reopened(folder.path());
    EXPECT_EQ(reopened.GetInt("paused"), 1);
    EXPECT_EQ(reopened.GetInt("quit"), 2);
}

}  // namespace
