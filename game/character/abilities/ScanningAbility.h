#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"
#include "game/character/player/VehicleAboveCollider.h"

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character::CharacterController {
class AnimationController;
class Player;
}  // namespace Game::Character::CharacterController

namespace Game::Character {

// Scanning a vehicle that carries a transformer form the player does not own yet: near one, the scan button
// shows; a press plays a short scan, and when it completes the player is given the form's item, told so
// in the message log, granted experience and the scan is announced to quests and achievements.
class ScanningAbility : public engine::Behaviour {
    ENGINE_COMPONENT(ScanningAbility)

public:
    static constexpr float MaxScanDistance = 10.0f;
    static constexpr int32_t ScanExperience = 100;

    static bool IsInScanState() { return isInScanState; }

    ScanningAbility() = default;
    // Designer values only: the target, the timer and the beam belong to each instance.
    ScanningAbility(const ScanningAbility& other);

    engine::Ref<engine::GameObject> ScanButton;
    engine::Ref<engine::ui::Slider> ScanSlider;
    // The scan's length, and the pause after a completed one before the button shows again.
    float TimeOffsetForAnimation = 0.5f;
    std::shared_ptr<engine::audio::AudioClip> SuccessfullSound;
    engine::Ref<CharacterController::AnimationController> animationController;
    engine::Ref<engine::GameObject> ParticleSystemPrefab;
    engine::Ref<engine::Transform> TargetForParticle;
    engine::Ref<engine::GameObject> ScaningSuccessEffect;
    engine::Ref<engine::audio::AudioSource> ScanningAudio;

    const engine::Ref<Vehicle::DrivableVehicle>& Target() const { return target; }
    float Timer() const { return timer; }
    // Every condition of the button holds.
    bool CanScan() const;

    // Starts a scan; the scan button calls it.
    void Scanning();
    // Stops a running scan without a reward, as when the body turns into a car.
    void InterruptScanning();

    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;

private:
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;
    static bool isInScanState;

    CharacterController::Player* CurrentPlayer();
    // A vehicle whose form exists in the catalogue and is not owned yet.
    static bool Offers(const Vehicle::DrivableVehicle& vehicle);
    void StartScanning();
    void StopScanning();
    void SliderProcessing();
    void TakeItem();
    void EnableButton();
    void GroundCheck();
    void DistanceCheck();
    void Forget();

    engine::Ref<CharacterController::Player> player;
    engine::Ref<Vehicle::DrivableVehicle> target;
    VehicleAboveCollider vehicles;
    engine::Ref<engine::GameObject> particleSystemGameObject;
    float distance = 0.0f;
    float timer = 0.0f;
    bool isAbleToScan = false;
    bool isGrounded = false;
    bool isEnoughClose = false;
    // This component's own scan runs (the static flag is shared by every body's).
    bool scanning = false;
};

}  // namespace Game::Character
