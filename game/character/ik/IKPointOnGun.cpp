#include "game/character/ik/IKPointOnGun.h"

#include "game/character/ik/ShootinIKHandler.h"

namespace IKanimations {

// The handler of the body that holds the weapon: a gun in another body's hand leaves the player's alone.
void IKPointOnGun::OnEnable() {
    IKHandler = GetComponentInParent<ShootinIKHandler>();
    if (!IKHandler)
        return;
    IKHandler->DoIKAnimation = true;
    LeftHandTargetOnPlayer = IKHandler->leftIKHandTarget;
    LeftHandHintOnPlayer = IKHandler->leftIKHandHint;
}

void IKPointOnGun::OnDisable() {
    if (IKHandler)
        IKHandler->DoIKAnimation = false;
}

void IKPointOnGun::Update() {
    if (LeftHandTargetOnPlayer)
        LeftHandTargetOnPlayer->SetPosition(transform().position());
    if (LeftHandHintOnWeapon && LeftHandHintOnPlayer)
        LeftHandHintOnPlayer->SetPosition(LeftHandHintOnWeapon->position());
}

}  // namespace IKanimations
