#pragma once

#include <optional>
#include <string>

namespace engine {

// Whole-file text access for assets, settings and tools.
class File {
public:
    static bool Exists(const std::string& path);
    // The file's bytes, or nothing when it cannot be read.
    static std::optional<std::string> ReadAllText(const std::string& path);
    // Replaces the file: the text goes to a temporary file first, which then takes the file's place,
    // so a reader never sees half of it. Creates missing folders. False when it cannot be written.
    static bool WriteAllText(const std::string& path, const std::string& text);
};

}  // namespace engine
