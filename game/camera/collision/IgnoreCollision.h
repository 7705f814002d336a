#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/camera/modes/Type.h"

namespace Game::Character::CollisionSystem {

// Marks an object that the camera passes through, in every camera mode or only in the listed ones.
class IgnoreCollision : public engine::Behaviour {
    ENGINE_COMPONENT(IgnoreCollision)
public:
    // True without a list; with one, only while one of its modes is current.
    bool IsWorkingForCurrentCamera() const;

    std::vector<Modes::Type> NeededCameraMods;
};

}  // namespace Game::Character::CollisionSystem
