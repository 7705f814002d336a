#include "content/ui/GameScreen.h"

#include <memory>
#include <string>

#include "content/animators/BlinkController.h"
#include "content/ui/Placement.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/character/targeting/TargetManager.h"
#include "game/ui/minimap/MarkForMiniMap.h"

namespace content::ui {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MakeRef;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::ui::Image;
using engine::ui::RectTransform;
using Game::Character::Stats::StatBar;

// The small map's part of the screen, normalised from the lower left: under the bars, clear of the
// control panels' buttons on the right.
constexpr engine::Rect kMapViewport{0.015f, 0.56f, 0.18f, 0.32f};
// The test ground the map shows, centred on the origin.
constexpr float kGroundSize = 200.0f;
// Deep under the ground, where nothing of the world reaches.
constexpr float kMapPlaneHeight = -100.0f;

Ref<StatBar> AddBar(const Ref<Transform>& parent, const std::string& name, Vector2 centre, Vector2 size,
                    const Color& color) {
    const Ref<engine::ui::Slider> slider = engine::ui::DefaultControls::CreateSlider(parent, name);
    const Ref<RectTransform> rect = slider->gameObject().GetComponent<RectTransform>();
    rect->SetAnchorMin(Vector2(0.0f, 1.0f));
    rect->SetAnchorMax(Vector2(0.0f, 1.0f));
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    // A display, not a control.
    slider->SetInteractable(false);
    if (slider->handleRect)
        slider->handleRect->gameObject().SetActive(false);
    slider->SetValueWithoutNotify(1.0f);

    const Ref<RectTransform> blink = RectTransform::Create("Blink", MakeRef(slider->transform()));
    blink->Stretch();
    const Ref<Image> flash = blink->gameObject().AddComponent<Image>();
    flash->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    flash->raycastTarget = false;
    blink->gameObject().AddComponent<engine::anim::Animator>()->SetRuntimeAnimatorController(
        BlinkController());

    const Ref<StatBar> bar = slider->gameObject().AddComponent<StatBar>();
    bar->DoSetColor = true;
    bar->BarColor = color;
    return bar;
}

// Below the car radio's panel at the top centre, so a log line never covers the station's name.
Ref<Game::GlobalComponent::InGameLogManager> AddLog(const Ref<Transform>& game) {
    const Ref<RectTransform> panel =
        Place(game, "InGameLog", Vector2(0.0f, -240.0f), Vector2(640.0f, 240.0f), Vector2(0.5f, 1.0f));
    // The shown lines stack from the top, oldest first; waiting lines are hidden and take no place.
    const auto column = panel->gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column->childAlignment = engine::ui::TextAnchor::UpperCenter;
    column->spacing = 4.0f;
    column->childForceExpandHeight = false;
    // A line's anchors are its template's, the panel's centre: the top line stands here.
    const Ref<RectTransform> start =
        Place(MakeRef(panel->transform()), "StartTextPosition", Vector2(0.0f, 100.0f), Vector2(640.0f, 40.0f),
              Vector2(0.5f, 0.5f));
    // A marker only: hidden, it takes no place in the column.
    start->gameObject().SetActive(false);
    const auto log = panel->gameObject().AddComponent<Game::GlobalComponent::InGameLogManager>();
    log->TextSample = engine::Templates::Get(kLogLineTemplate)->GetComponent<engine::ui::Text>();
    log->InGameLogPanel = MakeRef(panel->transform());
    log->StartTextPosition = start;
    log->StartedShowTime = 0.6f;
    log->MessageLifeTime = 4.0f;
    return log;
}

int MapLayer() {
    const int named = engine::LayerMask::NameToLayer(Game::MiniMap::MiniMap::MiniMapLayerName);
    return named >= 0 ? named : Game::MiniMap::MarkForMiniMap::MMLayer;
}

// The test ground seen from above, as the map plane shows it: the plane is turned half round, so the
// picture runs from +x at its left and +z at its bottom.
std::shared_ptr<engine::render::Texture2D> GroundPicture() {
    constexpr int kPixels = 200;
    auto picture =
        std::make_shared<engine::render::Texture2D>(kPixels, kPixels, engine::Color32(92, 102, 87, 255));
    const auto fill = [&picture](float x, float z, float width, float depth, engine::Color32 color) {
        const auto toPixel = [](float world) {
            return static_cast<int>((kGroundSize / 2.0f - world) * kPixels / kGroundSize);
        };
        for (int px = toPixel(x + width / 2.0f); px < toPixel(x - width / 2.0f); ++px) {
            for (int py = toPixel(z + depth / 2.0f); py < toPixel(z - depth / 2.0f); ++py)
                picture->SetPixel32(px, py, color);
        }
    };
    const engine::Color32 building(160, 156, 150, 255);
    fill(-18.0f, 22.0f, 10.0f, 10.0f, building);
    fill(-4.0f, 30.0f, 12.0f, 8.0f, building);
    fill(12.0f, 26.0f, 8.0f, 8.0f, building);
    fill(26.0f, 12.0f, 9.0f, 14.0f, building);
    fill(-8.0f, 2.0f, 6.0f, 10.0f, engine::Color32(140, 115, 77, 255));
    fill(14.0f, -4.0f, 12.0f, 12.0f, engine::Color32(38, 102, 191, 255));
    picture->Apply();
    return picture;
}

std::shared_ptr<engine::render::Sprite> Dot() {
    // Four pixels per unit: a mark's scale is its size in metres.
    return engine::render::Sprite::Create(std::make_shared<engine::render::Texture2D>(4, 4), 4.0f);
}

Ref<Game::MiniMap::MiniMap> AddMiniMap(const Ref<Transform>& game, GameScreen& screen) {
    const Ref<GameObject> root = GameObject::Create("MiniMap");
    const Ref<GameObject> lens = GameObject::Create("MiniMapCamera", MakeRef(root->transform()));
    lens->transform().SetLocalPosition(Vector3(0.0f, 200.0f, 0.0f));
    lens->transform().SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    const auto camera = lens->AddComponent<engine::render::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::render::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.1f, 0.12f, 0.14f, 1.0f);
    camera->rect = kMapViewport;
    camera->depth = 1.0f;
    camera->farClipPlane = 400.0f;
    // 200 m above the ground, any fog the main view draws (under water it ends 10 m away) would hide the map.
    camera->fog = false;

