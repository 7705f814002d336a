/*
 * Drives a mech: reads the player's input, hands it to the animation controller and chooses the
 * sound of the engine source. Init links the controller to its mech and stands it up, and DeInit
 * sits it down and drops the links. In between, FixedUpdate handles the sound before it reads new
 * input, so footsteps follow the input of the previous step. The inputs and the special-sound
 * timer are shared with derived controllers, which use them to play sounds of their own.
 */
#include "game/vehicles/mechs/MechController.h"

#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/controls/Controls.h"
#include "game/core/input/InputManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/vehicles/mechs/DrivableMech.h"
#include "game/vehicles/mechs/MechAnimationController.h"

namespace PalmoraGames::Mech {

using engine::Ref;
using engine::Vector2;
using Game::Character::Input::InputManager;
using Game::Character::Input::InputType;
using Game::GlobalComponent::Controls;
using Game::Mech::DrivableMech;
using Game::Mech::MechAnimationController;

// Copies settings only. The links, the inputs and the timer belong to a single drive, and Init
// sets them.
MechController::MechController(const MechController& other)
    : VehicleController(other),
      GroundMask(other.GroundMask),
      FootStepsClip(other.FootStepsClip),
      IdleClip(other.IdleClip),
      StadUp(other.StadUp),
      SitDown(other.SitDown),
      IdlePitch(other.IdlePitch),
      minMovePitch(other.minMovePitch),
      maxMovePitch(other.maxMovePitch) {}

void MechController::Init(const Ref<Game::Vehicle::DrivableVehicle>& drivableVehicle) {
    VehicleController::Init(drivableVehicle);
    drivableMech = drivableVehicle.As<DrivableMech>();
    inputManager = engine::MakeRef(InputManager::Instance());
    // The controller is reused through the pool, so what the last drive left must go: an old timer
    // would mute the first footsteps, and old input would play steps before any is read.
    timerForSpecialSound = 0.0f;
    inputs = {};
    // Searches upward, so the controller has to hang under the mech before Init is called.
    // Otherwise the link stays null and the mech neither stands up nor walks.
    animationController = gameObject().GetComponentInParent<MechAnimationController>(true);
    if (animationController) {
        animationController->SetEnabled(true);
        animationController->StandUp();
    }
    PlayAtController(StadUp);
}

void MechController::PlayAtController(const std::shared_ptr<engine::audio::AudioClip>& clip) const {
    if (Game::GlobalComponent::PointSoundManager* sounds = Game::GlobalComponent::PointSoundManager::Instance())
        sounds->PlayCustomClipAtPoint(transform().position(), clip, nullptr);
}

void MechController::FixedUpdate() {
    if (!IsInitialized)
        return;
    if (drivableMech && drivableMech->DeepInWater) {
        if (Game::Character::PlayerInteractionsManager* manager = Game::Character::PlayerInteractionsManager::Current())
            manager->GetOutFromVehicle(false);
        // Out of the mech, the controller is on its way back to the pool.
        if (!IsInitialized)
            return;
    }
    Footsteps();
    ReadInputs();
    if (animationController)
        animationController->Move(inputs);
}

void MechController::ReadInputs() {
    // Without an input manager the stick reads as centred, and the mech stands still.
    inputs.move = inputManager ? inputManager->GetInput<Vector2>(InputType::Move, Vector2::zero()) : Vector2::zero();
    inputs.fire = Controls::GetButton("Fire");
    inputs.right90 = Controls::GetButton("TurnRight");
    inputs.left90 = Controls::GetButton("TurnLeft");
}

// Scales the stick's length for the footstep pitch. Turning on the spot gets the highest factor. A
// diagonal stick gets 0.7 because its vector is longer: (1, 1) has a length of 1.41, which comes
// down to about 0.99.
float MechController::FootstepsFactor() const {
    const Vector2& move = inputs.move;
    if (std::abs(move.y) <= TurnOnSpotMaxForward && std::abs(move.x) >= TurnOnSpotMinTurn)
        return 1.2f;
    return move.magnitude() >= DiagonalInputLength ? 0.7f : 1.0f;
}

void MechController::Footsteps() {
    // Returning here leaves the source alone, so a special sound is not cut off by the footstep or
    // idle clip.
    if (timerForSpecialSound > 0.0f) {
        timerForSpecialSound -= engine::Time::fixedDeltaTime();
        return;
    }
    engine::audio::AudioSource* source = EngineAudioSource.Get();
    if (source == nullptr)
        return;
    // The audio clock at the start of the step, in single precision.
    const float clock = static_cast<float>(engine::audio::AudioModule::Get().dspTime());
    const Vector2& move = inputs.move;
    if (std::abs(move.y) > WalkingInput || std::abs(move.x) > WalkingInput) {
        // Dividing by 1.2, the largest factor, makes a full turn on the spot reach exactly
        // maxMovePitch. With pitches from 0.8 to 1.4, that turn gives 1.4, while walking straight
        // at full stick gives 0.8 + 0.6 / 1.2 = 1.3.
        const float pitch =
            minMovePitch + move.magnitude() * FootstepsFactor() * (maxMovePitch - minMovePitch) / 1.2f;
        // The clip is set only when it differs, so steps already playing are not interrupted on
        // each physics step.
        if (source->clip() != FootStepsClip)
            source->SetClip(FootStepsClip);
        source->SetPitch(pitch);
        if (!source->isPlaying())
            source->PlayScheduled(clock + pitch);
        return;
    }
    // The idle sound belongs to a mech with a working animation controller; without one, the
    // source is left as it is.
    if (!animationController || !animationController->isActiveAndEnabled())
        return;
    if (source->clip() != IdleClip)
        source->SetClip(IdleClip);
    source->SetPitch(IdlePitch);
    if (!source->isPlaying())
        source->PlayScheduled(clock + IdlePitch);
}

void MechController::DeInit(DeInitCallback callbackAfterDeInit) {
    if (MainRigidbody)
        MainRigidbody->ResetInertiaTensor();
    // One last Move with a centred stick zeroes the animator's walking values, so the mech does
    // not walk on while it sits down. This has to happen before the link is cleared below.
    inputs.move = Vector2::zero();
    if (animationController) {
        animationController->Move(inputs);
        animationController->Down();
    }
    PlayAtController(SitDown);
    animationController = nullptr;
    drivableMech = nullptr;
    // Comes last because the base class takes over the callback, which must not be used here after
    // the move. The links are gone by then, so nothing run from there can reach the old mech
    // through them.
    VehicleController::DeInit(std::move(callbackAfterDeInit));
}

// Maps a value linearly from the old range to the new one, with the new range given first: 5 from
// 0..10 into 1..2 gives 1.5. Nothing is clamped, so 15 gives 2.5. The old bounds must differ, or
// the division is by zero.
float MechController::NormalizeValue(float value, float minNewRange, float maxNewRange, float minOldRange,
                                     float maxOldRange) {
    return (maxNewRange - minNewRange) * (value - minOldRange) / (maxOldRange - minOldRange) + minNewRange;
}

}  // namespace PalmoraGames::Mech
