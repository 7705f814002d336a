/*
 * Runs a gun's shot from the state query to the report of each ray. An attack asks PrepareAttack,
 * which fires only on a Shoot state and spends one shot; the rays are then cast through
 * TargetManager, and ReportRay passes on damage, trace, events and alarm. An empty cartridge makes
 * the state query start the reload routine, whose end moves rounds from the stock. Awake must have
 * computed the scatter radius and Init must have bound the owner's side and the stock before the
 * first shot.
 */
#include "game/weapons/ranged/RangedWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Ray.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/character/body/Human.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/targeting/TargetManager.h"
#include "game/npc/EntityManager.h"
#include "game/progression/ammo/AmmoManager.h"
#include "game/progression/stats/CharacterStat.h"
#include "game/ui/ads/HelpfullAdsManager.h"
#include "game/weapons/PlayerWeaponStats.h"
#include "game/weapons/ammo/JointAmmoContainer.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/controller/WeaponManager.h"

namespace Game::Weapons {

using Character::CharacterController::CastResult;
using Character::CharacterController::TargetManager;
using Character::CharacterController::TargetType;
using engine::Ref;
using engine::Vector3;

// A negative number means the layer is not known yet, so Init looks it up; if no such layer
// exists, the next Init tries again. While the mask is 0, FriendInLineOfFire answers false without
// casting.
int RangedWeapon::charactetLayerNumber = -1;
int RangedWeapon::characterLayerMask = 0;
const engine::StaticResetRegistrar RangedWeapon::s_reset{&RangedWeapon::ResetStatics};

void RangedWeapon::ResetStatics() {
    charactetLayerNumber = -1;
    characterLayerMask = 0;
}

// Designer values only: a copy starts with no reload running and its own events.
RangedWeapon::RangedWeapon(const RangedWeapon& other) : Weapon(other) {
    // AmmoContainer, player and maxScatterRadius are not assigned here because Init and Awake work
    // them out for the copy itself.
    RangedWeaponType = other.RangedWeaponType;
    BigGun = other.BigGun;
    ShotSfx = other.ShotSfx;
    Tracer = other.Tracer;
    RechargeSound = other.RechargeSound;
    ShotgunBulletsCount = other.ShotgunBulletsCount;
    RechargeDelay = other.RechargeDelay;
    ScatterAngle = other.ScatterAngle;
    FireKickPower = other.FireKickPower;
    IsFiniteAmmo = other.IsFiniteAmmo;
    ShootAlarmRange = other.ShootAlarmRange;
    Muzzle = other.Muzzle;
    IgnoreMuzzleDirection = other.IgnoreMuzzleDirection;
    RangedFireDistanceNPC = other.RangedFireDistanceNPC;
    AmmoCartridgeCapacity = other.AmmoCartridgeCapacity;
    ammoInCartridgeCount = other.ammoInCartridgeCount;
    AmmoOutOfCartridgeCount = other.AmmoOutOfCartridgeCount;
    EnergyCost = other.EnergyCost;
}

void RangedWeapon::Awake() {
    Weapon::Awake();
    // The tangent of the angle in degrees: 5 degrees give about 0.087, or 8.7 metres off at 100.
    // It is computed once, so a later change of ScatterAngle does not alter the radius.
    maxScatterRadius = std::tan(ScatterAngle * 0.017453292f);
    if (DebugLog)
        engine::Log::Info("maxScatterRadius = " + std::to_string(maxScatterRadius));
    if (!Muzzle)
        Muzzle = transform().Find(MuzzleName);
    if (!Muzzle)
        engine::Log::Error("Can't find Muzzle");
    Archetype = WeaponArchetype::Ranged;
    // ShowModels skips the weapon's own object, so a big gun with no models listed is never
    // hidden.
    if (WeaponObjects.empty())
        WeaponObjects.push_back(Ref<engine::GameObject>(&gameObject()));
}

void RangedWeapon::Init() {
    Weapon::Init();
    if (charactetLayerNumber < 0) {
        charactetLayerNumber = engine::LayerMask::NameToLayer("Character");
        characterLayerMask = charactetLayerNumber >= 0 ? 1 << charactetLayerNumber : 0;
    }
    player = OwnerIsPlayer();
    AmmoManager* ammo = player ? AmmoManager::Instance() : nullptr;
    AmmoContainer = ammo ? ammo->GetContainer(AmmoType) : Ref<JointAmmoContainer>();
    // A weapon that comes with nothing to fire is loaded at once, without the delay. The container
    // must be bound before this, since RechargeFinish draws on Stock().
    if (AmmoInCartridgeCount() <= 0)
        RechargeFinish();
}

void RangedWeapon::Update() {
    if (!BigGun || IsRecharging)
        return;
    ShowModels(engine::Time::time() - LastGetStateTime <= TimeToDisableBigGunModel);
}

void RangedWeapon::OnDisable() {
    // A running reload is completed rather than dropped. Were IsRecharging left set, CheckRecharge
    // and RechargeCall would both refuse to start another reload.
    if (IsRecharging)
        RechargeFinish();
}

void RangedWeapon::ShowModels(bool show) const {
    for (const Ref<engine::GameObject>& model : WeaponObjects) {
        // The weapon's own object carries the component: hiding it would stop the weapon.
        if (model && model.Get() != &gameObject() && model->activeSelf() != show)
            model->SetActive(show);
    }
}

// State -------------------------------------------------------------------------------------------------

std::string RangedWeapon::AmmoCountText() const {
    if (!IsFiniteAmmo)
        return std::to_string(ammoInCartridgeCount);
    return std::to_string(ammoInCartridgeCount) + " / " + std::to_string(Stock());
}

int32_t RangedWeapon::Stock() const {
    return AmmoContainer ? AmmoContainer->GetAmmoCount() : AmmoOutOfCartridgeCount;
}

void RangedWeapon::AddToStock(int32_t amount) {
    if (AmmoContainer)
        AmmoContainer->SetAmmoCount(AmmoContainer->GetAmmoCount() + amount);
    else
        AmmoOutOfCartridgeCount += amount;
}

void RangedWeapon::StoreStockWhenDue() const {
    if (!AmmoContainer || EnergyCost <= 0.0f)
        return;
    const Character::CharacterController::PlayerManager* players =
        Character::CharacterController::PlayerManager::Current();
    const Ref<HitEntity>& owner = WeaponOwner();
    if (players && owner && players->DefaulPlayer() && owner == Ref<HitEntity>(players->DefaulPlayer()))
        AmmoContainer->SaveAmmo();
}

bool RangedWeapon::FriendInLineOfFire(bool humansOnly) const {
    // The player's line runs from the camera, other owners' from the muzzle along the owner's
    // forward. The cast sees only the character layer, and the first body on it that is not the
    // shooter's decides the answer; whatever stands behind it is not looked at. Without an owner,
    // camera or muzzle the answer is false.
    const Ref<HitEntity>& owner = WeaponOwner();
    if (!owner || characterLayerMask == 0)
        return false;
    engine::Ray ray;
    TargetManager* targeting = TargetManager::Instance();
    if (player) {
        if (!targeting || !targeting->Camera)
            return false;
        ray = targeting->GetCameraScreenPointToRay();
    } else {
        if (!Muzzle)
            return false;
        ray = engine::Ray(Muzzle->position(), owner->transform().forward());
    }
    // The ray from the camera passes through the shooter's own body on its way out: the cast goes on
    // past it, and past the shooter's other parts, a few times at most.
    constexpr int kPassesThroughTheShooter = 4;
    constexpr float kStepPast = 0.01f;
    float left = AttackDistance;
    for (int pass = 0; pass < kPassesThroughTheShooter && left > 0.0f; ++pass) {
        engine::physics::RaycastHit hit;
        if (!engine::physics::Physics::Raycast(ray, hit, left, characterLayerMask) || !hit.collider)
            return false;
        const Ref<HitEntity> entity = hit.collider->gameObject().GetComponentInParent<HitEntity>();
        if (entity && entity != owner && humansOnly && !entity.As<Character::CharacterController::Human>())
            return false;
        if (entity && entity != owner)
            return FactionsManager::Instance().GetRelations(entity->Faction, owner->Faction) ==
                   Relations::Friendly;
        if (!entity)
            return false;
        // Only the shooter's own parts get here. The reach shrinks by what was covered: with 50
        // metres left and an own part hit at 3, 46.99 remain. The new ray starts just past the hit
        // point so that it does not strike the same spot again.
        left -= hit.distance + kStepPast;
        ray = engine::Ray(hit.point + ray.direction * kStepPast, ray.direction);
    }
    return false;
}

RangedWeapon::RangedAttackState RangedWeapon::GetRangedAttackState() {
    // Stamped before any check, so that even a refused query keeps a big gun's models visible. The
    // order below sets the priority: a friend in the way outranks the cooldown, and the cooldown
    // outranks a running reload.
    LastGetStateTime = engine::Time::time();
    if (FriendInLineOfFire())
        return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown())
        return RangedAttackState::Idle;
    if (IsRecharging)
        return RangedAttackState::Recharge;
    if (AmmoInCartridgeCount() > 0)
        return RangedAttackState::Shoot;
    CheckRecharge();
    // The routine marks the weapon as reloading as soon as it starts, so the flag already tells
    // whether CheckRecharge began one. A stamina weapon answers Idle here instead.
    return IsRecharging && EnergyCost == 0.0f ? RangedAttackState::Recharge : RangedAttackState::Idle;
}

