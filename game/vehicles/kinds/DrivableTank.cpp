/*
 * Arms the tank with a pooled gun for the length of a drive and hurts the NPCs it touches. Drive
 * takes the gun after the base class has done its part, and GetOut and DeInit both hand it back
 * through ReturnGun. gunControll is the one record of a gun being held, so it decides whether a
 * gun may be taken or has to be returned.
 */
#include "game/vehicles/kinds/DrivableTank.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "game/character/damage/DamageType.h"
#include "game/character/player/Player.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/vehicles/guns/TankGunController.h"

namespace Game::Vehicle {

using engine::Ref;
using GlobalComponent::PoolManager;

void DrivableTank::Drive(const Ref<Character::CharacterController::Player>& driver) {
    DrivableVehicle::Drive(driver);
    // A gun already held is kept, so a repeated Drive does not take a second one from the pool and
    // lose track of the first.
    if (controller && GunController && !gunControll)
        TakeGun(driver);
}

void DrivableTank::TakeGun(const Ref<HitEntity>& driver) {
    PoolManager& pool = PoolManager::Instance();
    // A pool at its limit leaves the tank unarmed for this drive.
    const Ref<TankGunController> gun = pool.TryGetFromPool(GunController);
    if (!gun)
        return;
    gunControll = gun;
    // The handler keeps its own reference to the gun, because ReturnGun has already cleared
    // gunControll by the time the pool is called.
    pool.AddBeforeReturnEvent(gun, GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
                                       [gun](const Ref<engine::GameObject>&) {
                                           if (gun)
                                               gun->DeInit();
                                       }));
    engine::Transform& at = gun->transform();
    at.SetParent(engine::MakeRef(transform()));
    at.SetLocalPosition(engine::Vector3::zero());
    at.SetLocalRotation(engine::Quaternion::identity());
    gun->Init(Ref<DrivableTank>(this), driver);
}

void DrivableTank::GetOut() {
    DrivableVehicle::GetOut();
    ReturnGun();
}

void DrivableTank::DeInit() {
    DrivableVehicle::DeInit();
    ReturnGun();
}

void DrivableTank::ReturnGun() {
    if (!gunControll)
        return;
    const Ref<TankGunController> gun = gunControll;
    // Cleared before the pool is called, so that a DeInit following a GetOut finds no gun and does
    // not return the same one twice.
    gunControll = nullptr;
    PoolManager::Instance().ReturnToPool(gun);
}

void DrivableTank::OnContactSpecific(const engine::physics::Collision& collision) {
    if (!collision.gameObject || collision.contacts.empty())
        return;
    const Ref<Enemy::BaseStatusNPC> npc = collision.gameObject->GetComponent<Enemy::BaseStatusNPC>();
    if (!npc)
        return;
    // Only the first contact counts: a collision with four contact points costs the NPC 100 once,
    // not 400. The hit is credited to CurrentDriver.
    const engine::physics::ContactPoint& contact = collision.contacts.front();
    npc->OnHit(DamageType::Collision, CurrentDriver, CrushDamage, contact.point, contact.normal, 0.0f);
}

}  // namespace Game::Vehicle
