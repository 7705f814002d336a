#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/character/attack/RangedAttackState.h"
#include "game/character/targeting/CastResult.h"
#include "game/weapons/RangedWeaponType.h"
#include "game/weapons/ShotSFXType.h"
#include "game/weapons/Weapon.h"

namespace Game::Weapons {

class JointAmmoContainer;

// Every gun: it decides whether a shot may go now, refuses to fire into friends, spends ammunition from a
// cartridge that a timed reload refills from its stock, casts its rays through the targeting service,
// reports each hit to its holder, and raises the noise alarm of the player's shots.
class RangedWeapon : public Weapon {
    ENGINE_COMPONENT(RangedWeapon)

public:
    using RangedAttackState = Character::CharacterController::RangedAttackState;

    static constexpr std::string_view MuzzleName = "Muzzle";
    // Seconds without use after which a big gun hides its models.
    static constexpr float TimeToDisableBigGunModel = 1.0f;

    RangedWeapon() { Archetype = WeaponArchetype::Ranged; }
    RangedWeapon(const RangedWeapon& other);

    Weapons::RangedWeaponType RangedWeaponType = Weapons::RangedWeaponType::Pistol;
    // The models show only while the gun is in use.
    bool BigGun = false;
    ShotSFXType ShotSfx = ShotSFXType::Gun;
    // When set, each ray of a shot shows the shared trace; only its presence matters.
    engine::Ref<engine::GameObject> Tracer;
    std::shared_ptr<engine::audio::AudioClip> RechargeSound;
    // Rays per shot of a shotgun.
    int32_t ShotgunBulletsCount = 8;
    // Seconds a reload takes.
    float RechargeDelay = 1.0f;
    // Degrees: the half-angle of the scatter cone.
    float ScatterAngle = 0.0f;
    // The camera kick of the player's shots.
    float FireKickPower = 0.0f;
    // False: the cartridge refills without a stock and the counter shows no stock.
    bool IsFiniteAmmo = true;
    // Metres around the player's shots that NPC hear; 0 or less: none.
    float ShootAlarmRange = 10.0f;
    engine::Ref<engine::Transform> Muzzle;
    bool IgnoreMuzzleDirection = false;
    // True while a reload runs.
    bool IsRecharging = false;
    // The shared stock a player's gun draws on, taken by AmmoType when it is bound; none for other owners
    // and for kinds without a stock, which draw on their own.
    engine::Ref<JointAmmoContainer> AmmoContainer;
    // Metres from which NPC fighters start shooting with it.
    float RangedFireDistanceNPC = 15.0f;
    int32_t AmmoCartridgeCapacity = 1;
    // Shots loaded.
    int32_t ammoInCartridgeCount = 1;
    // The weapon's own stock.
    int32_t AmmoOutOfCartridgeCount = 1;
    // Stamina per shot for the player; non-zero marks a stamina weapon.
    float EnergyCost = 0.0f;
    engine::Vector3 LastHitDirectionVector;
    engine::Vector3 LastHitPosition;
    float LastGetStateTime = 0.0f;

    engine::Event<AttackEvent> AmmoChangedEvent;
    engine::Event<AttackEvent> RechargeStartedEvent;
    engine::Event<AttackEvent> RechargeSuccessfullEvent;
    // After each ray of a shot.
    engine::Event<AttackEvent> AfterAttackEvent;

    void Awake() override;
    void Init() override;
    // Whose shots these are follows the owner: the player's alarm goes with it.
    void SetWeaponOwner(const engine::Ref<HitEntity>& owner) override;
    void Update() override;
    void OnDisable() override;

    // For the player's stamina weapon, the shots its stamina pays for.
    virtual int32_t AmmoInCartridgeCount() const;
    virtual void SetAmmoInCartridgeCount(int32_t count) { ammoInCartridgeCount = count; }
    // Stock and cartridge together.
    virtual int32_t AmmoCount() const { return Stock() + ammoInCartridgeCount; }
    // "loaded / stock", or the loaded count alone for endless ammunition.
    virtual std::string AmmoCountText() const;
    // Idle while cooling down, Recharge while reloading, Shoot with a shot loaded; with an empty cartridge
    // it starts a reload when there is stock to reload from. ShootInFriendly, whatever else holds, while a
    // friend stands in the line of fire.
    virtual RangedAttackState GetRangedAttackState();
    // A negative amount spends shots, a positive one adds to the stock.
    virtual void ChangeAmmo(int32_t amount);

    // Spends a shot when the state allows it.
    bool PrepareAttack();
    void Attack(const engine::Ref<HitEntity>& owner) override;
    void Attack(const engine::Ref<HitEntity>& owner, const engine::Vector3& direction) override;
    void Attack(const engine::Ref<HitEntity>& owner, const engine::Ref<HitEntity>& victim) override;

    bool IsCartridgeEmpty() const { return AmmoInCartridgeCount() <= 0; }
    // Added to a unit aim direction: its length is the tangent of the deviation.
    engine::Vector3 ScatterVector() const { return GetScatterVector(); }
    engine::Vector3 GetScatterVector() const;
    float MaxScatterRadius() const { return maxScatterRadius; }

    void CheckRecharge();
    // The reload: marks the weapon reloading at once, then finishes after RechargeDelay of game time.
    engine::Routine Recharge();
    void RechargeCall();
    void RechargeStart();
    // Moves what the stock holds, up to the cartridge's room, into the cartridge; an endless weapon fills it.
    void RechargeFinish();
    float GetRechargeStatus() const;
    // Empties the cartridge back into the stock.
    void Discharge();
    void SetScatterCalculateFromMuzzle() { scatterCalculateFromMuzzle = true; }
    void PlayRechargeSound(engine::audio::AudioSource* source) const { PlaySound(source, RechargeSound); }
    void MakeShootTrace(const engine::Vector3& direction, float length) const;
    void OnShootAlarm(const engine::Ref<HitEntity>& owner, const engine::Ref<HitEntity>& victim) const;

    // The layer named "Character" and its mask, looked up on the first Init of any ranged weapon.
    static int CharacterLayerNumber() { return charactetLayerNumber; }

protected:
    // The container's count, else the weapon's own stock.
    int32_t Stock() const;
    void AddToStock(int32_t amount);
    // Whether a friend of the owner stands in the line of fire within AttackDistance; with `humansOnly`,
    // only a friend that is a humanoid body counts.
    bool FriendInLineOfFire(bool humansOnly = false) const;

    bool player = false;

private:
    static void ResetStatics();
    // What every ray of a shot does with its result.
    void ReportRay(const engine::Ref<HitEntity>& owner,
                   const Character::CharacterController::CastResult& result,
                   const engine::Vector3& direction);
    void ShowModels(bool show) const;
    // The default player body's stamina guns store their stock after a reload or a discharge; every other
    // change of a stock lives in memory only.
    void StoreStockWhenDue() const;

    float rechargeStartTime = 0.0f;
    bool scatterCalculateFromMuzzle = false;
    float maxScatterRadius = 0.0f;
    // Set once the player was offered help for an empty stock; cleared when ammunition comes in again, so
    // the offer comes once each time the stock runs out rather than on every state query.
    bool emptyStockOffered = false;

    static int charactetLayerNumber;
    static int characterLayerMask;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Weapons
