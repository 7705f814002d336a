/*
 * Runs a humanoid body through damage, knockdown, death and reuse, and passes weapon commands on
 * to its weapon controller. Hard collisions and excessive speed swap the body for a ragdoll that
 * can get up, while death swaps it for one that cannot and hands the body back to the pool. Both
 * ways meet in ReplaceOnRagdoll, which poses the ragdoll, throws it and switches the body off.
 * currentRagdoll links these paths and is held until ClearCurrentRagdoll. Awake must precede
 * FixedUpdate, and Init readies a body for another life.
 */
#include "game/character/body/Human.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/body/SurfaceSensor.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/ragdoll/RagdollDrowning.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/EntityManager.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "game/world/pickups/PickUpManager.h"

namespace Game::Character::CharacterController {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using GlobalComponent::PoolManager;

// Copies settings and component links only. State of the running episode, such as the current
// ragdoll, the invulnerability counters, the throttle and the cached hips, is left out, so a copy
// does not share a ragdoll with its source.
Human::Human(const Human& other)
    : HitEntity(other),
      GlobalComponent::IInitable(other),
      AudioSource(other.AudioSource),
      footsteps(other.footsteps),
      IsSwiming(other.IsSwiming),
      IsDrowning(other.IsDrowning),
      SwimSplashes(other.SwimSplashes),
      SwimOffset(other.SwimOffset),
      SwimLerpMult(other.SwimLerpMult),
      DamagePerDrow(other.DamagePerDrow),
      WaterEffect(other.WaterEffect),
      Ragdoll(other.Ragdoll),
      RagdollWakeUper(other.RagdollWakeUper),
      DestroyTime(other.DestroyTime),
      LayerNumber(other.LayerNumber),
      rootModel(other.rootModel),
      IsTransformer(other.IsTransformer),
      OnCollisionKnockingTreshold(other.OnCollisionKnockingTreshold),
      surfaceSensor(other.surfaceSensor),
      weaponController(other.weaponController) {}

int32_t Human::BigDynamicLayer() {
    return engine::LayerMask::NameToLayer("BigDynamic");
}

// The const_cast serves only to build a Ref for the comparison; the body is not changed.
bool Human::IsPlayer() const {
    return Ref<HitEntity>(const_cast<Human*>(this)) == PlayerInteractionsManager::CurrentPlayer();
}

// Lifecycle -----------------------------------------------------------------------------------------------

void Human::Awake() {
    // Replaces the base creation step: the defence list needs no room reserved.
    slowUpdateProc.emplace([this] { VelocityCheck(); }, 1.0f);
    // VelocityCheck measures from this point. Left unset, the first measurement would not start
    // from where the body stands.
    lastPosition = transform().position();
    if (RagdollWakeUper)
        PoolManager::Instance().InitPoolingPrefab(RagdollWakeUper, 2);
}

void Human::OnEnable() {
    // A body switched on again may have been moved while it was off. Resetting the position and
    // the grace time keeps that jump from being read as speed and knocking the body down.
    checkSpeedTimer = CheckSpeedGraceTime;
    lastPosition = transform().position();
}

void Human::Initialization(bool setUpHealth) {
    HitEntity::Initialization(setUpHealth);
    // Searches only when no model has been assigned. Inactive children are included and the body's
    // own animator is passed over; with several candidates the last one found is kept, since the
    // loop runs to its end.
    if (!rootModel) {
        const Ref<engine::anim::Animator> own = gameObject().GetComponent<engine::anim::Animator>();
        for (const Ref<engine::anim::Animator>& animator :
             gameObject().GetComponentsInChildren<engine::anim::Animator>(true)) {
            if (animator != own)
                rootModel = Ref<GameObject>(animator->gameObject());
        }
    }
    InitializationWithoutHPAndAnimator();
    AudioSource = gameObject().GetComponent<engine::audio::AudioSource>();
    if (!AudioSource)
        AudioSource = gameObject().AddComponent<engine::audio::AudioSource>();
}

// Looks up the weapon and surface links again without touching health or the model.
void Human::InitializationWithoutHPAndAnimator() {
    weaponController = gameObject().GetComponent<Weapons::WeaponController>();
    // The animation controller's sensor; until there is one, the body's own.
    surfaceSensor = gameObject().GetComponentInChildren<SurfaceSensor>(true);
}

// Dead has to be reset for a reused body, because OnDie returns at once while it is set. Clearing
// DiedEvent drops the subscribers of the previous life.
void Human::Init() {
    Health.Setup();
    Dead = false;
    DiedEvent.Clear();
    EntityManager::Instance().Register(Ref<HitEntity>(this));
}

void Human::DeInit() {
    ClearCurrentRagdoll();
}

void Human::FixedUpdate() {
    // The throttle is an optional filled in Awake and is dereferenced here without a check.
    slowUpdateProc->ProceedOnFixedUpdate();
    if (surfaceSensor)
        IsInWater = surfaceSensor->InWater();
    // Zero means that no removal is scheduled. ReplaceOnRagdoll sets the time for a ragdoll that
    // will not get up.
    if (DestroyRagdollTime != 0.0f && engine::Time::time() >= DestroyRagdollTime) {
        ClearCurrentRagdoll();
        DestroyRagdollTime = 0.0f;
    }
}

Ref<engine::physics::Rigidbody> Human::MainRigidbody() {
    // Looked up on first use and then kept. A failed lookup is not remembered, so the next call
    // searches again.
    if (!mainRigidbody)
        mainRigidbody = gameObject().GetComponent<engine::physics::Rigidbody>();
    return mainRigidbody;
}

// Damage --------------------------------------------------------------------------------------------------

void Human::OnHit(DamageType damageType, const Ref<HitEntity>& owner, float damage, const Vector3& hitPos,
                  const Vector3& hitVector, float defenceReduction) {
    // The base takes the damage first. The alarm needs a known attacker, so hits with a null
    // owner, such as drowning, raise none.
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    if (owner)
        EntityManager::Instance().OverallAlarm(owner, Ref<HitEntity>(this), transform().position(),
                                               HitAlarmRange);
}

void Human::Drowning(float /*waterHight*/, float drowningDamageMult) {
    if (Dead)
        return;
    // The null owner keeps water damage from raising an alarm against anyone. The zero vectors
    // stand for a hit without a place or a direction.
    OnHit(DamageType::Water, nullptr, DamagePerDrow * drowningDamageMult * engine::Time::deltaTime(),
          Vector3::zero(), Vector3::zero(), 0.0f);
}

void Human::OnDie() {
    // A body dies once: the ragdoll's status finishes the body again when the episode ends.
    if (Dead)
        return;
    HitEntity::OnDie();
    // A body already stored under the pool manager gets the base's death handling only: it drops
    // nothing, leaves no ragdoll and is not returned a second time.
    if (InPoolStorage())
        return;
    // Pickups are placed by the body's transform and its current weapon, so they come before
    // OnDieSpecific sends the body to the pool.
    DropPickup();
    OnDieSpecific();
}

bool Human::InPoolStorage() const {
    return static_cast<bool>(gameObject().GetComponentInParent<PoolManager>(true));
}

void Human::OnDieSpecific() {
    // A body that dies while knocked down already has its ragdoll, so no second one is made. The
    // swap comes before the return to the pool because the ragdoll copies the body's place and
    // pose.
    if (!currentRagdoll)
        ReplaceOnRagdoll(false, IsInWater);
    PoolManager::Instance().ReturnToPool(Ref<GameObject>(gameObject()));
}

void Human::OnCollisionEnter(const engine::physics::Collision& col) {
    // Without a wake-up prefab the body could not get up again, so such a body ignores collisions
    // altogether, damage included. The check for contacts guards the front() call below.
    if (!RagdollWakeUper || IsInWater || col.contacts.empty())
        return;
    const engine::physics::ContactPoint& contact = col.contacts.front();
    // The dot product keeps only the speed along the contact normal, so a graze counts for little:
    // 10 m/s at 60 degrees to the normal gives 5. The multipliers below stack, so 4 from a
    // BigDynamic object moving the way a non-player body faces becomes 4 * 3 * 2 = 24. The 0.2
    // limit takes in directions within about 78 degrees of forward.
    float impact = Vector3::Dot(col.relativeVelocity, contact.normal);
    if (col.gameObject && col.gameObject->layer() == BigDynamicLayer() && !IsPlayer())
        impact *= 3.0f;
    // A blow from behind counts double.
    if (Vector3::Dot(transform().forward(), col.relativeVelocity.normalized()) > 0.2f)
        impact *= 2.0f;
    // The same number serves as the threshold test and as the damage, multipliers included. Below
    // the threshold there is neither damage nor a fall.
    if (std::abs(impact) < OnCollisionKnockingTreshold)
        return;
    // A vehicle's hit is charged to its driver. For any other object the owner stays null.
    Ref<HitEntity> owner;
    if (col.gameObject) {
        if (const auto vehicle = col.gameObject->GetComponent<Game::Vehicle::VehicleStatus>())
            owner = vehicle->GetVehicleDriver();
    }
    // The impact's sign tells only which way the bodies met: a blow never heals.
    OnHit(DamageType::Collision, owner, std::abs(impact), contact.point, contact.normal.normalized(), 0.0f);
    // Follows OnHit because the damage may have killed the body, in which case the knockdown must
    // not start.
    OnCollisionSpecific(col);
}

void Human::OnCollisionSpecific(const engine::physics::Collision& /*col*/) {
    // Death makes its own ragdoll through OnDieSpecific, so only a living body without collision
    // invulnerability falls here, and it may get up again.
    if (!Dead && !RDCollInvul())
        ReplaceOnRagdoll(true, false);
}

void Human::VelocityCheck() {
    const Vector3 position = transform().position();
    // Height is left out, so falling or climbing does not count as speed. A body that moves 12 m
    // across the ground in 1 s is measured at 12 m/s however far it dropped.
    const float distance =
        Vector3::Distance({lastPosition.x, 0.0f, lastPosition.z}, {position.x, 0.0f, position.z});
    const float elapsed = slowUpdateProc->DeltaTime();
    // Stored before the grace check returns, so distance covered during the grace time is not
    // added to the first real measurement.
    lastPosition = position;
    if (checkSpeedTimer > 0.0f) {
        checkSpeedTimer -= elapsed;
        return;
    }
    // The test on elapsed guards the division when no time has passed.
    if (elapsed > 0.0f && distance / elapsed > MaxCheckedSpeed && !RDCollInvul())
        ReplaceOnRagdoll(true, false);
}

// Invulnerability counters ------------------------------------------------------------------------------

void Human::SetRDCollInvul(bool value) {
    // Counts requests so that overlapping sources do not cancel each other: after two calls with
    // true and one with false the count is 1 and the body is still protected. A surplus false
    // stops at 0 and cannot eat up a later true.
    rdCollInvulCount = std::max(rdCollInvulCount + (value ? 1 : -1), 0);
    rdCollInvul = rdCollInvulCount > 0;
}

void Human::SetRDExpInvul(bool value) {
    rdExpInvulCount = std::max(rdExpInvulCount + (value ? 1 : -1), 0);
    rdExpInvul = rdExpInvulCount > 0;
}

// Adds to or takes from both counters, so each call with true needs its own call with false.
void Human::SetRDFullInvul(bool value) {
    SetRDCollInvul(value);
    SetRDExpInvul(value);
}

// Water and footsteps -----------------------------------------------------------------------------------

void Human::Swim() {
    if (surfaceSensor) {
        const Vector3 position = transform().position();
        // Only the height changes. With a SwimLerpMult of 5 and a 0.02 s frame, the body closes a
        // tenth of the remaining gap to the surface plus SwimOffset in one call.
        const Vector3 target(position.x, surfaceSensor->CurrWaterSurfaceHeight() + SwimOffset, position.z);
        transform().SetPosition(Vector3::Lerp(position, target, SwimLerpMult * engine::Time::deltaTime()));
    }
    if (!weaponController)
        return;
    // The object's name tells whether fists are already out, which saves activating them on every
    // call. The name of the fists object therefore has to stay "Fists".
    const Ref<Weapons::Weapon>& weapon = weaponController->CurrentWeapon();
    if (!weapon || weapon->gameObject().name() != "Fists")
        weaponController->ActivateFists();
}

void Human::Footsteps(float forwardAmount, float strafeAmount) {
    // The empty list must be ruled out here, because the index below is taken modulo its size.
    if (!surfaceSensor || !AudioSource || footsteps.empty())
        return;
    if (!surfaceSensor->AboveGround() && !surfaceSensor->InWater())
        return;
    // The stronger axis sets the pace, and slow movement is stretched further: an input of 0.5
    // gives 1.0, while 0.25 gives 0.5 and then 0.125. An input of 0.1 ends at 0.05 and makes no
    // sound.
    float pace = 2.0f * std::max(std::abs(forwardAmount), std::abs(strafeAmount));
    if (pace <= 0.6f)
        pace *= 0.25f;
    if (pace <= 0.1f)
        return;
    // A silent source starts the current clip and a fresh countdown. Later steps are layered over
    // it as one-shots.
    if (!AudioSource->isPlaying()) {
        const auto& clip = footsteps[static_cast<size_t>(footstepIndex) % footsteps.size()];
        AudioSource->SetClip(clip);
        timeToClipEnd = clip ? clip->length() : 0.0f;
        AudioSource->Play();
        return;
    }
    // The countdown runs in clip seconds scaled by the pace. At full input the pace is 2, so a 0.5
    // s clip gives a step every 0.25 s.
    timeToClipEnd -= pace * engine::Time::deltaTime();
    if (timeToClipEnd > 0.0f)
        return;
    footstepIndex = (footstepIndex + 1) % static_cast<int32_t>(footsteps.size());
    // The empty case is split off because a modulo by zero is undefined.
    SplashIndex = SwimSplashes.empty() ? 0 : (SplashIndex + 1) % static_cast<int32_t>(SwimSplashes.size());
    // The interval follows the clip set on the source, not the one-shot about to be played.
    timeToClipEnd = AudioSource->clip() ? AudioSource->clip()->length() : 0.0f;
    if (IsInWater && !SwimSplashes.empty())
        AudioSource->PlayOneShot(SwimSplashes[static_cast<size_t>(SplashIndex)]);
    else
        AudioSource->PlayOneShot(footsteps[static_cast<size_t>(footstepIndex)]);
}

// Ragdolls ----------------------------------------------------------------------------------------------

Ref<Transform> Human::GetHipsTransform(const Ref<GameObject>& model) {
    // The rig has to keep its hips at this path under the model's root, on bodies and ragdolls
    // alike. A null model gives a null result.
    return model ? model->transform().Find("metarig/hips") : Ref<Transform>();
}

Ref<Transform> Human::GetRagdollHips() const {
    return currentRagdoll ? GetHipsTransform(currentRagdoll) : Ref<Transform>();
}

Ref<Transform> Human::GetHips() {
    // Kept after the first success. While rootModel is missing the result stays null and the
    // search is repeated.
    if (!hips)
        hips = GetHipsTransform(rootModel);
    return hips;
}

Ref<Transform> Human::GetMetarig() {
    if (!metarig && rootModel)
        metarig = rootModel->transform().Find("metarig");
    return metarig;
}

void Human::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
    // A transformer is never knocked down by this call, and in car form it leaves no ragdoll even
    // on death.
    if (IsTransformer && (canWakeUp || IsInCarForm()))
        return;
    Ref<GameObject> initRagdoll;
    ReplaceOnRagdoll(canWakeUp, initRagdoll, isDrowning);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, const Vector3& forceVector, bool isDrowning) {
    if (IsTransformer && canWakeUp)
        return;
    // Stays null when no ragdoll could be had, which is how the call below reports failure.
    Ref<GameObject> initRagdoll;
    ReplaceOnRagdoll(canWakeUp, initRagdoll, isDrowning);
    if (!initRagdoll)
        return;
    // Two layouts are accepted: hips directly under the root, or under metarig. The impulse comes
    // on top of the velocity the last hit has already given the ragdoll.
    Ref<Transform> pushed = initRagdoll->transform().Find("hips");
    if (!pushed)
        pushed = initRagdoll->transform().Find("metarig/hips");
    if (!pushed)
        return;
    if (const auto body = pushed->gameObject().GetComponent<engine::physics::Rigidbody>())
        body->AddForce(forceVector, engine::physics::ForceMode::Impulse);
}

