#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Weapons {

// A gun whose barrel must spin up before it fires: each state query while the barrel is slow spins it
// faster and answers Idle; it spins down once the gun has not fired for a while.
class MinigunRangedWeapon : public RangedWeapon {
    ENGINE_COMPONENT(MinigunRangedWeapon)

public:
    MinigunRangedWeapon() = default;
    MinigunRangedWeapon(const MinigunRangedWeapon& other);

    engine::Ref<engine::GameObject> RotatedObject;
    // When set, the barrel turns about this node's up axis; else about its own x axis.
    engine::Ref<engine::Transform> RotationAxisY;
    // The spin (degrees per physics step) above which the gun fires.
    float RotateToShooting = 10.0f;
    // Spin gained or lost per second.
    float CrankingCounter = 1.0f;

    float CurrentRotateSpeed() const { return currentRotateSpeed; }

    RangedAttackState GetRangedAttackState() override;
    void DeInit() override;
    void FixedUpdate() override;

private:
    float currentRotateSpeed = 0.0f;
};

}  // namespace Game::Weapons
