#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/BlendTree.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/Motion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace test_support {

// A controller whose base layer has the one state `state`, playing `motion`.
inline std::shared_ptr<engine::anim::AnimatorController> OneStateController(
    const std::string& name, const std::string& state, std::shared_ptr<engine::anim::Motion> motion) {
    auto controller = std::make_shared<engine::anim::AnimatorController>(name);
    controller->AddLayer("Base Layer").stateMachine.AddState(state, std::move(motion));
    return controller;
}

// Idle, walk and run blended by the float "Forward": 0 stands, 0.5 walks, 1 runs.
inline std::shared_ptr<engine::anim::AnimatorController> LocomotionController(
    const engine::anim::HumanoidClips& clips, const std::string& name) {
    using namespace engine::anim;
    auto locomotion = std::make_shared<BlendTree>("Locomotion");
    locomotion->blendParameter = "Forward";
    locomotion->AddChild(clips.idle, 0.0f);
    locomotion->AddChild(clips.walk, 0.5f);
    locomotion->AddChild(clips.run, 1.0f);
    auto controller = std::make_shared<AnimatorController>(name);
    controller->AddParameter("Forward", AnimatorControllerParameterType::Float);
    controller->AddLayer("Base Layer").stateMachine.AddState("Grounded", locomotion);
    return controller;
}

// Builds the humanoid rig under `body` and adds an animator with the humanoid avatar running
// `controller`. Bodies of a crowd may share one avatar.
inline engine::Ref<engine::anim::Animator> AnimateHumanoid(
    engine::GameObject& body, std::shared_ptr<engine::anim::AnimatorController> controller,
    std::shared_ptr<engine::anim::Avatar> avatar = engine::anim::HumanoidRig::CreateAvatar()) {
    engine::anim::HumanoidRig::Build(engine::Ref<engine::Transform>(&body.transform()));
    const engine::Ref<engine::anim::Animator> animator = body.AddComponent<engine::anim::Animator>();
    animator->SetAvatar(std::move(avatar));
    animator->SetRuntimeAnimatorController(std::move(controller));
    return animator;
}

}  // namespace test_support