Ref<GameObject> Human::TakeRagdoll(bool canWakeUp) {
    // Only a final fall may take a ragdoll that depends on the kind of damage. The template is
    // kept in a member because ReplaceOnRagdoll reads it for its error message and
    // ClearCurrentRagdoll resets it.
    if (!canWakeUp && !IsTransformer) {
        const PlayerDieManager* deaths = PlayerDieManager::Instance();
        specificRagdollTemplate = deaths ? deaths->GetSpecificRagdoll(LastDamageType) : Ref<GameObject>();
    }
    // A ragdoll already in use is kept, so one episode never holds two.
    if (currentRagdoll)
        return currentRagdoll;
    // ReturnRagdoll reads this flag later. It is set anew for each ragdoll taken, since the
    // player's shared one turns it off.
    currentRagdollPooled = true;
    if (specificRagdollTemplate)
        return PoolManager::Instance().TryGetFromPool(specificRagdollTemplate);
    // The player shares one ragdoll across its forms; any other humanoid lies as its own template.
    if (IsPlayer()) {
        currentRagdollPooled = false;
        return PlayerManager::Instance().PlayerRagdoll();
    }
    // Nothing with every ragdoll of the kind lying about: the body stays on its feet.
    return Ragdoll ? PoolManager::Instance().TryGetFromPool(Ragdoll) : Ref<GameObject>();
}

