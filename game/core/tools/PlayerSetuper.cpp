/*
 * Fits a player body to the screen and managers in three separate steps. SwitchModel swaps the
 * visible model and carries the hand placeholders over, SetUpManagers points the camera and
 * minimap at the body, and SetUpUI lends it the default body's displays and buttons before showing
 * or hiding controls to suit its abilities. No state is kept here: everything comes from the
 * helpers passed in and from scene lookups, and most missing pieces are skipped so that the rest
 * is still wired.
 */
#include "game/core/tools/PlayerSetuper.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/abilities/SuperKick.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerSetuperHelper.h"
#include "game/core/controls/ControlsPanelManager.h"
#include "game/ui/minimap/MiniMap.h"
#include "game/weapons/controller/WeaponController.h"

namespace Game::Tools {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

// The game screen's root: the object holding "Canvas".
constexpr const char* kUIRootName = "UI";

// A missing parent or child is passed over, so callers can hand in the result of a failed lookup
// directly.
void ShowChild(const Ref<Transform>& parent, const std::string& path, bool shown) {
    if (!parent)
        return;
    if (const Ref<Transform> child = parent->Find(path))
        child->gameObject().SetActive(shown);
}

// Turns the runtime_error from Instance() into null, which lets SetUpUI leave out the vehicle
// panels; other exceptions still pass through.
GlobalComponent::ControlsPanelManager* PanelManager() {
    try {
        return &GlobalComponent::ControlsPanelManager::Instance();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

// Both models must contain these exact bone paths below their root; on a rig without them the
// placeholders are not moved.
constexpr const char* kRightHand = "metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R";
constexpr const char* kLeftHand = "metarig/hips/spine/chest/shoulder.L/upper_arm.L/forearm.L/hand.L";

// Moves a placeholder from the old model's hand to the same hand of the new model, keeping its local pose.
void MovePlaceholder(const Transform& oldModel, const Transform& newModel, const char* hand,
                     const char* name) {
    const Ref<Transform> oldHand = oldModel.Find(hand);
    const Ref<Transform> newHand = newModel.Find(hand);
    const Ref<Transform> placeholder = oldHand ? oldHand->Find(name) : Ref<Transform>();
    if (!placeholder || !newHand)
        return;
    // The local pose is read before the parent changes and written back after it, so the
    // placeholder sits in the new hand exactly as it sat in the old one, whatever reparenting does
    // to the pose.
    const engine::Vector3 position = placeholder->localPosition();
    const engine::Quaternion rotation = placeholder->localRotation();
    placeholder->SetParent(newHand);
    placeholder->SetLocalPosition(position);
    placeholder->SetLocalRotation(rotation);
}

}  // namespace

Ref<GameObject> PlayerSetuper::SwitchModel(const PlayerSetuperHelper& playerSetupHelperInstance,
                                           const Ref<GameObject>& newModelPrefab,
                                           const Ref<Transform>& oldModel) {
    if (!newModelPrefab || !oldModel)
        return nullptr;
    const Ref<GameObject> model = engine::Object::Instantiate(newModelPrefab, oldModel->position(),
                                                              oldModel->rotation(), oldModel->parent());
    // Each placeholder is moved on its own, so one that the old hand lacks does not hold back the
    // others.
    MovePlaceholder(*oldModel, model->transform(), kRightHand, "WeaponsPlaceholder");
    MovePlaceholder(*oldModel, model->transform(), kRightHand, "HookPlaceholder");
    MovePlaceholder(*oldModel, model->transform(), kLeftHand, "LeftWeaponsPlaceholder");
    for (const Ref<engine::render::SkinnedMeshRenderer>& renderer :
         model->GetComponentsInChildren<engine::render::SkinnedMeshRenderer>(true)) {
        renderer->shadowCastingMode = engine::render::ShadowCastingMode::On;
        renderer->receiveShadows = false;
    }
    // The robot-and-car transformer takes the new model as its robot once transformation is in.
    const Ref<Character::CharacterController::AnimationController>& animation =
        playerSetupHelperInstance.AnimationController;
    // Without an animation controller the new model is still returned, already placed and holding
    // the placeholders.
    if (!animation)
        return model;
    animation->CharacterModel = model;
    const Ref<engine::anim::Animator> animator = model->GetComponentInChildren<engine::anim::Animator>(true);
    // The main animator stays the one in use and only takes over the new model's avatar, so its
    // animations drive the new skeleton. If either animator is missing, the avatar it has is kept.
    if (animator && animation->MainAnimator)
        animation->MainAnimator->SetAvatar(animator->avatar());
    return model;
}

// A root given by the caller wins; the search by name is only the fallback and may find nothing.
Ref<GameObject> PlayerSetuper::FindUIRoot(Ref<GameObject> uigo) {
    if (uigo)
        return uigo;
    return GameObject::Find(kUIRootName);
}

void PlayerSetuper::SetUpManagers(const PlayerSetuperHelper& playerSetupHelperInstance,
                                  Ref<GameObject> uigo) {
    // The stat-upgrade panels of the screen go to the upgrade manager once the screen offers them.
    static_cast<void>(FindUIRoot(std::move(uigo)));
    const Ref<Character::CharacterController::Player>& body = playerSetupHelperInstance.PlayerScript;
    if (!body)
        return;
    const Ref<Transform> target(body->transform());
    // The camera and the minimap are looked up separately, so a scene with only one of them still
    // gets that one set.
    if (auto* cameras = engine::Object::FindObjectOfType<Character::CameraManager>().Get())
        cameras->SetCameraTarget(target);
    if (auto* map = engine::Object::FindObjectOfType<MiniMap::MiniMap>().Get())
        map->SetTarget(target);
}

void PlayerSetuper::SetUpUI(const PlayerSetuperHelper& playerSetupHelperInstance,
                            const PlayerSetuperHelper& defaultHelper, Ref<GameObject> uigo) {
    const Ref<GameObject> root = FindUIRoot(std::move(uigo));
    const Ref<Character::CharacterController::Player>& body = playerSetupHelperInstance.PlayerScript;
    const Ref<Character::CharacterController::Player>& original = defaultHelper.PlayerScript;
    // When the body is the default one it already owns these displays, so there is nothing to
    // borrow.
    if (body && original && body != original) {
        body->Health.StatDisplay = original->Health.StatDisplay;
        body->stats.stamina.StatDisplay = original->stats.stamina.StatDisplay;
    }
    const Ref<Weapons::WeaponController>& weapons = playerSetupHelperInstance.WeaponController;
    const Ref<Weapons::WeaponController>& originalWeapons = defaultHelper.WeaponController;
    if (weapons && originalWeapons && weapons != originalWeapons) {
        weapons->AmmoText = originalWeapons->AmmoText;
        weapons->WeaponImage = originalWeapons->WeaponImage;
    }
    if (body && original && body != original) {
        const auto kick = body->GetComponentInChildren<Character::SuperKick>(true);
        const auto originalKick = original->GetComponentInChildren<Character::SuperKick>(true);
        if (kick && originalKick)
            kick->SuperKickButton = originalKick->SuperKickButton;
    }

    const Ref<Character::CharacterController::AnimationController>& animation =
        playerSetupHelperInstance.AnimationController;
    const Ref<Character::CharacterController::AnimationController>& originalAnimation =
        defaultHelper.AnimationController;
    // The button lists must be borrowed before the loops below, which work on whatever lists the
    // controller then holds.
    if (animation && originalAnimation && animation != originalAnimation) {
        animation->SprintButton = originalAnimation->SprintButton;
        animation->ShootRopeButtons = originalAnimation->ShootRopeButtons;
        animation->FlyInputs = originalAnimation->FlyInputs;
    }
    // Runs for the default body too, because the buttons are shared: a body without the rope hides
    // what an earlier one with it had shown, and the other way round. The flying inputs follow
    // SuperFly in the same manner.
    if (animation) {
        for (const Ref<GameObject>& button : animation->ShootRopeButtons) {
            if (button)
                button->SetActive(playerSetupHelperInstance.Rope);
        }
        for (const Ref<GameObject>& input : animation->FlyInputs) {
            if (input)
                input->SetActive(playerSetupHelperInstance.SuperFly);
        }
    }

    // A body with at least one listed panel counts as a transforming one, and for it the
    // transformation button replaces the buttons for getting in and out of vehicles.
    const bool transforming = !playerSetupHelperInstance.TransformationControlsPanels.empty();
    if (root) {
        const Ref<Transform> onGround =
            root->transform().Find(std::string(CharacterControls) + "OnGroundControls");
        ShowChild(onGround, "Transformation", transforming);
        ShowChild(onGround, "GetInButton", !transforming);
    }
    GlobalComponent::ControlsPanelManager* panels = PanelManager();
    // The on-foot buttons above are already set by now; only the vehicle panels depend on the
    // manager.
    if (panels == nullptr)
        return;
    const auto& listed = playerSetupHelperInstance.TransformationControlsPanels;
    // Goes through every panel rather than just the listed ones, so buttons left over from the
    // previous body are hidden. With only Car listed, Car shows its transformation button, the
    // other four hide theirs, and all five hide GetOutButton. With nothing listed, all five show
    // GetOutButton and no transformation button.
    for (const GlobalComponent::ControlsType kind : allControlsPanels) {
        const Ref<Transform> panel = panels->GetControlPanel(kind);
        const bool onThisPanel =
            transforming && std::find(listed.begin(), listed.end(), kind) != listed.end();
        ShowChild(panel, "Transformation", onThisPanel);
        ShowChild(panel, "GetOutButton", !transforming);
    }
}

}  // namespace Game::Tools