// Ammunition --------------------------------------------------------------------------------------------

int32_t RangedWeapon::AmmoInCartridgeCount() const {
    if (player && EnergyCost > 0.0f) {
        // Fractions of a shot are cut off: 25 stamina at a cost of 10 give 2 shots. Without a
        // stamina stat the loaded count is used.
        if (const Character::Stats::CharacterStat* stamina = PlayerWeaponStats::Stamina())
            return static_cast<int32_t>(stamina->Current / EnergyCost);
    }
    return ammoInCartridgeCount;
}

void RangedWeapon::ChangeAmmo(int32_t amount) {
    Character::Stats::CharacterStat* stamina =
        player && EnergyCost != 0.0f ? PlayerWeaponStats::Stamina() : nullptr;
    if (amount <= 0 && stamina) {
        // Whatever the amount, a shot costs EnergyCost.
        stamina->Change(-EnergyCost);
    } else if (amount <= 0) {
        ammoInCartridgeCount += amount;
    } else {
        // New ammunition goes to the stock, not the cartridge; it takes a reload to make it
        // usable.
        AddToStock(amount);
        emptyStockOffered = false;
    }
    AmmoChangedEvent.Invoke(Ref<Weapon>(this));
}

void RangedWeapon::CheckRecharge() {
    const int32_t stock = Stock();
    // Reloading needs something to draw on, room in the cartridge and an active object. The offer
    // of help further down is separate: it concerns only a player whose finite stock is empty.
    if (!IsRecharging && (stock > 0 || !IsFiniteAmmo) && ammoInCartridgeCount < AmmoCartridgeCapacity &&
        gameObject().activeInHierarchy()) {
        StartRoutine(Recharge());
    }
    if (stock > 0 || !IsFiniteAmmo || emptyStockOffered || !player)
        return;
    const Ref<HitEntity>& owner = WeaponOwner();
    const Ref<WeaponController> controller =
        owner ? owner->gameObject().GetComponent<WeaponController>() : Ref<WeaponController>();
    UI::HelpfullAdsManager* ads = UI::HelpfullAdsManager::Instance();
    if (!ads || !controller || !controller->CheckIsThisWeaponControllerWeapon(Ref<Weapon>(this)))
        return;
    // Set only once the offer can really be made. If the manager is missing or the owner's
    // controller does not hold this gun, the flag stays clear and a later query tries again.
    emptyStockOffered = true;
    ads->OfferAssistance(EnergyCost != 0.0f ? UI::HelpfullAdsType::Stamina : UI::HelpfullAdsType::Ammo, {});
}