// The other two overloads end here. The ragdoll leaves with LastHitVector times a fifth of the
// capped damage: a hit of 20 below the cap gives a factor of 4. On failure nothing about the body
// changes and initRagdoll is left as it was passed in.
void Human::ReplaceOnRagdoll(bool canWakeUp, Ref<GameObject>& initRagdoll, bool isDrowning) {
    const Ref<GameObject> ragdoll = TakeRagdoll(canWakeUp);
    if (!ragdoll) {
        // A template whose pool is at its limit has been said by the pool.
        if (!Ragdoll && !specificRagdollTemplate)
            engine::Log::Error("Human '" + gameObject().name() + "' has no ragdoll to fall into");
        return;
    }
    // Set early because GetRagdollHips, used by the camera step below, reads it.
    currentRagdoll = ragdoll;
    ragdoll->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    // The last hit throws the ragdoll; the cap keeps a heavy hit from flinging it away.
    velocityDamage = LastHitVector * (std::min(LastDamage, MaxRagdollDamage) / 5.0f);

    // Switched off while its physics mode and bones are set, so the simulation does not act on a
    // half-posed ragdoll.
    ragdoll->SetActive(false);
    const Ref<engine::anim::Ragdoll> physics = ragdoll->GetComponent<engine::anim::Ragdoll>();
    if (physics)
        physics->SetRagdolled(true);
    if (rootModel)
        CopyTransformRecurse(rootModel->transform(), ragdoll->transform());
    ragdoll->SetActive(true);
    // The bodies take their velocity once they are in the world again.
    for (const auto& body : ragdoll->GetComponentsInChildren<engine::physics::Rigidbody>())
        body->SetVelocity(velocityDamage);
    ragdoll->transform().SetParent(gameObject().parent() ? Ref<Transform>(gameObject().parent()->transform())
                                                         : Ref<Transform>());
    initRagdoll = ragdoll;

    // The body is only switched off, not destroyed, so the wake-up object can be given it to bring
    // back.
    gameObject().SetActive(false);
    if (mainRigidbody)
        mainRigidbody->SetVelocity(Vector3::zero());
    // A body that gets up again starts from rest, not with the velocity and flags it fell with.
    if (const auto animation = GetComponent<Game::Character::CharacterController::AnimationController>())
        animation->Reset();

    // The component is added for this episode only; ClearCurrentRagdoll destroys it before the
    // ragdoll is used again.
    if (isDrowning) {
        ragdollDrowning = ragdoll->AddComponent<Game::Enemy::RagdollDrowning>();
        const Ref<Transform> ragdollHips = GetHipsTransform(ragdoll);
        if (ragdollHips && surfaceSensor)
            ragdollDrowning->Init(ragdollHips, surfaceSensor->CurrWaterSurfaceHeight());
    }
    if (IsPlayer())
        FollowWithCamera(canWakeUp);
    if (canWakeUp && RagdollWakeUper)
        StartWakeUp(ragdoll);
    // A DestroyTime of zero or less schedules no removal. With a value of 10, a death at time 100
    // sets the removal to 110.
    if (!canWakeUp && DestroyTime > 0.0f)
        DestroyRagdollTime = engine::Time::time() + DestroyTime;
}

