/*
 * Moves weapons in and out of one body's hand and turns their callbacks into sounds, flashes,
 * camera kicks, counter text and damage. An attack takes two steps: an Attack overload stores the
 * request, and AttackWithWeapon later runs it with whatever weapon is in hand by then. That weapon
 * comes from a slot or from the roster, and both routes share currentWeapon. A switch keeps one
 * order: DeInitWeapon on the old weapon, a new currentWeapon, then InitWeapon. Slot instances come
 * from the pool and leave through ReturnInstance.
 */
#include "game/weapons/controller/WeaponController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/effects/FireKick.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/factions/Faction.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/BaseSoundController.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/progression/shop/Loadout.h"
#include "game/progression/shop/PlayerStoreProfile.h"
#include "game/weapons/PlayerWeaponStats.h"
#include "game/weapons/controller/WeaponManager.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Weapons {

using engine::Ref;
using engine::Vector3;
using Shop::PlayerStoreProfile;

namespace {

// Empty both for an empty hand and for a weapon of another class, so callers need a single test.
Ref<RangedWeapon> AsRanged(const Ref<Weapon>& weapon) {
    return weapon ? weapon.As<RangedWeapon>() : Ref<RangedWeapon>();
}

}  // namespace

void WeaponController::Initialization() {
    owner = gameObject().GetComponent<HitEntity>();
    // Settled before the fists are bound, because InitWeapon may fill the ammunition counter and
    // that depends on this flag.
    player = owner && owner->Faction == ::Faction::Player;
    ActivateFists();
    if (!owner)
        engine::Log::Error("Can't find owner!");
    if (player && !AmmoText)
        engine::Log::Error("AmmoText is not set");
    if (const Ref<::BaseSoundController> sound = gameObject().GetComponent<::BaseSoundController>())
        sound->IsInGameSound = true;
    // Until a first request replaces this value, InvokedAttack logs an error and does nothing.
    attackTargetParameters.AttackMethod = AttackMethod::None;
}

// Attack requests ---------------------------------------------------------------------------------------

void WeaponController::Attack() {
    // With an empty hand the call is dropped and the earlier request stays as it was.
    if (currentWeapon)
        attackTargetParameters.AttackMethod = AttackMethod::Attack;
}

void WeaponController::Attack(const Ref<HitEntity>& entity) {
    if (!currentWeapon)
        return;
    // Only the method and the victim change; a direction left from an earlier request stays
    // stored, but InvokedAttack reads it for AttackByDirection alone.
    attackTargetParameters.AttackMethod = AttackMethod::AttackEntity;
    attackTargetParameters.Victim = entity;
}

void WeaponController::Attack(const Vector3& direction) {
    if (!currentWeapon)
        return;
    attackTargetParameters.AttackMethod = AttackMethod::AttackByDirection;
    attackTargetParameters.Direction = direction;
}

void WeaponController::AttackWithWeapon() {
    InvokedAttack();
}

void WeaponController::InvokedAttack() {
    // The request is not cleared after use, so a second call without a new request repeats the
    // same attack.
    const AttackMethod method = attackTargetParameters.AttackMethod;
    const bool supported = method == AttackMethod::Attack || method == AttackMethod::AttackByDirection ||
                           method == AttackMethod::AttackEntity;
    if (!supported) {
        engine::Log::Error("Unsupported attack method!");
        return;
    }
    if (!currentWeapon)
        return;
    switch (method) {
        case AttackMethod::Attack:
            currentWeapon->Attack(owner);
            break;
        case AttackMethod::AttackByDirection:
            currentWeapon->Attack(owner, attackTargetParameters.Direction);
            break;
        // Only AttackEntity gets here, since the check above has turned away the other values.
        default:
            currentWeapon->Attack(owner, attackTargetParameters.Victim);
            break;
    }
}

void WeaponController::MeleeWeaponAttack(int32_t attackState) {
    if (const Ref<MeleeWeapon> melee = currentWeapon ? currentWeapon.As<MeleeWeapon>() : Ref<MeleeWeapon>())
        melee->MeleeAttack(attackState);
}

// Slots -------------------------------------------------------------------------------------------------