    const Ref<RectTransform> world = RectTransform::Create("MiniMapWorldSpace");
    world->SetSizeDelta(Vector2(kGroundSize, kGroundSize));
    world->transform().SetPosition(Vector3(0.0f, kMapPlaneHeight, 0.0f));

    screen.MapMarks = MakeRef(GameObject::Create("MapMarks", MakeRef(root->transform()))->transform());
    const Ref<GameObject> userMark = GameObject::Create("UserMark", MakeRef(root->transform()));
    userMark->SetActive(false);
    const Ref<GameObject> playerMark = GameObject::Create("PlayerMark", MakeRef(root->transform()));
    const auto mark = playerMark->AddComponent<Game::MiniMap::MarkForMiniMap>();
    mark->IconImage = Dot();
    mark->Color = Color(0.2f, 0.9f, 0.3f, 1.0f);

    // The frame's centre is the map's: the player arrow and the view cone sit there.
    const Vector2 centre(kMapViewport.x + kMapViewport.width / 2.0f,
                         kMapViewport.y + kMapViewport.height / 2.0f);
    const Ref<RectTransform> frame =
        Place(game, "MiniMapFrame", Vector2::zero(), Vector2(60.0f, 60.0f), centre);
    const auto& sprites = engine::ui::UiModule::Instance().sprites();
    const Ref<RectTransform> cone = Place(MakeRef(frame->transform()), "VisibleArea", Vector2::zero(),
                                          Vector2(90.0f, 90.0f), Vector2(0.5f, 0.5f));
    const Ref<Image> coneImage = cone->gameObject().AddComponent<Image>();
    coneImage->sprite = sprites.Get("Circle");
    coneImage->SetColor(Color(1.0f, 1.0f, 1.0f, 0.15f));
    coneImage->raycastTarget = false;
    const Ref<RectTransform> arrow = Place(MakeRef(frame->transform()), "PlayerIcon", Vector2::zero(),
                                           Vector2(28.0f, 28.0f), Vector2(0.5f, 0.5f));
    // The map turns the icon by the player's heading; the picture itself points down, so it is turned to
    // point north first.
    const Ref<RectTransform> pointer = Place(MakeRef(arrow->transform()), "Arrow", Vector2::zero(),
                                             Vector2(28.0f, 28.0f), Vector2(0.5f, 0.5f));
    pointer->transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 180.0f));
    const Ref<Image> arrowImage = pointer->gameObject().AddComponent<Image>();
    arrowImage->sprite = sprites.Get("DropdownArrow");
    arrowImage->raycastTarget = false;

    const auto map = root->AddComponent<Game::MiniMap::MiniMap>();
    map->MiniMapCamera = camera;
    map->WorldSpace = world;
    map->PlayerIcon = MakeRef(arrow->transform());
    map->VisibleAreaImage = MakeRef(cone->transform());
    map->MapPlaneShader = engine::render::Shader::Find("Unlit/Texture");
    map->MapTexture = GroundPicture();
    map->UserMark = userMark;
    map->PlayerMark = playerMark;
    return map;
}

}  // namespace

