/*
 * Reads and writes whole files as bytes, reporting failure by an empty optional or false.
 * ReadRegularFile checks kind and size before opening and enforces the limit again while reading;
 * WriteAllText touches the target only in its final rename.
 */
#include "engine/core/File.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

bool File::Exists(const std::string& path) {
    // With an error code passed in, a failed query gives false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> File::ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, so it comes back as an empty string
    // rather than as a failure.
    if (in.bad()) {
        return std::nullopt;
    }
    return text.str();
}

std::optional<std::string> File::ReadRegularFile(const std::string& path, size_t maxBytes, std::string& error) {
    std::error_code status;
    const std::filesystem::file_status kind = std::filesystem::status(path, status);
    // Tested ahead of `status`, which a missing path can set too, so that it gets its own reason.
    if (kind.type() == std::filesystem::file_type::not_found) {
        error = "does not exist";
        return std::nullopt;
    }
    if (status || kind.type() != std::filesystem::file_type::regular) {
        error = "is not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, status);
    // A failed size query is let through, since the loop below enforces the limit anyway.
    if (!status && size > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    // Read in pieces up to one past the limit: a file that grows after the check is still refused, never
    // read whole.
    std::string text;
    char piece[64 * 1024];
    // With a limit of 100000, two full pieces make 131072 bytes and end the loop; the size test
    // after it then refuses the file.
    while (in && text.size() <= maxBytes) {
        in.read(piece, sizeof piece);
        text.append(piece, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (text.size() > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    return text;
}

bool File::WriteAllText(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    if (target.has_parent_path()) {
        // A failure here is not tested: it shows when the temporary file cannot be opened.
        fs::create_directories(target.parent_path(), error);
    }
    const fs::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushed before the test, so that errors in writing buffered bytes are caught while the
        // old file is still in place.
        out.flush();
        if (!out) {
            return false;
        }
    }
    fs::rename(temporary, target, error);
    return !error;
}

}  // namespace engine