void Human::FollowWithCamera(bool canWakeUp) {
    auto& camera = Game::Character::CameraManager::Instance();
    // Needs currentRagdoll to be set already, since the target is the ragdoll's hips and no longer
    // those of the switched-off body.
    camera.SetCameraTarget(GetRagdollHips());
    // A knockdown keeps the current camera mode and changes only its configuration, while death
    // changes the mode itself.
    if (canWakeUp) {
        if (const auto mode = camera.GetCurrentCameraMode())
            mode->SetCameraConfigMode("Ragdoll");
    } else {
        camera.SetMode(Game::Character::Modes::Type::Dead, false);
    }
}

void Human::StartWakeUp(const Ref<GameObject>& ragdoll) {
    // A reused ragdoll may still carry a wake-up object from before, even an inactive one. It is
    // taken first, so no second one is hung on the same hips.
    Ref<Game::Enemy::RagdollWakeUper> wakeUper =
        ragdoll->GetComponentInChildren<Game::Enemy::RagdollWakeUper>(true);
    if (!wakeUper) {
        const Ref<Transform> ragdollHips = GetHipsTransform(ragdoll);
        if (!ragdollHips) {
            engine::Log::Error("Ragdoll '" + ragdoll->name() + "' has no metarig/hips to get up by");
            return;
        }
        // With every wake-up out, the ragdoll lies as a body that does not get up.
        const Ref<GameObject> object = PoolManager::Instance().TryGetFromPool(RagdollWakeUper);
        if (!object)
            return;
        // Parented to the hips with no local offset, so it moves with the ragdoll wherever that is
        // thrown.
        object->transform().SetParent(ragdollHips, false);
        object->transform().SetLocalPosition(Vector3::zero());
        object->transform().SetLocalRotation(engine::Quaternion::identity());
        wakeUper = object->GetComponent<Game::Enemy::RagdollWakeUper>();
    }
    // Hands over the body and its current health, defence and faction, so a knockdown does not
    // reset them.
    if (wakeUper)
        wakeUper->Init(Ref<GameObject>(gameObject()), Health.Max, Health.Current, Defence, Faction);
}

