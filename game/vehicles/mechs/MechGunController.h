#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Image.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "game/weapons/ranged/RangedWeapon.h"

class HitEntity;

namespace Game::Vehicle {
class VehicleStatus;
}

namespace Game::Mech {

class DrivableMech;

// A mech's weapons for one drive: two guns fired together and a launcher, all pooled ranged weapons
// mounted on the mech, fired from the camera's aim with whoever sits in the driver's seat as their owner.
class MechGunController : public engine::Behaviour {
    ENGINE_COMPONENT(MechGunController)

public:
    static constexpr std::string_view FirstWeaponShootStateName = "Fire";
    static constexpr std::string_view SecondWeaponShootStateName = "Fire2";
    // Below this cosine between the mech's forward axis and a shot, the shot goes backwards enough.
    static constexpr float BackwardShotDot = -0.2f;

    MechGunController() = default;
    // Designer values; the mounted weapons belong to each instance.
    MechGunController(const MechGunController& other);

    bool LimitedShotDirections = false;
    // Degrees: half the width of the cone.
    int32_t PermittedAngleForShooting = 25;
    engine::Ref<Weapons::RangedWeapon> RangedWeaponPrefab;
    engine::Ref<Weapons::RangeWeaponProjectile> LauncherPrefab;
    // The object's own when unset.
    engine::Ref<engine::audio::AudioSource> audioSource;
    engine::Ref<Weapons::RangedWeapon> rangedWeapon1;
    engine::Ref<Weapons::RangedWeapon> rangedWeapon2;
    engine::Ref<Weapons::RangeWeaponProjectile> rangeWeaponProjectile;
    engine::Ref<engine::ui::Image> RechargeIndicator;
    engine::Ref<Vehicle::VehicleStatus> vehStatus;
    engine::Ref<DrivableMech> currentMech;

    // `driver` is not used: the seat is looked up on the mech whenever the weapons fire.
    void Init(const engine::Ref<DrivableMech>& drivableMech, const engine::Ref<HitEntity>& driver);
    void DeInit();
    bool DirectionPermittedForShooting(const engine::Vector3& shootingDirection) const;
    void HomingMissileLaunch(const engine::Ref<HitEntity>& hitEntity, const engine::Vector3& targetPosition);
    void WeaponAttackEvent(const engine::Ref<Weapons::Weapon>& weapon);
    void OverallWeaponAttackEvent(const engine::Ref<Weapons::Weapon>& weapon);
    void InflictDamageEvent(const engine::Ref<Weapons::Weapon>& weapon, const engine::Ref<HitEntity>& owner,
                            const engine::Ref<HitEntity>& victim, const engine::Vector3& hitPos,
                            const engine::Vector3& hitVector, float defenceReduction);
    // The seat the weapons fire for; none while nobody sits there.
    engine::Ref<HitEntity> Driver() const;

    void Awake() override;
    void Update() override;

private:
    void MountLauncher();
    void MountGuns();
    engine::Ref<Weapons::RangedWeapon> MountGun(const engine::Ref<engine::Transform>& point);
    void BindOwner(const engine::Ref<HitEntity>& driver);
    static void RestartUnder(Weapons::RangedWeapon& weapon, const engine::Ref<HitEntity>& driver);
    void LauncherShot(const engine::Ref<HitEntity>& driver);
    void GunVolley(const engine::Ref<HitEntity>& driver);
    void ShootGun(Weapons::RangedWeapon& gun, const engine::Ref<HitEntity>& driver);
    void ReturnWeapon(engine::Ref<Weapons::RangedWeapon> weapon);

    // The seat the weapons were last started for.
    engine::Ref<HitEntity> boundDriver;
    bool ownerBound = false;
};

}  // namespace Game::Mech