engine::Routine RangedWeapon::Recharge() {
    RechargeStart();
    co_await engine::WaitForSeconds(RechargeDelay);
    RechargeFinish();
}

void RangedWeapon::RechargeCall() {
    // Unlike CheckRecharge, this does not look at the stock or at the room in the cartridge, so a
    // reload may run its full time and move nothing.
    if (!IsRecharging && gameObject().activeInHierarchy())
        StartRoutine(Recharge());
}

void RangedWeapon::RechargeStart() {
    IsRecharging = true;
    rechargeStartTime = engine::Time::time();
    RechargeStartedEvent.Invoke(Ref<Weapon>(this));
    if (BigGun)
        ShowModels(true);
}

void RangedWeapon::RechargeFinish() {
    // Cleared before the events go out, so that their listeners already find the reload over.
    IsRecharging = false;
    if (IsFiniteAmmo) {
        const int32_t room = std::max(AmmoCartridgeCapacity - ammoInCartridgeCount, 0);
        // With a capacity of 30, 12 loaded and 10 in stock, the room is 18 and all 10 move,
        // leaving 22 loaded and no stock. A cartridge above its capacity has room 0 and loses
        // nothing, and a negative stock moves nothing.
        const int32_t moved = std::clamp(Stock(), 0, room);
        ammoInCartridgeCount += moved;
        AddToStock(-moved);
        if (moved > 0)
            emptyStockOffered = false;
    } else {
        ammoInCartridgeCount = AmmoCartridgeCapacity;
        emptyStockOffered = false;
    }
    // Both events are raised even when no round was moved.
    AmmoChangedEvent.Invoke(Ref<Weapon>(this));
    RechargeSuccessfullEvent.Invoke(Ref<Weapon>(this));
    StoreStockWhenDue();
}

