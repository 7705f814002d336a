/*
 * Covers the point lists of lines, trails that grow and expire with time, and the static quality
 * and render settings. Each case creates its engine before anything else, as the objects and
 * settings are used against it. Trail points come and go as frames run, so that case steps the
 * engine before it counts them.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace engine::render {
namespace {

TEST(LineRenderer, PointsInWorldOrLocalSpace) {
    Engine engine;
    const Ref<GameObject> object = GameObject::Create("Rope");
    object->transform().SetPosition({5, 0, 0});
    const Ref<LineRenderer> line = object->AddComponent<LineRenderer>();
    line->SetWidth(0.0f, 0.0f);
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {0, 4, 0});
    // Index 7 lies past the two points: the write is dropped without growing the list, and reading
    // it back gives zero.
    line->SetPosition(7, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(7), Vector3::zero());
    EXPECT_NEAR(line->bounds().center.x, 0.0f, 1e-4f);
    line->useWorldSpace = false;
    // In local space the object's x of 5 counts; y is the middle of 0 and 4.
    EXPECT_NEAR(line->bounds().center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(line->bounds().center.y, 2.0f, 1e-4f);
    line->SetPositionCount(0);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST(TrailRenderer, FollowsTheObjectAndForgetsOldPoints) {
    Engine engine;
    const Ref<GameObject> object = GameObject::Create("Rocket");
    const Ref<TrailRenderer> trail = object->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    for (int i = 0; i < 30; ++i) {
        object->transform().Translate({0, 0, 0.2f});
        engine.Step();
    }
    // 0.5 s at 60 frames a second.
    EXPECT_NEAR(trail->positionCount(), 31, 1);
    // The newest point is the last one: 30 moves of 0.2 end at z = 6.
    EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).z, 6.0f, 1e-4f);
    trail->emitting = false;
    // Longer than the 0.5 s that a point lives, so even the last one expires.
    engine.RunFor(0.6f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(QualitySettings, PresetsByNumberAndANewEngineStartsAfresh) {
    {
        Engine engine;
        const std::vector<std::string> names = QualitySettings::names();
        ASSERT_GE(names.size(), 10u);
        EXPECT_EQ(names[6], "Low");
        EXPECT_EQ(names[9], "Ultra");
        QualitySettings::SetQualityLevel(9);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 9);
        EXPECT_TRUE(QualitySettings::shadows());
        QualitySettings::SetQualityLevel(42);
        // A level past the end is clamped to the last preset.
        EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(names.size()) - 1);
        QualitySettings::SetQualityLevel(0);
        EXPECT_EQ(QualitySettings::effectDetail(), 0);
        RenderSettings::SetFog(true);
        RenderSettings::SetFogEndDistance(250.0f);
    }
    // The block above has already destroyed the first engine, and the level and fog set there must
    // not carry over into this one.
    Engine engine;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 6);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 300.0f);
}

}  // namespace
}  // namespace engine::render
