// The main menu: a backdrop, four panels of which one shows at a time (main, the training offer, loading,
// settings with the resets), the panel manager with its click, and the background loader.

#include <memory>
#include <string>

#include "content/animators/PanelController.h"
#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "content/sprites/LoaderSprites.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AsyncSceneLoader.h"
#include "game/core/BaseSoundController.h"
#include "game/core/LoadSceneController.h"
#include "game/core/MenuPanelManager.h"
#include "game/core/MenuPreSetter.h"
#include "game/core/StartGameButton.h"
#include "game/core/TrainingRoomSceneController.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MakeRef;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::anim::Animator;
using engine::ui::Button;
using engine::ui::DefaultControls;
using engine::ui::RectTransform;
using engine::ui::Text;

// Seconds between a click that starts a game and the load, so the click and the loading panel show.
constexpr float kStartDelay = 0.3f;

const Color kBackdropColor(0.08f, 0.1f, 0.16f, 1.0f);
// Panels darken what lies behind them a little.
const Color kPanelColor(0.0f, 0.0f, 0.0f, 0.25f);
const Color kTextColor(0.92f, 0.94f, 1.0f, 1.0f);

struct Panels {
    Ref<Animator> main;
    Ref<Animator> training;
    Ref<Animator> loading;
    Ref<Animator> settings;
};

void Place(const Ref<RectTransform>& rect, Vector2 position, Vector2 size) {
    rect->SetAnchorMin(Vector2(0.5f, 0.5f));
    rect->SetAnchorMax(Vector2(0.5f, 0.5f));
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
}

Ref<Text> AddText(const Ref<Transform>& parent, const std::string& name, const std::string& text,
                  int fontSize, Vector2 position) {
    const Ref<Text> label = DefaultControls::CreateText(parent, name, text, fontSize);
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    label->SetColor(kTextColor);
    Place(label->gameObject().GetComponent<RectTransform>(), position, Vector2(1400.0f, 120.0f));
    return label;
}

// A button in the middle column, `row` steps below the centre.
Ref<Button> AddButton(const Ref<Animator>& panel, const std::string& label, int row) {
    const Ref<Button> button = DefaultControls::CreateButton(MakeRef(panel->transform()), label, label);
    Place(button->gameObject().GetComponent<RectTransform>(),
          Vector2(0.0f, -120.0f * static_cast<float>(row)), Vector2(520.0f, 96.0f));
    button->gameObject().GetComponentInChildren<Text>(true)->fontSize = 40;
    return button;
}

// A hidden panel covering the canvas; the panel manager shows it.
Ref<Animator> AddPanel(const Ref<Transform>& canvas, const std::string& name,
                       const std::shared_ptr<engine::anim::AnimatorController>& controller) {
    const Ref<engine::ui::Image> image = DefaultControls::CreatePanel(canvas, name);
    // Plain, without the rounded frame, so the panel covers the whole screen.
    image->sprite = nullptr;
    image->SetColor(kPanelColor);
    const Ref<GameObject> panel = MakeRef(image->gameObject());
    panel->SetActive(false);
    const Ref<Animator> animator = panel->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // Menus animate while the game is paused too.
    animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::UnscaledTime);
    return animator;
}

Ref<GameObject> AddBackdrop(const Ref<Transform>& canvas) {
    const Ref<engine::ui::Image> backdrop = DefaultControls::CreatePanel(canvas, "Background");
    backdrop->sprite = nullptr;
    backdrop->SetColor(kBackdropColor);
    AddText(MakeRef(backdrop->transform()), "Title", "Robot City", 120, Vector2(0.0f, 330.0f));
    return MakeRef(backdrop->gameObject());
}

Ref<MenuPanelManager> AddPanelManager(const Ref<Animator>& firstOpen) {
    const Ref<GameObject> object = GameObject::Create("MenuPanelManager");
    const Ref<engine::audio::AudioSource> click = object->AddComponent<engine::audio::AudioSource>();
    click->playOnAwake = false;
    click->SetClip(engine::audio::ClipLibrary::Get("ui_click"));
    object->AddComponent<BaseSoundController>();
    const Ref<MenuPanelManager> manager = object->AddComponent<MenuPanelManager>();
    manager->FirstOpen = firstOpen;
    // The level list comes with the level mode; until then the menu always opens its main panel.
    object->AddComponent<MenuPreSetter>()->MenuPanelManager = manager;
    return manager;
}

