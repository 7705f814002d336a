#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/vehicles/mechs/MechInputs.h"

namespace Game::Character::Input {
class InputManager;
}

namespace Game::Mech {
class DrivableMech;
class MechAnimationController;
}  // namespace Game::Mech

namespace PalmoraGames::Mech {

// The pooled driving controller of a mech: each physics step it reads the move stick, the fire button and
// the turn buttons and hands them to the mech's animation, which walks it, and plays the mech's steps.
class MechController : public Game::Vehicle::VehicleController {
    ENGINE_COMPONENT(MechController)

public:
    // Input lengths and values that pick the footsteps' pitch factor.
    static constexpr float TurnOnSpotMaxForward = 0.45f;
    static constexpr float TurnOnSpotMinTurn = 0.75f;
    static constexpr float DiagonalInputLength = 1.25f;
    static constexpr float WalkingInput = 0.2f;

    MechController() { VehicleType = Game::Vehicle::VehicleType::Mech; }
    // Designer values; the drive's links belong to each instance.
    MechController(const MechController& other);

    int32_t GroundMask = 0;
    std::shared_ptr<engine::audio::AudioClip> FootStepsClip;
    std::shared_ptr<engine::audio::AudioClip> IdleClip;
    std::shared_ptr<engine::audio::AudioClip> StadUp;
    std::shared_ptr<engine::audio::AudioClip> SitDown;
    float IdlePitch = 0.8f;
    float minMovePitch = 0.4f;
    float maxMovePitch = 1.2f;
    // Seconds left of a turn sound; the footsteps wait while it runs.
    float timerForSpecialSound = 0.0f;
    engine::Ref<Game::Mech::DrivableMech> drivableMech;
    engine::Ref<Game::Mech::MechAnimationController> animationController;
    engine::Ref<Game::Character::Input::InputManager> inputManager;
    Game::Mech::MechInputs inputs;

    void Init(const engine::Ref<Game::Vehicle::DrivableVehicle>& drivableVehicle) override;
    using VehicleController::DeInit;
    void DeInit(DeInitCallback callbackAfterDeInit) override;
    void FixedUpdate() override;
    virtual void Footsteps();

    // Maps value from the old range onto the new one.
    static float NormalizeValue(float value, float minNewRange, float maxNewRange, float minOldRange,
                                float maxOldRange);

protected:
    // The pitch factor of the footsteps for this step's input.
    float FootstepsFactor() const;
    void PlayAtController(const std::shared_ptr<engine::audio::AudioClip>& clip) const;

private:
    void ReadInputs();
};

}  // namespace PalmoraGames::Mech
