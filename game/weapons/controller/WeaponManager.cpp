/*
 * Shows muzzle flashes and shot particles for every body through one shared instance.
 * StartShootSFX hangs the single light on the firing muzzle and starts a countdown, which Update
 * runs down before putting the light out. The light therefore belongs to the latest shot, and
 * ResetShootSFX has to bring it home before the body carrying it goes away.
 */
#include "game/weapons/controller/WeaponManager.h"

#include "engine/core/Time.h"
#include "game/weapons/controller/TraceSFX.h"

namespace Game::Weapons {

using engine::Ref;

Ref<WeaponManager> WeaponManager::instance;
const engine::StaticResetRegistrar WeaponManager::s_reset{&WeaponManager::ResetStatics};

void WeaponManager::ResetStatics() {
    instance = nullptr;
}

WeaponManager* WeaponManager::Instance() {
    return instance ? instance.Get() : nullptr;
}

void WeaponManager::Awake() {
    instance = Ref<WeaponManager>(this);
    if (FlashLight)
        FlashLight->intensity = 0.0f;
}

void WeaponManager::OnDestroy() {
    // A newer manager may already be registered and must not be dropped.
    if (instance.Get() == this)
        instance = nullptr;
}

void WeaponManager::Update() {
    if (!DoFlash || !isFlashing)
        return;
    flashTimeout -= engine::Time::deltaTime();
    // With a duration of 0.1 and frames of 0.04 seconds, the time left goes 0.06, 0.02, -0.02, so
    // the third frame ends the flash.
    if (flashTimeout < 0.0f)
        StopShootSFX();
}

void WeaponManager::StartShootSFX(const Ref<engine::Transform>& parent, ShotSFXType type) {
    if (!parent)
        return;
    if (FlashLight) {
        engine::Transform& light = FlashLight->transform();
        light.SetParent(parent, false);
        light.SetLocalPosition(engine::Vector3::zero());
        FlashLight->intensity = 1.0f;
    }
    isFlashing = true;
    // A shot during a flash restarts the full countdown.
    flashTimeout = FlashDuration;
    if (const Ref<GunSFX> sfx = GetShotSFX(type))
        sfx->Emit(parent->position(), parent->forward());
}

void WeaponManager::StopShootSFX() {
    if (!isFlashing)
        return;
    if (FlashLight)
        FlashLight->intensity = 0.0f;
    isFlashing = false;
}

void WeaponManager::ResetShootSFX() {
    StopShootSFX();
    const Ref<engine::Transform> home(&transform());
    // Left under the old body, the light would be destroyed along with it.
    if (FlashLight)
        FlashLight->transform().SetParent(home, false);
    for (const Ref<GunSFX>& sfx : {GunShotSfx, LaserShotSfx, AlternativeLaserShotSfx}) {
        if (sfx)
            sfx->transform().SetParent(home, false);
    }
}

Ref<GunSFX> WeaponManager::GetShotSFX(ShotSFXType type) const {
    switch (type) {
        case ShotSFXType::AlternativeLaser:
            return AlternativeLaserShotSfx;
        case ShotSFXType::Laser:
            return LaserShotSfx;
        // Kinds without a case of their own use the gun particles.
        default:
            return GunShotSfx;
    }
}

void WeaponManager::StartTraceSfx(const Ref<engine::Transform>& parent,
                                  const Ref<engine::GameObject>& /*trace*/, const engine::Vector3& direction,
                                  float /*length*/) {
    TraceSFX* traces = TraceSFX::Instance();
    if (traces && parent)
        traces->Emit(parent->position(), direction);
}

void WeaponManager::CloseWeaponPanel() {
    if (chooseWeaponPanel)
        chooseWeaponPanel->SetActive(false);
}

}  // namespace Game::Weapons
