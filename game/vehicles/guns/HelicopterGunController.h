#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Image.h"

class HitEntity;

namespace Game::Weapons {
class RangedWeapon;
class RangeWeaponProjectile;
class Weapon;
}  // namespace Game::Weapons

namespace Game::Vehicle {

class DrivableHelicopter;
class HelicopterController;
class VehicleStatus;

// The guns a helicopter carries while it is flown, on a pooled template of their own: a machine gun on
// "Fire" and a rocket launcher on "Fire2" that fires from the helicopter's launch points in turn, both
// aimed through the camera's crosshair and never backwards. They fire only in the air.
class HelicopterGunController : public engine::Behaviour {
    ENGINE_COMPONENT(HelicopterGunController)

public:
    static constexpr const char* MinigunShootStateName = "Fire";
    static constexpr const char* LauncherShootStateName = "Fire2";

    HelicopterGunController() = default;
    // Designer values; the guns and links of a flight belong to each instance.
    HelicopterGunController(const HelicopterGunController& other);

    engine::Ref<Weapons::RangedWeapon> MinigunPrefab;
    engine::Ref<Weapons::RangeWeaponProjectile> LauncherPrefab;

    std::vector<engine::Ref<engine::GameObject>> launcherPoints;
    int32_t currentLauncherPointIndex = 0;
    engine::Ref<Weapons::RangedWeapon> minigunInstance;
    engine::Ref<Weapons::RangeWeaponProjectile> launcherInstance;
    engine::Ref<DrivableHelicopter> currentHelicopter;
    engine::Ref<HelicopterController> helicopterController;
    engine::Ref<VehicleStatus> vehStatus;
    engine::Ref<engine::ui::Image> shootIndicator;
    engine::Ref<engine::audio::AudioSource> audioSource;

    // Throws, naming the helicopter, when it lacks the points its guns are mounted on.
    void Init(const engine::Ref<DrivableHelicopter>& drivableHelicopter, const engine::Ref<HitEntity>& driver);
    void DeInit();

    void Awake() override;
    void FixedUpdate() override;

private:
    void CheckMounts(const DrivableHelicopter& helicopter) const;
    void TakeMinigun(const engine::Ref<HitEntity>& driver);
    void TakeLauncher(const engine::Ref<HitEntity>& driver);
    void Shoot(Weapons::RangedWeapon& weapon);
    void OnMinigunDamage(engine::Ref<Weapons::Weapon> weapon, engine::Ref<HitEntity> owner,
                         engine::Ref<HitEntity> victim, engine::Vector3 hitPosition, engine::Vector3 hitVector,
                         float defenceReduction);
    void OnAttackSound(engine::Ref<Weapons::Weapon> weapon);
    void OnLauncherAttack(engine::Ref<Weapons::Weapon> weapon);
};

}  // namespace Game::Vehicle
