/*
 * Runs a tank's turret and cannon for one drive. Init copies the tank's parts, mounts a pooled
 * cannon and sets up the turret's body and hinge. FixedUpdate then turns the crosshair into a
 * world point for AimAt, while Update shows the reload and asks the cannon to attack. The cannon's
 * attack event leads back to OnAttack for sound, effects, kick and recharge. Both update loops
 * need the cannon and a running engine, so a tank without a cannon does not aim either.
 */
#include "game/vehicles/guns/TankGunController.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/targeting/TargetManager.h"
#include "game/core/controls/Controls.h"
#include "game/core/controls/TankControlPanel.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/vehicles/controllers/TankController.h"
#include "game/vehicles/kinds/DrivableTank.h"
#include "game/weapons/controller/WeaponManager.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"

namespace Game::Vehicle {

using Character::CharacterController::TargetManager;
using engine::Mathf;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using GlobalComponent::PoolManager;

// The tank must not be null, as it is dereferenced at once; its turret, barrel and muzzle objects
// may each be missing, and the matching part is then skipped.
void TankGunController::Init(const Ref<DrivableTank>& drivableTank, const Ref<HitEntity>& driver) {
    tank = drivableTank;
    currTankController = drivableTank->controller.As<TankController>();
    Tower = drivableTank->Tower;
    MainGun = drivableTank->MainGun;
    MainGunOut = drivableTank->MainGunOut;
    // At its pool's limit the tank goes without its cannon this drive.
    const Ref<engine::GameObject> launcher =
        LauncherPrefab && MainGunOut ? PoolManager::Instance().TryGetFromPool(LauncherPrefab) : nullptr;
    if (launcher) {
        // The pose is set after parenting, so the cannon sits exactly on MainGunOut and shares its
        // direction. Update fires along the cannon's own forward, which therefore follows the
        // barrel.
        engine::Transform& at = launcher->transform();
        at.SetParent(engine::MakeRef(MainGunOut->transform()));
        at.SetLocalPosition(Vector3::zero());
        at.SetLocalRotation(Quaternion::identity());
        tankWeapon = launcher->GetComponent<Weapons::RangeWeaponProjectile>();
    }
    if (tankWeapon) {
        tankWeapon->Init();
        tankWeapon->SetWeaponOwner(driver);
        tankWeapon->BaseRigidbody = drivableTank->MainRigidbody();
        const Ref<TankGunController> self(this);
        // Added next to other handlers rather than replacing them; the token lets DeInit remove
        // just this one.
        attackToken = tankWeapon->PerformAttackEvent.Add([self](Ref<Weapons::Weapon> weapon) {
            if (self)
                self->OnAttack(weapon);
        });
    }
    rigidBody = Tower ? Tower->GetComponent<engine::physics::Rigidbody>() : nullptr;
    // AimAt adds torque on each step, and this cap bounds the speed that can build up: the default
    // of 1 radian per second is about 57 degrees per second.
    if (rigidBody)
        rigidBody->maxAngularVelocity = MaximumAngularVelocity;
    joint = Tower ? Tower->GetComponent<engine::physics::HingeJoint>() : nullptr;
    if (joint) {
        // The limit is applied to both sides, so the default 160 gives -160 to 160 degrees and
        // leaves a 40 degree arc at the back closed.
        jointRotationLimit.min = -static_cast<float>(MaximumRotaitonLimit);
        jointRotationLimit.max = static_cast<float>(MaximumRotaitonLimit);
        joint->limits = jointRotationLimit;
        joint->useLimits = UseLimitsForRotation;
    }
}

bool TankGunController::EngineEnabled() const {
    // A missing controller counts as an engine that is off, which also stops both loops after
    // DeInit.
    return currTankController && currTankController->EngineEnabled();
}

void TankGunController::Update() {
    if (!tankWeapon || !EngineEnabled())
        return;
    ShowReload();
    // Called on each frame while the button is held; the effects of a shot wait for the attack
    // event in OnAttack.
    if (GlobalComponent::Controls::GetButton(ShootStateName))
        tankWeapon->Attack(tankWeapon->WeaponOwner(), tankWeapon->transform().forward());
}

// Full while loaded; from 0 again with each shell.
void TankGunController::ShowReload() {
    if (!shootIndicator)
        shootIndicator = GlobalComponent::TankControlPanel::Instance().ReloadIndicator;
    // The recharge status is used only during a recharge; otherwise the indicator is set full
    // whatever that status says.
    if (shootIndicator)
        shootIndicator->SetFillAmount(tankWeapon->IsRecharging ? Mathf::Clamp01(tankWeapon->GetRechargeStatus()) : 1.0f);
}

void TankGunController::FixedUpdate() {
    if (!tankWeapon || !EngineEnabled())
        return;
    TargetManager* targeting = TargetManager::Instance();
    if (targeting == nullptr)
        return;
    TargetManager::ShotWeapon shot;
    shot.Muzzle = tankWeapon->Muzzle;
    shot.AttackDistance = tankWeapon->AttackDistance;
    shot.IgnoreMuzzleDirection = true;
    const auto& result = targeting->ShootFromCamera(tankWeapon->WeaponOwner(), tankWeapon->GetScatterVector(), &shot);
    // The camera looks past the tank: a crosshair on its own hull or turret aims far along the view instead.
    const bool ownTank = result.TargetObject && tank && result.TargetObject->GetComponentInParent<DrivableTank>() == tank;
    // Without a camera there is no view ray to build, so the hit position is used even when it
    // lies on the tank itself.
    if (!ownTank || !targeting->Camera) {
        AimAt(result.HitPosition);
        return;
    }
    const engine::Ray view = targeting->GetCameraScreenPointToRay();
    // The substitute target lies on the view ray at the cannon's attack distance.
    AimAt(view.GetPoint(tankWeapon->AttackDistance));
}

void TankGunController::AimAt(const Vector3& target) {
    if (Tower && rigidBody) {
        // In the turret's own space the sideways share of the distance gives the steering: a
        // target at (3, 0, 4) is 5 away, so the steer is 0.6 and the torque 60 with the default
        // 100. It shrinks towards 0 as the turret lines up. The length check avoids dividing by
        // zero.
        const Vector3 p = Tower->transform().InverseTransformPoint(target);
        const float length = p.magnitude();
        inputSteer = length > 0.0f ? p.x / length : 0.0f;
        rigidBody->AddRelativeTorque(Vector3(0.0f, static_cast<float>(RotationTorque) * inputSteer, 0.0f));
    }
    if (!MainGun)
        return;
    engine::Transform& barrel = MainGun->transform();
    const Vector3 look = target - barrel.position();
    // A target on the barrel's own position gives no direction to look along, so the turn is
    // skipped. Otherwise each step covers a share of the remaining angle: with a step of 0.02 s
    // and speed 5 that is a tenth, which slows the barrel as it closes in.
    if (look.sqrMagnitude() > 1e-6f)
        barrel.SetRotation(Quaternion::Slerp(barrel.rotation(), Quaternion::LookRotation(look),
                                             engine::Time::fixedDeltaTime() * static_cast<float>(MainGunSlerpSpeed)));
    // Has to follow the turn, which works in world space and can bring in yaw and roll that the
    // limit takes out again.
    LimitBarrel();
}

// The barrel only pitches within the turret: down to MinElevationLimit, up to MaxElevationLimit.
void TankGunController::LimitBarrel() {
    engine::Transform& barrel = MainGun->transform();
    // Euler angles are read as 0 to 360 with positive pitch pointing down, so the two halves are
    // limited apart. With the defaults, 40 is cut to 10 down, while 320 becomes -40 and is cut to
    // -25, which is 25 up.
    const float pitch = barrel.localEulerAngles().x;
    if (pitch > 0.0f && pitch < 180.0f)
        barrel.SetLocalEulerAngles(Vector3(std::min(pitch, MinElevationLimit), 0.0f, 0.0f));
    else if (pitch > 180.0f && pitch < 360.0f)
        barrel.SetLocalEulerAngles(Vector3(std::max(pitch - 360.0f, -MaxElevationLimit), 0.0f, 0.0f));
}

void TankGunController::OnAttack(const Ref<Weapons::Weapon>& weapon) {
    if (!tankWeapon || weapon != tankWeapon)
        return;
    const Vector3 at = tankWeapon->transform().position();
    if (GlobalComponent::PointSoundManager* sounds = GlobalComponent::PointSoundManager::Instance();
        sounds && tankWeapon->SoundAttack)
        sounds->PlaySoundAtPoint(at, tankWeapon->SoundAttack, 1.0f);
    if (Weapons::WeaponManager* effects = Weapons::WeaponManager::Instance())
        effects->StartShootSFX(engine::MakeRef(tankWeapon->transform()), tankWeapon->ShotSfx);
    // VelocityChange ignores mass, so a heavier turret gets the same kick.
    if (rigidBody && Tower)
        rigidBody->AddForce(-Tower->transform().forward() * static_cast<float>(FirekickForce),
                            engine::physics::ForceMode::VelocityChange);
    tankWeapon->RechargeCall();
}

void TankGunController::DeInit() {
    if (tankWeapon) {
        // The handler comes off before the cannon is returned, so its next user does not trigger
        // this tank's effects.
        tankWeapon->PerformAttackEvent.Remove(attackToken);
        tankWeapon->DeInit();
        PoolManager::Instance().ReturnToPool(engine::MakeRef(tankWeapon->gameObject()));
    }
    attackToken = 0;
    tankWeapon = nullptr;
    if (MainGun) {
        engine::Transform& barrel = MainGun->transform();
        const Vector3 angles = barrel.eulerAngles();
        // Leaves the barrel raised to its elevation limit, keeping its other two world angles.
        barrel.SetEulerAngles(Vector3(-MaxElevationLimit, angles.y, angles.z));
    }
    currTankController = nullptr;
    tank = nullptr;
    rigidBody = nullptr;
    joint = nullptr;
    inputSteer = 0.0f;
}

}  // namespace Game::Vehicle