float RangedWeapon::GetRechargeStatus() const {
    // The elapsed share of the reload: 1 second into a delay of 2 gives 0.5. It is not clamped and
    // keeps growing after the end, so it is meaningful only while IsRecharging is set.
    return (engine::Time::time() - rechargeStartTime) / RechargeDelay;
}

void RangedWeapon::Discharge() {
    if (!IsFiniteAmmo) {
        ammoInCartridgeCount = 0;
        return;
    }
    // The rounds are added to the stock before the count is zeroed, or they would be lost.
    AddToStock(ammoInCartridgeCount);
    ammoInCartridgeCount = 0;
    StoreStockWhenDue();
}

// Firing ------------------------------------------------------------------------------------------------

bool RangedWeapon::PrepareAttack() {
    // The query is more than a test: on an empty cartridge it may start the reload, so a failed
    // attempt to fire can be what sets the reload going.
    if (GetRangedAttackState() != RangedAttackState::Shoot)
        return false;
    MarkAttack();
    // One round per attack, however many rays it casts.
    ChangeAmmo(-1);
    PerformAttackEvent.Invoke(Ref<Weapon>(this));
    return true;
}

namespace {

int32_t RayCount(const RangedWeapon& weapon) {
    if (weapon.RangedWeaponType != RangedWeaponType::Shotgun)
        return 1;
    // A negative count becomes 0: the shot is still spent but casts no ray.
    return std::max(weapon.ShotgunBulletsCount, 0);
}

}  // namespace

void RangedWeapon::Attack(const Ref<HitEntity>& owner) {
    if (!PrepareAttack())
        return;
    TargetManager* targeting = TargetManager::Instance();
    // The round is already spent by now, so without a camera the shot counts but hits nothing.
    if (!targeting || !targeting->Camera)
        return;
    TargetManager::ShotWeapon shot;
    shot.Muzzle = Muzzle;
    shot.AttackDistance = AttackDistance;
    shot.IgnoreMuzzleDirection = IgnoreMuzzleDirection;
    const int32_t rays = RayCount(*this);
    for (int32_t i = 0; i < rays; ++i) {
        Vector3 direction;
        // The result refers to storage shared by the casts, so it has to be reported before the
        // loop casts again.
        const CastResult& result =
            targeting->ShootFromCamera(owner, GetScatterVector(), direction, AttackDistance, &shot, true);
        ReportRay(owner, result, direction);
    }
}

