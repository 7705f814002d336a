/*
 * Reports objects as standing in the camera's way, lets frames pass and watches the alpha of their
 * materials. An object has to be reported anew before each frame; once the reports stop, it is
 * held briefly, fades back and is dropped from tracking. The tests keep the shared material
 * themselves, so they can read the alpha without going through the renderer.
 */
#include "game/camera/collision/TransparencyManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Fader = Game::Character::CollisionSystem::TransparencyManager;

// Red, green and blue differ from one another and from the alphas in use, so a fade that touched
// the wrong channel would show.
std::shared_ptr<engine::render::Material> MaterialOfAlpha(float alpha) {
    auto material = std::make_shared<engine::render::Material>(engine::render::Shader::Find("Diffuse"));
    material->SetColor(engine::Color(0.2f, 0.4f, 0.6f, alpha));
    return material;
}

Ref<GameObject> Awning(const char* name, const std::shared_ptr<engine::render::Material>& material) {
    Ref<GameObject> object = GameObject::Create(name);
    // The renderer is given the same material the caller holds, and two objects can be given one
    // material to share.
    object->AddComponent<engine::render::MeshRenderer>(material);
    return object;
}

class TransparencyManager : public testing::Test {
protected:
    // Frames of 1/60 s for `seconds`, reporting the objects in the way before each.
    void Run(float seconds, std::initializer_list<Ref<GameObject>> inTheWay = {}) {
        // A frame time of 1/60 s gives about 60 steps for one second. With an empty list nothing
        // is reported and time simply passes, which is how the tests let an object fade back.
        for (float t = 0.0f; t < seconds; t += engine.settings().frameTime) {
            for (const auto& obj : inTheWay)
                fader.UpdateObject(obj);
            engine.Step();
        }
    }

    engine::Engine engine;
    // Fetched after the engine has been built, because members are initialised in the order
    // written.
    Fader& fader = Fader::Instance();
};

TEST_F(TransparencyManager, AnObjectInTheWayFadesToHalfAndBackToItsOwnAlpha) {
    struct Case {
        float own;
    };
    // The target is 0.5 from either side: an opaque material goes down to it, while one of 0.3 is
    // raised to it and later has to come down again.
    for (const Case c : {Case{1.0f}, Case{0.3f}}) {
        const auto material = MaterialOfAlpha(c.own);
        const Ref<GameObject> awning = Awning("Awning", material);
        Run(1.0f, {awning});
        EXPECT_NEAR(material->color().a, 0.5f, 1e-3f) << c.own;
        EXPECT_FLOAT_EQ(material->color().r, 0.2f);
        // Still held for a tenth of a second after the last report.
        Run(0.08f);
        EXPECT_NEAR(material->color().a, 0.5f, 1e-3f) << c.own;
        Run(3.0f);
        // Compared exactly, since the material's own alpha must be put back as it was and not
        // merely approached.
        EXPECT_EQ(material->color().a, c.own);
        EXPECT_FALSE(fader.IsTracked(*awning));
    }
}

TEST_F(TransparencyManager, ObjectsSharingAMaterialFadeTogetherAndGiveItsOwnAlphaBack) {
    const auto material = MaterialOfAlpha(1.0f);
    const Ref<GameObject> left = Awning("Left", material);
    const Ref<GameObject> right = Awning("Right", material);
    Run(0.5f, {left});
    EXPECT_NEAR(material->color().a, 0.5f, 0.01f);
    // The second joins while the material is already faded.
    Run(0.5f, {left, right});
    Run(3.0f);
    // If the second object had taken the faded 0.5 it found for the material's own alpha, the
    // material would end there instead of at 1.
    EXPECT_EQ(material->color().a, 1.0f);
    EXPECT_FALSE(fader.IsTracked(*left));
    EXPECT_FALSE(fader.IsTracked(*right));
}

TEST_F(TransparencyManager, QuittingGivesEveryFadedMaterialItsOwnAlphaBack) {
    const auto material = MaterialOfAlpha(0.8f);
    const Ref<GameObject> awning = Awning("Awning", material);
    Run(0.5f, {awning});
    // Makes sure that a fade is under way; otherwise the check after quitting would hold without
    // anything having been restored.
    ASSERT_LT(material->color().a, 0.6f);
    // No step follows, so the alpha must be restored by the quit itself and not by a fade.
    engine.Quit();
    EXPECT_EQ(material->color().a, 0.8f);
}

TEST_F(TransparencyManager, AnObjectWithoutARendererIsTrackedAndLeavesOnceBackAtOne) {
    const Ref<GameObject> bare = GameObject::Create("Bare");
    Run(0.2f, {bare});
    EXPECT_TRUE(fader.IsTracked(*bare));
    // Without a renderer there is nothing to fade and the alpha reads as 1, so the object already
    // counts as restored and can leave soon after the last report.
    EXPECT_EQ(Fader::GetAlpha(*bare), 1.0f);
    Run(0.5f);
    EXPECT_FALSE(fader.IsTracked(*bare));
}

}  // namespace
