#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ShootinIKHandler;

namespace IKanimations {

// The left-hand grip of a weapon model: while the weapon is out in a body's hand it switches that body's
// hand IK on and keeps the hand's target and the elbow's hint on the weapon.
class IKPointOnGun : public engine::Behaviour {
    ENGINE_COMPONENT(IKPointOnGun)

public:
    IKPointOnGun() = default;
    // Designer values only: the handler and its points belong to the body holding the weapon.
    IKPointOnGun(const IKPointOnGun& other) : Behaviour(other), LeftHandHintOnWeapon(other.LeftHandHintOnWeapon) {}

    engine::Ref<ShootinIKHandler> IKHandler;
    engine::Ref<engine::Transform> LeftHandTargetOnPlayer;
    engine::Ref<engine::Transform> LeftHandHintOnWeapon;
    engine::Ref<engine::Transform> LeftHandHintOnPlayer;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace IKanimations
