#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TextAsset {
    std::string name;
    std::string text;
};

// Text assets by path under the data folder's `assets/`: "Config/CarConfig" is
// assets/Config/CarConfig.json (or .txt).
class Resources {
public:
    static std::optional<TextAsset> LoadTextAsset(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    // The file a resource path names, whether or not it exists.
    static std::string PathOf(std::string_view path);
};

}  // namespace engine
