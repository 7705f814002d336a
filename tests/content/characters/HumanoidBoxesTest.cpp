/*
 * Judges the boxed character twice: by its object tree, where the boxes are counted against the
 * rig's bones and the head's box is measured, and by the pixels of one captured frame. The boxes
 * share one flat colour on a black background, so counting that colour per third of the picture
 * tells where the body stands.
 */
#include "content/characters/HumanoidBoxes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/anim/BoneShape.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/OffscreenWindow.h"

namespace content::characters {
namespace {

using namespace engine;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Full magenta is (255, 0, 255); the margins accept slightly altered shades, while the black
// background fails on red.
bool IsBox(Color32 c) { return c.r > 200 && c.g < 60 && c.b > 200; }

// Box-coloured pixels per column band: left, middle, right thirds of the picture.
std::array<int, 3> BoxPixelsByThird(const render::Texture2D& image) {
    std::array<int, 3> counts{};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Integer division picks the band: at width 160, x 53 gives 159 / 160 = 0, x 54 gives
            // 1 and x 107 gives 2. The last column, 159, still gives 2, so the index stays in
            // range.
            counts[static_cast<size_t>(x * 3 / image.width())] += IsBox(image.GetPixel32(x, y)) ? 1 : 0;
        }
    }
    return counts;
}

TEST(HumanoidBoxes, EveryBoneGetsABoxAndTheCharacterShowsWhereItStands) {
    Engine engine(test_support::Windowed());
    test_support::AddWindow(engine, kWidth, kHeight);

    Ref<GameObject> cameraObject = GameObject::Create("Camera");
    cameraObject->transform().SetPosition({0.0f, 0.9f, -3.0f});
    Ref<render::Camera> camera = cameraObject->AddComponent<render::Camera>();
    camera->clearFlags = render::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();

    auto magenta = std::make_shared<render::Material>("Unlit/Color");
    magenta->SetColor(Color(1.0f, 0.0f, 1.0f, 1.0f));
    Ref<GameObject> character = GameObject::Create("Character");
    const Ref<Transform> rig = HumanoidBoxes::Build(MakeRef(character->transform()), magenta);

    EXPECT_EQ(rig->GetComponentsInChildren<render::MeshRenderer>().size(),
              anim::HumanoidRig::Bones().size());
    // Find starts at the rig itself, so the root's name and the separator after it are cut off the
    // bone's full path.
    const Ref<Transform> head = rig->Find(anim::HumanoidRig::PathOf("head").substr(anim::HumanoidRig::kRootName.size() + 1));
    ASSERT_TRUE(head);
    const Ref<Transform> headBox = head->Find("head Box");
    ASSERT_TRUE(headBox);
    EXPECT_EQ(headBox->localScale(), head->GetComponent<anim::BoneShape>()->size);

    engine.Step();
    const auto image = render::ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(image);
    image->WritePNG((std::filesystem::path(testing::TempDir()) / "HumanoidBoxes.png").string());
    const std::array<int, 3> counts = BoxPixelsByThird(*image);
    // A third of the picture is about 53 by 120 pixels, some 6400, so 300 asks for roughly a
    // twentieth of it.
    EXPECT_GT(counts[1], 300) << "the body stands in the middle of the picture";
    EXPECT_GT(counts[1], counts[0] + counts[2]);
}

}  // namespace
}  // namespace content::characters
