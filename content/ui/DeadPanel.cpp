/*
 * Builds the player's death screen out of UI objects and wires it to the components that run it.
 * The panel's images and text start invisible or empty, and the panel itself is inactive. A
 * separate world object then receives references to these parts along with the fade and typing
 * settings. The game screen gets an animator too, because the panel manager is handed its panels
 * as animators.
 */
#include "content/ui/DeadPanel.h"

#include <memory>
#include <string>

#include "content/animators/PanelController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/core/scenes/Constants.h"
#include "game/core/scenes/LoadSceneController.h"
#include "game/core/scenes/MenuPanelManager.h"

namespace content::ui {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::anim::Animator;
using engine::ui::DefaultControls;
using engine::ui::Image;
using engine::ui::RectTransform;

// Black with zero alpha, so raising alpha alone darkens the view without tinting it.
const engine::Color kClear(0.0f, 0.0f, 0.0f, 0.0f);
const engine::Color kMessageColor(0.9f, 0.15f, 0.1f, 1.0f);

// The game screen only needs to be a panel the manager can close: it stays as it is while shown.
std::shared_ptr<engine::anim::AnimatorController> ScreenController() {
    auto controller = std::make_shared<engine::anim::AnimatorController>("GameScreen");
    controller->AddParameter("Open", engine::anim::AnimatorControllerParameterType::Bool);
    // No transition reads "Open", so changing it leaves the screen in this one state.
    controller->AddLayer("Base Layer").stateMachine.AddState("Shown");
    controller->Validate();
    return controller;
}

Ref<Image> AddBlackScreen(const Ref<engine::Transform>& panel, const std::string& name) {
    const Ref<Image> image = DefaultControls::CreatePanel(panel, name);
    image->sprite = nullptr;
    image->SetColor(kClear);
    return image;
}

Ref<Animator> AddPanelAnimator(GameObject& object, std::shared_ptr<engine::anim::AnimatorController> controller) {
    const Ref<Animator> animator = object.AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(std::move(controller));
    return animator;
}

}  // namespace

void AddPlayerDeath(const Ref<engine::Transform>& game) {
    const Ref<Animator> screen = AddPanelAnimator(game->gameObject(), ScreenController());

    // Parented beside the game screen, not under it, so the two can be shown and hidden
    // independently.
    const Ref<Image> deadPanel = DefaultControls::CreatePanel(game->parent(), "DeadPanel");
    deadPanel->sprite = nullptr;
    deadPanel->SetColor(kClear);
    const Ref<engine::Transform> panel = MakeRef(deadPanel->transform());
    const Ref<Image> black = AddBlackScreen(panel, "BlackScreen");
    // Empty at first; the text to type is given to the death manager as DeadMessage below.
    const Ref<engine::ui::Text> message = DefaultControls::CreateText(panel, "DeadMessage", "", 96);
    message->alignment = engine::ui::TextAnchor::MiddleCenter;
    message->SetColor(kMessageColor);
    message->gameObject().GetComponent<RectTransform>()->Stretch();
    // Added after the message because later siblings draw on top: this one can cover the text,
    // while the first stays behind it.
    const Ref<Image> black2 = AddBlackScreen(panel, "BlackScreen2");
    const Ref<Animator> deadAnimator = AddPanelAnimator(deadPanel->gameObject(), PanelController());
    deadPanel->gameObject().SetActive(false);

    // Kept outside the dead panel, so its components are not inactive along with the hidden panel.
    const Ref<GameObject> holder = GameObject::Create("PlayerDieManager");
    const Ref<MenuPanelManager> panels = holder->AddComponent<MenuPanelManager>();
    panels->FirstOpen = screen;
    const Ref<LoadSceneController> reload = holder->AddComponent<LoadSceneController>();
    reload->SceneToLoad = Constants::Scenes::Game;
    const auto deaths = holder->AddComponent<Game::Character::CharacterController::PlayerDieManager>();
    deaths->LoadSceneController = reload;
    // Filled by position: both black images have the same type, so swapping them would still
    // compile but reverse their roles.
    deaths->Links = {panels, deadAnimator, black, message, black2};
    deaths->BlackScreenLevel = 0.8f;
    deaths->FadeSpeed = 0.1f;
    deaths->DeadMessage = "YOU ARE DEAD";
    deaths->TextTypingDelay = 0.2f;
    deaths->WaitingTime = 1.0f;
}

}  // namespace content::ui
