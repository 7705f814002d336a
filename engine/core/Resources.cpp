/*
 * Turns a resource path into a file under the data folder's assets/ and reads it as text, with any
 * failure coming back as nullopt.
 */
#include "engine/core/Resources.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/File.h"

namespace engine {
std::string Resources::PathOf(std::string_view path) {
    return (std::filesystem::path(Application::dataPath()) / "assets" / std::string(path)).string();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (path.empty()) {
        return std::nullopt;
    }
    const std::string base = PathOf(path);
    // A dot in the last part counts as an extension: "Level1.5" is read as it stands first, then
    // as Level1.5.json, then as Level1.5.txt.
    if (std::filesystem::path(base).has_extension()) {
        if (auto text = File::ReadAllText(base)) {
            return text;
        }
    }
    for (const char* extension : {".json", ".txt"}) {
        if (auto text = File::ReadAllText(base + extension)) {
            return text;
        }
    }
    return std::nullopt;
}

std::optional<TextAsset> Resources::LoadTextAsset(std::string_view path) {
    auto text = LoadText(path);
    if (!text) {
        return std::nullopt;
    }
    return TextAsset{std::filesystem::path(std::string(path)).filename().string(), std::move(*text)};
}

}  // namespace engine
