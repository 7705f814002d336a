#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A failure of the store's file: it cannot be opened, read or written. `damaged()` tells a file that is
// there but is no store of ours (truncated, corrupt, not a database, another schema) from one that cannot
// be reached (a missing or read-only folder, a lock held too long).
class PreferenceStoreError : public std::runtime_error {
public:
    explicit PreferenceStoreError(const std::string& message, bool damaged = false)
        : std::runtime_error(message), damaged_(damaged) {}

    bool damaged() const { return damaged_; }

private:
    bool damaged_;
};

// The key-value preference store: string and integer entries in one SQLite file.
//
// Every entry is read into memory when the store opens. Changes stay in memory until Save(), which writes
// only the keys changed since the last save, in one transaction; a process killed at any moment leaves a
// file that opens and holds everything saved before. Keys and values are arbitrary bytes (NUL included) and
// always reach SQLite as bound parameters. Closing (destroying) the store discards unsaved changes.
//
// Reads of a missing key, or of a key that holds the other kind of entry, answer the default. A key that
// the file holds twice, as a blob and as text (as a plain SQL insert writes it), reads as the blob row and
// is written back as one row.
// Use from one thread.
class PreferenceStore {
public:
    enum class Kind { String, Int };
    struct Entry {
        std::string key;
        Kind kind = Kind::String;
        std::string text;    // for a string entry
        int32_t number = 0;  // for an integer entry
    };

    static constexpr const char* kFileName = "preferences.sqlite";

    // How long a save waits for another process's lock before it fails.
    static constexpr int kDefaultLockWaitMs = 2000;

    // Opens or creates `folder`/preferences.sqlite, creating the folder if needed.
    explicit PreferenceStore(const std::filesystem::path& folder);
    // A store that lives in memory only: Save keeps nothing. `seed` holds its first entries.
    static std::unique_ptr<PreferenceStore> InMemory(std::vector<Entry> seed = {});
    // The entries of the store file in `folder`, read without writing anything; empty when it cannot be read.
    static std::vector<Entry> ReadOnlyEntries(const std::filesystem::path& folder);
    // The entries of a store file read on its own, its log files left out, without writing anything;
    // nothing when it cannot be read, is no store of ours or does not check clean.
    static std::optional<std::vector<Entry>> CleanEntriesOfFileAlone(const std::filesystem::path& file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    // The keys that start with `prefix`, in key order; the work grows with what is found, not with the store.
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changes since the last save in one transaction; does nothing when there are none.
    // Throws PreferenceStoreError and keeps the changes pending when the file cannot be written.
    void Save();
    bool HasUnsavedChanges() const { return deleteAll_ || !changed_.empty(); }

    // Every entry as reads see it now (unsaved changes included), in key order.
    std::vector<Entry> Entries() const;

    // SQLite's own check of the file.
    bool CheckIntegrity() const;

    // Bounds the wait for a lock held by another process.
    void SetLockWait(int milliseconds);

    bool IsInMemory() const { return database_ == nullptr; }
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<std::string, int32_t>;

    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    struct MemoryOnly {};

    explicit PreferenceStore(MemoryOnly) {}

    void OpenFile();
    void RequireOurTable() const;
    void UseWriteAheadLog() const;
    void Execute(const char* sql) const;
    Statement Prepare(const char* sql) const;
    void LoadEntries();
    void WriteChanges();
    void Run(sqlite3_stmt* statement) const;
    [[noreturn]] void Fail(std::string_view what) const;
    void Change(std::string_view key);

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, DatabaseCloser> database_;
    Statement upsert_;
    Statement remove_;
    Statement removeAll_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> changed_;
    bool deleteAll_ = false;
};

}  // namespace engine
