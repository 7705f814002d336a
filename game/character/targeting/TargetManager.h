#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/targeting/CastResult.h"

namespace Game::Character::CharacterController {

// Behind every shot that travels along a ray: keeps the crosshair, looks for an auto-aim target under it
// twice a second and slides the crosshair onto it, turns the crosshair into a shot ray from a muzzle, and
// classifies what a ray hits for the shooter's side.
class TargetManager : public engine::Behaviour {
    ENGINE_COMPONENT(TargetManager)
public:
    // What a shot needs of the weapon that fires it.
    struct ShotWeapon {
        // None: the shot starts at the camera (or, for a humanoid, at its hold point).
        engine::Ref<engine::Transform> Muzzle;
        // At or below 0: the camera's far clip distance.
        float AttackDistance = 0.0f;
        bool IgnoreMuzzleDirection = false;
    };

    static constexpr float VehiclePierceRange = 4.0f;
    static constexpr std::string_view AutoAimKey = "AutoAim";

    // The scene's targeting, or none before it was created.
    static TargetManager* Instance();
    // The body the player plays, standing or lying as its ragdoll: never an auto-aim target.
    static bool IsPlayersBody(const engine::Ref<::HitEntity>& entity);

    TargetManager();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A camera-aimed shot over the weapon's attack distance; the shot direction is not returned. Given no
    // weapon, either form shoots from the player's gun in hand, when there is one.
    const CastResult& ShootFromCamera(const engine::Ref<::HitEntity>& owner,
                                      const engine::Vector3& scatterVector,
                                      const ShotWeapon* customWeapon = nullptr);
    const CastResult& ShootFromCamera(const engine::Ref<::HitEntity>& owner,
                                      const engine::Vector3& scatterVector, engine::Vector3& shotDirVector,
                                      float maxShotDistance, const ShotWeapon* customWeapon,
                                      bool humanoidShoot);
    const CastResult& ShootAt(const engine::Ref<::HitEntity>& owner, const engine::Vector3& direction,
                              float maxShootDistance);
    const CastResult& ShootFromAt(const engine::Ref<::HitEntity>& owner, const engine::Vector3& fromPos,
                                  const engine::Vector3& direction, float maxShootDistance);
    // Classifies the first thing the ray meets on the shooting layers; the result is shared by every cast.
    const CastResult& CastWithRay(const engine::Ref<::HitEntity>& owner, const engine::Ray& ray,
                                  float maxDistance);

    // The aim point's offset from the auto-aim target in world axes; zero without a target.
    engine::Vector3 TargetLocalOffset() const;
    engine::Vector3 RopeAimPosition() const { return ropeAimPosition; }
    engine::Vector3 CurrCrosshairPosition() const;
    engine::Ray GetCameraScreenPointToRay() const;

    // Bound to the settings switch: flips auto-aim, shows and stores it, and puts the crosshair back.
    void ChangeAutoAim();
    void LoadAutoAim();
    void SaveAutoAim() const;
    // One auto-aim search: the living body under the crosshair's rest point, if any.
    void AutoAimSearch();

    int AimingLayerMask = engine::physics::Physics::kDefaultRaycastLayers;
    int ShootingLayerMask = engine::physics::Physics::kDefaultRaycastLayers;
    bool HideCrosshair = false;
    CastResult castResult;
    engine::Ref<engine::ui::Image> CrosshairImage;
    engine::Color CrosshairColor = engine::Color::white();
    engine::Ref<engine::ui::RectTransform> CrosshairStart;
    float autoAimPositioningSpeed = 1.0f;
    float aimingUpdateRate = 0.5f;
    engine::Vector3 crosshairImagePosition;
    bool UseAutoAim = false;
    engine::Ref<engine::ui::Toggle> AutoAimToggle;
    bool MoveCrosshair = true;
    bool ColorCrosshair = true;
    engine::Ref<engine::Transform> AutoAimTarget;
    engine::Ref<engine::render::Camera> Camera;
    engine::Vector3 HumanoidWeaponHoldPosition{0.0f, 1.0f, 0.0f};
    engine::Vector3 ropeAimPosition;
    engine::Vector3 autoAimOffset;

    static int chatacterLayerNumber;

private:
    float FarClip() const;
    // The gun in the current player body's hand as a shot needs it; none when the hand holds no gun.
    static std::optional<ShotWeapon> PlayerWeapon();
    engine::Vector3 CrosshairRest() const;
    static bool IsVehicle(const ::HitEntity& entity);
    bool RaycastPastEmptyTriggers(const engine::Ref<::HitEntity>& owner, const engine::Ray& ray,
                                  engine::physics::RaycastHit& hit, float maxDistance) const;
    static void ResetStatics();

    static engine::Ref<TargetManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::CharacterController
