#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

// The achievement for the ways the player has died. Only the kinds of death are here so far.
class SuicideAchievment {
public:
    enum class DethType : int32_t {
        None = 0,
        Drowing = 1,
        Falling = 2,
        Explosion = 3,
        CarAccident = 4,
        Shooting = 5
    };

    // Value names as they are stored.
    static constexpr std::array<std::pair<DethType, std::string_view>, 6> DethTypeNames{{
        {DethType::None, "None"},
        {DethType::Drowing, "Drowing"},
        {DethType::Falling, "Falling"},
        {DethType::Explosion, "Explosion"},
        {DethType::CarAccident, "CarAccident"},
        {DethType::Shooting, "Shooting"},
    }};
};