void Human::CopyTransformRecurse(const Transform& model, Transform& ragdoll) {
    // The parent is placed before its children: positions here are in world space, and moving a
    // parent afterwards would drag along children already set.
    ragdoll.SetPositionAndRotation(model.position(), model.rotation());
    ragdoll.SetLocalScale(model.localScale());
    ragdoll.gameObject().SetLayer(LayerNumber);
    if (const auto body = ragdoll.gameObject().GetComponent<engine::physics::Rigidbody>())
        body->SetVelocity(velocityDamage);
    // Walks the ragdoll's tree and looks up each child by name in the model. A child without a
    // namesake is skipped with everything beneath it and keeps its own pose and layer.
    for (int i = 0; i < ragdoll.childCount(); ++i) {
        Transform& child = ragdoll.GetChild(i);
        if (const Ref<Transform> namesake = model.Find(child.gameObject().name()))
            CopyTransformRecurse(*namesake, child);
    }
}

void Human::ReturnRagdoll(const Ref<GameObject>& ragdoll) const {
    // A ragdoll that is not pooled, such as the player's shared one, or that the pool does not
    // take back, is only hidden.
    if (!currentRagdollPooled || !PoolManager::Instance().ReturnToPool(ragdoll))
        ragdoll->SetActive(false);
}

