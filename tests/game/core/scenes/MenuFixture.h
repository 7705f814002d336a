/*
 * Gives menu tests a panel manager and a click sound on one object, on top of the base fixture's
 * engine and scenes. Panels come from a helper as inactive objects sharing one animator
 * controller. Two further helpers read the separate signs of an open panel, the object's active
 * flag and the animator's "Open" flag.
 */
#pragma once

#include <memory>
#include <string>

#include "content/animators/PanelController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "game/core/scenes/MenuPanelManager.h"
#include "tests/game/core/scenes/SceneFlowFixture.h"

namespace game_test {

// A panel manager with a click sound, and a way to make panels for it.
class MenuFixture : public SceneFlowFixture {
protected:
    MenuFixture() {
        const engine::Ref<engine::GameObject> object = engine::GameObject::Create("Panels");
        click = object->AddComponent<engine::audio::AudioSource>();
        // If the source could start by itself, isPlaying would no longer tell that a panel change
        // caused the click.
        click->playOnAwake = false;
        click->SetClip(engine::audio::ClipLibrary::Get("ui_click"));
        panels = object->AddComponent<::MenuPanelManager>();
    }

    // An inactive panel, as the scenes hold every panel but the open one.
    engine::Ref<engine::anim::Animator> MakePanel(const std::string& name) {
        const engine::Ref<engine::GameObject> object = engine::GameObject::Create(name);
        object->SetActive(false);
        const auto animator = object->AddComponent<engine::anim::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        return animator;
    }

    static bool Shown(const engine::Ref<engine::anim::Animator>& panel) {
        return panel->gameObject().activeSelf();
    }
    static bool Open(const engine::Ref<engine::anim::Animator>& panel) { return panel->GetBool("Open"); }

    // Set before the members of a derived fixture, whose initialisers call MakePanel and need it.
    std::shared_ptr<engine::anim::AnimatorController> controller = content::PanelController();
    engine::Ref<engine::audio::AudioSource> click;
    engine::Ref<::MenuPanelManager> panels;
};

}  // namespace game_test
