#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "game/core/pool/IInitable.h"
#include "game/vehicles/VehicleSpecific.h"

namespace Game::Vehicle {

// A car's interior part, with its animated doors, lights and sounds.
class CarSpecific : public VehicleSpecific, public GlobalComponent::IInitable {
    ENGINE_COMPONENT(CarSpecific)

public:
    static constexpr const char* LeftDoorOpenTrigger = "LeftOpen";
    static constexpr const char* RightDoorOpenTrigger = "RightOpen";
    // True while a door opens for getting in, false for getting out.
    static constexpr const char* EnterInCarAnimatorBool = "EnterInCar";

    CarSpecific() = default;
    CarSpecific(const CarSpecific&) = default;

    engine::Ref<engine::anim::Animator> CarAnimator;
    // Seconds: the length of the door animation.
    float GetOutAnimationTime = 3.0f;
    // Added to every engine pitch.
    float PitchOffset = 0.0f;
    // Lit while braking.
    std::vector<engine::Ref<engine::GameObject>> Taillights;
    std::shared_ptr<engine::audio::AudioClip> GearShiftSound;
    std::shared_ptr<engine::audio::AudioClip> BrakeSound;
    // One clip per gear; the first is the engine's idle.
    std::vector<std::shared_ptr<engine::audio::AudioClip>> EngineSounds;
    // Interior renderers that take the body colour.
    std::vector<engine::Ref<engine::render::Renderer>> BodyRenderers;

    // The interior takes the body colour of the car the player is using.
    void Init() override;
    // The doors close again: the animator's tree takes the template's poses.
    void DeInit() override;
};

}  // namespace Game::Vehicle
