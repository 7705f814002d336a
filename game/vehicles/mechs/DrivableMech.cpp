/*
 * Holds the mech's rotation and mounts guns from the pool when a drive starts. GetOut frees the
 * rotation and gives the guns back, while DeInit gives them back for a mech taken away in
 * mid-drive. gunControll tells whether guns are mounted, and the animation code reads it through
 * GunController to decide on the shooting pose.
 */
#include "game/vehicles/mechs/DrivableMech.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/vehicles/mechs/MechAnimationController.h"
#include "game/vehicles/mechs/MechGunController.h"

namespace Game::Mech {

using engine::Ref;
using engine::physics::RigidbodyConstraints;
using GlobalComponent::PoolManager;

// gunControll is left out on purpose: a copy holding it would skip mounting guns of its own and
// would return those of the other mech. A new designer field has to be added to this list by hand,
// or copies lose its value.
DrivableMech::DrivableMech(const DrivableMech& other)
    : DrivableVehicle(other),
      GunControllerPrefab(other.GunControllerPrefab),
      AnimationController(other.AnimationController),
      rotatedPart(other.rotatedPart),
      LasergunPoint1(other.LasergunPoint1),
      LasergunPoint2(other.LasergunPoint2),
      LauncherPoint1(other.LauncherPoint1) {}

void DrivableMech::Init() {
    DrivableVehicle::Init();
    if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
        body->ResetInertiaTensor();
    // A link set in the designer wins; the lookup only fills an empty one.
    if (!AnimationController)
        AnimationController = GetComponent<MechAnimationController>();
}

void DrivableMech::DeInit() {
    // Taken back with a driver in: the guns go with the controller.
    ReturnGuns();
    DrivableVehicle::DeInit();
    if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
        body->ResetInertiaTensor();
}

void DrivableMech::Drive(const Ref<Character::CharacterController::Player>& driver) {
    DrivableVehicle::Drive(driver);
    // With no controller after the base call nothing would drive the mech, so it is left neither
    // frozen nor armed.
    if (!controller)
        return;
    FreezeRotation(true);
    // Guns still mounted are kept, so a second Drive cannot take another set and orphan the first.
    if (GunControllerPrefab && !gunControll)
        MountGuns();
}

void DrivableMech::MountGuns() {
    PoolManager& pool = PoolManager::Instance();
    // A pool at its limit leaves the mech unarmed for this drive.
    const Ref<engine::GameObject> taken = pool.TryGetFromPool(GunControllerPrefab);
    const Ref<MechGunController> guns = taken ? taken->GetComponent<MechGunController>() : nullptr;
    if (!guns)
        return;
    gunControll = guns;
    // The guns are shut down by the pool's event, so this runs whoever returns them. The handler
    // captures its own reference because ReturnGuns clears the member first.
    pool.AddBeforeReturnEvent(guns, GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
                                        [guns](const Ref<engine::GameObject>&) {
                                            if (guns)
                                                guns->DeInit();
                                        }));
    engine::Transform& at = guns->transform();
    // Parented with a zero offset, the gun object shares the mech's origin and axes and moves with
    // it.
    at.SetParent(engine::MakeRef(transform()));
    at.SetLocalPosition(engine::Vector3::zero());
    at.SetLocalRotation(engine::Quaternion::identity());
    guns->Init(Ref<DrivableMech>(this), CurrentDriver);
}

void DrivableMech::GetOut() {
    DrivableVehicle::GetOut();
    FreezeRotation(false);
    ReturnGuns();
}

void DrivableMech::ReturnGuns() {
    if (!gunControll)
        return;
    const Ref<MechGunController> guns = gunControll;
    // Cleared before the return, so DeInit after GetOut finds nothing left to give back.
    gunControll = nullptr;
    PoolManager::Instance().ReturnToPool(guns);
}

// Either value overwrites the whole constraint set. Freeing therefore does not restore earlier
// constraints, and a position constraint set elsewhere is lost in both cases.
void DrivableMech::FreezeRotation(bool freeze) {
    const Ref<engine::physics::Rigidbody> body = MainRigidbody();
    if (!body)
        return;
    // The yaw is held too: contacts under the walking feet would spin the mech about Y, and its animator
    // turns it by placing its rotation, which a held rotation still allows.
    body->constraints = freeze ? RigidbodyConstraints::FreezeRotation : RigidbodyConstraints::None;
}

}  // namespace Game::Mech