int32_t WeaponController::EquipWeapon(const Shop::GameItemWeapon& item, int32_t slotIndex, bool temporary) {
    // Refused before anything is touched, so -1 means that the hand, the slot and the loadout are
    // unchanged.
    if (WeaponSet.Locked || !WeaponSet.Contains(slotIndex))
        return -1;
    const std::string key = Shop::Loadout::KeyFromWeaponSlot(slotIndex);
    // The slot's instance is about to go back to the pool, so the fists replace it in hand first.
    if (slotIndex == currentSlotIndex)
        ActivateFists();
    auto& loadout = PlayerStoreProfile::CurrentLoadout.Weapons;
    const auto stored = loadout.find(key);
    // A slot with no loadout entry reads as 0, the same value that UnEquipWeapon writes for an
    // emptied one.
    const int32_t previous = stored == loadout.end() ? 0 : stored->second;
    loadout[key] = item.ID;

    WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponPrefab = item.Weapon;
    UpdateWeaponSlotPlaceholder(slotIndex);
    // Read only after the placeholder update, which swaps the instance; it can be empty when the
    // pool had none to give.
    const Ref<Weapon>& instance = WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponInstance;
    if (const Ref<RangedWeapon> ranged = AsRanged(instance))
        ranged->IsFiniteAmmo = !temporary;
    else if (instance && instance.As<MeleeWeapon>())
        UpdatePlayerStats();
    if (!temporary)
        PlayerStoreProfile::SaveLoadout();

    // From slot 0 or 1 the new weapon goes straight into hand: with slot 1 current, equipping slot
    // 3 makes 3 current. With slot 2 current, equipping slot 3 leaves 2 current.
    if (currentSlotIndex == 0 || currentSlotIndex == 1)
        ChooseSlot(slotIndex);
    // Binds the current slot's instance again. This matters when the current slot was the one
    // refilled: the fists took its place above, and here the new weapon replaces them.
    DeInitWeapon(currentWeapon);
    currentWeapon = WeaponSet.Slots[static_cast<size_t>(currentSlotIndex)].WeaponInstance;
    InitWeapon();
    return previous;
}

void WeaponController::UnEquipWeapon(int32_t slotIndex) {
    if (WeaponSet.Locked || !WeaponSet.Contains(slotIndex))
        return;
    if (slotIndex == currentSlotIndex) {
        ActivateFists();
        // The fists' slot becomes the current one, so that re-reading the current slot (as equipping
        // into another slot does) finds the fists and not the emptied slot.
        const int32_t fists = WeaponSet.FirstSlotOfType(WeaponSlotTypes::None);
        if (fists >= 0)
            currentSlotIndex = fists;
    }
    // Recorded as 0, which EquipWeapon later reports as no previous item.
    PlayerStoreProfile::CurrentLoadout.Weapons[Shop::Loadout::KeyFromWeaponSlot(slotIndex)] = 0;
    WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
    slot.WeaponPrefab = nullptr;
    ReturnInstance(slot);
    PlayerStoreProfile::SaveLoadout();
}

void WeaponController::ReturnInstance(WeaponSlot& slot) {
    if (!slot.WeaponInstance)
        return;
    // Unbinds the weapon but leaves currentWeapon pointing at it, so the caller has to choose what
    // is in hand next.
    if (slot.WeaponInstance == currentWeapon)
        DeInitWeapon(currentWeapon);
    // Taken before the slot lets go of the instance, because both the pool and the destruction
    // work on the whole object.
    const Ref<engine::GameObject> object(&slot.WeaponInstance->gameObject());
    if (!GlobalComponent::PoolManager::Instance().ReturnToPool(object))
        engine::Object::Destroy(object);
    slot.WeaponInstance = nullptr;
}

