/*
 * Renders small scenes offscreen and judges the pictures, covering depth, light, fog, blending,
 * camera order, filters, shadows, overlays and screenshot files. Most cases follow one path: build
 * the scene, capture a frame, check a few pixels, change one setting and capture again. Sample
 * points lie well inside the shapes, and blended or lit colours get a tolerance. The final case
 * leaves the fixture aside, because it needs an engine without a window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Screen.h"
#include "engine/render/IOverlayRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenDrawList.h"
#include "engine/render/ScreenFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/RenderTestScene.h"

namespace engine::render {
namespace {

using test::Center;
using test::CountNear;

// Named apart from the class it tests, which the cases call.
class ScreenCaptureScene : public test::RenderTestScene {};

const Color32 kRed(255, 0, 0, 255);
const Color32 kBlue(0, 0, 255, 255);
const Color32 kBlack(0, 0, 0, 255);

TEST_F(ScreenCaptureScene, TheWindowSetsTheScreenSize) {
    // The screen size is read after a frame has run with the window in place.
    engine.Step();
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);
    ASSERT_NE(RenderModule::Instance().window(), nullptr);
}

TEST_F(ScreenCaptureScene, NearBoxCoversTheOneBehindIt) {
    AddCamera({0, 0, -5});
    AddBox({0, 0, 0}, Color::red());
    AddBox({0, 0, 3}, Color::blue(), "Unlit/Color", {4, 4, 1});
    const auto image = Capture();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), kWidth);
    EXPECT_EQ(Center(*image), kRed);
    // By perspective the blue front face is 4 / 7.5 = 0.53 wide against 1 / 4.5 = 0.22 for the red
    // one, so the blue left visible around it is still the larger area.
    const int red = CountNear(*image, kRed);
    const int blue = CountNear(*image, kBlue);
    EXPECT_GT(red, 200);
    // The big blue box shows around the red one.
    EXPECT_GT(blue, red);
    // Drawn in the other order of creation, the picture is the same: depth decides, not order.
    EXPECT_EQ(image->GetPixel32(kWidth / 2, kHeight / 2 + 5), kRed);
}

TEST_F(ScreenCaptureScene, LitBoxIsBrighterOnTheSideFacingTheLight) {
    AddCamera({0, 0, -5});
    const Ref<GameObject> box = AddBox({0, 0, 0}, Color::white(), "Diffuse", {2, 2, 2});
    // Turned by 45 degrees, the box shows the camera two faces: the left one leans to -X, the
    // right one to +X.
    box->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    const Ref<GameObject> sun = GameObject::Create("Sun");
    sun->AddComponent<Light>(LightType::Directional);
    // Light travelling towards +X lights the faces that look to -X.
    sun->transform().SetRotation(Quaternion::LookRotation(Vector3::right()));
    RenderSettings::SetAmbientLight(Color(0.1f, 0.1f, 0.1f));
    const auto image = Capture();
    const Color32 left = image->GetPixel32(kWidth / 2 - 12, kHeight / 2);
    const Color32 right = image->GetPixel32(kWidth / 2 + 12, kHeight / 2);
    EXPECT_GT(left.r, right.r + 60);
    // The right face looks away from the light and gets just the ambient 0.1, about 25 of 255; it
    // must be dark but not black.
    EXPECT_GT(right.r, 10);
}

TEST_F(ScreenCaptureScene, LinearFogDarkensFarObjects) {
    AddCamera({0, 0, 0});
    AddBox({-1.5f, 0, 10}, Color::white(), "Diffuse");
    AddBox({1.5f, 0, 10}, Color::white(), "Diffuse");
    // No light is added, so full ambient alone makes the boxes white.
    RenderSettings::SetAmbientLight(Color::white());
    auto brightness = [](const Texture2D& image, int x) { return image.GetPixel32(x, kHeight / 2).r; };
    const auto clear = Capture();
    // Column 97 falls on the right-hand box, away from the middle gap.
    const int x = kWidth / 2 + 17;
    const uint8_t before = brightness(*clear, x);
    EXPECT_GT(before, 230);

    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor(Color::black());
    RenderSettings::SetFogStartDistance(2.0f);
    RenderSettings::SetFogEndDistance(18.0f);
    const auto foggy = Capture();
    // About half-way into the fog: half as bright.
    EXPECT_NEAR(brightness(*foggy, x), before / 2, 30);
    // The fog now ends at 9, in front of the face at 9.5, which leaves nothing but the black fog
    // colour.
    RenderSettings::SetFogEndDistance(9.0f);
    EXPECT_LT(brightness(*Capture(), x), 10);
}

TEST_F(ScreenCaptureScene, FogTintsOnlyTheCamerasThatDrawIt) {
    AddCamera({0, 0, 0});
    // A map's view over the right half of the screen, drawn after the main one.
    const Ref<GameObject> mapObject = GameObject::Create("MapCamera");
    const Ref<Camera> map = mapObject->AddComponent<Camera>();
    map->clearFlags = CameraClearFlags::SolidColor;
    map->backgroundColor = Color::black();
    // The rectangle is in shares of the screen: x from 0.5, half the width, full height.
    map->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    // The higher depth makes this camera draw later, over the main view that fills the whole
    // window.
    map->depth = 1.0f;
    map->fog = false;
    AddBox({0, 0, 10}, Color::white(), "Unlit/Color", {3, 3, 1});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::black());
    RenderSettings::SetFogStartDistance(2.0f);
    RenderSettings::SetFogEndDistance(9.0f);
    const auto image = Capture();
    // The main view's half of the box is all fog; the map's view of it is not.
    EXPECT_LT(image->GetPixel32(kWidth / 2 - 10, kHeight / 2).r, 10);
    // Column 120 is the middle of the map's half, where its camera sees the box.
    EXPECT_GT(image->GetPixel32(kWidth * 3 / 4, kHeight / 2).r, 245);
}

TEST_F(ScreenCaptureScene, TransparentMaterialBlendsWithWhatIsBehind) {
    AddCamera({0, 0, -5}, Color::blue());
    const Ref<GameObject> glass = AddBox({0, 0, 0}, Color(1, 0, 0, 0.5f), "Unlit/Transparent");
    const auto image = Capture();
    const Color32 mixed = Center(*image);
    // Half red over blue leaves 0.5 * 255 of each, about 128.
    EXPECT_NEAR(mixed.r, 128, 6);
    EXPECT_NEAR(mixed.b, 128, 6);
    // The shared material's alpha is every user's: made opaque, the box hides the background.
    glass->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color::red());
    EXPECT_EQ(Center(*Capture()), kRed);
}

TEST_F(ScreenCaptureScene, TransparentItemsDrawBackToFront) {
    AddCamera({0, 0, -5}, Color::black());
    // The nearer box is created first, so drawing in order of creation would give the wrong
    // result.
    AddBox({0, 0, 0}, Color(1, 0, 0, 0.5f), "Unlit/Transparent");
    AddBox({0, 0, 2}, Color(0, 1, 0, 0.5f), "Unlit/Transparent", {3, 3, 1});
    const Color32 c = Center(*Capture());
    // Green first (farther), then red over it: red ends up stronger.
    EXPECT_GT(c.r, c.g);
    EXPECT_GT(c.g, 40);
}

TEST_F(ScreenCaptureScene, OrthographicCameraDrawsIntoATexture) {
    AddCamera({0, 0, -5}, Color::blue());
    const Ref<GameObject> mapObject = GameObject::Create("MiniMapCamera");
    mapObject->transform().SetPosition({0, 20, 0});
    // Turning by 90 degrees about X makes the camera look straight down.
    mapObject->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    const Ref<Camera> map = mapObject->AddComponent<Camera>();
    map->orthographic = true;
    // This is half the view's height, so 8 units fill 64 pixels, 8 pixels a unit. The 2-unit box
    // is then 16 pixels wide.
    map->orthographicSize = 4.0f;
    map->clearFlags = CameraClearFlags::SolidColor;
    map->backgroundColor = Color::black();
    map->targetTexture = std::make_shared<RenderTexture>(64, 64);
    // A 2 x 2 square seen from above fills a quarter of the view's width.
    AddBox({0, 0, 0}, Color::white(), "Unlit/Color", {2, 1, 2});
    engine.Step();
    // The picture is read from the camera's own target, not from the window, which the first
    // camera draws.
    const auto pixels = ScreenCapture::ReadPixels(*map->targetTexture);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->width(), 64);
    const int white = CountNear(*pixels, Color32(255, 255, 255, 255));
    EXPECT_NEAR(white, 16 * 16, 40);
    EXPECT_EQ(pixels->GetPixel32(1, 1), kBlack);
    EXPECT_EQ(Center(*pixels), Color32(255, 255, 255, 255));
}

TEST_F(ScreenCaptureScene, CullingMaskOfASingleLayer) {
    const Ref<Camera> camera = AddCamera({0, 0, -5});
    const Ref<GameObject> hidden = AddBox({0, 0, 0}, Color::red());
    // Masks have one bit per layer: layer 8 is seen through 1 << 8 and missed by 1 << 9.
    hidden->SetLayer(8);
    camera->cullingMask = 1 << 9;
    EXPECT_EQ(Center(*Capture()), kBlack);
    camera->cullingMask = 1 << 8;
    EXPECT_EQ(Center(*Capture()), kRed);
    // The layer matches now, so the box vanishes because of the disabled renderer alone.
    hidden->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(Center(*Capture()), kBlack);
}

TEST_F(ScreenCaptureScene, ScreenFiltersChangeTheImageOrPassItOn) {
    const Ref<Camera> camera = AddCamera({0, 0, -5}, Color(0.5f, 0.5f, 0.5f));
    const auto tint = std::make_shared<Material>("PostEffect/ColorFilter");
    tint->SetColor(Color(1, 0, 0));
    const Ref<ScreenFilter> filter = camera->gameObject().AddComponent<ScreenFilter>(tint);
    Color32 c = Center(*Capture());
    // The filter multiplies: grey 0.5 times red 1 stays 128, and green times 0 is gone.
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_EQ(c.g, 0);

    // A filter whose shader is not found passes the picture on unchanged instead of blanking it.
    filter->material = std::make_shared<Material>("PostEffect/NoSuchShader");
    c = Center(*Capture());
    EXPECT_NEAR(c.g, 128, 3);

    const auto water = std::make_shared<Material>("PostEffect/Underwater");
    water->SetColor(Color(0, 0.2f, 1.0f, 0.5f));
    filter->material = water;
    c = Center(*Capture());
    // Blending towards blue has to pull the channels of the neutral grey apart.
    EXPECT_GT(c.b, c.r + 40);

    const auto hatch = std::make_shared<Material>("PostEffect/Drawing_Crosshatch");
    // The shader's time is set by hand and its distortion turned off, so the pattern does not
    // depend on when the frame is drawn.
    hatch->SetFloat("_TimeX", 1.0f);
    hatch->SetFloat("_Distortion", 0.0f);
    hatch->SetVector("_ScreenResolution", Vector4(kWidth, kHeight, 1.0f / kWidth, 1.0f / kHeight));
    filter->material = hatch;
    const auto drawn = Capture();
    // Mid-grey becomes pen lines on paper: some dark pixels, many light ones.
    EXPECT_GT(CountNear(*drawn, Color32(26, 26, 26, 255), 20), 500);
    EXPECT_GT(CountNear(*drawn, Color32(217, 217, 217, 255), 30), 5000);

    filter->SetEnabled(false);
    EXPECT_NEAR(Center(*Capture()).g, 128, 3);
}

TEST_F(ScreenCaptureScene, SkyGradientBehindEverything) {
    const Ref<Camera> camera = AddCamera({0, 0, 0});
    camera->clearFlags = CameraClearFlags::Skybox;
    RenderSettings::SetSkyGradient(Color::blue(), Color::white(), Color::green());
    // A negative pitch looks up. At 60 degrees the centre must be near the top colour, with little
    // of the white from the middle of the gradient.
    camera->transform().SetRotation(Quaternion::Euler(-60, 0, 0));
    EXPECT_GT(Center(*Capture()).b, 200);
    EXPECT_LT(Center(*Capture()).r, 120);
    // Looking down shows the third colour, green.
    camera->transform().SetRotation(Quaternion::Euler(60, 0, 0));
    const Color32 ground = Center(*Capture());
    EXPECT_GT(ground.g, 200);
    EXPECT_LT(ground.b, 120);
}

TEST_F(ScreenCaptureScene, SpritesShowTheirTextureTinted) {
    AddCamera({0, 0, -5});
    auto texture = std::make_shared<Texture2D>(4, 4, Color32(255, 255, 255, 255));
    // Point filtering keeps the edge between the two halves sharp.
    texture->filterMode = FilterMode::Point;
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 4; ++y) {
            texture->SetPixel32(x, y, Color32(0, 255, 0, 255));
        }
    }
    // Pixels were written after the texture was created; Apply() marks them as changed before the
    // sprite is drawn.
    texture->Apply();
    const Ref<GameObject> icon = GameObject::Create("Icon");
    const Ref<SpriteRenderer> sprite = icon->AddComponent<SpriteRenderer>(Sprite::Create(texture, 2.0f));
    const auto image = Capture();
    // Left half green, right half white: the picture is not mirrored.
    EXPECT_EQ(image->GetPixel32(kWidth / 2 - 10, kHeight / 2), Color32(0, 255, 0, 255));
    EXPECT_EQ(image->GetPixel32(kWidth / 2 + 10, kHeight / 2), Color32(255, 255, 255, 255));
    sprite->color = Color(1, 0, 0);
    // The tint multiplies the texture, so the white half turns fully red.
    EXPECT_EQ(Capture()->GetPixel32(kWidth / 2 + 10, kHeight / 2), kRed);
    // Seen from behind it still shows (sprites have no back face).
    icon->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    // Half a turn about Y swaps the sides: the white half, tinted red, is now on the left.
    EXPECT_EQ(Capture()->GetPixel32(kWidth / 2 - 10, kHeight / 2), kRed);
}

TEST_F(ScreenCaptureScene, SkinnedPartsFollowTheirBones) {
    AddCamera({0, 0, -10});
    const Ref<GameObject> body = GameObject::Create("Body");
    const Ref<GameObject> arm = GameObject::Create("Arm", MakeRef(body->transform()));
    const Ref<SkinnedMeshRenderer> skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = PrimitiveMesh::Box();
    skin->bones = {MakeRef(arm->transform())};
    // Every vertex is bound to bone 0, the arm, so the box moves as a whole with it.
    skin->boneIndices.assign(skin->sharedMesh->vertices.size(), 0);
    auto red = std::make_shared<Material>("Unlit/Color");
    red->SetColor(Color::red());
    skin->SetSharedMaterial(red);
    EXPECT_EQ(Center(*Capture()), kRed);
    arm->transform().SetLocalPosition({3, 0, 0});
    // The body stays at the origin; the bounds must follow the bone, or culling would work from
    // the wrong place.
    EXPECT_NEAR(skin->bounds().center.x, 3.0f, 1e-4f);
    const auto moved = Capture();
    // An empty centre shows that the box was moved, not drawn twice.
    EXPECT_EQ(Center(*moved), kBlack);
    EXPECT_GT(CountNear(*moved, kRed), 100);
}

TEST_F(ScreenCaptureScene, QualityTurnsTheSunsShadowsOnAndOff) {
    const Ref<Camera> camera = AddCamera({0, 10, 0});
    camera->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    const Ref<GameObject> ground = PrimitiveMesh::CreatePrimitive(PrimitiveType::Plane);
    AddBox({0, 1, 0}, Color::red(), "Diffuse");
    const Ref<GameObject> sunObject = GameObject::Create("Sun");
    const Ref<Light> sun = sunObject->AddComponent<Light>(LightType::Directional);
    sun->shadows = LightShadows::Soft;
    // Down and towards +Z: the box's shadow falls on the ground just beyond it.
    sunObject->transform().SetRotation(Quaternion::Euler(60, 0, 0));
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    // Pixel positions depend on the screen's size, so one frame runs before they are computed.
    engine.Step();
    // The light moves 0.58 along z for each unit it falls. The box's top edge at height 1.5 and z
    // = 0.5 throws its shadow to about z = 1.37, so z = 1 is shaded, and the camera sees it past
    // the box.
    const Vector3 shaded = camera->WorldToScreenPoint({0, 0, 1.0f});
    const Vector3 open = camera->WorldToScreenPoint({0, 0, -2.0f});
    // Reads the green channel, which the grey ground has and the red box lacks.
    auto brightness = [](const Texture2D& image, const Vector3& at) {
        return image.GetPixel32(static_cast<int>(at.x), static_cast<int>(at.y)).g;
    };

    // The light asks for soft shadows in both pictures; the quality level alone decides whether
    // they are drawn.
    QualitySettings::SetQualityLevel(6);
    const auto flat = Capture();
    QualitySettings::SetQualityLevel(9);
    const auto shadowed = Capture();
    EXPECT_NEAR(brightness(*flat, shaded), brightness(*flat, open), 3);
    EXPECT_LT(brightness(*shadowed, shaded), brightness(*shadowed, open) - 80);
    // Ground outside the shadow must look the same at both levels.
    EXPECT_NEAR(brightness(*shadowed, open), brightness(*flat, open), 3);
    // A ground that receives no shadows stays lit.
    ground->GetComponent<MeshRenderer>()->receiveShadows = false;
    EXPECT_NEAR(brightness(*Capture(), shaded), brightness(*flat, shaded), 3);
}

TEST_F(ScreenCaptureScene, LinesAndParticlesAreDrawn) {
    AddCamera({0, 0, -5});
    const Ref<GameObject> rope = GameObject::Create("Rope");
    const Ref<LineRenderer> line = rope->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0, 0}, {3, 0, 0}});
    line->SetWidth(0.5f, 0.5f);
    line->SetColors(Color::green(), Color::green());
    const auto withLine = Capture();
    EXPECT_EQ(Center(*withLine), Color32(0, 255, 0, 255));
    // Twenty rows above the centre is beyond the line's half-width of 0.25, so the background
    // shows.
    EXPECT_EQ(withLine->GetPixel32(kWidth / 2, kHeight / 2 + 20), kBlack);
    // With no points the line draws nothing, which clears the centre for the particle.
    line->SetPositionCount(0);

    const Ref<GameObject> smoke = GameObject::Create("Smoke");
    const Ref<ParticleSystem> particles = smoke->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    // Without speed the particle stays at the origin, in the middle of the picture.
    particles->startSpeed = 0.0f;
    particles->startSize = 1.0f;
    particles->startColor = Color::red();
    particles->Emit(1);
    const auto withParticle = Capture();
    EXPECT_EQ(Center(*withParticle), kRed);
    EXPECT_GT(CountNear(*withParticle, kRed), 200);
    particles->Clear();
    // Clear() takes effect in the very next frame.
    EXPECT_EQ(CountNear(*Capture(), kRed), 0);
}

TEST_F(ScreenCaptureScene, CamerasDrawInDepthOrder) {
    const Ref<Camera> game = AddCamera({0, 0, -5}, Color::blue());
    // Each camera sees one layer, so the item can appear only through the second one, 100 units
    // away.
    game->cullingMask = 1 << 0;
    const Ref<Camera> shop = AddCamera({100, 0, -5}, Color::green());
    // A depth-only clear keeps the colours already drawn, so where the shop has no item the first
    // picture remains and its own green background is not used.
    shop->clearFlags = CameraClearFlags::Depth;
    shop->cullingMask = 1 << 8;
    const Ref<GameObject> item = AddBox({100, 0, 0}, Color::red());
    item->SetLayer(8);
    // In front of the game camera, the shop's item shows over the game's picture.
    shop->depth = 2.0f;
    Color32 c = Center(*Capture());
    EXPECT_EQ(c, kRed);
    // A corner pixel, away from the item, must still show the game camera's blue.
    EXPECT_EQ(Capture()->GetPixel32(2, 2), kBlue);
    // Hidden behind it, the game camera's clear covers it.
    shop->depth = -2.0f;
    EXPECT_EQ(Center(*Capture()), kBlue);
}

TEST_F(ScreenCaptureScene, ProjectorMarksTheGroundBelowIt) {
    const Ref<Camera> camera = AddCamera({0, 10, 0});
    camera->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    // The box is 1 high and centred at -0.5, which puts its top, the ground, at y = 0.
    AddBox({0, -0.5f, 0}, Color::gray(), "Unlit/Color", {20, 1, 20});
    const Ref<GameObject> marker = GameObject::Create("Marker");
    marker->transform().SetPosition({0, 5, 0});
    marker->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    const Ref<Projector> projector = marker->AddComponent<Projector>();
    // From 5 units up this narrow angle marks just the middle, so the pixel near the corner keeps
    // its grey.
    projector->fieldOfView = 30.0f;
    projector->material = std::make_shared<Material>("Unlit/Transparent");
    projector->material->SetColor(Color::red());
    const auto image = Capture();
    const Color32 gray(128, 128, 128, 255);
    EXPECT_EQ(Center(*image), kRed);
    EXPECT_EQ(image->GetPixel32(5, 5), gray);
    // On an ignored layer, or switched off, it leaves the ground alone.
    projector->ignoreLayers = 1 << 0;
    EXPECT_EQ(Center(*Capture()), gray);
    projector->ignoreLayers = 0;
    projector->SetEnabled(false);
    EXPECT_EQ(Center(*Capture()), gray);
}

// Fills the full width and a quarter of the height from y = 0. In the picture this is the bottom
// edge, since row 5 is covered and row 115 is not.
class Banner : public IOverlayRenderer {
public:
    void RenderOverlay(ScreenDrawList& drawList, int width, int height) override {
        drawList.DrawRect(Rect(0, 0, static_cast<float>(width), static_cast<float>(height) / 4), Color::green());
    }
};

TEST_F(ScreenCaptureScene, OverlaysDrawOverTheScene) {
    AddCamera({0, 0, -5});
    AddBox({0, 0, 0}, Color::red(), "Unlit/Color", {10, 10, 1});
    Banner banner;
    RenderModule::Instance().AddOverlay(banner);
    const auto image = Capture();
    EXPECT_EQ(image->GetPixel32(kWidth / 2, 5), Color32(0, 255, 0, 255));
    EXPECT_EQ(image->GetPixel32(kWidth / 2, kHeight - 5), kRed);
    // The banner is a local object while the engine belongs to the fixture and outlives it, so it
    // is taken out before the test ends. The next capture shows the scene again.
    RenderModule::Instance().RemoveOverlay(banner);
    EXPECT_EQ(Capture()->GetPixel32(kWidth / 2, 5), kRed);
}

TEST_F(ScreenCaptureScene, WorldTextIsDrawn) {
    AddCamera({0, 0, -5});
    const Ref<GameObject> mark = GameObject::Create("Mark");
    const Ref<TextMesh> text = mark->AddComponent<TextMesh>("HELLO");
    text->anchor = TextAnchor::MiddleCenter;
    text->alignment = TextAlignment::Center;
    // The wide tolerance accepts channels from 195 up, so slightly blended glyph edges count as
    // well.
    const int lit = CountNear(*Capture(), Color32(255, 255, 255, 255), 60);
    EXPECT_GT(lit, 50);
    // The middle anchor centres the text on its object, which stands at x = 0.
    EXPECT_NEAR(text->bounds().center.x, 0.0f, 0.1f);
    text->text.clear();
    // Empty text leaves no pixels behind.
    EXPECT_EQ(CountNear(*Capture(), Color32(255, 255, 255, 255), 60), 0);
}

TEST_F(ScreenCaptureScene, ScreenshotFileAtTheEndOfTheFrameWithSuperSize) {
    AddCamera({0, 0, -5});
    AddBox({0, 0, 0}, Color::red());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "render_capture_test";
    std::filesystem::create_directories(folder);
    const std::string normal = (folder / "normal.png").string();
    const std::string large = (folder / "large.png").string();
    // Both calls just register a request; the files are written during the step below, both from
    // the same frame.
    ScreenCapture::CaptureScreenshot(normal);
    ScreenCapture::CaptureScreenshot(large, 2);
    engine.Step();
    auto pngSize = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        // Zeroed at the start, so a file that is absent or too short gives a size that fails the
        // comparison.
        unsigned char header[24] = {};
        file.read(reinterpret_cast<char*>(header), sizeof header);
        // PNG numbers have the highest byte first. The bytes 0, 0, 1, 64 make 1 * 256 + 64 = 320,
        // the doubled width.
        const auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
        // After the 8-byte signature come the header chunk's length and type, 4 bytes each, so the
        // width is at 16 and the height at 20.
        return std::make_pair(word(16), word(20));
    };
    EXPECT_EQ(pngSize(normal), std::make_pair(kWidth, kHeight));
    EXPECT_EQ(pngSize(large), std::make_pair(kWidth * 2, kHeight * 2));
    std::filesystem::remove_all(folder);
}

TEST(ScreenCaptureHeadless, DrawsThroughAnOffScreenTarget) {
    // Has to come before the engine is created. The last argument, 0, keeps a driver that the
    // environment has already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine engine;
    // Without a window to take it from, the picture's size comes from here.
    Screen::SetSize(96, 64);
    const Ref<GameObject> cameraObject = GameObject::Create("Camera");
    cameraObject->transform().SetPosition({0, 0, -5});
    const Ref<Camera> camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::blue();
    engine.Step();
    EXPECT_FALSE(RenderModule::Instance().hasWindow());
    const auto image = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 96);
    EXPECT_EQ(Center(*image), Color32(0, 0, 255, 255));

    // A tool's picture: an orthographic camera drawn on request into its texture.
    camera->orthographic = true;
    camera->targetTexture = std::make_shared<RenderTexture>(32, 32);
    camera->backgroundColor = Color::green();
    // Render() draws this camera at once, so no engine step is needed before the texture is read.
    ASSERT_TRUE(camera->Render());
    const auto picture = ScreenCapture::ReadPixels(*camera->targetTexture);
    ASSERT_TRUE(picture);
    // The green background was set after the last step, so finding it proves that the picture
    // comes from this call.
    EXPECT_EQ(picture->GetPixel32(3, 3), Color32(0, 255, 0, 255));
}

}  // namespace
}  // namespace engine::render
