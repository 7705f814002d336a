// The main of every test executable: headless defaults for the platform libraries, then the tests.
// A variable already set (by the test preset or by hand) wins.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "tests/support/LoggedExceptions.h"

namespace game_test {
namespace {
int expectedDepth = 0;
}  // namespace

ExpectLoggedExceptions::ExpectLoggedExceptions() { ++expectedDepth; }
ExpectLoggedExceptions::~ExpectLoggedExceptions() { --expectedDepth; }
bool ExpectLoggedExceptions::Expected() { return expectedDepth > 0; }

}  // namespace game_test

namespace {

// The engine logs what it caught with this prefix (World, Event, RoutineScheduler).
class LoggedExceptionWatch : public engine::LogSink {
public:
    void Write(const engine::LogEntry& entry) override {
        if (entry.level != engine::LogLevel::Error || entry.message.rfind("Exception in ", 0) != 0)
            return;
        if (game_test::ExpectLoggedExceptions::Expected() || !testing::UnitTest::GetInstance()->current_test_info())
            return;
        ADD_FAILURE() << "logged: " << entry.message;
    }
};

// Tests run in an empty folder of their own: an engine's default data folder is the working folder, and
// started from the repository's root it would find the shipped assets. Tests that want those name the
// folder themselves.
class EmptyWorkingFolder {
public:
    EmptyWorkingFolder() {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            return;
        std::string buffer = (base / "robo-tests-XXXXXX").string();
        if (mkdtemp(buffer.data()) == nullptr)
            return;
        folder = buffer;
        std::filesystem::current_path(folder, error);
        if (error) {
            std::cerr << "tests: cannot work in " << folder << ": " << error.message() << "\n";
            folder.clear();
        }
    }
    ~EmptyWorkingFolder() {
        if (folder.empty())
            return;
        std::error_code error;
        std::filesystem::current_path(std::filesystem::temp_directory_path(error), error);
        std::filesystem::remove_all(folder, error);
    }
    EmptyWorkingFolder(const EmptyWorkingFolder&) = delete;
    EmptyWorkingFolder& operator=(const EmptyWorkingFolder&) = delete;

private:
    std::filesystem::path folder;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    testing::InitGoogleTest(&argc, argv);
    const EmptyWorkingFolder workingFolder;
    // Registered after every static reset of the engine and the game: each one clears the log's sinks.
    const auto watch = std::make_shared<LoggedExceptionWatch>();
    const auto addWatch = [watch] {
        engine::Log::RemoveSink(watch);
        engine::Log::AddSink(watch);
    };
    engine::StaticReset::Register(addWatch);
    addWatch();
    return RUN_ALL_TESTS();
}
