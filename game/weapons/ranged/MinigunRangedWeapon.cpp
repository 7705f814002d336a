/*
 * Holds back the base gun's firing behind a spin speed that state queries raise, that the physics
 * step turns into barrel rotation and later lowers, and that DeInit clears.
 */
#include "game/weapons/ranged/MinigunRangedWeapon.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Game::Weapons {

MinigunRangedWeapon::MinigunRangedWeapon(const MinigunRangedWeapon& other)
    : RangedWeapon(other),
      RotatedObject(other.RotatedObject),
      RotationAxisY(other.RotationAxisY),
      RotateToShooting(other.RotateToShooting),
      CrankingCounter(other.CrankingCounter) {}

MinigunRangedWeapon::RangedAttackState MinigunRangedWeapon::GetRangedAttackState() {
    const float now = engine::Time::time();
    LastGetStateTime = now;
    // The speed must exceed RotateToShooting, not just reach it. With a physics step of 0.02 s and
    // a CrankingCounter of 1 each query adds 0.02, so a threshold of 10 takes some 500 queries,
    // during which the base's checks do not run. Stamping lastAttackTime holds off the spin-down
    // in FixedUpdate meanwhile.
    if (currentRotateSpeed <= RotateToShooting) {
        currentRotateSpeed += engine::Time::fixedDeltaTime() * CrankingCounter;
        lastAttackTime = now;
        return RangedAttackState::Idle;
    }
    return RangedWeapon::GetRangedAttackState();
}

void MinigunRangedWeapon::DeInit() {
    RangedWeapon::DeInit();
    currentRotateSpeed = 0.0f;
}

void MinigunRangedWeapon::FixedUpdate() {
    if (currentRotateSpeed <= 0.0f)
        return;
    if (RotatedObject) {
        engine::Transform& barrel = RotatedObject->transform();
        if (RotationAxisY)
            barrel.Rotate(RotationAxisY->up(), currentRotateSpeed, engine::Space::World);
        else
            barrel.Rotate(engine::Vector3::right(), currentRotateSpeed, engine::Space::Self);
    }
    if (engine::Time::time() - lastAttackTime > AttackDelay + 1.0f)
        currentRotateSpeed =
            std::max(currentRotateSpeed - engine::Time::fixedDeltaTime() * CrankingCounter, 0.0f);
}

}  // namespace Game::Weapons
