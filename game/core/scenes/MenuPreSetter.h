#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class MenuPanelManager;

// Prepares the menu as its scene is created: the game runs at normal speed again, and a menu asked to
// show the level list opens with it.
class MenuPreSetter : public engine::Behaviour {
    ENGINE_COMPONENT(MenuPreSetter)

public:
    engine::Ref<::MenuPanelManager> MenuPanelManager;
    engine::Ref<engine::anim::Animator> LevelsPanel;

    // Before any Start of the scene, so before the panel manager opens its first panel.
    void Awake() override;
};
