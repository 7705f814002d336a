#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/vehicles/mechs/MechController.h"

namespace PalmoraGames::Mech {

// The mech with on-screen side-turn buttons and the sounds of its turns.
class MechBigfootController : public MechController {
    ENGINE_COMPONENT(MechBigfootController)

public:
    // The forward input at or below which the turn-around sound plays.
    static constexpr float turnBackInputValue = -0.8f;

    MechBigfootController() = default;
    MechBigfootController(const MechBigfootController& other) = default;

    std::shared_ptr<engine::audio::AudioClip> toSideRotation;
    std::shared_ptr<engine::audio::AudioClip> toBackRotation;

    void Init(const engine::Ref<Game::Vehicle::DrivableVehicle>& drivableVehicle) override;
    void Footsteps() override;

private:
    // Plays the turn's sound when no other is running; its length holds the footsteps back.
    void PlayTurnSound(const std::shared_ptr<engine::audio::AudioClip>& clip);
};

}  // namespace PalmoraGames::Mech
