/*
 * Turns damage to a vehicle into smoke, fire, death and a wreck. A hit enters through OnHit, which
 * may pass it to the driver or offer a repair, and goes on to HitDamageModel, where the remaining
 * health picks a smoke state and the critical one starts the fire. The fire feeds its own damage
 * back into OnHit until StopBurning ends it. OnDie leads to OnDieAction, which kills the driver,
 * puts a wreck and a blast in the vehicle's place and gives the vehicle up. Much of this works on
 * rootObject, found in Awake, and is skipped without it.
 */
#include "game/vehicles/VehicleStatus.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/EntityManager.h"
#include "game/ui/ads/HelpfullAdsManager.h"
#include "game/vehicles/CarSpecific.h"
#include "game/vehicles/DestroyedCar.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/weapons/SparksHitEffect.h"
#include "game/weapons/explosions/Explosion.h"

namespace Game::Vehicle {

using Character::CharacterController::Player;
using Character::CollisionSystem::IgnoreCollision;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using GlobalComponent::PoolEventProcessor;
using GlobalComponent::PoolManager;

namespace {

// The scene's pool, or none in a scene without one.
PoolManager* Pools() {
    try {
        return &PoolManager::Instance();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

}  // namespace

// Takes over the designer values only. The smoke, the fire and the link to the vehicle are
// run-time state, and the copy finds its own vehicle in Awake.
VehicleStatus::VehicleStatus(const VehicleStatus& other)
    : HitEntity(other),
      IsArmored(other.IsArmored),
      AdditionalColliders(other.AdditionalColliders),
      DestroyReplace(other.DestroyReplace),
      DestroyOffset(other.DestroyOffset),
      SmokePoint(other.SmokePoint),
      CarSmokes(other.CarSmokes),
      Explosion(other.Explosion),
      ReplacementDestroyTime(other.ReplacementDestroyTime) {}

void VehicleStatus::Awake() {
    HitEntity::Awake();
    rootDrivableVehicle = gameObject().GetComponentInParent<DrivableVehicle>(true);
    if (rootDrivableVehicle)
        rootObject = Ref<GameObject>(rootDrivableVehicle->gameObject());
}

void VehicleStatus::OnEnable() {
    if (!rootObject)
        return;
    // Only while the pool hands the vehicle out: it comes back alive, full and smokeless.
    if (PoolManager* pool = Pools()) {
        const Ref<VehicleStatus> self(this);
        pool->AddBeforeReturnEvent(rootObject, PoolEventProcessor::PoolEvent::Lambda(
                                                   self, [self](const Ref<GameObject>&) { self->ResetOnReturn(); }));
    }
}

void VehicleStatus::Start() {
    Initialization(false);
}

// Burning stops and health is set up before the smoke is updated, because UpdateSmokeState picks
// the band from the health it finds.
void VehicleStatus::ResetOnReturn() {
    Dead = false;
    StopBurning();
    Health.Setup();
    EntityManager::Instance().Register(Ref<HitEntity>(this));
    UpdateSmokeState();
}

void VehicleStatus::Initialization(bool setUpHealth) {
    HitEntity::Initialization(setUpHealth);
    if (setUpHealth) {
        Health.Current = Health.Max;
        UpdateSmokeState();
    }
    Dead = false;
    if (!MainCollider)
        MainCollider = GetComponent<engine::physics::Collider>();
}

Ref<HitEntity> VehicleStatus::GetVehicleDriver() const {
    return rootDrivableVehicle ? rootDrivableVehicle->CurrentDriver : Ref<HitEntity>();
}

// Bands ---------------------------------------------------------------------------------------------------

int32_t VehicleStatus::HealthTenths() const {
    // Keeps the division below from running on a maximum of zero; such a vehicle counts as having
    // no health left.
    if (Health.Max <= 0.0f)
        return 0;
    // Halves go down: 7.5 tenths are 7.
    const double tenths = static_cast<double>(Health.Current) * 10.0 / static_cast<double>(Health.Max);
    // With 76 of 100 health, 7.6 tenths become ceil(7.1) = 8, while 75 gives ceil(7.0) = 7.
    return static_cast<int32_t>(std::ceil(tenths - 0.5));
}

// The first band that the tenths exceed wins, so the bands have to run from high to low. The test
// is strict: a value equal to a band falls through to the next one. At or below the last band the
// present state stays.
VehicleStatus::SmokeState VehicleStatus::CalculateSmokeState(int32_t tenths) const {
    for (const auto& [band, state] : SmokeRates) {
        if (tenths > band)
            return state;
    }
    return currentSmokeState;
}

Ref<GameObject> VehicleStatus::GetCurrentSmoke(SmokeState state) const {
    for (const Smoke& smoke : CarSmokes) {
        if (smoke.SmokeState == state)
            return smoke.SmokeParticle;
    }
    return nullptr;
}

// Stops the particles before the object goes back, so that it does not lie in the pool still
// playing. Does nothing when no smoke is out.
void VehicleStatus::DropSmoke() {
    if (!currentSmoke)
        return;
    for (const auto& particles : currentSmokeParticleSystems) {
        if (particles)
            particles->Stop();
    }
    currentSmokeParticleSystems.clear();
    if (PoolManager* pool = Pools())
        pool->ReturnToPool(currentSmoke);
    currentSmoke = nullptr;
}

void VehicleStatus::UpdateSmokeState() {
    // Without a SmokePoint the state itself is not recomputed either, and HitDamageModel reads
    // that state to decide on the fire.
    if (!SmokePoint)
        return;
    const SmokeState previous = currentSmokeState;
    currentSmokeState = CalculateSmokeState(HealthTenths());
    // Hits within one band leave the running smoke alone instead of restarting it.
    if (currentSmokeState == previous)
        return;
    // The old smoke goes first, so a state that has no entry in CarSmokes ends up with no smoke at
    // all.
    DropSmoke();
    const Ref<GameObject> smoke = GetCurrentSmoke(currentSmokeState);
    PoolManager* pool = Pools();
    if (!smoke || !pool)
        return;
    currentSmoke = pool->TryGetFromPool(smoke);
    // The state has already moved on, so a smoke the pool could not supply is not asked for again
    // until the band changes.
    if (!currentSmoke)
        return;
    currentSmoke->transform().SetParent(engine::MakeRef(SmokePoint->transform()), false);
    currentSmoke->transform().SetLocalPosition(Vector3::zero());
    currentSmoke->transform().SetLocalRotation(engine::Quaternion::identity());
    currentSmokeParticleSystems = currentSmoke->GetComponentsInChildren<engine::render::ParticleSystem>();
    for (const auto& particles : currentSmokeParticleSystems)
        particles->Play();
}

// Hits ----------------------------------------------------------------------------------------------------

bool VehicleStatus::IsPlayersOwn() const {
    const auto* interactions = Character::PlayerInteractionsManager::Current();
    return interactions && interactions->inVehicle && rootDrivableVehicle &&
           interactions->LastDrivableVehicle == rootDrivableVehicle;
}

bool VehicleStatus::PlayerIsTransformer() const {
    return rootDrivableVehicle && rootDrivableVehicle->IsTransformer();
}

void VehicleStatus::HitDamageModel(DamageType damageType, const Ref<HitEntity>& owner, float damage,
                                   const Vector3& hitPos, const Vector3& hitVector, float defenceReduction) {
    // The base applies the damage first, so that the smoke state is taken from the health after
    // the hit. Further hits in the critical state call IgniteCar again, which ignores them while
    // the fire burns.
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    UpdateSmokeState();
    if (currentSmokeState == SmokeState::Critical)
        IgniteCar();
}

void VehicleStatus::OnHit(DamageType damageType, const Ref<HitEntity>& owner, float damage, const Vector3& hitPos,
                          const Vector3& hitVector, float defenceReduction) {
    const bool own = IsPlayersOwn();
    // The raw damage, before any defence, in whole tenths as the bands are.
    const double after = (static_cast<double>(Health.Current) - damage) * 10.0 / static_cast<double>(Health.Max);
    // A forecast that leaves currentSmokeState untouched: 30 of 100 health less 12 damage is 1.8
    // tenths, and ceil(1.3) gives 2.
    const SmokeState projected = CalculateSmokeState(static_cast<int32_t>(std::ceil(after - 0.5)));
    // In a transformer's car the hit goes to the driver's status and the vehicle loses no health;
    // with no driver the hit has no effect.
    if (own && PlayerIsTransformer()) {
        if (const Ref<HitEntity> driver = GetVehicleDriver())
            driver->OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
        return;
    }
    if (own && projected == SmokeState::Critical && !Immortal) {
        if (UI::HelpfullAdsManager* ads = UI::HelpfullAdsManager::Instance()) {
            // Set before the offer is made, so that the callback clears it however soon it comes,
            // and before HitDamageModel, so that this hit already meets it. It also holds back a
            // second offer while the first is open. The callback ignores the answer and clears the
            // flag either way.
            Immortal = true;
            const Ref<VehicleStatus> self(this);
            ads->OfferAssistance(UI::HelpfullAdsType::VehicleRepair, [self](bool) {
                if (self)
                    self->Immortal = false;
            });
        }
    }
    HitDamageModel(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    if (!own && owner.As<Player>())
        WorsenRelations();
}

void VehicleStatus::WorsenRelations() const {
    // An empty vehicle has nobody to take offence, so attacking it changes no relations here.
    if (const Ref<HitEntity> driver = GetVehicleDriver())
        FactionsManager::Instance().PlayerAttackHuman(driver);
}

void VehicleStatus::SpecifficEffect(const Vector3& hitPos) {
    if (auto* sparks = Character::Extras::SparksHitEffect::Instance())
        sparks->Emit(hitPos);
}

// Fire ----------------------------------------------------------------------------------------------------

void VehicleStatus::IgniteCar() {
    if (!gameObject().activeInHierarchy() || burned)
        return;
    // Must be set before the routine starts: CarBurned loops only while it is set, and the burn
    // damage comes back here through HitDamageModel, where the flag prevents a second fire.
    burned = true;
    if (rootObject) {
        if (const auto engine = rootObject->GetComponentInChildren<VehicleController>())
            engine->DisableEngine();
    }
    burning = StartRoutine(CarBurned());
}

engine::Routine VehicleStatus::CarBurned() {
    while (burned) {
        // Goes through OnHit like an outside hit, so the transformer and repair rules apply to
        // fire too. It carries no owner, so it does not count as an attack by the player. The
        // first damage comes before the first wait.
        OnHit(DamageType::Instant, nullptr, BurnDamage, transform().position(), transform().up(), 0.0f);
        co_await engine::WaitForSeconds{BurnPeriod};
    }
}

// Resets the flag as well as the routine; with the flag left set, IgniteCar would refuse to light
// the vehicle again.
void VehicleStatus::StopBurning() {
    if (burning)
        StopRoutine(burning);
    burning = {};
    burned = false;
}

// Whatever the amount, a repair puts out the fire and turns the engine back on. If the health is
// still in the critical band, the next hit lights it again.
void VehicleStatus::Repair(float amount) {
    Health.Change(amount);
    UpdateSmokeState();
    if (!burned)
        return;
    if (rootObject) {
        if (const auto engine = rootObject->GetComponentInChildren<VehicleController>())
            engine->EnableEngine();
    }
    StopBurning();
}

// Death ---------------------------------------------------------------------------------------------------

void VehicleStatus::OnDie() {
    UI::HelpfullAdsManager* ads = UI::HelpfullAdsManager::Instance();
    // The player in a transformer's car is offered a heal first, and the death waits for the
    // answer: accepting cancels it, refusing carries it out.
    if (ads && PlayerIsTransformer() && IsPlayersOwn()) {
        const Ref<VehicleStatus> self(this);
        ads->OfferAssistance(UI::HelpfullAdsType::Heal, [self](bool accepted) {
            if (self)
                self->OnDieAction(accepted);
        });
        return;
    }
    OnDieAction(false);
}

void VehicleStatus::OnDieAction(bool notDie) {
    // The answer to an offer can arrive late, so a vehicle that is already dead is not killed
    // twice.
    if (notDie || Dead)
        return;
    // The driver dies first, while CurrentDriver still names them; DeInitOnExplosion later calls
    // GetOut. The last hitter is handed on so that the driver's death is put down to the same
    // owner.
    if (const Ref<HitEntity> driver = GetVehicleDriver()) {
        driver->LastHitOwner = LastHitOwner;
        if (LastHitOwner.As<Player>())
            FactionsManager::Instance().CommitedACrime();
        driver->Die(LastHitOwner);
    }
    HitEntity::OnDie();
    // Without a replacement, an explosion or a root, the vehicle is dead but stays where it
    // stands.
    if (!DestroyReplace || !Explosion || !rootObject)
        return;
    // The wreck comes before the blast because the blast is handed destroyedObject, and the
    // vehicle goes last because both read its position.
    SpawnWreck();
    if (const Ref<Effects::Explosion> blast = Effects::Explosion::Take(Explosion, rootObject->transform().position()))
        blast->Init(LastHitOwner, {destroyedObject, Ref<GameObject>(gameObject())});
    DeInitOnExplosion();
}

void VehicleStatus::SpawnWreck() {
    PoolManager& pool = PoolManager::Instance();
    destroyedObject = pool.TryGetFromPool(DestroyReplace);
    // With no wreck to be had, the blast and the clearing away of the vehicle still follow.
    if (!destroyedObject)
        return;
    const engine::Transform& root = rootObject->transform();
    // The offset is added along the world axes and does not turn with the vehicle: (0, 1, 0) lifts
    // the wreck straight up even when the vehicle lies on its side.
    destroyedObject->transform().SetPositionAndRotation(root.position() + DestroyOffset, root.rotation());
    if (const auto body = destroyedObject->GetComponent<engine::physics::Rigidbody>()) {
        body->AddForce(Vector3::up() * DeadVelocity);
        // The push grows with the damage of the last hit, on top of a fixed upward throw and a
        // random spin on each axis.
        body->AddForce(LastHitVector * LastDamage);
        const auto spin = [] { return engine::Random::Range(-DeadVelocity, DeadVelocity); };
        body->AddTorque(Vector3(spin(), spin(), spin()));
    }
    if (const auto wreck = destroyedObject->GetComponent<DestroyedCar>()) {
        wreck->Init();
        wreck->DeInitWithDelay(ReplacementDestroyTime);
    } else {
        pool.ReturnToPoolWithDelay(destroyedObject, ReplacementDestroyTime);
    }
}

void VehicleStatus::DeInitOnExplosion() {
    PoolManager& pool = PoolManager::Instance();
    const engine::Transform& root = rootObject->transform();
    const Vector3 left = -root.right();
    // Looked up before GetOut, which may take the player out from under the vehicle.
    const Ref<Player> inside = rootObject->GetComponentInChildren<Player>();
    if (rootDrivableVehicle) {
        rootDrivableVehicle->GetOut();
        rootDrivableVehicle->DeInit();
    }
    // Returned on its own, so that it does not go along as a child when the root leaves.
    if (const auto part = rootObject->GetComponentInChildren<CarSpecific>())
        pool.ReturnToPool(Ref<GameObject>(part->gameObject()));
    DropSmoke();
    if (inside) {
        // The player is detached with the world pose kept, before the root is returned or
        // destroyed, and would otherwise go with it. The step to the left takes them off the
        // vehicle's spot.
        inside->transform().SetParent(nullptr, true);
        inside->transform().SetPosition(inside->transform().position() + left);
        inside->Die();
        // Checked after Die, when there may be a ragdoll to push; each of its bodies gets the same
        // force to the left.
        if (!inside->IsTransformer && inside->CurrentRagdoll()) {
            for (const auto& bone : inside->CurrentRagdoll()->GetComponentsInChildren<engine::physics::Rigidbody>())
                bone->AddForce(left * CorpseVelocityPower);
        }
    }
    // A vehicle placed in the scene is refused by the pool: it goes, rather than stand beside its wreck.
    if (!pool.ReturnToPool(rootObject))
        engine::Object::Destroy(rootObject);
}

// Camera --------------------------------------------------------------------------------------------------

void VehicleStatus::SetCameraIgnoreCollision() {
    // Clears earlier markers, so that calling this twice does not stack them on the same
    // colliders.
    RemoveCameraIgnoreCollision();
    ignoreCollisionsInstance.push_back(gameObject().AddComponent<IgnoreCollision>());
    for (const Ref<engine::physics::Collider>& collider : AdditionalColliders) {
        if (collider)
            ignoreCollisionsInstance.push_back(collider->gameObject().AddComponent<IgnoreCollision>());
    }
    if (rootObject) {
        const Ref<VehicleStatus> self(this);
        // A pooled vehicle must not carry the markers into its next use.
        PoolManager::Instance().AddBeforeReturnEvent(
            rootObject, PoolEventProcessor::PoolEvent::Lambda(
                            self, [self](const Ref<GameObject>&) { self->RemoveCameraIgnoreCollision(); }));
    }
}

void VehicleStatus::RemoveCameraIgnoreCollision() {
    for (const Ref<IgnoreCollision>& marker : ignoreCollisionsInstance) {
        if (marker) {
            // Switched off first, so that it no longer acts even if the destruction takes effect
            // later.
            marker->SetEnabled(false);
            engine::Object::Destroy(marker);
        }
    }
    ignoreCollisionsInstance.clear();
}

}  // namespace Game::Vehicle
