#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace Game::Vehicle {

// A model's sound set, read by the car controller.
class VehicleSound : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleSound)

public:
    VehicleSound() = default;
    VehicleSound(const VehicleSound&) = default;

    std::shared_ptr<engine::audio::AudioClip> GearShiftSound;
    // One clip per gear.
    std::vector<std::shared_ptr<engine::audio::AudioClip>> EngineSounds;
};

}  // namespace Game::Vehicle
