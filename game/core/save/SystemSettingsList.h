#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

// The device settings. Each value name is the logical key the setting is stored under; neither profile
// reset touches them.
enum class SystemSettingsList : int32_t {
    QualityLevel = 0,
    FarClipPlane = 1,
    SoundVolume = 2,
    MusicVolume = 3,
    PerformanceDetected = 4,
};

inline constexpr std::array<std::pair<SystemSettingsList, std::string_view>, 5> SystemSettingsListNames{{
    {SystemSettingsList::QualityLevel, "QualityLevel"},
    {SystemSettingsList::FarClipPlane, "FarClipPlane"},
    {SystemSettingsList::SoundVolume, "SoundVolume"},
    {SystemSettingsList::MusicVolume, "MusicVolume"},
    {SystemSettingsList::PerformanceDetected, "PerformanceDetected"},
}};

constexpr std::string_view NameOf(SystemSettingsList setting) {
    for (const auto& [value, name] : SystemSettingsListNames) {
        if (value == setting)
            return name;
    }
    return {};
}
