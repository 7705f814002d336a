#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Whole-file text access for assets, settings and tools.
class File {
public:
    static bool Exists(const std::string& path);
    // The file's bytes, or nothing when it cannot be read.
    static std::optional<std::string> ReadAllText(const std::string& path);
    // The bytes of a file read from outside (a script, a setting the player edits): nothing, with the
    // reason in `error`, when the path (links followed) is no regular file, so that a device, a pipe or a
    // folder is never read or waited on, or when the file holds more than `maxBytes`.
    static std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::string& error);
    // Replaces the file: the text goes to a temporary file first, which then takes the file's place,
    // so a reader never sees half of it. Creates missing folders. False when it cannot be written.
    static bool WriteAllText(const std::string& path, const std::string& text);
};

}  // namespace engine
