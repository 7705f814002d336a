/*
 * Turns the crosshair's place on screen into shot rays and sorts what they hit. A repeating search
 * picks the auto-aim target, Update glides the crosshair image towards it, and ShootFromCamera
 * aims through wherever that image is, so auto-aim bends shots only by moving the image. The
 * shooting methods all end in CastWithRay, which overwrites the one castResult member and returns
 * a reference to it; a caller that needs an answer beyond the next cast has to copy it. Camera has
 * to be set before a shot is aimed from the screen.
 */
#include "game/character/targeting/TargetManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RaycastHit.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/ragdoll/RagdollDamageReciever.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/core/save/BaseProfile.h"
#include "game/npc/status/BodyPartDamageReciever.h"
#include "game/npc/status/DriverStatus.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Character::CharacterController {

using engine::Ray;
using engine::Ref;
using engine::Vector3;
using engine::physics::Physics;
using engine::physics::RaycastHit;

Ref<TargetManager> TargetManager::instance;
// Stays -1 until Awake looks the layer up; CastWithRay tests for a negative value before it shifts
// by this number.
int TargetManager::chatacterLayerNumber = -1;
const engine::StaticResetRegistrar TargetManager::s_reset{&TargetManager::ResetStatics};

void TargetManager::ResetStatics() {
    instance = nullptr;
    chatacterLayerNumber = -1;
}

TargetManager* TargetManager::Instance() {
    return instance.Get();
}

TargetManager::TargetManager() {
    // Start schedules the search by this string, so the two names have to match.
    RegisterOperation("AutoAimSearch", &TargetManager::AutoAimSearch);
}

void TargetManager::Awake() {
    instance = Ref<TargetManager>(this);
    chatacterLayerNumber = engine::LayerMask::NameToLayer("Character");
}

void TargetManager::OnDestroy() {
    // Only the registered manager clears the pointer: one destroyed after its successor's Awake
    // leaves the successor in place.
    if (instance == Ref<TargetManager>(this))
        instance = nullptr;
}

void TargetManager::Start() {
    castResult = CastResult{};
    if (!Camera)
        Camera = Game::Character::CameraManager::Instance().SceneCamera;
    if (!CrosshairImage)
        engine::Log::Warning("Crosshair Image is not set!");
    // Without the image or its rest marker no search is scheduled and the stored setting is not
    // read. Shots still work, because CurrCrosshairPosition has its own fallbacks.
    if (!CrosshairImage || !CrosshairStart) {
        UseAutoAim = false;
        return;
    }
    crosshairImagePosition = CrosshairRest();
    // Both positions begin at rest, so the first frames do not slide the crosshair in from the
    // origin.
    ropeAimPosition = crosshairImagePosition;
    InvokeRepeating("AutoAimSearch", 0.0f, aimingUpdateRate);
    LoadAutoAim();
}

void TargetManager::AutoAimSearch() {
    // Cleared first, so that every early return below leaves no target.
    AutoAimTarget = nullptr;
    if (!enabled() || !Camera)
        return;
    RaycastHit hit;
    // The ray goes through the rest point, not the moved image; otherwise the crosshair's own
    // slide would change what the next search finds.
    if (!Physics::Raycast(GetCameraScreenPointToRay(), hit, FarClip(), AimingLayerMask) || !hit.collider)
        return;
    // A body part is aimed at as its body.
    const Ref<::HitEntity> entity =
        Game::Enemy::BodyPartDamageReciever::Rerouted(hit.collider->gameObject().GetComponent<::HitEntity>());
    // The camera's ray crosses the player's own body whenever the view looks past it.
    if (!entity || entity->IsDead() || IsPlayersBody(entity))
        return;
    AutoAimTarget = engine::MakeRef(entity->transform());
    autoAimOffset = entity->NPCShootVectorOffset();
}

