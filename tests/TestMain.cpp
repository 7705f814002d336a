// The main of every test executable: headless defaults for the platform libraries, then the tests.
// A variable already set (by the test preset or by hand) wins.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
