#pragma once

#include <cstdint>

namespace Game::Weapons {

// Which muzzle particles a shot shows.
enum class ShotSFXType : int32_t {
    None = -1,
    Gun = 0,
    Laser = 1,
    AlternativeLaser = 2,
};

}  // namespace Game::Weapons