void TargetManager::Update() {
    if (!CrosshairImage || !CrosshairStart)
        return;
    // Covers a share of the remaining gap each frame: at speed 1 and a frame of 0.02 s that is 2
    // percent, so a gap of 100 pixels shrinks to 98. The goal is the one the previous Update left,
    // as this frame's is worked out further down.
    ropeAimPosition = Vector3::Lerp(ropeAimPosition, crosshairImagePosition,
                                    autoAimPositioningSpeed * engine::Time::deltaTime());
    if (UseAutoAim)
        CrosshairImage->transform().SetPosition(ropeAimPosition);
    // Returning here also freezes the goal, which is not worked out again until the crosshair is
    // shown.
    if (HideCrosshair) {
        CrosshairImage->SetEnabled(false);
        return;
    }
    CrosshairImage->SetEnabled(true);
    if (!AutoAimTarget) {
        crosshairImagePosition = CrosshairRest();
        CrosshairImage->SetColor(CrosshairColor);
        return;
    }
    if (MoveCrosshair && Camera) {
        Vector3 onScreen = Camera->WorldToScreenPoint(AutoAimTarget->position() + TargetLocalOffset());
        onScreen.z = 0.0f;
        crosshairImagePosition = onScreen;
    } else {
        crosshairImagePosition = CrosshairRest();
    }
    CrosshairImage->SetColor(ColorCrosshair && UseAutoAim ? engine::Color(1.0f, 0.0f, 0.0f, 1.0f)
                                                          : CrosshairColor);
}

Vector3 TargetManager::TargetLocalOffset() const {
    if (!AutoAimTarget)
        return Vector3::zero();
    const engine::Transform& target = *AutoAimTarget;
    // The stored offset is in the target's own axes, so it turns with the target: an offset of (1,
    // 0, 0) on a target whose right points along world z gives (0, 0, 1).
    return target.right() * autoAimOffset.x + target.up() * autoAimOffset.y +
           target.forward() * autoAimOffset.z;
}

Vector3 TargetManager::CrosshairRest() const {
    return CrosshairStart ? CrosshairStart->transform().position() : Vector3::zero();
}

Vector3 TargetManager::CurrCrosshairPosition() const {
    return CrosshairImage ? CrosshairImage->transform().position() : CrosshairRest();
}

Ray TargetManager::GetCameraScreenPointToRay() const {
    return Camera->ScreenPointToRay(CrosshairRest());
}

float TargetManager::FarClip() const {
    return Camera ? Camera->farClipPlane : Physics::kInfinity;
}

void TargetManager::ChangeAutoAim() {
    UseAutoAim = !UseAutoAim;
    // The switch calls this when it flips, so showing the value must not flip it again.
    if (AutoAimToggle)
        AutoAimToggle->SetIsOnWithoutNotify(UseAutoAim);
    // With auto-aim off Update no longer moves the image, and since shots aim through it, it would
    // otherwise stay stuck off centre.
    if (CrosshairImage && CrosshairStart)
        CrosshairImage->transform().SetPosition(CrosshairRest());
    SaveAutoAim();
}

void TargetManager::LoadAutoAim() {
    UseAutoAim = BaseProfile::ResolveValue<bool>(AutoAimKey, true);
    if (AutoAimToggle)
        AutoAimToggle->SetIsOnWithoutNotify(UseAutoAim);
}

void TargetManager::SaveAutoAim() const {
    BaseProfile::StoreValue(UseAutoAim, AutoAimKey);
}

const CastResult& TargetManager::ShootFromCamera(const Ref<::HitEntity>& owner, const Vector3& scatterVector,
                                                 const ShotWeapon* customWeapon) {
    Vector3 direction;
    const float distance = customWeapon ? customWeapon->AttackDistance : 0.0f;
    return ShootFromCamera(owner, scatterVector, direction, distance, customWeapon, false);
}

