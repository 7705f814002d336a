#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/character/damage/HitEntity.h"

namespace Game::Character::CharacterController {
class Player;
}

namespace Game::Vehicle {
class DummyDriver;
}

namespace Game::Enemy {

// The health of whoever sits in a vehicle's driver seat: a pooled object at the seat that stands in for the
// driver, so hits on the seat reach the driver, an armoured vehicle shields it, and its death ends the ride.
// The player takes it when driving, an NPC driver when seated.
class DriverStatus : public HitEntity {
    ENGINE_COMPONENT(DriverStatus)

public:
    // Shots are aimed at the seat itself, where the driver's chest is, not a standing body's height above it.
    DriverStatus() { SetNPCShootVectorOffset(engine::Vector3::zero()); }

    // Called when a driver takes the seat; `vulnerable` false shields it from everything but an instant kill.
    void Init(const engine::Ref<engine::GameObject>& originalDriver, bool vulnerable);

    // The player's body when the entity is a seat that holds the player, else the entity itself: what the
    // player does from a vehicle's seat, with its guns, counts as the player's own doing.
    static engine::Ref<HitEntity> ActingBody(const engine::Ref<HitEntity>& entity);

    bool IsPlayer() const { return isPlayer; }
    bool InArmoredVehicle() const { return inArmoredVehicle; }
    const engine::Ref<Character::CharacterController::Player>& PlayerScript() const { return playerScript; }
    // The NPC driver this seat stands for; none for the player.
    const engine::Ref<Vehicle::DummyDriver>& NpcDriver() const { return dummyDriver; }

    void OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage, const engine::Vector3& hitPos,
               const engine::Vector3& hitVector, float defenceReduction) override;
    void OnDie() override;

protected:
    bool isPlayer = false;
    bool inArmoredVehicle = false;

private:
    void CopyFrom(const HitEntity& driver);

    engine::Ref<Character::CharacterController::Player> playerScript;
    engine::Ref<Vehicle::DummyDriver> dummyDriver;
};

}  // namespace Game::Enemy
