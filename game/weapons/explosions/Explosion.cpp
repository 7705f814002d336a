/*
 * Carries out one blast from start to end within a single Init call. Take fetches a pooled object
 * and places it, since Init reads the centre from its transform; Init shows the effect, runs
 * ProcessBlast and gives the object back. For each collider it handles, Measure fills the current
 * values for damage, force, point and direction, Classify picks a handler, and the handlers and
 * IsShielded read those values. explodedEntities keeps a body with several colliders from being
 * hurt more than once.
 */
#include "game/weapons/explosions/Explosion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/character/body/Human.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/ragdoll/RagdollDamageReciever.h"
#include "game/character/ragdoll/RagdollMark.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/status/BodyPartDamageReciever.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/weapons/effects/ExplosionSFX.h"
#include "game/world/props/PseudoDynamicObject.h"

namespace Game::Effects {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::physics::Collider;
using engine::physics::ForceMode;
using engine::physics::Rigidbody;

namespace {

// The body a blast pushes when it hits a vehicle: the vehicle's own, else the one the hit collider is on.
Ref<Rigidbody> VehicleMainRigidbody(const Vehicle::VehicleStatus& status, const Collider& hit) {
    if (const Ref<Vehicle::DrivableVehicle> vehicle = status.RootVehicle())
        return vehicle->MainRigidbody();
    return hit.attachedRigidbody();
}

// No DrivableVehicle above the status counts as not heavy, so PushVehicle falls back to the car
// multiplier.
bool IsHeavyVehicle(const Vehicle::VehicleStatus& status) {
    const Ref<Vehicle::DrivableVehicle> vehicle = status.GetComponentInParent<Vehicle::DrivableVehicle>();
    return vehicle && vehicle->GetVehicleType() == Vehicle::VehicleType::Tank;
}

}  // namespace

// Carries over the settings; the initiator, the list of hurt entities and the current values
// belong to a running blast.
Explosion::Explosion(const Explosion& other)
    : Effect(other),
      AffectedLayerMask(other.AffectedLayerMask),
      ExplosionBlockerLayerMask(other.ExplosionBlockerLayerMask),
      ExplosionFxPrefab(other.ExplosionFxPrefab),
      ExplosionRange(other.ExplosionRange),
      MaxDamage(other.MaxDamage),
      DamageType(other.DamageType),
      ChangeHumanOnRagdoll(other.ChangeHumanOnRagdoll),
      MaxForce(other.MaxForce),
      ForceMultipliers(other.ForceMultipliers) {}

void Explosion::Awake() {
    // Room set aside up front, not a limit: a larger blast still grows the list.
    explodedEntities.reserve(ExplodedEntitiesCapacity);
}

// Null when there is no template, the pool gives nothing or the object has no Explosion, so the
// result needs a test before Init.
Ref<Explosion> Explosion::Take(const Ref<GameObject>& prefab, const Vector3& position) {
    if (!prefab)
        return nullptr;
    const Ref<GameObject> blast = GlobalComponent::PoolManager::Instance().TryGetFromPool(prefab);
    if (!blast)
        return nullptr;
    blast->transform().SetPosition(position);
    return blast->GetComponent<Explosion>();
}

void Explosion::Init(const Ref<HitEntity>& initiator, const std::vector<Ref<GameObject>>& ignored) {
    Init(initiator, MaxDamage, ExplosionRange, ignored);
}

void Explosion::Init(const Ref<HitEntity>& initiator, float maxDamage, float explosionRange,
                     float explosionForce, const std::vector<Ref<GameObject>>& ignored) {
    // Set before forwarding, because the other overload finishes the whole blast before it
    // returns.
    MaxForce = explosionForce;
    Init(initiator, maxDamage, explosionRange, ignored);
}

void Explosion::Init(const Ref<HitEntity>& initiator, float maxDamage, float explosionRange,
                     const std::vector<Ref<GameObject>>& ignored) {
    explosionInitiator = initiator;
    currentMaxDamage = MaxDamage = maxDamage;
    ExplosionRange = explosionRange;
    const Vector3 centre = transform().position();
    if (Character::Extras::ExplosionSFX* sfx = Character::Extras::ExplosionSFX::Instance())
        sfx->Emit(centre, ExplosionFxPrefab);
    // A blast without a range (a projectile may leave it unset) is only shown: its fall-off would divide
    // by zero.
    if (ExplosionRange > 0.0f && std::isfinite(ExplosionRange))
        ProcessBlast(ignored);
    explosionInitiator = nullptr;
    // Comes last, so that a blast set off by one of the hits cannot be given this object while its
    // values are in use. Callers must let go of it after Init.
    GlobalComponent::PoolManager::Instance().ReturnToPool(Ref<GameObject>(gameObject()));
}

void Explosion::ProcessBlast(const std::vector<Ref<GameObject>>& ignored) {
    explodedEntities.clear();
    const std::vector<Ref<Collider>> colliders =
        engine::physics::Physics::OverlapSphere(transform().position(), ExplosionRange, AffectedLayerMask);
    for (const Ref<Collider>& collider : colliders) {
        // An earlier target's death may have taken later colliders away with it.
        if (!collider)
            continue;
        GameObject& target = collider->gameObject();
        if (IsIgnored(target, ignored))
            continue;
        // Has to precede the handlers, which would otherwise read the values of the previous
        // collider.
        Measure(*collider);
        switch (Classify(target)) {
            case ExplodableTypes::PDO:
                // Classify has just found this component, so it is used without a null test.
                ExplodePseudoDynamic(*target.GetComponent<GlobalComponent::PseudoDynamicObject>());
                break;
            case ExplodableTypes::BodyPartDMGReceiver:
                ExplodeEntity(target.GetComponent<Enemy::BodyPartDamageReciever>()->RerouteEntity, *collider);
                break;
            case ExplodableTypes::HitEntity:
                ExplodeEntity(target.GetComponent<HitEntity>(), *collider);
                break;
            case ExplodableTypes::Ragdoll:
                Push(target.GetComponent<Rigidbody>(), ForceMultipliers.ragdoll);
                break;
            default:
                break;
        }
    }
    explodedEntities.clear();
}

void Explosion::Measure(const Collider& collider) {
    const Vector3 centre = transform().position();
    currentTargetPos = collider.ClosestPointOnBounds(centre);
    const Vector3 offset = currentTargetPos - centre;
    currentDistance = offset.magnitude();
    currentDirection = offset.normalized();
    // Clamped: a collider that only touches the sphere's edge lies a hair beyond it.
    const float falloff = std::clamp(1.0f - currentDistance / ExplosionRange, 0.0f, 1.0f);
    // At range 10 and distance 4 the fall-off is 0.6, so a MaxForce of 50 gives 30 and a damage of
    // 200 gives 120.
    currentForce = MaxForce * falloff;
    currentDamage = currentMaxDamage * falloff;
}

ExplodableTypes Explosion::Classify(const GameObject& target) {
    // The first match wins, so the order matters: an object with both a body part receiver and a
    // HitEntity is handled as a body part.
    if (target.GetComponent<GlobalComponent::PseudoDynamicObject>())
        return ExplodableTypes::PDO;
    // A body part stands for its body, which a blast hurts once however many of its parts it reaches.
    if (target.GetComponent<Enemy::BodyPartDamageReciever>())
        return ExplodableTypes::BodyPartDMGReceiver;
    if (target.GetComponent<HitEntity>())
        return ExplodableTypes::HitEntity;
    if (target.GetComponent<Enemy::RagdollMark>())
        return ExplodableTypes::Ragdoll;
    return ExplodableTypes::None;
}

bool Explosion::IsIgnored(const GameObject& target, const std::vector<Ref<GameObject>>& ignored) {
    for (const Ref<GameObject>& object : ignored) {
        if (!object)
            continue;
        // Naming a root object spares everything below it too.
        if (object.Get() == &target || target.transform().IsChildOf(object->transform()))
            return true;
    }
    return false;
}

bool Explosion::AlreadyExploded(const Ref<HitEntity>& entity) const {
    return std::find(explodedEntities.begin(), explodedEntities.end(), entity) != explodedEntities.end();
}

bool Explosion::IsShielded() const {
    // A mask of 0 means nothing blocks.
    if (ExplosionBlockerLayerMask == 0)
        return false;
    return engine::physics::Physics::Linecast(transform().position(), currentTargetPos, ExplosionBlockerLayerMask,
                                              engine::physics::QueryTriggerInteraction::Ignore);
}

void Explosion::ExplodeEntity(const Ref<HitEntity>& hit, const Collider& collider) {
    // Each bone of a lying ragdoll receives hits for the ragdoll: the ragdoll is hurt once, and the bone
    // is pushed like any loose bone.
    Ref<HitEntity> entity = hit;
    if (const Ref<Enemy::RagdollDamageReciever> bone = hit.As<Enemy::RagdollDamageReciever>()) {
        // Runs before the duplicate test below, so further bones of an already hurt ragdoll are
        // still pushed.
        Push(bone->BodyPartRigidbody() ? bone->BodyPartRigidbody() : collider.attachedRigidbody(),
             ForceMultipliers.ragdoll);
        entity = bone->RdStatus;
    }
    // IsShielded comes last because it casts a line. A shielded collider leaves the entity
    // unlisted, so another of its colliders in open view can still take the hit; the first one
    // that does sets the damage, even if a later one is nearer.
    if (!entity || !entity->enabled() || AlreadyExploded(entity) || entity == explosionInitiator || IsShielded())
        return;
    entity->OnHit(DamageType, explosionInitiator, currentDamage, currentTargetPos, currentDirection, 0.0f);
    explodedEntities.push_back(entity);
    // Gates the vehicle push as well, not just the change to a ragdoll.
    if (ChangeHumanOnRagdoll)
        KnockDown(entity, collider);
}

void Explosion::KnockDown(const Ref<HitEntity>& entity, const Collider& collider) {
    // The unit upwards is added after scaling: direction (1,0,0), force 30 and multiplier 2 give
    // (60,1,0).
    const Vector3 knock = currentDirection * currentForce * ForceMultipliers.human + Vector3::up();
    if (const auto human = entity.As<Character::CharacterController::Human>()) {
        // Tested after OnHit, so a human dead from this very hit is not replaced here.
        if (!human->IsDead() && !human->RDExpInvul())
            human->ReplaceOnRagdoll(true, knock, false);
    } else if (const auto npc = entity.As<Enemy::HumanoidStatusNPC>()) {
        if (!npc->IsDead() && npc->Ragdollable)
            npc->ReplaceOnRagdoll(true, knock);
    } else if (entity.As<Enemy::RagdollStatus>()) {
        Push(entity->GetComponent<Rigidbody>(), ForceMultipliers.ragdoll);
    } else if (entity.As<Vehicle::VehicleStatus>()) {
        PushVehicle(entity, collider);
    }
}

void Explosion::PushVehicle(const Ref<HitEntity>& entity, const Collider& collider) {
    const auto& status = *entity.As<Vehicle::VehicleStatus>();
    const Ref<Rigidbody> body = VehicleMainRigidbody(status, collider);
    if (!body)
        return;
    const float k = IsHeavyVehicle(status) ? ForceMultipliers.hevyVehicle : ForceMultipliers.car;
    // Added to the direction so that a blast from the side also lifts the vehicle.
    const Vector3 lift = Vector3::up() * engine::Random::Range(0.3f, 1.0f);
    const Vector3 force = (currentDirection + lift) * currentForce * k;
    // Picks the sense of the roll. For a level direction (1,0,0) the cross product below is
    // (0,0,1) and side is -1, so the torque points along -z and tips the top away from the blast.
    const float side = currentDirection.y < 0.0f ? 1.0f : -1.0f;
    // Not times the body's mass as well: an impulse of force times mass spins a car at hundreds of turns
    // a second and flings it out of the world; this spins it at a few.
    const Vector3 spin = Vector3::Cross(currentDirection, Vector3::up()) * side * currentForce * k;
    Push(body, force, spin);
}

void Explosion::ExplodePseudoDynamic(GlobalComponent::PseudoDynamicObject& prop) {
    // Needed here because ReplaceOnDynamic is reached without going through Push, which has its
    // own test.
    if (IsShielded())
        return;
    prop.ReplaceOnDynamic(currentDirection * currentForce * ForceMultipliers.PDO, Vector3::zero());
}

void Explosion::Push(const Ref<Rigidbody>& body, float factor) {
    Push(body, currentDirection * currentForce * factor, Vector3::zero());
}

void Explosion::Push(const Ref<Rigidbody>& body, const Vector3& force, const Vector3& spin) {
    // Bodies lighter than MinMassToBeExploded are left alone. The shield test is here because a
    // bone push arrives before ExplodeEntity makes its own.
    if (!body || body->mass < MinMassToBeExploded || IsShielded())
        return;
    // An impulse is divided by mass: 300 on a mass of 1500 changes the speed by 0.2.
    body->AddForce(force, ForceMode::Impulse);
    if (spin != Vector3::zero())
        body->AddTorque(spin, ForceMode::Impulse);
}

}  // namespace Game::Effects