void Human::ClearCurrentRagdoll() {
    if (!currentRagdoll)
        return;
    // Removed before the ragdoll goes back, or its next user would receive one that is still
    // drowning.
    if (ragdollDrowning)
        engine::Object::Destroy(ragdollDrowning);
    ragdollDrowning = nullptr;
    ReturnRagdoll(currentRagdoll);
    // Forgotten together with the ragdoll, so the next knockdown falls back to the body's usual
    // ragdoll and not the one chosen for this death.
    specificRagdollTemplate = nullptr;
    currentRagdoll = nullptr;
}

void Human::CheckReloadOnWakeUp() {
    if (weaponController)
        weaponController->CheckReloadOnWakeUp();
}

// The weapon side ---------------------------------------------------------------------------------------

const AttackState& Human::UpdateAttackState(bool attack) {
    // Zeroed fields are not neutral: zero is PunchLeft1 in the melee enum. The idle values are
    // therefore written out before anything is decided. The returned reference is to this one
    // record, which the next call overwrites.
    attackState = {};
    attackState.MeleeAttackState = MeleeAttackState::None;
    attackState.RangedAttackState = RangedAttackState::None;
    attackState.RangedWeaponType = Weapons::RangedWeaponType::None;
    attackState.MeleeWeaponType = Weapons::MeleeWeapon::MeleeWeaponType::Hand;
    const Ref<Weapons::Weapon> weapon =
        weaponController ? weaponController->CurrentWeapon() : Ref<Weapons::Weapon>();
    const Ref<Weapons::RangedWeapon> ranged =
        weapon ? weapon.As<Weapons::RangedWeapon>() : Ref<Weapons::RangedWeapon>();
    if (ranged) {
        attackState.RangedWeaponType = ranged->RangedWeaponType;
        // A reload is reported even when no attack is asked for, so it can be shown while the
        // weapon is idle.
        if (ranged->IsRecharging)
            attackState.RangedAttackState = ranged->GetRangedAttackState();
    }
    if (!attack)
        return attackState;
    if (ranged) {
        // The weapon is raised for as long as an attack is asked for, but only Shoot lets it fire.
        // Recharge and ShootInFriendly keep the aim with CanAttack false.
        attackState.Aim = true;
        attackState.RangedAttackState = ranged->GetRangedAttackState();
        attackState.CanAttack = attackState.RangedAttackState == RangedAttackState::Shoot;
        return attackState;
    }
    const Ref<Weapons::MeleeWeapon> melee =
        weapon ? weapon.As<Weapons::MeleeWeapon>() : Ref<Weapons::MeleeWeapon>();
    if (!melee)
        return attackState;
    attackState.MeleeWeaponType = melee->MeleeType;
    // Between strikes the body keeps its stance: Aim stays true with an Idle strike, and CanAttack
    // stays false until the cooldown ends.
    if (melee->IsOnCooldown()) {
        attackState.MeleeAttackState = MeleeAttackState::Idle;
        attackState.Aim = true;
        return attackState;
    }
    attackState.MeleeAttackState = melee->GetMeleeAttackState();
    // The weapon may offer no strike, and then neither Aim nor CanAttack is set. A real one, such
    // as PunchRight1, sets both.
    if (attackState.MeleeAttackState == MeleeAttackState::None ||
        attackState.MeleeAttackState == MeleeAttackState::Idle)
        return attackState;
    attackState.CanAttack = true;
    attackState.Aim = true;
    return attackState;
}

