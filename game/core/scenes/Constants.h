#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

// The names the game's scenes are loaded by, and the menu state one scene hands to the next.
class Constants {
public:
    Constants() = delete;

    // A scene is always loaded by the name of its value.
    enum class Scenes : int32_t {
        Menu = 0,
        Game = 1,
        PerformanceDetecting = 2,
        TrainingRoom = 3,
    };

    enum class MenuState : int32_t {
        // The menu opens its first panel.
        None = 0,
        // The menu opens the level list first.
        Levels = 1,
    };

    static constexpr std::array<std::pair<Scenes, std::string_view>, 4> ScenesNames{{
        {Scenes::Menu, "Menu"},
        {Scenes::Game, "Game"},
        {Scenes::PerformanceDetecting, "PerformanceDetecting"},
        {Scenes::TrainingRoom, "TrainingRoom"},
    }};

    // The scene's name; empty for a value outside the enumeration.
    static constexpr std::string_view NameOf(Scenes scene) {
        for (const auto& [value, name] : ScenesNames) {
            if (value == scene)
                return name;
        }
        return {};
    }

    static constexpr std::optional<Scenes> ScenesFromName(std::string_view sceneName) {
        for (const auto& [value, name] : ScenesNames) {
            if (name == sceneName)
                return value;
        }
        return std::nullopt;
    }
};