void WeaponController::UpdateWeaponSlotPlaceholder(int32_t slotIndex) {
    if (!WeaponSet.Contains(slotIndex))
        return;
    WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
    // The old instance goes back before the template is checked, so a slot without a template ends
    // up with no instance. It also comes before the request below, so the pool has it back by
    // then.
    ReturnInstance(slot);
    if (!slot.WeaponPrefab)
        return;
    // At the pool's limit the slot keeps its weapon but holds no instance of it until it is filled again.
    const Ref<Weapon> instance = GlobalComponent::PoolManager::Instance().TryGetFromPool(slot.WeaponPrefab);
    if (!instance)
        return;
    engine::Transform& node = instance->transform();
    // A slot without a placeholder hangs its weapon on the body itself.
    const Ref<engine::Transform> parent = slot.Placeholder
                                              ? Ref<engine::Transform>(&slot.Placeholder->transform())
                                              : Ref<engine::Transform>(&transform());
    node.SetParent(parent, false);
    // A pooled object may still carry the pose of its last use, so rotation, position and scale
    // are all set outright. With SizeMult 1.5 the local scale is 1.5 on each axis, however often
    // the object is reused.
    node.SetLocalRotation(engine::Quaternion::identity());
    node.SetLocalPosition(Vector3::zero());
    node.SetLocalScale(Vector3(SizeMult, SizeMult, SizeMult));
    slot.WeaponInstance = instance;
    // Stays hidden until InitWeapon activates it on being chosen.
    instance->gameObject().SetActive(false);
}

void WeaponController::ChooseSlot(int32_t slotIndex) {
    if (WeaponSet.Locked || !WeaponSet.Contains(slotIndex))
        return;
    // The old weapon has to be released before the new one is bound: DeInitWeapon hides the
    // ammunition counter, and in the other order it would hide the one InitWeapon had just shown.
    // Choosing a slot without an instance leaves the hand empty, and Attack then ignores requests.
    DeInitWeapon(currentWeapon);
    currentWeapon = WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponInstance;
    InitWeapon();
    currentSlotIndex = slotIndex;
}

void WeaponController::ActivateFists() {
    DeInitWeapon(currentWeapon);
    const WeaponSlot* fists = WeaponSet.GetFirstSlotOfType(WeaponSlotTypes::None);
    // Works even while the set is locked. Without a slot of type None, or without an instance in
    // it, the hand is left empty.
    currentWeapon = fists ? fists->WeaponInstance : Ref<Weapon>();
    InitWeapon();
}

WeaponSlotTypes WeaponController::GetTargetSlot(const Weapon& weapon) {
    switch (weapon.Type) {
        case WeaponTypes::Melee:
            return WeaponSlotTypes::Melee;
        case WeaponTypes::Bullet:
            return WeaponSlotTypes::Additional;
        case WeaponTypes::Energy:
            return WeaponSlotTypes::Main;
        case WeaponTypes::Rocket:
            return WeaponSlotTypes::Heavy;
        case WeaponTypes::None:
            return WeaponSlotTypes::None;
    }
    // Reached only by a value that none of the cases names.
    return WeaponSlotTypes::Universal;
}

void WeaponController::UpdatePlayerStats() {
    if (!player)
        return;
    meleeWeaponDamageMultipler = PlayerWeaponStats::MeleeWeaponDamage();
    // Slot 1 is the only one whose melee weapon has its own stats refreshed; the multiplier above
    // applies to the player's melee hits from whichever slot.
    if (WeaponSet.Contains(1) && WeaponSet.Slots[1].WeaponInstance) {
        if (const Ref<MeleeWeapon> melee = WeaponSet.Slots[1].WeaponInstance.As<MeleeWeapon>())
            melee->UpdateStats();
    }
}

void WeaponController::UpdateAmmoText(const RangedWeapon& weapon) {
    if (player && AmmoText)
        AmmoText->SetText(weapon.AmmoCountText());
}

void WeaponController::UpdateAmmoText() {
    if (const Ref<RangedWeapon> ranged = AsRanged(currentWeapon))
        UpdateAmmoText(*ranged);
}

void WeaponController::CheckReloadOnWakeUp() {
    const Ref<RangedWeapon> ranged = AsRanged(currentWeapon);
    // Finishes the reload directly instead of starting one and waiting for it.
    if (ranged && ranged->AmmoInCartridgeCount() <= 0)
        ranged->RechargeFinish();
}

bool WeaponController::CheckIsThisWeaponControllerWeapon(const Ref<Weapon>& weapon) const {
    // Without the first test, an empty argument would match an empty hand.
    return weapon && weapon == currentWeapon;
}

