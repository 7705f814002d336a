#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/Light.h"
#include "game/weapons/ShotSFXType.h"
#include "game/weapons/controller/GunSFX.h"

namespace Game::Weapons {

// The scene's shot visuals: the muzzle flash light, the muzzle particles of each kind of shot, the bullet
// traces, and the weapon-choice panel.
class WeaponManager : public engine::Behaviour {
    ENGINE_COMPONENT(WeaponManager)

public:
    engine::Ref<engine::render::Light> FlashLight;
    engine::Ref<GunSFX> GunShotSfx;
    engine::Ref<GunSFX> LaserShotSfx;
    engine::Ref<GunSFX> AlternativeLaserShotSfx;
    bool DoFlash = true;
    // Seconds the flash stays lit after a shot.
    float FlashDuration = 0.1f;
    engine::Ref<engine::GameObject> chooseWeaponPanel;

    // None before the scene's manager woke.
    static WeaponManager* Instance();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Lights the flash at the muzzle and bursts the particles of the shot's kind along its forward axis.
    void StartShootSFX(const engine::Ref<engine::Transform>& parent, ShotSFXType type);
    void StopShootSFX();
    // Takes the light and the particles back from a body about to be replaced.
    void ResetShootSFX();
    engine::Ref<GunSFX> GetShotSFX(ShotSFXType type) const;
    // Only the muzzle and the direction matter: the trace particles are shared by every shot.
    void StartTraceSfx(const engine::Ref<engine::Transform>& parent,
                       const engine::Ref<engine::GameObject>& trace, const engine::Vector3& direction,
                       float length);
    void CloseWeaponPanel();

    bool IsFlashing() const { return isFlashing; }

private:
    static void ResetStatics();

    static engine::Ref<WeaponManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    float flashTimeout = 0.0f;
    bool isFlashing = false;
};

}  // namespace Game::Weapons