Weapons::WeaponArchetype Human::GetWeaponType() const {
    // A body without a controller or a weapon counts as a melee fighter.
    if (!weaponController || !weaponController->CurrentWeapon())
        return Weapons::WeaponArchetype::Melee;
    return weaponController->CurrentWeapon()->Archetype;
}

Weapons::RangedWeaponType Human::GetRangedWeaponType() const {
    const Ref<Weapons::Weapon> weapon =
        weaponController ? weaponController->CurrentWeapon() : Ref<Weapons::Weapon>();
    const Ref<Weapons::RangedWeapon> ranged =
        weapon ? weapon->gameObject().GetComponent<Weapons::RangedWeapon>() : Ref<Weapons::RangedWeapon>();
    return ranged ? ranged->RangedWeaponType : Weapons::RangedWeaponType::None;
}

bool Human::ChangeTypeOfWeapon(Weapons::WeaponArchetype weapArchetype) {
    return weaponController && weaponController->ActivateWeaponByType(weapArchetype);
}

bool Human::CheckWeaponAmmoExist() const {
    // Melee needs no ammunition. A Ranged answer also proves that the controller and its weapon
    // exist, which is why the next line uses both without a check.
    if (GetWeaponType() != Weapons::WeaponArchetype::Ranged)
        return true;
    const Ref<Weapons::RangedWeapon> ranged = weaponController->CurrentWeapon().As<Weapons::RangedWeapon>();
    return ranged && ranged->AmmoCount() > 0;
}

