// The cloak's cloth goes off when its object is enabled and on again the set number of frames later.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Cloth.h"
#include "game/weapons/combos/CloakResetter.h"

namespace {

TEST(CloakResetter, TheClothRestsForItsFramesEachTimeTheObjectIsEnabled) {
    engine::Engine engine;
    const auto object = engine::GameObject::Create("Cloak");
    const auto cloth = object->AddComponent<engine::render::Cloth>();
    const auto resetter = object->AddComponent<::CloakResetter>();
    resetter->Frames = 2;
    engine.RunFrames(3);
    EXPECT_TRUE(cloth->enabled());
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(cloth->enabled());
    for (int frame = 0; frame < 2; ++frame) {
        engine.RunFrames(1);
        EXPECT_FALSE(cloth->enabled()) << frame;
    }
    engine.RunFrames(1);
    EXPECT_TRUE(cloth->enabled());
    EXPECT_TRUE(resetter->Reseted());
}

}  // namespace
