// The main menu: a backdrop, four panels of which one shows at a time (main, the training offer, loading,
// settings with the volumes and the resets), the panel manager with its click, the background loader and
// the music player.

#include <memory>
#include <string>

#include "content/animators/PanelController.h"
#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "content/sprites/LoaderSprites.h"
#include "content/templates/Sounds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/scenes/AsyncSceneLoader.h"
#include "game/core/sound/BaseSoundController.h"
#include "game/core/scenes/LoadSceneController.h"
#include "game/core/sound/LocalSoundManager.h"
#include "game/core/scenes/MenuPanelManager.h"
#include "game/core/scenes/MenuPreSetter.h"
#include "game/core/sound/SoundButtonToggle.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/sound/SoundSliderController.h"
#include "game/core/scenes/StartGameButton.h"
#include "game/core/scenes/TrainingRoomSceneController.h"
#include "game/progression/values/PlayerInfoManager.h"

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
using engine::ui::Slider;
using engine::ui::Text;
using engine::ui::Toggle;
using SoundType = Game::Managers::SoundManager::SoundType;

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

// Height of a settings row, and the vertical step between rows (as between the buttons).
constexpr float kRowHeight = 56.0f;
constexpr float kRowStep = 120.0f;

float RowY(int row) {
    return -kRowStep * static_cast<float>(row);
}

// A volume slider in the middle column, showing its setting when it wakes and setting it when moved.
Ref<Slider> AddVolumeSlider(const Ref<Animator>& panel, const Ref<LocalSoundManager>& local,
                            const std::string& name, SoundType type, int row) {
    const Ref<Slider> slider = DefaultControls::CreateSlider(MakeRef(panel->transform()), name);
    Place(slider->gameObject().GetComponent<RectTransform>(), Vector2(0.0f, RowY(row)),
          Vector2(520.0f, kRowHeight * 0.5f));
    slider->onValueChanged.AddListener(local, type == SoundType::Music ? &LocalSoundManager::SetMusicVolume
                                                                       : &LocalSoundManager::SetSoundVolume);
    // The controller reads its kind when it wakes.
    GameObject& object = slider->gameObject();
    object.SetActive(false);
    object.AddComponent<SoundSliderController>()->SoundType = type;
    object.SetActive(true);
    return slider;
}

// The volumes take the two rows above the buttons: sound with its on/off toggle to the left, then music
// with its label to the left.
void AddVolumeControls(const Panels& panels) {
    const Ref<LocalSoundManager> local = panels.settings->gameObject().AddComponent<LocalSoundManager>();
    constexpr float kLeftColumn = -420.0f;

    const Ref<Slider> sound = AddVolumeSlider(panels.settings, local, "SoundSlider", SoundType::Sound, -2);
    const Ref<Toggle> toggle =
        DefaultControls::CreateToggle(MakeRef(panels.settings->transform()), "SoundToggle", "Sound");
    Place(toggle->gameObject().GetComponent<RectTransform>(), Vector2(kLeftColumn, RowY(-2)),
          Vector2(240.0f, kRowHeight));
    if (const Ref<Text> label = toggle->gameObject().GetComponentInChildren<Text>(true)) {
        label->fontSize = 36;
        label->SetColor(kTextColor);
    }
    GameObject& toggleObject = toggle->gameObject();
    toggleObject.SetActive(false);
    const Ref<SoundButtonToggle> onOff = toggleObject.AddComponent<SoundButtonToggle>();
    onOff->Type = SoundType::Sound;
    onOff->ValueSlider = sound;
    toggle->onValueChanged.AddListener(onOff, &SoundButtonToggle::ToggleAction);
    toggleObject.SetActive(true);

    AddVolumeSlider(panels.settings, local, "MusicSlider", SoundType::Music, -1);
    const Ref<Text> music = AddText(MakeRef(panels.settings->transform()), "MusicLabel", "Music", 36,
                                    Vector2(kLeftColumn, RowY(-1)));
    Place(music->gameObject().GetComponent<RectTransform>(), Vector2(kLeftColumn, RowY(-1)),
          Vector2(240.0f, kRowHeight));
}

void FillSettingsPanel(const Panels& panels, const Ref<MenuPanelManager>& manager) {
    AddVolumeControls(panels);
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

    // The run's one music player: it survives loads, and a copy made by a later menu destroys itself.
    engine::Object::Instantiate(engine::Templates::Get(kBackgroundMusicTemplate));
    // The player's values, kept the same way.
    GameObject::Create("PlayerInfoManager")->AddComponent<Game::Character::PlayerInfoManager>();
}

}  // namespace content
