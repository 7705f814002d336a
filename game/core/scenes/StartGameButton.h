#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LoadSceneController;
class MenuPanelManager;

// The menu's start button: a first start is offered the training, a later one starts a new game.
class StartGameButton : public engine::Behaviour {
    ENGINE_COMPONENT(StartGameButton)

public:
    // Hidden once the game is loading.
    engine::Ref<engine::GameObject> Background;
    engine::Ref<::LoadSceneController> LoadSceneController;
    engine::Ref<::MenuPanelManager> MenuPanelManager;
    engine::Ref<engine::anim::Animator> LoadingPanelAnimator;
    engine::Ref<engine::anim::Animator> TrainingPanelAnimator;

    void OnClick();
};
