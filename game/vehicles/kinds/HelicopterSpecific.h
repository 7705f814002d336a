#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/vehicles/VehicleSpecific.h"

namespace Game::Vehicle {

// A helicopter's interior part, with its animated cabin door.
class HelicopterSpecific : public VehicleSpecific {
    ENGINE_COMPONENT(HelicopterSpecific)

public:
    static constexpr const char* OpenCabineTrigger = "Open";
    // True while the cabin opens for getting in, false for getting out.
    static constexpr const char* EnterAnimatorBool = "EnterIn";

    HelicopterSpecific() = default;
    HelicopterSpecific(const HelicopterSpecific&) = default;

    engine::Ref<engine::anim::Animator> CabinAnimator;
    // Seconds: the cabin's animation when the pilot gets out.
    float GetOutAnimationTime = 1.5f;
};

}  // namespace Game::Vehicle