void WeaponController::HideWeapon() {
    // Only the object is switched off. The callbacks stay bound, so ShowWeapon can bring the
    // weapon back without InitWeapon.
    if (currentWeapon)
        currentWeapon->gameObject().SetActive(false);
}

void WeaponController::ShowWeapon() {
    if (currentWeapon)
        currentWeapon->gameObject().SetActive(true);
}

// Binding -----------------------------------------------------------------------------------------------

void WeaponController::InitWeapon() {
    if (!currentWeapon)
        return;
    if (WeaponImage)
        WeaponImage->sprite = currentWeapon->image;
    currentWeapon->gameObject().SetActive(true);
    currentWeapon->Init();
    const Ref<WeaponController> self(this);
    using AttackDelegate = engine::Delegate<Weapon::AttackEvent>;
    using DamageDelegate = engine::Delegate<Weapon::DamageEvent>;
    // Assigned rather than added, so binding the same weapon twice still leaves one handler for
    // each event.
    currentWeapon->PerformAttackEvent = AttackDelegate::Bind(self, &WeaponController::PerformAttackEvent);
    currentWeapon->InflictDamageEvent = DamageDelegate::Bind(self, &WeaponController::InflictDamageEvent);
    const Ref<RangedWeapon> ranged = AsRanged(currentWeapon);
    // A weapon that costs energy gets neither the ammunition nor the reload callback, and its
    // counter is hidden, as it is for a melee weapon.
    if (ranged && ranged->EnergyCost == 0.0f) {
        ranged->AmmoChangedEvent = AttackDelegate::Bind(self, &WeaponController::AmmoChanged);
        ranged->RechargeStartedEvent = AttackDelegate::Bind(self, &WeaponController::RechargeStarted);
        if (AmmoText)
            AmmoText->SetEnabled(true);
        UpdateAmmoText(*ranged);
    } else if (AmmoText) {
        AmmoText->SetEnabled(false);
    }
}

void WeaponController::DeInitWeapon(const Ref<Weapon>& weapon) {
    if (!weapon)
        return;
    // Cleared before DeInit, so nothing the weapon raises while shutting down reaches this
    // controller.
    weapon->PerformAttackEvent.Clear();
    weapon->InflictDamageEvent.Clear();
    if (const Ref<RangedWeapon> ranged = AsRanged(weapon)) {
        ranged->AmmoChangedEvent.Clear();
        ranged->RechargeStartedEvent.Clear();
    }
    weapon->DeInit();
    if (AmmoText)
        AmmoText->SetEnabled(false);
    weapon->gameObject().SetActive(false);
}

// Callbacks of the weapon in hand -----------------------------------------------------------------------

void WeaponController::InflictDamageEvent(Ref<Weapon> weapon, Ref<HitEntity> attacker, Ref<HitEntity> victim,
                                          Vector3 hitPosition, Vector3 hitVector, float defenceReduction) {
    if (!weapon || !victim)
        return;
    // The melee stat scales the player's melee hits alone: at 1.5, a weapon with Damage 20 deals
    // 30, while a ranged one, or the same weapon held by another body, deals 20. The stat is the
    // value UpdatePlayerStats last stored, 1 until then.
    const float multiplier =
        player && weapon->Archetype == WeaponArchetype::Melee ? meleeWeaponDamageMultipler : 1.0f;
    victim->OnHit(weapon->WeaponDamageType, attacker, multiplier * weapon->Damage, hitPosition, hitVector,
                  defenceReduction);
}

void WeaponController::PerformAttackEvent(Ref<Weapon> weapon) {
    if (!weapon)
        return;
    weapon->PlayAttackSound(AudioSource.Get());
    // The sound plays for every weapon; the flash and the camera kick need a ranged one.
    if (const Ref<RangedWeapon> ranged = AsRanged(weapon)) {
        MakeShotFlash(ranged->Muzzle, ranged->ShotSfx);
        MakeShotFireKick(ranged->FireKickPower);
    }
}

void WeaponController::MakeShotFlash(const Ref<engine::Transform>& muzzle, ShotSFXType type) const {
    WeaponManager* manager = WeaponManager::Instance();
    if (manager && muzzle)
        manager->StartShootSFX(muzzle, type);
}

