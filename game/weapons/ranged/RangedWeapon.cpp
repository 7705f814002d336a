#include "game/weapons/ranged/RangedWeapon.h"

#include <algorithm>


namespace Game::Weapons {

RangedWeapon::RangedAttackState RangedWeapon::GetRangedAttackState() {
    if (IsOnCooldown())
        return RangedAttackState::Idle;
    if (IsRecharging)
        return RangedAttackState::Recharge;
    if (AmmoCount() > 0)
        return RangedAttackState::Shoot;
    if (!CanRecharge() || !gameObject().activeInHierarchy())
        return RangedAttackState::Idle;
    StartRoutine(Recharge());
    return RangedAttackState::Recharge;
}

bool RangedWeapon::CanRecharge() const {
    return !IsRecharging && ammoInCartridgeCount < AmmoCartridgeCapacity &&
           (!IsFiniteAmmo || AmmoOutOfCartridgeCount > 0);
}

engine::Routine RangedWeapon::Recharge() {
    IsRecharging = true;
    co_await engine::WaitForSeconds(RechargeDelay);
    RechargeFinish();
}

void RangedWeapon::RechargeFinish() {
    IsRecharging = false;
    const int32_t room = std::max(AmmoCartridgeCapacity - ammoInCartridgeCount, 0);
    if (!IsFiniteAmmo) {
        ammoInCartridgeCount += room;
        return;
    }
    const int32_t moved = std::min(AmmoOutOfCartridgeCount, room);
    AmmoOutOfCartridgeCount -= moved;
    ammoInCartridgeCount += moved;
}

}  // namespace Game::Weapons
