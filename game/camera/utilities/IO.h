#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game::Character::Utils {

// Whole-file access for the camera's configuration texts and its editing tools.
class IO {
public:
    // None when the file does not exist.
    static std::optional<std::string> ReadTextFile(const std::string& absolutPath);
    static void WriteTextFile(const std::string& absolutPath, const std::string& content);
    static bool FileExists(const std::string& path);
    // Whether the file existed.
    static bool DeleteFile(const std::string& absolutPath);
    static void DeleteDir(const std::string& absolutPath);
    // Moves the file within its folder.
    static void RenameFile(const std::string& absolutPath, const std::string& newName);
    static bool CopyFile(const std::string& src, const std::string& dst, bool overwrite);
    static void CopyDirs(const std::string& sourceDirectory, const std::string& targetDirectory);
    static void WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
    static std::string ConvertFileSeparators(std::string path);
    static std::string GetFileName(const std::string& path);
    static std::string GetFileNameWithoutExtension(const std::string& path);
    static std::string GetExtension(const std::string& path);
};

}  // namespace Game::Character::Utils
