#include "engine/platform/Preferences.h"

#include <ctime>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/SaveFolderLock.h"
#include "engine/platform/WallClock.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

// Held while the current store saves to its folder.
std::unique_ptr<SaveFolderLock>& CurrentLock() {
    static std::unique_ptr<SaveFolderLock> lock;
    return lock;
}

const StaticResetRegistrar resetPreferences{&Preferences::Close};

// What was changed reaches the disk when the application goes to the background or quits, even if the
// game forgot to save.
void SaveOnLeaving() {
    if (!Current()) {
        return;
    }
    try {
        Current()->Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("Preferences could not be saved: ") + e.what());
    }
}

void ListenToTheApplication() {
    static uint64_t pauseToken = 0;
    static uint64_t quitToken = 0;
    Application::pauseChanged().Remove(pauseToken);
    Application::quitting().Remove(quitToken);
    pauseToken = Application::pauseChanged().Add([](bool paused) {
        if (paused) {
            SaveOnLeaving();
        }
    });
    quitToken = Application::quitting().Add([] { SaveOnLeaving(); });
}

// "preferences.sqlite.damaged-20261226-203501" (UTC), with a count added when that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::time_t seconds = static_cast<std::time_t>(WallClock::ToUnixSeconds(WallClock::NowFileTime()));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path aside = base;
    std::error_code error;
    for (int count = 2; std::filesystem::exists(aside, error) || error; ++count) aside = base + "-" + std::to_string(count);
    return aside;
}

// Moves the damaged file (or whatever stands where it belongs) aside, with its log files, keeping it for
// the player to send or restore. Answers where it went; empty when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = AsideName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, error)) std::filesystem::rename(companion, aside.string() + suffix, error);
    }
    return aside;
}

bool BlockedByAFolder(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error);
}

// The game must start whatever state the store's file is in: a damaged file is moved aside for a fresh
// store, and a folder that cannot be written leaves the game on a store in memory.
std::unique_ptr<PreferenceStore> OpenOrRecover(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / PreferenceStore::kFileName;
    std::string reason;
    if (!BlockedByAFolder(file)) {
        try {
            return std::make_unique<PreferenceStore>(folder);
        } catch (const PreferenceStoreError& error) {
            if (!error.damaged()) {
                Log::Error(std::string(error.what()) + "; nothing will be saved in this run");
                return PreferenceStore::InMemory(PreferenceStore::ReadOnlyEntries(folder));
            }
            reason = error.what();
        }
    } else {
        reason = "Preference store " + file.string() + " is not a file";
    }
    const std::filesystem::path aside = MoveAside(file);
    if (aside.empty()) {
        Log::Error(reason + "; it cannot be moved aside, so nothing will be saved in this run");
        return PreferenceStore::InMemory();
    }
    try {
        auto store = std::make_unique<PreferenceStore>(folder);
        // A main file that is sound on its own (the damage was in its log files) keeps its values.
        const std::vector<PreferenceStore::Entry> kept =
            PreferenceStore::CleanEntriesOfFileAlone(aside).value_or(std::vector<PreferenceStore::Entry>{});
        for (const PreferenceStore::Entry& entry : kept) {
            if (entry.kind == PreferenceStore::Kind::Int) {
                store->SetInt(entry.key, entry.number);
            } else {
                store->SetString(entry.key, entry.text);
            }
        }
        store->Save();
        Log::Error(reason + "; it was kept as " + aside.string() + " and the game starts on a fresh store" +
                   (kept.empty() ? std::string()
                                 : " holding the " + std::to_string(kept.size()) + " values of its main file"));
        return store;
    } catch (const PreferenceStoreError& error) {
        Log::Error(reason + "; it was kept as " + aside.string() + ", and a fresh store cannot be made (" +
                   error.what() + "), so nothing will be saved in this run");
        return PreferenceStore::InMemory();
    }
}

}  // namespace

void Preferences::Open(const std::filesystem::path& folder) {
    // The old store is closed first so that reopening the same folder never holds two connections.
    Current().reset();
    CurrentLock().reset();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    CurrentLock() = SaveFolderLock::TryTake(folder);
    if (CurrentLock()) {
        Current() = OpenOrRecover(folder);
    } else {
        // Saving too would overwrite the other game's progress with this one's, or the other way round.
        Log::Error("The save in " + folder.string() +
                   " is in use by another game; this game plays on it without saving anything");
        Current() = PreferenceStore::InMemory(PreferenceStore::ReadOnlyEntries(folder));
    }
    ListenToTheApplication();
}

void Preferences::Close() {
    Current().reset();
    CurrentLock().reset();
}

bool Preferences::IsOpen() { return Current() != nullptr; }

PreferenceStore& Preferences::Store() {
    if (!Current()) throw std::runtime_error("Preferences is not initialized");
    return *Current();
}

}  // namespace engine
