/*
 * Builds small canvases in code and inspects the draw list the UI module makes from them: corners,
 * texture coordinates, colours, clips and order. No test here steps the engine; BuildDrawList
 * works from the state the components have at that moment, so a property can be changed and the
 * list built again at once. Most tests put one image of 200 x 100 pixels at a known place, so the
 * expected numbers follow from its edges. The last test looks at the pixels of generated sprites
 * instead.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {
namespace {

using test::Box;
using test::TransformOf;

// The area the draw list covers, in screen pixels (quads as two triangles, any winding).
float CoveredArea(const DrawList& list) {
    // Clips are ignored and overlapping quads count twice, so a sum that matches the expected area
    // also means that the pieces do not overlap.
    float area = 0.0f;
    for (const DrawQuad& q : list.quads()) {
        auto triangle = [](Vector2 a, Vector2 b, Vector2 c) {
            // Half the absolute cross product of two edges; a triangle with two equal corners adds
            // nothing.
            return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        };
        area += triangle(q.corners[0], q.corners[1], q.corners[2]) +
                triangle(q.corners[0], q.corners[2], q.corners[3]);
    }
    return area;
}

// The engine is declared first because members are built in order and the canvas needs a running
// engine.
struct ImageScene {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Image> image;

    ImageScene() {
        // Centred on (500, 500), the image reaches from (400, 450) to (600, 550).
        image =
            Box(TransformOf(canvas), "Image", Vector2(500, 500), Vector2(200, 100))->GetComponent<Image>();
        image->sprite = UiModule::Instance().sprites().Get("UISprite");
    }
    // Hands out a reference, so finish reading one list before building the next.
    const DrawList& Draw() { return UiModule::Instance().BuildDrawList(); }
};

TEST(Image, FilledTypesCoverTheirFractionOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    };
    // The expected area is the plain fraction even for radial fills, so the sweep has to follow
    // the rectangle's proportions. An eighth of Radial360 is the triangle from the centre to a
    // corner, 100 * 50 / 2 = 2500 of 20000; a true 45 degree wedge from the top would cover only
    // 1250.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.5f},  {Image::FillMethod::Horizontal, 1, 0.25f},
        {Image::FillMethod::Vertical, 0, 0.75f},   {Image::FillMethod::Radial360, 0, 0.5f},
        {Image::FillMethod::Radial360, 2, 0.125f}, {Image::FillMethod::Radial360, 1, 1.0f},
        {Image::FillMethod::Radial180, 0, 0.5f},   {Image::FillMethod::Radial90, 3, 0.5f},
    };
    for (const Case& c : cases) {
        ImageScene scene;
        scene.image->type = Image::Type::Filled;
        scene.image->fillMethod = c.method;
        scene.image->fillOrigin = c.origin;
        scene.image->SetFillAmount(c.amount);
        EXPECT_NEAR(CoveredArea(scene.Draw()), 200 * 100 * c.amount, 1.0f)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST(Image, AHorizontalFillFromTheLeftShowsTheLeftPartOfTheSprite) {
    ImageScene scene;
    scene.image->type = Image::Type::Filled;
    scene.image->fillMethod = Image::FillMethod::Horizontal;
    scene.image->SetFillAmount(0.4f);
    const DrawList& list = scene.Draw();
    ASSERT_EQ(list.size(), 1u);
    const DrawQuad& quad = list.quads()[0];
    EXPECT_EQ(quad.corners[0], Vector2(400, 450));
    // 0.4 of 200 pixels is 80, so the right edge moves from 600 to 480. The texture is cut at u
    // 0.4 as well, which shows that the sprite is cropped and not squeezed.
    EXPECT_EQ(quad.corners[2], Vector2(480, 550));
    EXPECT_EQ(quad.uvs[2], Vector2(0.4f, 1.0f));
    EXPECT_EQ(quad.textureId, scene.image->sprite->texture()->id());
    EXPECT_NE(list.FindTexture(quad.textureId), nullptr);
    // Amounts above 1 are clamped when they are set.
    scene.image->SetFillAmount(2.0f);
    EXPECT_EQ(scene.image->fillAmount(), 1.0f);
}

TEST(Image, SlicedKeepsTheBordersAndPreserveAspectShrinksSimple) {
    ImageScene scene;
    scene.image->type = Image::Type::Sliced;
    const DrawList& sliced = scene.Draw();
    // Three columns by three rows. The first quad is the bottom-left corner, from (400, 450) to
    // (410, 460).
    ASSERT_EQ(sliced.size(), 9u);
    EXPECT_EQ(sliced.quads()[0].corners[2], Vector2(410, 460)) << "the 10-pixel corner keeps its size";
    EXPECT_NEAR(CoveredArea(sliced), 200 * 100, 0.5f);

    scene.image->type = Image::Type::Simple;
    scene.image->preserveAspect = true;
    const DrawList& simple = scene.Draw();
    ASSERT_EQ(simple.size(), 1u);
    // The shorter side decides: 100 x 100 pixels, centred in the 200 x 100 rectangle.
    EXPECT_EQ(simple.quads()[0].corners[0], Vector2(450, 450)) << "a square sprite in a 2:1 rectangle";
    EXPECT_EQ(simple.quads()[0].corners[2], Vector2(550, 550));
}

TEST(Image, GroupsMultiplyAlphaMasksClipAndCanvasesDrawInSortingOrder) {
    Engine engine;
    // The canvas with the higher order is made first, so creation order alone would give the wrong
    // result.
    Ref<Canvas> top = DefaultControls::CreateCanvas("Top", 10);
    Ref<Canvas> bottom = DefaultControls::CreateCanvas("Bottom", -1);
    Ref<RectTransform> outer = Box(TransformOf(top), "Outer", Vector2(500, 500), Vector2(100, 100));
    outer->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    outer->gameObject().AddComponent<RectMask2D>();
    Ref<RectTransform> inner =
        Box(MakeRef(outer->transform()), "Inner", Vector2(500, 500), Vector2(400, 400));
    inner->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    inner->GetComponent<Image>()->SetColor(Color(1, 0, 0, 0.8f));
    Box(TransformOf(bottom), "Below", Vector2(500, 500), Vector2(10, 10));
    Ref<RectTransform> hidden = Box(TransformOf(bottom), "Hidden", Vector2(500, 500), Vector2(10, 10));
    hidden->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);

    const DrawList& list = UiModule::Instance().BuildDrawList();
    ASSERT_EQ(list.size(), 3u) << "fully transparent elements are skipped";
    EXPECT_EQ(list.quads()[0].corners[0], Vector2(495, 495)) << "the lower sorting order draws first";
    EXPECT_NEAR(list.quads()[1].color.a, 0.5f, 1e-6f);
    EXPECT_FALSE(list.quads()[1].clipped) << "a mask does not clip its own graphic";
    // Both groups apply to the inner image, 0.5 * 0.5 = 0.25, and its own colour alpha of 0.8
    // brings the result to 0.2.
    EXPECT_NEAR(list.quads()[2].color.a, 0.8f * 0.25f, 1e-6f);
    EXPECT_TRUE(list.quads()[2].clipped);
    // The clip is the outer rectangle, 100 pixels wide around (500, 500), although the inner image
    // is 400 wide.
    EXPECT_EQ(list.quads()[2].clip, Rect(450, 450, 100, 100));
    EXPECT_EQ(CanvasGroup::GroupAlpha(inner->gameObject()), 0.25f);

    const std::vector<RaycastResult> hits = EventSystem::Instance().RaycastAll(Vector2(700, 700));
    EXPECT_TRUE(hits.empty()) << "the pointer cannot reach masked-out parts";
}

TEST(Image, BuiltinSpritesAreMadeAtStartUpAndTexturesCropPixelForPixel) {
    Engine engine;
    BuiltinSprites& sprites = UiModule::Instance().sprites();
    for (const char* name :
         {"White", "UISprite", "Background", "Knob", "Checkmark", "Cross", "Ring", "DropdownArrow"}) {
        ASSERT_TRUE(sprites.Has(name)) << name;
        const std::vector<Color32>& pixels = sprites.Get(name)->texture()->pixels();
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](Color32 p) { return p.a > 128; })) << name;
    }
    EXPECT_THROW(sprites.Get("Missing"), std::out_of_range);

    const std::shared_ptr<Sprite> tile = sprites.LabelledTile("Go", Color(0.2f, 0.3f, 0.8f, 1));
    // Compares pointers, so an equal copy would fail; the same label and colour must return the
    // same sprite.
    EXPECT_EQ(tile, sprites.LabelledTile("Go", Color(0.2f, 0.3f, 0.8f, 1))) << "tiles are made once";
    const Texture& pixels = *tile->texture();
    int white = 0;
    for (const Color32& p : pixels.pixels()) {
        // The tile's red of 0.2 is about 51 of 255, so its background cannot pass for white and
        // only label pixels are counted.
        white += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
    }
    EXPECT_GT(white, 100) << "the label is drawn into the tile";
    EXPECT_EQ(pixels.GetPixel(1, 1), Color32(Color(0.2f, 0.3f, 0.8f, 1)));

    const Sprite region("Region", tile->texture(), Rect(30, 40, 20, 10));
    const std::shared_ptr<Texture> crop = region.CreateTexture();
    ASSERT_EQ(crop->width(), 20);
    ASSERT_EQ(crop->height(), 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Pixel (0, 0) of the crop is pixel (30, 40) of the tile, and both count rows in the
            // same direction.
            ASSERT_EQ(crop->GetPixel(x, y), pixels.GetPixel(30 + x, 40 + y));
        }
    }
}

}  // namespace
}  // namespace engine::ui
