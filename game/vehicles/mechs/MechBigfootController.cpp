/*
 * Adds turn sounds to the walking mech and turns on its side-rotation buttons. The sounds share
 * timerForSpecialSound with the base class: while it is above zero no new turn sound starts, and
 * the base Footsteps counts it down instead of playing steps.
 */
#include "game/vehicles/mechs/MechBigfootController.h"

#include "engine/audio/AudioSource.h"
#include "game/core/controls/MechControlPanel.h"

namespace PalmoraGames::Mech {

void MechBigfootController::Init(const engine::Ref<Game::Vehicle::DrivableVehicle>& drivableVehicle) {
    MechController::Init(drivableVehicle);
    Game::GlobalComponent::MechControlPanel::Instance().EnableToSideRotationButtons();
}

void MechBigfootController::PlayTurnSound(const std::shared_ptr<engine::audio::AudioClip>& clip) {
    if (timerForSpecialSound > 0.0f || !clip)
        return;
    if (engine::audio::AudioSource* source = EngineAudioSource.Get()) {
        source->SetClip(clip);
        // Footsteps leave their own pitch on this source. At 1 the clip lasts exactly its length,
        // which is the time the timer below allows for it.
        source->SetPitch(1.0f);
        source->Play();
    }
    timerForSpecialSound = clip->length();
}

void MechBigfootController::Footsteps() {
    if (inputs.right90 || inputs.left90)
        PlayTurnSound(toSideRotation);
    if (inputs.move.y <= turnBackInputValue)
        PlayTurnSound(toBackRotation);
    // Called last, so that a turn sound started above already holds the steps back in this same
    // call.
    MechController::Footsteps();
}

}  // namespace PalmoraGames::Mech
