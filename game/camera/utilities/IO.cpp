/*
 * Wraps whole-file reading and writing, file management and path splitting behind plain strings.
 * Text goes through the engine's file class, while the rest uses the standard library. The
 * filesystem calls that touch the disk take an error code, so a filesystem failure there does not
 * throw; it shows in the result where there is one. No state is kept between calls.
 */
#include "game/camera/utilities/IO.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/File.h"

namespace Game::Character::Utils {

namespace fs = std::filesystem;

std::optional<std::string> IO::ReadTextFile(const std::string& absolutPath) {
    // An absent file gives an empty optional, which callers can tell apart from a file with no
    // text.
    if (!engine::File::Exists(absolutPath))
        return std::nullopt;
    return engine::File::ReadAllText(absolutPath);
}

void IO::WriteTextFile(const std::string& absolutPath, const std::string& content) {
    engine::File::WriteAllText(absolutPath, content);
}

bool IO::FileExists(const std::string& path) {
    return engine::File::Exists(path);
}

bool IO::DeleteFile(const std::string& absolutPath) {
    std::error_code error;
    // The type check keeps a directory from being removed here, even an empty one; the result is
    // true only when a file was really removed.
    return fs::is_regular_file(absolutPath, error) && fs::remove(absolutPath, error);
}

void IO::DeleteDir(const std::string& absolutPath) {
    std::error_code error;
    fs::remove_all(absolutPath, error);
}

void IO::RenameFile(const std::string& absolutPath, const std::string& newName) {
    const fs::path source(absolutPath);
    std::error_code error;
    // Only the last part of the new name is used, so "/cfg/a.txt" renamed to "x/b.txt" becomes
    // "/cfg/b.txt".
    fs::rename(source, source.parent_path() / fs::path(newName).filename(), error);
}

bool IO::CopyFile(const std::string& src, const std::string& dst, bool overwrite) {
    std::error_code error;
    if (!fs::exists(src, error) || (!overwrite && fs::exists(dst, error)))
        return false;
    // Overwriting can be allowed unconditionally, since the test above has already turned away an
    // existing target that must be kept.
    return fs::copy_file(src, dst, fs::copy_options::overwrite_existing, error);
}

void IO::CopyDirs(const std::string& sourceDirectory, const std::string& targetDirectory) {
    std::error_code error;
    // Creates missing parent folders too, which the copy below would not do. Files already in the
    // target that the source lacks are left there.
    fs::create_directories(targetDirectory, error);
    fs::copy(sourceDirectory, targetDirectory,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
}

void IO::WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string IO::ConvertFileSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string IO::GetFileName(const std::string& path) {
    return fs::path(path).filename().string();
}

// Only the last extension goes: "cam.tar.gz" gives "cam.tar".
std::string IO::GetFileNameWithoutExtension(const std::string& path) {
    return fs::path(path).stem().string();
}

// The dot is included, so "cam.txt" gives ".txt"; a name such as ".cfg" has no extension.
std::string IO::GetExtension(const std::string& path) {
    return fs::path(path).extension().string();
}

}  // namespace Game::Character::Utils
