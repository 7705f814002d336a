#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Character {

// Marks the player's collider: quest points reached by vehicle accept only colliders that carry it.
class CharacterSource : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterSource)

public:
    CharacterSource() = default;
    CharacterSource(const CharacterSource&) = default;
};

}  // namespace Game::Character
