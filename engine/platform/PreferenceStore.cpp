#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// WITHOUT ROWID keeps the entries in key order in one b-tree. The value column has no declared type, so an
// integer stays an integer and text stays the bytes it was given.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key BLOB PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

int32_t Narrow(sqlite3_int64 value) {
    return static_cast<int32_t>(std::clamp<sqlite3_int64>(value, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
}

void BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    // A null pointer would bind SQL NULL; an empty entry is an empty blob.
    static constexpr char kEmpty = 0;
    // Static: the bytes outlive the statement's run, after which the bindings are cleared.
    sqlite3_bind_blob(statement, index, bytes.empty() ? &kEmpty : bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_STATIC);
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data == nullptr ? std::string() : std::string(data, static_cast<size_t>(size));
}

// Codes that say the file is there but holds no store of ours: corrupt pages, another format, or a schema
// our statements do not fit.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
}

std::string FileUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* database) const { sqlite3_close_v2(database); }

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PreferenceStore::PreferenceStore(const std::filesystem::path& folder) : file_(folder / kFileName) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw PreferenceStoreError("Cannot create the folder " + folder.string() + ": " + error.message());
    try {
        OpenFile();
    } catch (const PreferenceStoreError& failure) {
        throw PreferenceStoreError(failure.what(), failure.damaged() || IsDamage(sqlite3_errcode(database_.get())));
    }
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory(std::vector<Entry> seed) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(MemoryOnly{}));
    for (Entry& entry : seed) {
        if (entry.kind == Kind::Int) {
            store->values_.insert_or_assign(std::move(entry.key), Value(entry.number));
        } else {
            store->values_.insert_or_assign(std::move(entry.key), Value(std::move(entry.text)));
        }
    }
    return store;
}

std::vector<PreferenceStore::Entry> PreferenceStore::ReadOnlyEntries(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(folder / kFileName, error)) return {};
    std::unique_ptr<PreferenceStore> reader(new PreferenceStore(MemoryOnly{}));
    reader->file_ = folder / kFileName;
    sqlite3* database = nullptr;
    // Immutable: nothing is written, not even the lock or the log files a normal reader creates.
    const int opened = sqlite3_open_v2(FileUri(reader->file_).c_str(), &database,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    reader->database_.reset(database);
    if (opened != SQLITE_OK) return {};
    try {
        reader->LoadEntries();
    } catch (const PreferenceStoreError&) {
        return {};
    }
    return reader->Entries();
}

