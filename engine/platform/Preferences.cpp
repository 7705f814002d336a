#include "engine/platform/Preferences.h"

#include <memory>
#include <stdexcept>

#include "engine/core/StaticReset.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

const StaticResetRegistrar resetPreferences{&Preferences::Close};

}  // namespace

void Preferences::Open(const std::filesystem::path& folder) {
    // The old store is closed first so that reopening the same folder never holds two connections.
    Current().reset();
    Current() = std::make_unique<PreferenceStore>(folder);
}

void Preferences::Close() { Current().reset(); }

bool Preferences::IsOpen() { return Current() != nullptr; }

PreferenceStore& Preferences::Store() {
    if (!Current()) throw std::runtime_error("Preferences is not initialized");
    return *Current();
}

}  // namespace engine
