#include "engine/platform/Preferences.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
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

}  // namespace

void Preferences::Open(const std::filesystem::path& folder) {
    // The old store is closed first so that reopening the same folder never holds two connections.
    Current().reset();
    Current() = std::make_unique<PreferenceStore>(folder);
    ListenToTheApplication();
}

void Preferences::Close() { Current().reset(); }

bool Preferences::IsOpen() { return Current() != nullptr; }

PreferenceStore& Preferences::Store() {
    if (!Current()) throw std::runtime_error("Preferences is not initialized");
    return *Current();
}

}  // namespace engine