const CastResult& TargetManager::ShootFromCamera(const Ref<::HitEntity>& owner, const Vector3& scatterVector,
                                                 Vector3& shotDirVector, float maxShotDistance,
                                                 const ShotWeapon* customWeapon, bool humanoidShoot) {
    const float farClip = FarClip();
    if (maxShotDistance <= 0.0f)
        maxShotDistance = farClip;
    // Declared outside the condition because customWeapon may point into it for the rest of the
    // method.
    std::optional<ShotWeapon> inHand;
    if (customWeapon == nullptr && (inHand = PlayerWeapon()))
        customWeapon = &*inHand;

    // Aiming takes two rays. This one, from the camera, finds the point under the crosshair, or a
    // point at the far clip distance on a miss; the shot itself then runs from its own origin to
    // that point and may meet something nearer on the way.
    const Ray aimRay = Camera->ScreenPointToRay(CurrCrosshairPosition());
    RaycastHit aimHit;
    const Vector3 aimPoint = Physics::Raycast(aimRay, aimHit, farClip, ShootingLayerMask)
                                 ? aimHit.point
                                 : aimRay.GetPoint(farClip);

    const Ref<engine::Transform> muzzle = customWeapon ? customWeapon->Muzzle : Ref<engine::Transform>();
    Vector3 origin = muzzle ? muzzle->position() : Camera->transform().position();
    if (humanoidShoot && owner) {
        const engine::Transform& body = owner->transform();
        // Keeps only the muzzle's sideways place in the body's space and takes the height from the
        // hold position: a muzzle 0.3 to the right with a hold height of 1 starts the shot at
        // local (0.3, 1, 0).
        const float side = muzzle ? body.InverseTransformPoint(muzzle->position()).x : 0.0f;
        origin = body.TransformPoint(Vector3(side, HumanoidWeaponHoldPosition.y, 0.0f));
    }

    Vector3 direction = (aimPoint - origin).normalized();
    const bool ignoreMuzzle = customWeapon && customWeapon->IgnoreMuzzleDirection;
    // A negative product means the aim point lies behind the muzzle, as when the camera sees a
    // wall 2 m ahead and the muzzle is 3 m ahead. The shot would fly backwards, so it takes the
    // camera's direction instead.
    if (muzzle && !ignoreMuzzle && Vector3::Dot(direction, muzzle->forward()) < 0.0f)
        direction = Camera->transform().forward();
    // Scatter is added to a unit vector, so its size sets the angle whatever the range: 0.1 at
    // right angles to the shot turns it by about 5.7 degrees.
    shotDirVector = (direction + scatterVector).normalized();
    return CastWithRay(owner, Ray(origin, shotDirVector), maxShotDistance);
}

std::optional<TargetManager::ShotWeapon> TargetManager::PlayerWeapon() {
    const PlayerManager* players = PlayerManager::Current();
    if (players == nullptr || !players->WeaponController)
        return std::nullopt;
    const Ref<Weapons::Weapon>& weapon = players->WeaponController->CurrentWeapon();
    const Ref<Weapons::RangedWeapon> gun = weapon ? weapon.As<Weapons::RangedWeapon>() : nullptr;
    if (!gun)
        return std::nullopt;
    return ShotWeapon{gun->Muzzle, gun->AttackDistance, gun->IgnoreMuzzleDirection};
}

const CastResult& TargetManager::ShootAt(const Ref<::HitEntity>& owner, const Vector3& direction,
                                         float maxShootDistance) {
    // The hold position is added in world axes here, so the owner's rotation does not move the
    // start point.
    const Vector3 from =
        owner ? owner->transform().position() + HumanoidWeaponHoldPosition : HumanoidWeaponHoldPosition;
    return ShootFromAt(owner, from, direction, maxShootDistance);
}

const CastResult& TargetManager::ShootFromAt(const Ref<::HitEntity>& owner, const Vector3& fromPos,
                                             const Vector3& direction, float maxShootDistance) {
    return CastWithRay(owner, Ray(fromPos, direction), maxShootDistance);
}

bool TargetManager::IsPlayersBody(const Ref<::HitEntity>& entity) {
    const Ref<::HitEntity> player = Game::Character::PlayerInteractionsManager::CurrentPlayer();
    if (!player)
        return false;
    if (entity == player)
        return true;
    // A lying player is reached through its ragdoll: a bone leads to the ragdoll's status, and the
    // status to the body it came from by way of its WakeUper.
    Ref<Game::Enemy::RagdollStatus> status = entity.As<Game::Enemy::RagdollStatus>();
    if (const auto bone = entity.As<Game::Enemy::RagdollDamageReciever>())
        status = bone->RdStatus;
    return status && status->WakeUper() && status->WakeUper()->OriginHitEntity() == player;
}

bool TargetManager::IsVehicle(const ::HitEntity& entity) {
    // A vehicle's damage model is its status component; matched by name so that targeting does not depend
    // on the vehicles.
    return entity.GetTypeName() == "VehicleStatus";
}