void WeaponController::MakeShotFireKick(float kickPower) const {
    // The kick moves the camera, so other bodies' shots must not cause it.
    if (!player)
        return;
    Character::CameraEffects::EffectManager* effects = Character::CameraEffects::EffectManager::Instance();
    if (!effects)
        return;
    const Ref<Character::CameraEffects::FireKick> kick =
        effects->Create<Character::CameraEffects::FireKick>();
    // Set before Play, so that the kick starts with this weapon's strength.
    kick->KickAngle = kickPower;
    kick->Play();
}

void WeaponController::AmmoChanged(Ref<Weapon> weapon) {
    if (const Ref<RangedWeapon> ranged = AsRanged(weapon))
        UpdateAmmoText(*ranged);
}

void WeaponController::RechargeStarted(Ref<Weapon> weapon) {
    if (const Ref<RangedWeapon> ranged = AsRanged(weapon))
        ranged->PlayRechargeSound(AudioSource.Get());
}

// The roster --------------------------------------------------------------------------------------------

void WeaponController::AddWeaponInList(const Ref<Weapon>& weapon) {
    // Keeps each weapon in the roster once; adding it again changes nothing.
    if (std::find(Weapons.begin(), Weapons.end(), weapon) == Weapons.end())
        Weapons.push_back(weapon);
}

void WeaponController::RemoveWeaponFromList(const Ref<Weapon>& weapon) {
    const auto it = std::find(Weapons.begin(), Weapons.end(), weapon);
    if (it == Weapons.end())
        return;
    // A melee weapon is looked for whichever entry is leaving, while the list is still complete.
    ActivateWeaponByType(WeaponArchetype::Melee);
    Weapons.erase(std::find(Weapons.begin(), Weapons.end(), weapon));
}

void WeaponController::SwitchWeapon(bool right) {
    if (Weapons.size() <= 1)
        return;
    // Stepping left from index 0 of three gives -1, which the loop lifts to 2. Stepping right from
    // 2 gives 3, which GetWeapon wraps to 0.
    int32_t index = currentWeaponIndex + (right ? 1 : -1);
    while (index < 0)
        index += static_cast<int32_t>(Weapons.size());
    InitWeapon(index);
}

void WeaponController::InitWeapon(int32_t index) {
    // Must come before GetWeapon, which overwrites currentWeapon and with it the only handle used
    // here to release the old weapon. With an empty roster the same weapon is bound again.
    DeInitWeapon(currentWeapon);
    GetWeapon(index);
    InitWeapon();
}

void WeaponController::GetWeapon(int32_t index) {
    if (Weapons.empty())
        return;
    const auto count = static_cast<int32_t>(Weapons.size());
    // The remainder of a negative number is negative in C++, hence the second step: for -1 of 3 it
    // is -1, then 2, and stays 2. For 4 of 3 it is 1, then 4, then 1.
    currentWeaponIndex = ((index % count) + count) % count;
    currentWeapon = Weapons[static_cast<size_t>(currentWeaponIndex)];
}

Ref<Weapon> WeaponController::GetWeapon(std::string_view name) const {
    if (Weapons.empty())
        return nullptr;
    for (const Ref<Weapon>& weapon : Weapons) {
        if (weapon && weapon->gameObject().name() == name)
            return weapon;
    }
    // The fallback may bear another name, so a caller needing an exact match has to compare it.
    return Weapons.front();
}

bool WeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
    // A lone weapon is not activated even when its archetype fits.
    if (Weapons.size() <= 1)
        return false;
    for (size_t i = 0; i < Weapons.size(); ++i) {
        const Ref<Weapon>& weapon = Weapons[i];
        if (!weapon || weapon->Archetype != archetype)
            continue;
        if (archetype == WeaponArchetype::Ranged) {
            const Ref<RangedWeapon> ranged = AsRanged(weapon);
            // Passes over an empty gun and keeps looking: in a roster of knife, empty rifle and
            // loaded pistol, asking for Ranged binds index 2.
            if (!ranged || ranged->AmmoCount() <= 0)
                continue;
        }
        InitWeapon(static_cast<int32_t>(i));
        return true;
    }
    return false;
}

}  // namespace Game::Weapons
