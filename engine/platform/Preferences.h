#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PreferenceStore.h"

namespace engine {

// The game's preference store: one process-wide PreferenceStore in the persistent folder, reached through
// static calls. Every call but Open, Close and IsOpen throws "Preferences is not initialized" before Open.
//
// Changes are held in memory until Save. Close, a second Open and the static reset (every test starts with
// one) close the store and discard what was not saved.
class Preferences {
public:
    // Opens or creates the store in `folder` (the persistent folder), replacing the current one. Never
    // throws for the file: a damaged one is moved aside (named with the time) and a fresh store made; a
    // folder that cannot be written leaves a store in memory, seeded with what the file held. A damaged
    // file whose main file is sound on its own (a log file of another database beside it) hands its values
    // to the fresh store. A folder whose save another game holds (its lock, SaveFolderLock) leaves a store
    // in memory too, so that neither game overwrites the other's progress. Each is logged once as an error.
    static void Open(const std::filesystem::path& folder);
    static void Close();
    static bool IsOpen();
    static PreferenceStore& Store();

    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static std::vector<std::string> KeysWithPrefix(std::string_view prefix) { return Store().KeysWithPrefix(prefix); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }
    static std::vector<PreferenceStore::Entry> Entries() { return Store().Entries(); }
};

}  // namespace engine
