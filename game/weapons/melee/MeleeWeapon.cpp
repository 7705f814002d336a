#include "game/weapons/melee/MeleeWeapon.h"

#include "engine/core/Random.h"

namespace Game::Weapons {

MeleeWeapon::MeleeAttackState MeleeWeapon::GetMeleeAttackState() const {
    if (IsOnCooldown())
        return MeleeAttackState::Idle;
    if (Swings.empty())
        return MeleeAttackState::None;
    const int index = engine::Random::Range(0, static_cast<int>(Swings.size()));
    return Swings[static_cast<size_t>(index)].AnimationState;
}

}  // namespace Game::Weapons
