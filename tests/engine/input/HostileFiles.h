#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace engine::input::testing {

// Paths that must never be read as an input file: a link to a device without end, a pipe nobody writes
// (reading it would wait for ever), a folder, and a file past `maxBytes` (sparse: it costs no disk).
struct HostileFile {
    const char* name;
    std::string path;
    const char* reason;
};

inline std::vector<HostileFile> HostileFiles(const test_support::TempFolder& folder, size_t maxBytes) {
    const std::filesystem::path root = folder.path();
    std::filesystem::create_symlink("/dev/zero", root / "zero");
    mkfifo((root / "fifo").c_str(), 0600);
    std::filesystem::create_directories(root / "folder");
    { std::ofstream(root / "huge", std::ios::binary); }
    std::filesystem::resize_file(root / "huge", maxBytes + 1);
    return {{"a link to /dev/zero", (root / "zero").string(), "is not a regular file"},
            {"a pipe", (root / "fifo").string(), "is not a regular file"},
            {"a folder", (root / "folder").string(), "is not a regular file"},
            {"a file past the size", (root / "huge").string(), "is larger than"}};
}

}  // namespace engine::input::testing
