/*
 * Lets a pooled seat object take hits for whoever drives. Init clears the seat and copies health,
 * defence and faction from the player or from the NPC behind a DummyDriver. OnHit forwards a
 * player's hits to the player script, while an NPC driver's hits wear down the seat's own health.
 * OnDie tells the matching side and returns the seat to the pool, so each new driver needs a new
 * Init.
 */
#include "game/npc/status/DriverStatus.h"

#include "game/character/factions/FactionsManager.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/drivers/DummyDriver.h"

namespace Game::Enemy {

using engine::Ref;
using Game::Character::CharacterController::Player;

Ref<HitEntity> DriverStatus::CountedAs(const Ref<HitEntity>& entity) {
    const Ref<DriverStatus> seat = entity.As<DriverStatus>();
    if (seat && seat->isPlayer && seat->playerScript)
        return seat->playerScript;
    return entity;
}

void DriverStatus::Init(const Ref<engine::GameObject>& originalDriver, bool vulnerable) {
    // Everything is reset before the null check, so a reused seat keeps no link to its previous
    // driver even when it gets none.
    Initialization(true);
    inArmoredVehicle = !vulnerable;
    Dead = false;
    playerScript = nullptr;
    dummyDriver = nullptr;
    isPlayer = false;
    if (!originalDriver)
        return;
    if (const Ref<Player> player = originalDriver->GetComponent<Player>()) {
        playerScript = player;
        CopyFrom(*player);
        isPlayer = true;
        return;
    }
    // An NPC driver sits with the health, defence and side of the NPC that it becomes outside.
    dummyDriver = originalDriver->GetComponent<Vehicle::DummyDriver>();
    // Without a dummy driver, an NPC or a status on it, the seat keeps the values that
    // Initialization left.
    const Ref<engine::GameObject> npc = dummyDriver ? dummyDriver->DriverNPC : nullptr;
    if (const Ref<HitEntity> npcStatus = npc ? npc->GetComponent<HitEntity>() : nullptr)
        CopyFrom(*npcStatus);
}

void DriverStatus::CopyFrom(const HitEntity& driver) {
    Health.Setup(driver.Health.Current, driver.Health.Max);
    // The defence is a value here: a copy taken at the seat, kept while the driver sits.
    Defence = driver.Defence;
    Faction = driver.Faction;
}

void DriverStatus::OnHit(DamageType damageType, const Ref<HitEntity>& owner, float damage,
                         const engine::Vector3& hitPos, const engine::Vector3& hitVector, float defenceReduction) {
    const bool transformerPlayer = isPlayer && playerScript && playerScript->IsTransformer;
    // Armour returns before the report below, so a shielded hit does not count as an attack on a
    // human. A transformer player is hurt in spite of the armour.
    if (inArmoredVehicle && damageType != DamageType::Instant && !transformerPlayer)
        return;
    if (owner && owner->Faction == ::Faction::Player)
        FactionsManager::Instance().PlayerAttackHuman(Ref<HitEntity>(this));
    // The seat's own copy of the player's health is not reduced here; the player script takes the
    // damage.
    if (isPlayer) {
        if (playerScript)
            playerScript->OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
        return;
    }
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void DriverStatus::OnDie() {
    if (Dead)
        return;
    HitEntity::OnDie();
    if (isPlayer) {
        if (Character::PlayerInteractionsManager* manager = Character::PlayerInteractionsManager::Current())
            manager->DieInCar();
    } else if (dummyDriver) {
        dummyDriver->DriverDie();
    }
    // Last, because the branches above still read isPlayer and dummyDriver.
    GlobalComponent::PoolManager::Instance().ReturnToPool(engine::MakeRef(gameObject()));
}

}  // namespace Game::Enemy
