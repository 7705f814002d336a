/*
 * Equips a humanoid body to move: its animator gets a newly built humanoid controller, and an
 * animation controller added to the body gets that animator, the ground layers and two friction
 * materials made here for each body.
 */
#include "content/animators/HumanoidMovement.h"

#include <memory>

#include "content/animators/HumanoidController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicMaterial.h"

namespace content {
namespace {

std::shared_ptr<engine::physics::PhysicMaterial> Friction(const char* name, float friction) {
    auto material = std::make_shared<engine::physics::PhysicMaterial>(name);
    material->staticFriction = friction;
    material->dynamicFriction = friction;
    // The smaller friction wins under Minimum, so 0 slides on ground of 0.6; the larger wins under
    // Maximum, so 1 still grips there.
    material->frictionCombine = friction == 0.0f ? engine::physics::PhysicMaterial::Combine::Minimum
                                                 : engine::physics::PhysicMaterial::Combine::Maximum;
    return material;
}

}  // namespace

int HumanoidGroundLayers() {
    return engine::LayerMask::GetMask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"});
}

engine::Ref<Game::Character::CharacterController::AnimationController> AddHumanoidMovement(
    engine::GameObject& body, engine::anim::Animator& animator) {
    animator.SetRuntimeAnimatorController(HumanoidController());
    // Keeps the animator in step with physics, where the caller also drives the mover by calling
    // Move.
    animator.SetUpdateMode(engine::anim::AnimatorUpdateMode::AnimatePhysics);

    const auto mover = body.AddComponent<Game::Character::CharacterController::AnimationController>();
    mover->MainAnimator = engine::Ref<engine::anim::Animator>(animator);
    mover->advancedSettings.GroundLayerMask = HumanoidGroundLayers();
    mover->advancedSettings.zeroFrictionMaterial = Friction("ZeroFriction", 0.0f);
    mover->advancedSettings.highFrictionMaterial = Friction("HighFriction", 1.0f);
    return mover;
}

}  // namespace content
