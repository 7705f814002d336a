#include "game/weapons/Weapon.h"

#include "engine/core/Time.h"

namespace Game::Weapons {

bool Weapon::IsOnCooldown() const {
    return engine::Time::time() - lastAttackTime < AttackDelay;
}

void Weapon::MarkAttack() {
    lastAttackTime = engine::Time::time();
}

}  // namespace Game::Weapons
