// The main of every test executable: headless defaults for the platform libraries, then the tests.
// A variable already set (by the test preset or by hand) wins.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace {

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
    return RUN_ALL_TESTS();
}