void PreferenceStore::OpenFile() {
    sqlite3* database = nullptr;
    const int opened = sqlite3_open_v2(file_.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database_.reset(database);  // a failed open still hands out a handle that must be closed
    if (opened != SQLITE_OK) Fail("open");
    sqlite3_extended_result_codes(database_.get(), 1);
    // Until the file is known to be ours, closing must not copy its log into it: a log that belongs to
    // another database would overwrite the main file's pages.
    sqlite3_db_config(database_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another process writing the same file holds its lock only for one short transaction.
    SetLockWait(kDefaultLockWaitMs);

    // WAL with NORMAL sync: a commit is atomic and survives the process being killed; only a power loss
    // may drop the last commits, never corrupt the file.
    UseWriteAheadLog();
    Execute("PRAGMA synchronous=NORMAL");
    RequireOurTable();
    Execute(kCreateTable);
    upsert_ = Prepare("INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
    // A key is written as a blob, but a plain SQL insert writes it as text, a row of its own: both go.
    remove_ = Prepare("DELETE FROM preferences WHERE key = ?1 OR key = CAST(?1 AS TEXT)");
    removeAll_ = Prepare("DELETE FROM preferences");
    LoadEntries();
    // A truncated file or a broken b-tree may still read in part; only a file that checks clean is used.
    if (!CheckIntegrity()) throw PreferenceStoreError("Preference store " + file_.string() + " is damaged", true);
    sqlite3_db_config(database_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void PreferenceStore::RequireOurTable() const {
    // A new file has no schema at all. One with a schema but not our table is another database, or reads
    // through a log that belongs to another database.
    const Statement schema = Prepare("SELECT count(*), count(CASE WHEN type = 'table' AND name = 'preferences' "
                                     "THEN 1 END) FROM sqlite_master");
    if (sqlite3_step(schema.get()) != SQLITE_ROW) Fail("read");
    const bool empty = sqlite3_column_int64(schema.get(), 0) == 0;
    const bool ours = sqlite3_column_int64(schema.get(), 1) == 1;
    if (!empty && !ours) {
        throw PreferenceStoreError("Preference store " + file_.string() + " holds no preferences table", true);
    }
}

std::optional<std::vector<PreferenceStore::Entry>> PreferenceStore::CleanEntriesOfFileAlone(
    const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::unique_ptr<PreferenceStore> reader(new PreferenceStore(MemoryOnly{}));
    reader->file_ = file;
    sqlite3* database = nullptr;
    const int opened =
        sqlite3_open_v2(FileUri(file).c_str(), &database, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    reader->database_.reset(database);
    if (opened != SQLITE_OK) return std::nullopt;
    try {
        reader->LoadEntries();
        if (!reader->CheckIntegrity()) return std::nullopt;
    } catch (const PreferenceStoreError&) {
        return std::nullopt;
    }
    return reader->Entries();
}

void PreferenceStore::SetLockWait(int milliseconds) {
    if (database_) sqlite3_busy_timeout(database_.get(), milliseconds);
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Fail(std::string_view what) const {
    const char* detail = database_ ? sqlite3_errmsg(database_.get()) : "out of memory";
    throw PreferenceStoreError("Preference store " + file_.string() + ": cannot " + std::string(what) + ": " + detail);
}

void PreferenceStore::UseWriteAheadLog() const {
    // The pragma answers the mode in force, which stays the old one where WAL is not possible.
    const Statement pragma = Prepare("PRAGMA journal_mode=WAL");
    const bool wal = sqlite3_step(pragma.get()) == SQLITE_ROW && ColumnBytes(pragma.get(), 0) == "wal";
    if (!wal) Fail("use a write-ahead log");
}

void PreferenceStore::Execute(const char* sql) const {
    if (sqlite3_exec(database_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

PreferenceStore::Statement PreferenceStore::Prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database_.get(), sql, -1, &statement, nullptr) != SQLITE_OK) Fail(sql);
    return Statement(statement);
}

void PreferenceStore::Run(sqlite3_stmt* statement) const {
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (result != SQLITE_DONE) Fail("write");
}

void PreferenceStore::LoadEntries() {
    const Statement select = Prepare("SELECT key, value FROM preferences");
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
        const bool blobKey = sqlite3_column_type(select.get(), 0) == SQLITE_BLOB;
        std::string key = ColumnBytes(select.get(), 0);
        Value value = sqlite3_column_type(select.get(), 1) == SQLITE_INTEGER
                          ? Value(Narrow(sqlite3_column_int64(select.get(), 1)))
                          : Value(ColumnBytes(select.get(), 1));
        const auto [at, added] = values_.emplace(key, std::move(value));
        if (added) continue;
        // The same key as text and as a blob: the blob is the row this store writes, so it holds. The key
        // is written again at the next save, which leaves one row.
        if (blobKey) at->second = Value(std::move(value));
        changed_.insert(std::move(key));
    }
    if (result != SQLITE_DONE) Fail("read");
}

void PreferenceStore::Change(std::string_view key) {
    if (!changed_.contains(key)) changed_.emplace(key);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::in_place_type<std::string>, value));
    Change(key);
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    values_.insert_or_assign(std::string(key), Value(value));
    Change(key);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end() || !std::holds_alternative<std::string>(found->second)) return std::string(defaultValue);
    return std::get<std::string>(found->second);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end() || !std::holds_alternative<int32_t>(found->second)) return defaultValue;
    return std::get<int32_t>(found->second);
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> PreferenceStore::KeysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    for (auto at = values_.lower_bound(prefix); at != values_.end() && at->first.starts_with(prefix); ++at) {
        keys.push_back(at->first);
    }
    return keys;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    Change(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    changed_.clear();
    deleteAll_ = true;
}

void PreferenceStore::Save() {
    if (!HasUnsavedChanges()) return;
    if (IsInMemory()) {
        changed_.clear();
        deleteAll_ = false;
        return;
    }
    Execute("BEGIN IMMEDIATE");
    try {
        WriteChanges();
        Execute("COMMIT");
    } catch (const PreferenceStoreError&) {
        sqlite3_exec(database_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    changed_.clear();
    deleteAll_ = false;
}

void PreferenceStore::WriteChanges() {
    if (deleteAll_) Run(removeAll_.get());
    for (const std::string& key : changed_) {
        const auto found = values_.find(key);
        if (found == values_.end()) {
            BindBytes(remove_.get(), 1, key);
            Run(remove_.get());
            continue;
        }
        BindBytes(remove_.get(), 1, key);
        Run(remove_.get());
        BindBytes(upsert_.get(), 1, key);
        if (const auto* number = std::get_if<int32_t>(&found->second)) {
            sqlite3_bind_int64(upsert_.get(), 2, *number);
        } else {
            BindBytes(upsert_.get(), 2, std::get<std::string>(found->second));
        }
        Run(upsert_.get());
    }
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry entry;
        entry.key = key;
        if (const auto* number = std::get_if<int32_t>(&value)) {
            entry.kind = Kind::Int;
            entry.number = *number;
        } else {
            entry.text = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool PreferenceStore::CheckIntegrity() const {
    if (IsInMemory()) return true;
    const Statement check = Prepare("PRAGMA integrity_check");
    bool ok = true;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(check.get())) == SQLITE_ROW) {
        ok = ok && ColumnBytes(check.get(), 0) == "ok";
    }
    return ok && result == SQLITE_DONE;
}

}  // namespace engine
