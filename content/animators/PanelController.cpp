#include "content/animators/PanelController.h"

#include "engine/anim/AnimatorCondition.h"

namespace content {

using engine::anim::AnimatorConditionMode;
using engine::anim::AnimatorController;
using engine::anim::AnimatorControllerParameterType;

std::shared_ptr<AnimatorController> PanelController() {
    auto controller = std::make_shared<AnimatorController>("Panel");
    controller->AddParameter("Open", AnimatorControllerParameterType::Bool);
    auto& machine = controller->AddLayer("Base Layer").stateMachine;
    machine.AddState("Closed").AddTransition("Opened").AddCondition(AnimatorConditionMode::If, 0.0f, "Open");
    machine.AddState("Opened").AddTransition("Closed").AddCondition(AnimatorConditionMode::IfNot, 0.0f,
                                                                    "Open");
    controller->Validate();
    return controller;
}

}  // namespace content