bool TargetManager::RaycastPastEmptyTriggers(const Ref<::HitEntity>& owner, const Ray& ray, RaycastHit& hit,
                                             float maxDistance) const {
    // A volume that only senses (a vehicle's outline, a sensor) stops no bullet: the ray goes on past it, a
    // few volumes at most. A trigger that carries a damage model (a seat's) is a target like any collider.
    // A vehicle's guns fire for the seat inside it and go out through the vehicle's own parts.
    const engine::Transform* vehicle =
        owner && owner->transform().parent() ? &owner->transform().root() : nullptr;
    constexpr int kVolumesPassed = 4;
    constexpr float kStepPast = 0.01f;
    Ray from = ray;
    float left = maxDistance;
    // Five rays at most, for passes 0 to 4. If the fifth also meets something to be passed, the
    // cast counts as a miss.
    for (int pass = 0; pass <= kVolumesPassed && left > 0.0f; ++pass) {
        if (!Physics::Raycast(from, hit, left, ShootingLayerMask) || !hit.collider)
            return false;
        // Having a parent is not enough, since the root is taken for any parented owner; the
        // DriverStatus test limits this to seats. The vehicle's own parts are passed even when
        // they are solid or carry a damage model.
        const bool ownVehicle = vehicle && owner.As<Game::Enemy::DriverStatus>() &&
                                hit.collider->transform().IsChildOf(*vehicle);
        if (!ownVehicle && (!hit.collider->isTrigger || hit.collider->gameObject().GetComponent<::HitEntity>()))
            return true;
        // The small step puts the new start beyond the surface just met, so the next ray does not
        // meet it again. The range shrinks by the same amount: 50 with a hit at 10 leaves 39.99.
        left -= hit.distance + kStepPast;
        from = Ray(hit.point + from.direction * kStepPast, from.direction);
    }
    return false;
}

const CastResult& TargetManager::CastWithRay(const Ref<::HitEntity>& owner, const Ray& ray,
                                             float maxDistance) {
    if (maxDistance <= 0.0f)
        maxDistance = FarClip();
    // Filled in as a miss first, with the hit position at the end of the ray, so a return without
    // a hit still gives a usable end point.
    castResult = CastResult{};
    castResult.TargetType = TargetType::None;
    castResult.HitVector = ray.direction;
    castResult.RayLength = maxDistance;
    castResult.HitPosition = ray.GetPoint(maxDistance);

    RaycastHit hit;
    if (!RaycastPastEmptyTriggers(owner, ray, hit, maxDistance))
        return castResult;
    castResult.TargetObject = engine::MakeRef(hit.collider->gameObject());
    castResult.TargetType = TargetType::Default;
    castResult.HitPosition = hit.point;
    // Measured from the ray's start, because hit.distance counts only from the last restart once a
    // volume was passed.
    castResult.RayLength = Vector3::Distance(ray.origin, hit.point);

    // A body part takes the hit (its multiplier applies) for its body, whose side and life decide.
    const Ref<::HitEntity> entity = hit.collider->gameObject().GetComponent<::HitEntity>();
    const Ref<::HitEntity> body = Game::Enemy::BodyPartDamageReciever::Rerouted(entity);
    // A shooter's own body stays a Default hit with no HitEntity.
    if (body && owner && body == owner)
        return castResult;
    // The part that was struck is stored, not its body, while the tests below look at the body. A
    // dead or friendly body keeps its HitEntity but stays Default.
    castResult.HitEntity = body ? entity : body;
    if (!body || body->IsDead())
        return castResult;
    // Only Friendly spares the body: any other relation, or a shot without an owner, makes a
    // living body an Enemy.
    if (owner &&
        FactionsManager::Instance().GetRelations(owner->Faction, body->Faction) == Relations::Friendly)
        return castResult;
    castResult.TargetType = TargetType::Enemy;

    if (!IsVehicle(*body) || chatacterLayerNumber < 0)
        return castResult;
    // A shot that hits a vehicle looks on for a person inside: a second ray starts at the hit
    // point, reaches VehiclePierceRange and sees the character layer alone (layer 8 would give the
    // mask 256). A person found there replaces the vehicle as HitEntity and moves HitPosition,
    // while TargetObject and RayLength still describe the first hit.
    RaycastHit inside;
    if (Physics::Raycast(hit.point, ray.direction, inside, VehiclePierceRange, 1 << chatacterLayerNumber) &&
        inside.collider) {
        if (const auto person = inside.collider->gameObject().GetComponent<::HitEntity>()) {
            castResult.HitPosition = inside.point;
            castResult.HitEntity = person;
        }
    }
    return castResult;
}

}  // namespace Game::Character::CharacterController
