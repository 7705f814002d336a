#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine::render {
class Material;
}

namespace content::characters {

// Seconds the transformation clip lasts, as long as the transformer's sequence waits for it.
inline constexpr float kTransformationSeconds = 3.54f;

// The model a robot shows while it turns into its car: the car's boxes (hood, trunk, cabin, four wheels)
// that the clip "Transformation" folds from the car's shape at its start into a standing robot at its
// end. Played forwards it turns the car into the robot, backwards the robot into the car. The animator
// takes the bool "Transformating" (the clip plays while set) and the float "SpeedMultipler" (its speed
// and direction).
class TransformationModel {
public:
    TransformationModel() = delete;

    // Built hidden under parent, in the frame of the body whose car stands on the body's origin.
    static engine::Ref<engine::GameObject> Build(const engine::Ref<engine::Transform>& parent,
                                                 const std::shared_ptr<engine::render::Material>& paint);
    static std::shared_ptr<engine::anim::AnimatorController> Controller();
};

}  // namespace content::characters
