/*
 * Pins down who sees a change to a material: all renderers that share it, or just the one that
 * asked for its own instance. The fixture gives two renderers the same material, and the cases
 * then edit it through the shared or the instanced path and look at the other side. The remaining
 * cases need no engine: they check property defaults, shader lookup with its draw queue, and the
 * pixel access and PNG output of textures.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Texture2D.h"

namespace engine::render {
namespace {

class MaterialSharing : public ::testing::Test {
protected:
    // Both renderers receive the same pointer, so any difference between them later comes from an
    // instance made by a test.
    MaterialSharing() : shared(std::make_shared<Material>("Diffuse")) {
        shared->name = "Body";
        shared->SetColor(Color::red());
        a = GameObject::Create("A")->AddComponent<MeshRenderer>(shared);
        b = GameObject::Create("B")->AddComponent<MeshRenderer>(shared);
    }
    Engine engine;
    std::shared_ptr<Material> shared;
    Ref<MeshRenderer> a;
    Ref<MeshRenderer> b;
};

TEST_F(MaterialSharing, AnInstanceChangesOnlyItsRenderer) {
    // The first call to material() copies the shared material and puts the copy into this
    // renderer. Code that just wants to read should use sharedMaterial(), which makes no copy.
    const std::shared_ptr<Material> own = a->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->name, "Body (Instance)");
    own->SetColor(Color::green());
    own->SetFloat("_Progress", 0.5f);
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_FALSE(shared->HasProperty("_Progress"));
    EXPECT_EQ(b->sharedMaterial(), shared);
    // Asking again gives the same instance, and it is now what the renderer shares.
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);
}

TEST_F(MaterialSharing, SharedChangesReachEveryUser) {
    shared->SetColor(Color(1, 0, 0, 0.25f));
    EXPECT_FLOAT_EQ(a->sharedMaterial()->color().a, 0.25f);
    EXPECT_FLOAT_EQ(b->sharedMaterial()->color().a, 0.25f);
}

TEST_F(MaterialSharing, ACloneMakesAnInstanceOfItsOwn) {
    const std::shared_ptr<Material> own = a->material();
    const Ref<GameObject> copy = Object::Instantiate(MakeRef(a->gameObject()));
    const Ref<MeshRenderer> copied = copy->GetComponent<MeshRenderer>();
    // Cloning copies the reference, not the material: until the clone calls material() itself,
    // both objects draw with the same instance.
    EXPECT_EQ(copied->sharedMaterial(), own);
    const std::shared_ptr<Material> copiedOwn = copied->material();
    EXPECT_NE(copiedOwn, own);
    copiedOwn->SetColor(Color::blue());
    // The first object's instance keeps the red it was copied with.
    EXPECT_EQ(own->color(), Color::red());
}

TEST_F(MaterialSharing, MaterialArraysAndSwaps) {
    const auto glass = std::make_shared<Material>("Transparent/Diffuse");
    glass->name = "Glass";
    a->SetSharedMaterials({shared, glass});
    // Each slot gets its own instance, in the order of the shared list.
    std::vector<std::shared_ptr<Material>> instances = a->materials();
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[1]->name, "Glass (Instance)");
    EXPECT_TRUE(instances[1]->isTransparent());
    // A swap to a shared material stops using the instance.
    a->SetSharedMaterial(glass);
    EXPECT_EQ(a->sharedMaterial(), glass);
    // Assigning a shared material also resets the instancing, so the next call makes a fresh copy,
    // this time of the glass.
    EXPECT_NE(a->material(), glass);
}

TEST(Material, NamedPropertiesAndTheirDefaults) {
    Material material("VertexLit");
    // Properties that were not set still have a value to read: white for the main colour, black
    // for the specular one, 0 for floats and one for texture scale.
    EXPECT_EQ(material.color(), Color::white());
    EXPECT_EQ(material.GetColor("_SpecColor"), Color::black());
    EXPECT_FLOAT_EQ(material.GetFloat("_Progress"), 0.0f);
    EXPECT_EQ(material.GetTextureScale("_BumpMap"), Vector2::one());
    material.SetColor("_Emission", Color(0.1f, 0.2f, 0.3f));
    material.SetFloat("_Progress", 0.75f);
    material.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    material.SetTextureOffset("_BumpMap", {0.1f, 0.0f});
    material.SetVector("_ScreenResolution", {640, 480, 1.0f / 640, 1.0f / 480});
    EXPECT_EQ(material.GetColor("_Emission"), Color(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(material.GetFloat("_Progress"), 0.75f);
    // The main texture's offset is the one stored under "_MainTex"; other texture names keep their
    // own.
    EXPECT_EQ(material.mainTextureOffset(), Vector2(0.5f, 0.25f));
    EXPECT_EQ(material.GetTextureOffset("_BumpMap"), Vector2(0.1f, 0.0f));
    EXPECT_FLOAT_EQ(material.GetVector("_ScreenResolution").x, 640.0f);
    auto texture = std::make_shared<Texture2D>(2, 2);
    material.SetMainTexture(texture);
    EXPECT_EQ(material.mainTexture(), texture);
    EXPECT_TRUE(material.HasProperty("_MainTex"));
    // Reading a default is not the same as having the property: HasProperty is false for a name
    // that was not set here.
    EXPECT_FALSE(material.HasProperty("_Rotation"));
}

TEST(Material, ShadersByNameAndTheirQueues) {
    struct Case {
        const char* shader;
        bool found;
        bool transparent;
    };
    const Case cases[] = {
        {"Diffuse", true, false},
        {"VertexLit", true, false},
        {"Transparent/Diffuse", true, true},
        {"Particles/Additive", true, true},
        {"PostEffect/Drawing_Crosshatch", true, false},
        {"Skybox/Procedural", true, false},
        {"No/Such/Shader", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        const Material material(c.shader);
        // An unknown name leaves the shader null, and such a material still answers
        // isTransparent() with false.
        EXPECT_EQ(material.shader() != nullptr, c.found);
        EXPECT_EQ(material.isTransparent(), c.transparent);
    }
    Material queued("Diffuse");
    // A queue set by hand overrides the shader's, and 3000 counts as transparent. Setting -1
    // removes the override, which brings back the 2000 of "Diffuse".
    queued.SetRenderQueue(3000);
    EXPECT_TRUE(queued.isTransparent());
    queued.SetRenderQueue(-1);
    EXPECT_EQ(queued.renderQueue(), 2000);
}

TEST(Texture2D, PixelsFromTheBottomLeftAndPngEncoding) {
    Texture2D texture(3, 2, Color32(0, 0, 0, 255));
    texture.SetPixel(0, 0, Color::red());
    texture.SetPixel(2, 1, Color::blue());
    // Outside the 3 x 2 pixels writes are ignored, and reads give a default Color32.
    texture.SetPixel(5, 5, Color::green());
    EXPECT_EQ(texture.GetPixel32(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(texture.GetPixel32(2, 1), Color32(0, 0, 255, 255));
    EXPECT_EQ(texture.GetPixel32(9, 9), Color32());
    // The array must match the size exactly: 3 x 2 needs 6 colours, so 5 are refused.
    EXPECT_FALSE(texture.SetPixels32(std::vector<Color32>(5)));
    // Apply() raises the version, by which a change of the pixels can be noticed.
    const uint64_t before = texture.version();
    texture.Apply();
    EXPECT_GT(texture.version(), before);
    const std::vector<uint8_t> png = texture.EncodeToPNG();
    // A PNG file starts with an 8-byte signature whose second to fourth bytes spell "PNG".
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_TRUE(Texture2D(0, 0).EncodeToPNG().empty());
}

}  // namespace
}  // namespace engine::render
