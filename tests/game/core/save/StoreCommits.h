#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Preferences.h"

namespace game_test {

// The commits the open preference store has written to its write-ahead log so far: the frames of the log's
// current generation that end a transaction. The store checkpoints only on close or past a thousand pages,
// so within one opened store the count only grows, one a commit, whatever each commit holds.
inline int StoreCommits() {
    std::ifstream log(engine::Preferences::Store().file().string() + "-wal", std::ios::binary);
    const auto word = [](const std::array<unsigned char, 32>& bytes, size_t at) {
        return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
               static_cast<uint32_t>(bytes[at + 2]) << 8 | static_cast<uint32_t>(bytes[at + 3]);
    };
    std::array<unsigned char, 32> header{};
    if (!log.read(reinterpret_cast<char*>(header.data()), 32))
        return 0;
    const uint32_t pageSize = word(header, 8);
    if (pageSize == 0)
        return 0;
    const uint32_t salt1 = word(header, 16);
    const uint32_t salt2 = word(header, 20);
    int commits = 0;
    std::array<unsigned char, 32> frame{};
    for (std::streamoff at = 32;; at += 24 + static_cast<std::streamoff>(pageSize)) {
        log.seekg(at);
        if (!log.read(reinterpret_cast<char*>(frame.data()), 24))
            break;
        // A frame of an earlier generation, left past the end of this one.
        if (word(frame, 8) != salt1 || word(frame, 12) != salt2)
            break;
        if (word(frame, 4) != 0)
            ++commits;
    }
    return commits;
}

}  // namespace game_test