void RangedWeapon::Attack(const Ref<HitEntity>& owner, const Vector3& direction) {
    if (!PrepareAttack())
        return;
    TargetManager* targeting = TargetManager::Instance();
    if (!targeting)
        return;
    const int32_t rays = RayCount(*this);
    for (int32_t i = 0; i < rays; ++i) {
        // Scatter is drawn anew for each ray. It is added to the direction and the sum is
        // normalized for the muzzle cast, so it gives the intended angle only when the direction
        // has unit length.
        const Vector3 aim = direction + GetScatterVector();
        const CastResult& result =
            Muzzle ? targeting->ShootFromAt(owner, Muzzle->position(), aim.normalized(), AttackDistance)
                   : targeting->ShootAt(owner, aim, AttackDistance);
        ReportRay(owner, result, Muzzle ? aim.normalized() : aim);
    }
}

void RangedWeapon::Attack(const Ref<HitEntity>& owner, const Ref<HitEntity>& victim) {
    // Checked before the direction overload is called, so a missing victim costs no ammunition.
    if (!victim)
        return;
    Vector3 direction;
    if (Muzzle)
        direction = (victim->transform().position() + victim->NPCShootVectorOffset() - Muzzle->position())
                        .normalized();
    else if (owner)
        direction = victim->transform().position() - owner->transform().position();
    else
        direction = victim->transform().position() - transform().position();
    Attack(owner, direction);
}

void RangedWeapon::ReportRay(const Ref<HitEntity>& owner, const CastResult& result,
                             const Vector3& direction) {
    // The result is shared by every cast: everything needed is read before anything can cast again.
    const Ref<HitEntity> victim = result.HitEntity;
    const Vector3 hitPosition = result.HitPosition;
    const Vector3 hitVector = result.HitVector;
    const float length = result.RayLength;
    if (result.TargetType == TargetType::Enemy && victim) {
        InflictDamageEvent.Invoke(Ref<Weapon>(this), owner, victim, hitPosition, hitVector, DefenceIgnorence);
        PlayHitSound(hitPosition);
    }
    MakeShootTrace(direction, length);
    // Both fields must be set before AfterAttackEvent, because LaserTracer reads them in its
    // handler to draw the beam.
    LastHitDirectionVector = direction;
    LastHitPosition = hitPosition;
    AfterAttackEvent.Invoke(Ref<Weapon>(this));
    OnShootAlarm(owner, victim);
}

Vector3 RangedWeapon::GetScatterVector() const {
    if (ScatterAngle == 0.0f)
        return Vector3::zero();
    const float r = engine::Random::Range(0.0f, 1.0f);
    const float angle = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    // Squaring r draws the rays towards the centre: r = 0.5 gives a quarter of the full radius, so
    // half of all rays land within that quarter. With a plain r, half of them would spread out to
    // half the radius.
    float radius = r * r * maxScatterRadius;
    if (player)
        radius *= PlayerWeaponStats::ScatterBullets();
    // The offset lies in the plane of the up and right axes of the muzzle, else of the owner, else
    // of the world.
    const engine::Transform* basis =
        Muzzle ? Muzzle.Get() : (WeaponOwner() ? &WeaponOwner()->transform() : nullptr);
    const Vector3 up = basis ? basis->up() : Vector3::up();
    const Vector3 right = basis ? basis->right() : Vector3::right();
    return up * (radius * std::sin(angle)) + right * (radius * std::cos(angle));
}

void RangedWeapon::MakeShootTrace(const Vector3& direction, float length) const {
    if (!Tracer)
        return;
    if (WeaponManager* manager = WeaponManager::Instance())
        manager->StartTraceSfx(Muzzle, Tracer, direction, length);
}

void RangedWeapon::OnShootAlarm(const Ref<HitEntity>& owner, const Ref<HitEntity>& victim) const {
    // By the owner's side, not the set-up's: a vehicle's gun takes the player as its owner after it is set up.
    if (!OwnerIsPlayer() || ShootAlarmRange <= 0.0f || !owner)
        return;
    const Vector3 position = Muzzle ? Muzzle->position() : transform().position();
    // The `owner` argument only has to be present; the alarm names the weapon's stored owner as
    // its source. It is raised for each ray, since ReportRay calls this every time.
    EntityManager::Instance().OverallAlarm(WeaponOwner(), victim, position, ShootAlarmRange);
}

}  // namespace Game::Weapons
