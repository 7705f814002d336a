#pragma once

namespace Game::Character {

// Push factors by kind of target, for the explosions and the super kick; each user holds its own.
struct ForceMultipliers {
    float none = 1.5f;
    float car = 2.0f;
    float motorcycle = 1.5f;
    float human = 5.0f;
    float ragdoll = 5.0f;
    float PDO = 1.5f;
    float hevyVehicle = 0.3f;
};

}  // namespace Game::Character