Ref<AsyncSceneLoader> AddLoader() {
    const LoaderSprites sprites = MakeLoaderSprites();
    const Ref<AsyncSceneLoader> loader = GameObject::Create("Loader")->AddComponent<AsyncSceneLoader>();
    loader->Spinner = sprites.spinner;
    loader->Back = sprites.back;
    loader->Bar = sprites.bar;
    return loader;
}

Ref<LoadSceneController> AddGameLoad(const Ref<Button>& button, const Ref<AsyncSceneLoader>& loader) {
    const Ref<LoadSceneController> load = button->gameObject().AddComponent<LoadSceneController>();
    load->SceneToLoad = Constants::Scenes::Game;
    load->Loader = loader;
    load->Delay = kStartDelay;
    return load;
}

void FillMainPanel(const Panels& panels, const Ref<MenuPanelManager>& manager,
                   const Ref<GameObject>& backdrop, const Ref<AsyncSceneLoader>& loader) {
    const Ref<Button> start = AddButton(panels.main, "Start", 0);
    const Ref<StartGameButton> startGame = start->gameObject().AddComponent<StartGameButton>();
    startGame->Background = backdrop;
    startGame->LoadSceneController = AddGameLoad(start, loader);
    startGame->MenuPanelManager = manager;
    startGame->LoadingPanelAnimator = panels.loading;
    startGame->TrainingPanelAnimator = panels.training;
    start->onClick.AddListener(startGame, &StartGameButton::OnClick);

    AddButton(panels.main, "Settings", 1)->onClick.AddListener([manager, settings = panels.settings] {
        manager->SwitchPanel(settings);
    });
    AddButton(panels.main, "Exit", 2)->onClick.AddListener(manager, &MenuPanelManager::ExitApplication);
}

// A first start is offered the training; either choice marks the first start as past.
void FillTrainingPanel(const Panels& panels, const Ref<MenuPanelManager>& manager,
                       const Ref<AsyncSceneLoader>& loader) {
    AddText(MakeRef(panels.training->transform()), "Offer",
            "First time here? Learn the moves in the training room.", 48, Vector2(0.0f, 160.0f));

    const Ref<Button> training = AddButton(panels.training, "Training", 0);
    const Ref<LoadSceneController> trainingLoad = AddGameLoad(training, loader);
    const Ref<TrainingRoomSceneController> redirection =
        training->gameObject().AddComponent<TrainingRoomSceneController>();
    training->onClick.AddListener([redirection, trainingLoad, manager, loading = panels.loading] {
        redirection->Load();
        manager->OpenPanel(loading);
        trainingLoad->Load();
    });

    const Ref<Button> skip = AddButton(panels.training, "Skip", 1);
    const Ref<LoadSceneController> skipLoad = AddGameLoad(skip, loader);
    skip->onClick.AddListener([skipLoad, manager, loading = panels.loading] {
        manager->OpenPanel(loading);
        skipLoad->LoadTraining();
    });
}

void FillSettingsPanel(const Panels& panels, const Ref<MenuPanelManager>& manager) {
    AddButton(panels.settings, "Reset progress", 0)
        ->onClick.AddListener(manager, &MenuPanelManager::ResetSaves);
    AddButton(panels.settings, "Hard reset", 1)
        ->onClick.AddListener(manager, &MenuPanelManager::HardResetSaves);
    AddButton(panels.settings, "Back", 2)->onClick.AddListener([manager, settings = panels.settings] {
        manager->SwitchPanel(settings);
    });
}

}  // namespace

void BuildMenu(engine::Scene&) {
    parts::AddCamera("Main Camera", engine::Vector3(0.0f, 1.0f, -10.0f), engine::Quaternion::identity(),
                     kBackdropColor);

    const Ref<Transform> canvas = MakeRef(DefaultControls::CreateCanvas("Canvas")->transform());
    const Ref<GameObject> backdrop = AddBackdrop(canvas);
    const auto controller = PanelController();
    const Panels panels{
        AddPanel(canvas, "MainPanel", controller),
        AddPanel(canvas, "TrainingPanel", controller),
        AddPanel(canvas, "LoadingPanel", controller),
        AddPanel(canvas, "SettingsPanel", controller),
    };
    AddText(MakeRef(panels.loading->transform()), "Loading", "Loading...", 56, Vector2(0.0f, -120.0f));

    const Ref<MenuPanelManager> manager = AddPanelManager(panels.main);
    const Ref<AsyncSceneLoader> loader = AddLoader();
    FillMainPanel(panels, manager, backdrop, loader);
    FillTrainingPanel(panels, manager, loader);
    FillSettingsPanel(panels, manager);
}

}  // namespace content
