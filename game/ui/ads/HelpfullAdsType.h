#pragma once

#include <cstdint>

namespace Game::UI {

// The kinds of help a rewarded video can grant.
enum class HelpfullAdsType : int32_t {
    Heal = 1,
    Stamina = 3,
    VehicleRepair = 4,
    Ammo = 6,
};

}  // namespace Game::UI