void Human::Aim(bool status) {
    if (!weaponController)
        return;
    if (status)
        weaponController->Aim();
    else
        weaponController->Hold();
}

// The three overloads differ only in what they hand on: nothing, a target or a direction. Without
// a weapon controller each does nothing.
void Human::Attack() {
    if (weaponController)
        weaponController->Attack();
}

void Human::Attack(const Ref<HitEntity>& entity) {
    if (weaponController)
        weaponController->Attack(entity);
}

void Human::Attack(const Vector3& direction) {
    if (weaponController)
        weaponController->Attack(direction);
}

void Human::DropPickup() {
    // Each drop stands alone: a drop without a pickup template is logged and the death goes on.
    const auto drop = [this](const char* what, const auto& place) {
        // Only exceptions derived from std::exception are held back here; anything else still
        // reaches the caller.
        try {
            place();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Human '") + gameObject().name() + "' drops no " + what + ": " +
                               error.what());
        }
    };
    auto& pickups = GlobalComponent::PickUpManager::Instance();
    const Transform& body = transform();
    const Ref<HitEntity> player = PlayerInteractionsManager::CurrentPlayer();
    // Health is dropped only while the player is below 50, whoever killed this body. The pack
    // lands ahead and to the right, ammunition straight ahead and the weapon ahead and to the
    // left, so the drops do not lie on one another.
    if (player && player->Health.Current < 50.0f) {
        drop("health pack", [&] {
            pickups.GenerateHealthPackOnPoint(body.position() + body.forward() + body.right(),
                                              GlobalComponent::PickUpManager::HealthPackType::Random);
        });
    }
    const Ref<Weapons::Weapon> weapon =
        weaponController ? weaponController->CurrentWeapon() : Ref<Weapons::Weapon>();
    if (!weapon)
        return;
    if (weapon->Archetype == Weapons::WeaponArchetype::Ranged)
        drop("ammunition",
             [&] { pickups.GenerateBulletsOnPoint(body.position() + body.forward(), weapon->AmmoType); });
    // Fists are part of the body and None names no weapon, so neither can be left behind as a
    // pickup.
    if (weapon->WeaponNameInList != ::WeaponNameList::Fists &&
        weapon->WeaponNameInList != ::WeaponNameList::None) {
        drop("weapon", [&] {
            pickups.GenerateWeaponOnPoint(body.position() + body.forward() - body.right(),
                                          weapon->WeaponNameInList);
        });
    }
}

}  // namespace Game::Character::CharacterController
