/*
 * Checks the sensors that tell a body what lies below it and whether it is in water. The surface
 * sensor combines a downward ray with water trigger volumes, the water sensor counts the volumes
 * it is inside, and the character's sensor turns depth into periodic drowning calls on the body.
 * Most tests place a weightless probe by hand and run a few frames before reading, because
 * entering and leaving a volume is reported by the physics step; the others call the sensor
 * directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "game/character/body/CharacterWaterSensor.h"
#include "game/character/body/SurfaceSensor.h"
#include "game/character/body/WaterSensor.h"
#include "tests/game/character/body/BodyFixture.h"

namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::CharacterWaterSensor;
using Game::Character::SurfaceSensor;
using Game::Character::WaterSensor;

class Sensors : public game_test::BodyFixture {
protected:
    // The mask holds only the ground and water layers. The probe itself is on the Character layer,
    // so the ray cannot hit its own collider.
    Ref<SurfaceSensor> AddSurfaceSensor(const Vector3& position) {
        const auto probe = AddProbe("Body", position);
        const auto sensor = probe->AddComponent<SurfaceSensor>();
        sensor->SurfaceLayerMask = engine::LayerMask::GetMask({"Terrain", "Water"});
        return sensor;
    }

    // A new position alone changes no reading; the frames let the triggers and the ray catch up
    // with it.
    void MoveTo(const Ref<SurfaceSensor>& sensor, const Vector3& position) {
        sensor->transform().SetPosition(position);
        engine.RunFrames(3);
    }
};

// The water fills the space from 1.2 to 2.0, right down to the ground. At a height of 4 the ray
// finds both surfaces from outside; at 1.6 the 0.4 m probe is wholly inside the volume, which then
// supplies the surface height in the ray's place.
TEST_F(Sensors, TheRayFindsGroundAndWaterBelowAndTheVolumeGivesTheDepthOnceInside) {
    AddGround(1.2f);
    AddWater(2.0f, 0.8f);
    const auto sensor = AddSurfaceSensor({0.0f, 4.0f, 0.0f});
    engine.RunFrames(3);
    EXPECT_TRUE(sensor->AboveGround());
    EXPECT_TRUE(sensor->AboveWater());
    EXPECT_FALSE(sensor->InWater());
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 2.0f);
    EXPECT_FLOAT_EQ(sensor->CurrGroundSurfaceHeight(), 1.2f);

    MoveTo(sensor, {0.0f, 1.6f, 0.0f});
    EXPECT_TRUE(sensor->InWater());
    EXPECT_FALSE(sensor->AboveWater()) << "a body in water is never above it";
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 2.0f);

    // At x = 20 the probe is past the water, which ends at x = 5, but still at the edge of the 40
    // m ground.
    MoveTo(sensor, {20.0f, 4.0f, 0.0f});
    EXPECT_FALSE(sensor->InWater());
    EXPECT_FALSE(sensor->AboveWater());
    EXPECT_TRUE(sensor->AboveGround());
}

// The ground ends at x = 2, so nothing lies below x = 10. The height keeps its old value there,
// and a caller must ask AboveGround before using it.
TEST_F(Sensors, ARayThatHitsNothingKeepsTheLastGroundHeight) {
    AddGround(0.0f, 0.0f, 0.0f, {4.0f, 1.0f, 4.0f});
    const auto sensor = AddSurfaceSensor({0.0f, 1.0f, 0.0f});
    engine.RunFrames(3);
    ASSERT_TRUE(sensor->AboveGround());
    MoveTo(sensor, {10.0f, 1.0f, 0.0f});
    EXPECT_FALSE(sensor->AboveGround());
    EXPECT_FLOAT_EQ(sensor->CurrGroundSurfaceHeight(), 0.0f);
}

TEST_F(Sensors, WithAFootRadiusABodyWhoseMiddleIsPastALedgesEdgeStandsOnTheEdge) {
    // A ledge 2 m high whose face is at x = 1; the body's feet 3 cm below its top, as a capsule resting
    // on the edge leaves them.
    AddGround(2.0f, -1.0f, 0.0f, {4.0f, 2.0f, 4.0f});
    struct Case {
        const char* name;
        float pastTheEdge;
        float footRadius;
        bool onGround;
    };
    // The edge is 0.15 m away from the body's middle in the first two rows, within a foot of 0.25
    // but not under the bare ray. At 0.3 the same foot falls short.
    const Case cases[] = {
        {"the ray alone misses the edge", 0.15f, 0.0f, false},
        {"the foot finds it", 0.15f, 0.25f, true},
        {"the foot is too small to reach it", 0.3f, 0.25f, false},
    };
    for (const Case& c : cases) {
        const auto sensor = AddSurfaceSensor({1.0f + c.pastTheEdge, 1.97f, 0.0f});
        // The check starts 0.25 above the feet, at 2.22, and with a length of 0.4 ends at 1.82.
        // Started at the feet, at 1.97, it would begin below the ledge's top and miss it.
        sensor->TransformPositionOffset = {0.0f, 0.25f, 0.0f};
        sensor->CheckingRayLenght = 0.4f;
        sensor->FootRadius = c.footRadius;
        sensor->CheckSurface();
        EXPECT_EQ(sensor->AboveGround(), c.onGround) << c.name;
        if (c.onGround) {
            EXPECT_NEAR(sensor->CurrGroundSurfaceHeight(), 2.0f, 0.02f) << c.name;
        }
        engine::Object::DestroyImmediate(engine::MakeRef(sensor->gameObject()));
    }
}

// Pool A spans x from -5 to 5 and pool B from -1 to 9, so the probe starts in both at x = 2 and is
// in A alone at x = -3. A plain flag would be cleared on leaving B.
TEST_F(Sensors, OverlappingVolumesAreCountedAndLeavingOneKeepsTheBodyInWater) {
    AddWater(0.0f, 3.0f, 0.0f, 0.0f, "Pool A");
    AddWater(-0.5f, 3.0f, 4.0f, 0.0f, "Pool B");
    const auto probe = AddProbe("Body", {2.0f, -1.0f, 0.0f});
    const auto sensor = probe->AddComponent<WaterSensor>();
    engine.RunFrames(3);
    EXPECT_TRUE(sensor->InWater());

    probe->transform().SetPosition({-3.0f, -1.0f, 0.0f});
    engine.RunFrames(3);
    EXPECT_TRUE(sensor->InWater()) << "still in pool A";

    probe->transform().SetPosition({-3.0f, 10.0f, 0.0f});
    engine.RunFrames(3);
    EXPECT_FALSE(sensor->InWater());
    EXPECT_NE(sensor->CurrWaterSurfaceHeight(), WaterSensor::defaultSurfaceHeight)
        << "leaving keeps the last surface";

    sensor->Reset();
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), WaterSensor::defaultSurfaceHeight);
}

// The pool is 50 m away so that physics raises no events of its own and the count depends on these
// calls alone. Were the second entry counted, one exit would leave 1 and the body would still be
// in water.
TEST_F(Sensors, EnteringOneVolumeTwiceInARowCountsOnceAndLeavingOneNeverEnteredCountsNothing) {
    const auto pool = AddWater(0.0f, 3.0f, 50.0f, 50.0f);
    const auto sensor = AddProbe("Body", {0.0f, 10.0f, 0.0f})->AddComponent<WaterSensor>();
    auto& volume = *pool->GetComponent<engine::physics::Collider>();
    sensor->OnTriggerEnter(volume);
    sensor->OnTriggerEnter(volume);
    sensor->OnTriggerExit(volume);
    sensor->CheckSurface();
    EXPECT_FALSE(sensor->InWater());
    sensor->OnTriggerExit(volume);
    sensor->OnTriggerEnter(volume);
    sensor->CheckSurface();
    EXPECT_TRUE(sensor->InWater()) << "the count stayed at 0 on the extra exit";
}

// Counts the drowning checks that reach it.
class DrowningBody : public game_test::TracedBody {
    ENGINE_COMPONENT(DrowningBody)

public:
    // Overrides the body's own drowning, so a check leaves a record here and takes no health.
    void Drowning(float waterHeight, float multiplier) override {
        heights.push_back(waterHeight);
        multipliers.push_back(multiplier);
    }
    std::vector<float> heights;
    std::vector<float> multipliers;
};

// The drowning depth is 1.6, and being exactly that deep already counts.
TEST_F(Sensors, ABodyDrownsAtEachCheckOnceTheSurfaceIsItsDrowningDepthAboveIt) {
    struct Case {
        const char* name;
        float depth;
        size_t checksInOneSecond;
    };
    const Case cases[] = {
        {"1.5 below the surface", 1.5f, 0u},
        {"1.6 below the surface", 1.6f, 4u},
    };
    AddWater(0.0f, 4.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto probe = AddProbe("Swimmer", {0.0f, -c.depth, 0.0f});
        const auto body = probe->AddComponent<DrowningBody>();
        // Set by hand so that the shallow row can show a check clearing it.
        body->IsInWater = true;
        const auto sensor = probe->AddComponent<CharacterWaterSensor>();
        sensor->Init(Ref<HitEntity>(body));
        engine.RunFrames(2);
        // Drops the checks made while the sensor was finding the water, so that only the next
        // second is counted.
        body->heights.clear();
        engine.RunFor(1.0f);
        EXPECT_NEAR(static_cast<float>(body->heights.size()), static_cast<float>(c.checksInOneSecond), 1.0f);
        if (c.checksInOneSecond == 0) {
            EXPECT_FALSE(body->IsInWater) << "a check above the drowning depth clears the flag";
        } else {
            ASSERT_FALSE(body->heights.empty());
            EXPECT_FLOAT_EQ(body->heights.front(), -1.6f);
            EXPECT_FLOAT_EQ(body->multipliers.front(), 1.0f);
        }
        // Takes this row's probe out of the pool before the next one is placed at the same x and
        // z.
        probe->transform().SetPosition({30.0f, 30.0f, 0.0f});
        engine.RunFrames(3);
    }
}

}  // namespace
