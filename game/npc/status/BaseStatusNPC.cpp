/*
 * Turns physics contacts and measured speed into damage and knock-downs for a pooled NPC, and
 * passes alarms and death on to the managers. Awake must run before the first FixedUpdate, because
 * it builds the throttle that calls CheckSpeed and supplies its elapsed time. A hard contact goes
 * from OnCollisionEnter through CollisionBegan into the virtual OnHit and then
 * OnCollisionSpecific, so a subclass can step in at either point. Fast movement skips the damage
 * and reaches OnCollisionSpecific with null.
 */
#include "game/npc/status/BaseStatusNPC.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/EntityManager.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/weapons/Weapon.h"
#include "game/world/pickups/PickUpManager.h"

namespace Game::Enemy {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using GlobalComponent::PickUpManager;
using GlobalComponent::PoolManager;

// One value shared by all bodies; -1 means the layer has not been looked up yet.
int32_t BaseStatusNPC::bigDynamicLayerNumber = -1;
const engine::StaticResetRegistrar BaseStatusNPC::s_reset{&BaseStatusNPC::ResetStatics};

void BaseStatusNPC::ResetStatics() {
    bigDynamicLayerNumber = -1;
}

// The throttle, timer and last position start from their defaults, so a copy cannot run
// FixedUpdate before its own Awake.
BaseStatusNPC::BaseStatusNPC(const BaseStatusNPC& other)
    : HitEntity(other), GlobalComponent::IInitable(other), BaseNPC(other.BaseNPC) {}

void BaseStatusNPC::Awake() {
    HitEntity::Awake();
    if (bigDynamicLayerNumber == -1)
        bigDynamicLayerNumber = engine::LayerMask::NameToLayer("BigDynamic");
    // The callback holds a bare `this`, so the throttle must stay with this body and never be
    // copied to another.
    slowUpdateProc.emplace([this] { CheckSpeed(); }, 1.0f);
    // A robot carries its transformation on the same object; it is known here by its registered name, so
    // the NPC side does not depend on the player's forms.
    for (const Ref<engine::Component>& part : gameObject().GetComponents<engine::Component>())
        transformer = transformer || part->GetTypeName() == "Transformer";
    if (!BaseNPC)
        BaseNPC = gameObject().GetComponent<Game::Enemy::BaseNPC>();
}

// A pooled body can be enabled many times and in different places, so each enable measures from
// where it stands now and gets a fresh grace period.
void BaseStatusNPC::OnEnable() {
    lastPosition = transform().position();
    checkSpeedTimer = CheckSpeedTime;
}

void BaseStatusNPC::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseStatusNPC::Init() {
    Initialization(true);
}

void BaseStatusNPC::DeInit() {}

// Falls back to a component lookup when the root or its links are not set.
ActionType BaseStatusNPC::SmartActionType() const {
    if (BaseNPC && BaseNPC->SpecificNpcLinks)
        return BaseNPC->SpecificNpcLinks->SmartActionType;
    const Ref<SpecificNPCLinks> links = gameObject().GetComponent<SpecificNPCLinks>();
    return links ? links->SmartActionType : ActionType::Neutral;
}

void BaseStatusNPC::OnStatusAlarm(const Ref<HitEntity>& disturber) {
    if (BaseNPC)
        BaseNPC->OnAlarm(disturber);
}

void BaseStatusNPC::OnHit(DamageType damageType, const Ref<HitEntity>& owner, float damage,
                          const Vector3& hitPos, const Vector3& hitVector, float defenceReduction) {
    // A dead body alarms nobody: the damage model ignores the hit.
    if (Dead)
        return;
    // Raised before the damage, which can kill the body and send it to the pool. A hit without an
    // owner alarms nobody.
    if (owner)
        EntityManager::Instance().OverallAlarm(owner, Ref<HitEntity>(this), transform().position(),
                                               AlarmShoutRange);
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void BaseStatusNPC::OnDie() {
    if (Dead)
        return;
    // The shared death comes first; the object is given away last, when nothing here needs it any
    // more.
    HitEntity::OnDie();
    PoolManager::Instance().ReturnToPool(Ref<GameObject>(gameObject()));
}

void BaseStatusNPC::OnCollisionEnter(const engine::physics::Collision& col) {
    CollisionBegan(col);
}

void BaseStatusNPC::CollisionBegan(const engine::physics::Collision& col) {
    if (col.contacts.empty())
        return;
    const engine::physics::ContactPoint& contact = col.contacts.front();
    // Speed along the first contact's normal: a body sliding past at right angles to it gives 0,
    // however fast it moves.
    float impact = Vector3::Dot(col.relativeVelocity, contact.normal);
    if (col.gameObject && col.gameObject->layer() == bigDynamicLayerNumber)
        impact *= OnBigDynamicCollisionForceCounter;
    // True when the relative velocity lies within about 78 degrees of the body's forward. An
    // impact of 6 then counts as 12 and passes the threshold of 10, while the same 6 otherwise
    // does nothing.
    const bool fromBehind = Vector3::Dot(transform().forward(), col.relativeVelocity.normalized()) > 0.2f;
    const float damage = fromBehind ? impact * OnBackCollisionRelativeForceCouter : impact;
    if (std::abs(damage) < OnCollisionKnockingTreshold)
        return;
    // A blow from a vehicle is credited to its driver; for anything else the owner stays null.
    Ref<HitEntity> owner;
    if (col.gameObject) {
        if (const auto vehicle = col.gameObject->GetComponent<Game::Vehicle::VehicleStatus>())
            owner = vehicle->GetVehicleDriver();
    }
    // The impact's sign only tells which way the bodies met: a blow never heals.
    OnHit(DamageType::Collision, owner, std::abs(damage), contact.point, contact.normal.normalized(), 0.0f);
    // Reached even when the hit above has just killed the body, so an override has to check Dead
    // itself.
    OnCollisionSpecific(&col);
}

void BaseStatusNPC::OnCollisionSpecific(const engine::physics::Collision* /*col*/) {}

void BaseStatusNPC::CheckSpeed() {
    const Vector3 position = transform().position();
    const float elapsed = slowUpdateProc->DeltaTime();
    const float distance =
        Vector3::Distance({lastPosition.x, 0.0f, lastPosition.z}, {position.x, 0.0f, position.z});
    // Stored before the early return, so distance covered during the grace period is not counted
    // in the first real check.
    lastPosition = position;
    // With passes one second apart the timer goes 2, 1, 0, and the third pass is the first to be
    // judged.
    if (checkSpeedTimer > 0.0f) {
        checkSpeedTimer -= elapsed;
        return;
    }
    // The first test prevents a division by zero. Nine metres in one second is above 8 and knocks
    // the body down; height plays no part, so a straight fall does not.
    if (elapsed > 0.0f && distance / elapsed > MinVelocityToFall)
        OnCollisionSpecific(nullptr);
}

Ref<Game::Weapons::Weapon> BaseStatusNPC::GetWeapon() const {
    return nullptr;
}

// Each drop gets its own spot around the body, so they do not lie inside each other. With a
// maximum of 100, a player at 24 health gets a health pack and one at 25 does not.
void BaseStatusNPC::DropPickup() {
    auto& pickups = PickUpManager::Instance();
    const engine::Transform& body = transform();
    const Ref<HitEntity> player = Game::Character::PlayerInteractionsManager::CurrentPlayer();
    if (player && player->Health.Current < MinPlayerHealthProcentForHealthPack * player->Health.Max)
        pickups.GenerateHealthPackOnPoint(body.position() + body.right(),
                                          PickUpManager::HealthPackType::Random);
    const Ref<Game::Weapons::Weapon> weapon = GetWeapon();
    if (!weapon)
        return;
    if (weapon->Archetype == Game::Weapons::WeaponArchetype::Ranged)
        pickups.GenerateBulletsOnPoint(body.position() + body.forward(), weapon->AmmoType);
    if (weapon->WeaponNameInList != ::WeaponNameList::None &&
        weapon->WeaponNameInList != ::WeaponNameList::Fists)
        pickups.GenerateWeaponOnPoint(body.position() + body.forward() - body.right(),
                                      weapon->WeaponNameInList);
}

}  // namespace Game::Enemy
