#include "content/scenes/GamePlayer.h"

#include <string>

#include "content/templates/Players.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/character/abilities/ScanningAbility.h"
#include "game/character/abilities/SuperKick.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/player/PlayerSetuperHelper.h"
#include "game/core/tools/PlayerSwitchTest.h"
#include "game/ui/indicators/DangerIndicator.h"
#include "game/weapons/controller/WeaponController.h"

namespace content {
namespace {

using engine::GameObject;
using engine::MakeRef;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using Game::Character::CharacterController::Player;

// test-ground.md: the start point, facing +Z.
const Vector3 kStartPoint(0.0f, 0.0f, -10.0f);

Ref<GameObject> AddBody(std::string_view templateName) {
    return engine::Object::Instantiate(engine::Templates::Get(templateName), kStartPoint,
                                       engine::Quaternion::identity());
}

// A red panel across the top of the screen with the warning's text.
void AddDangerIndicator(const Ref<engine::Transform>& game) {
    const Ref<engine::ui::RectTransform> holder = engine::ui::RectTransform::Create("DangerIndicator", game);
    holder->Stretch();
    const Ref<engine::ui::RectTransform> panel =
        engine::ui::RectTransform::Create("Panel", MakeRef(holder->transform()));
    panel->SetAnchorMin(Vector2(0.25f, 0.78f));
    panel->SetAnchorMax(Vector2(0.75f, 0.86f));
    // Its anchors alone: the default size would spread it into the weapons button at the top right.
    panel->SetSizeDelta(Vector2::zero());
    const Ref<engine::ui::Image> image = panel->gameObject().AddComponent<engine::ui::Image>();
    image->SetColor(engine::Color(0.8f, 0.1f, 0.1f, 0.6f));
    image->raycastTarget = false;
    const Ref<engine::ui::Text> text =
        engine::ui::DefaultControls::CreateText(MakeRef(panel->transform()), "Text", "", 36);
    // Inactive while its designer values are set: the indicator reads them when it wakes.
    holder->gameObject().SetActive(false);
    const auto indicator = holder->gameObject().AddComponent<Game::UI::DangerIndicator>();
    indicator->Panel = Ref<GameObject>(panel->gameObject());
    indicator->Text = text;
    indicator->MinAlpha = 0.3f;
    holder->gameObject().SetActive(true);
}

// The ammunition counter of the weapon in hand, at the top right under the corner buttons, above the
// control panels' move buttons. The weapons have no icons yet, so the screen shows none. It belongs to the
// on-foot controls: in a vehicle, and as the robot's car, the weapon is put away and its count goes with them.
void AddAmmoText(const Ref<engine::Transform>& game, const Ref<Player>& body) {
    const Ref<engine::Transform> character = game->Find("Controls/Character");
    const Ref<engine::ui::Text> ammo =
        engine::ui::DefaultControls::CreateText(character ? character : game, "AmmoText", "", 32);
    ammo->alignment = engine::ui::TextAnchor::MiddleCenter;
    const Ref<engine::ui::RectTransform> rect = ammo->gameObject().GetComponent<engine::ui::RectTransform>();
    rect->SetAnchorMin(Vector2(1.0f, 1.0f));
    rect->SetAnchorMax(Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(Vector2(320.0f, 40.0f));
    rect->SetAnchoredPosition(Vector2(-195.0f, -215.0f));
    body->GetComponent<Game::Weapons::WeaponController>()->AmmoText = ammo;
}

// The on-foot and flying buttons that the body's moves show, hide and reset.
void WireMoveButtons(const Ref<engine::Transform>& game, const Ref<Player>& body) {
    const Ref<engine::Transform> character = game->Find("Controls/Character");
    // The body links its own controller only when it is initialised, after the scene is built.
    const auto animation = body->GetComponent<Game::Character::CharacterController::AnimationController>();
    if (!character || !animation)
        return;
    const auto object = [&character](const char* path) {
        const Ref<engine::Transform> found = character->Find(path);
        return found ? Ref<GameObject>(found->gameObject()) : Ref<GameObject>();
    };
    animation->SprintButton = object("OnGroundControls/Sprint");
    animation->ShootRopeButtons = {object("OnGroundControls/ShootRope")};
    animation->FlyInputs = {object("OnGroundControls/Fly"), object("Flying/Fly")};
    // Hidden until the kick is equipped and has something within reach.
    if (const auto kick = body->GetComponentInChildren<Game::Character::SuperKick>(true)) {
        kick->SuperKickButton = object("OnGroundControls/SuperKick");
        if (kick->SuperKickButton)
            kick->SuperKickButton->SetActive(false);
    }
}

// A vehicle panel's own get-out button leaves the vehicle as the car panel's does.
void WireGetOutButton(const Ref<engine::Transform>& out, const Ref<Game::Character::PlayerInteractionsManager>& manager) {
    const auto button = out ? out->GetComponent<engine::ui::Button>() : nullptr;
    if (button)
        button->onClick.AddListener([manager] {
            if (manager)
                manager->GetOutFromVehicle(false);
        });
}

// The get-in button of the on-foot panel and the car panel's get-out button, for the vehicle entry.
void WireVehicleButtons(const Ref<engine::Transform>& game) {
    auto* interactions = Game::Character::PlayerInteractionsManager::Current();
    const Ref<engine::Transform> in = game->Find("Controls/Character/OnGroundControls/GetInButton");
    const Ref<engine::Transform> out = game->Find("Controls/Car/GetOutButton");
    if (interactions == nullptr || !in || !out)
        return;
    const Ref<Game::Character::PlayerInteractionsManager> manager(interactions);
    manager->GetInVehicleButton = MakeRef(in->gameObject());
    manager->GetOutVehicleButton = MakeRef(out->gameObject());
    if (const auto button = in->GetComponent<engine::ui::Button>())
        button->onClick.AddListener([manager] {
            if (manager)
                manager->GetIntoVehicle();
        });
    if (const auto button = out->GetComponent<engine::ui::Button>())
        button->onClick.AddListener([manager] {
            if (manager)
                manager->GetOutFromVehicle(false);
        });
    WireGetOutButton(game->Find("Controls/Tank/GetOutButton"), manager);
}

// Every body's scanning ability shows the on-foot panel's scan button and progress bar.
void WireScanControls(const Ref<engine::Transform>& game, const std::vector<Ref<PlayerSetuperHelper>>& bodies) {
    const Ref<engine::Transform> button = game->Find("Controls/Character/OnGroundControls/ScanButton");
    const Ref<engine::Transform> slider = game->Find("Controls/Character/OnGroundControls/ScanSlider");
    for (const Ref<PlayerSetuperHelper>& body : bodies) {
        const Ref<Game::Character::ScanningAbility> scan = body ? body->ScanningAbilityScript : nullptr;
        if (!scan)
            continue;
        scan->ScanButton = button ? MakeRef(button->gameObject()) : Ref<GameObject>();
        scan->ScanSlider = slider ? slider->GetComponent<engine::ui::Slider>() : Ref<engine::ui::Slider>();
        scan->SuccessfullSound = engine::audio::ClipLibrary::Get("collection_item");
    }
}

std::vector<Ref<PlayerSetuperHelper>> AddForms(const Ref<Player>& body) {
    std::vector<Ref<PlayerSetuperHelper>> forms{body->GetComponent<PlayerSetuperHelper>()};
    for (const std::string_view form :
         {kPlayerRobotBigTemplate, kPlayerRobotGiantTemplate, kPlayerRobotTankTemplate}) {
        const Ref<GameObject> object = AddBody(form);
        object->SetActive(false);
        forms.push_back(object->GetComponent<PlayerSetuperHelper>());
    }
    return forms;
}

}  // namespace

Ref<Player> AddPlayerBody() {
    GameObject::Create("PlayerInteractionsManager")
        ->AddComponent<Game::Character::PlayerInteractionsManager>();
    return AddBody(kPlayerRobotTemplate)->GetComponent<Player>();
}

void AddPlayerManagers(const Ref<Player>& body, const ui::GameScreen& screen,
                       const Ref<engine::Transform>& game) {
    body->Health.StatDisplay = screen.HealthBar;
    body->stats.stamina.StatDisplay = screen.StaminaBar;
    if (screen.Map) {
        screen.Map->Target = MakeRef(body->transform());
        screen.Map->firstTarget = screen.Map->Target;
    }
    AddDangerIndicator(game);
    AddAmmoText(game, body);
    WireMoveButtons(game, body);
    WireVehicleButtons(game);

    const Ref<GameObject> holder = GameObject::Create("PlayerManager");
    holder->SetActive(false);
    const auto manager = holder->AddComponent<Game::Character::CharacterController::PlayerManager>();
    manager->PlayerSignlineMask =
        engine::LayerMask::GetMask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"});
    manager->TransformersForms = AddForms(body);
    WireScanControls(game, manager->TransformersForms);
    holder->SetActive(true);

    const auto tool = GameObject::Create("PlayerSwitchTest")->AddComponent<Game::Tools::PlayerSwitchTest>();
    tool->NewPlayerPref = engine::Templates::Get(kPlayerHumanoidTemplate);
}

}  // namespace content