namespace {

// The crosshair a little above the screen's centre, where the body does not hide what it aims at, and the
// targeting that turns it into shot rays through the game camera.
Ref<Game::Character::CharacterController::TargetManager> AddTargeting(const Ref<Transform>& game,
                                                                     const Ref<engine::render::Camera>& camera) {
    const Ref<RectTransform> rest =
        Place(game, "CrosshairStart", Vector2(0.0f, 60.0f), Vector2(48.0f, 48.0f), Vector2(0.5f, 0.5f));
    const Ref<RectTransform> crosshair =
        Place(MakeRef(rest->transform()), "Crosshair", Vector2::zero(), Vector2(48.0f, 48.0f), Vector2(0.5f, 0.5f));
    const Ref<Image> image = crosshair->gameObject().AddComponent<Image>();
    image->sprite = engine::ui::UiModule::Instance().sprites().Get("Circle");
    image->SetColor(Color(1.0f, 1.0f, 1.0f, 0.6f));
    image->raycastTarget = false;

    const Ref<GameObject> targeting = GameObject::Create("Targeting");
    const auto manager = targeting->AddComponent<Game::Character::CharacterController::TargetManager>();
    manager->Camera = camera;
    manager->CrosshairImage = image;
    manager->CrosshairStart = rest;
    return manager;
}

}  // namespace

void RegisterGameScreenTemplates() {
    engine::Templates::Register(std::string(kLogLineTemplate), [] {
        const Ref<RectTransform> line = RectTransform::Create(std::string(kLogLineTemplate));
        line->SetSizeDelta(Vector2(640.0f, 40.0f));
        const Ref<engine::ui::Text> text = line->gameObject().AddComponent<engine::ui::Text>();
        text->fontSize = 30;
        text->alignment = engine::ui::TextAnchor::MiddleCenter;
        text->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
        text->raycastTarget = false;
        return Ref<GameObject>(line->gameObject());
    });
}

GameScreen BuildGameScreen(const Ref<Transform>& game, const Ref<engine::render::Camera>& gameCamera) {
    GameScreen screen;
    const Ref<RectTransform> bars = RectTransform::Create("StatBars", game);
    bars->Stretch();
    screen.HealthBar = AddBar(MakeRef(bars->transform()), "HealthBar", Vector2(250.0f, -40.0f),
                              Vector2(420.0f, 30.0f), Color(0.85f, 0.15f, 0.15f, 1.0f));
    screen.StaminaBar = AddBar(MakeRef(bars->transform()), "StaminaBar", Vector2(250.0f, -80.0f),
                               Vector2(420.0f, 20.0f), Color(0.2f, 0.55f, 0.95f, 1.0f));
    screen.Log = AddLog(game);
    screen.Map = AddMiniMap(game, screen);
    screen.Targeting = AddTargeting(game, gameCamera);
    if (gameCamera)
        gameCamera->cullingMask &= ~(1 << MapLayer());
    return screen;
}

}  // namespace content::ui
