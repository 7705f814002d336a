#include "game/camera/modes/VehicleCameraMode.h"

#include <gtest/gtest.h>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/config/Config.h"
#include "tests/game/camera/modes/ModeRigFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using Game::Character::Modes::Type;
using Vehicle = Game::GlobalComponent::VehicleCameraMode;

class VehicleCameraMode : public ModeRig {
protected:
    VehicleCameraMode() {
        camera().SetPosition(Vector3(0.0f, 3.0f, -6.0f));
        mode = manager->GetCameraModeByType(Type::ThirdPersonVehicle).As<Vehicle>();
    }

    void Drive() { manager->SetMode(Type::ThirdPersonVehicle, false); }

    Ref<Vehicle> mode;
};

TEST_F(VehicleCameraMode, HoldsBehindARigidBodyThenTurnsToItsTravelAndBacksOffWithSpeed) {
    // A rigid body facing +z that slides along +x at 72 km/h, above the 20 km/h at which the view follows
    // the travel.
    body->gameObject().AddComponent<engine::physics::BoxCollider>();
    const Ref<engine::physics::Rigidbody> rigidbody =
        body->gameObject().AddComponent<engine::physics::Rigidbody>();
    rigidbody->useGravity = false;
    rigidbody->drag = 0.0f;
    rigidbody->SetVelocity(Vector3(20.0f, 0.0f, 0.0f));
    Drive();
    engine.RunFor(0.5f);
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);
    EXPECT_NEAR(pitch(), 0.0f, 0.5f);

    engine.RunFor(1.0f);
    // The auto-turn has started, slowly at first.
    EXPECT_GT(yaw(), 0.5f);
    EXPECT_LT(yaw(), 60.0f);

    engine.RunFor(3.0f);
    EXPECT_NEAR(yaw(), 90.0f, 0.5f);
    EXPECT_NEAR(mode->targetVelocity.x, 20.0f, 0.01f);
    // 2 m plus the roll-back: 2 m x clamp01(0.03 s/m x 20 m/s).
    EXPECT_NEAR(mode->rollbackDistance, 1.2f, 0.01f);
    // The mode samples the body in the physics step before the body moves in it: the followed point is the
    // body one step (0.4 m) back.
    EXPECT_LT(Vector3::Distance(mode->targetPos, bodyPosition() - Vector3(0.4f, 0.0f, 0.0f)), 1e-3f);
    const Vector3 behind = mode->targetPos - Vector3(3.2f, 0.0f, 0.0f);
    EXPECT_LT(Vector3::Distance(camera().position(), behind), 0.05f);
}

TEST_F(VehicleCameraMode, TheStickSwingsTheViewAndTheAutoTurnBringsItBackOnceTheStickIsLeft) {
    body->velocity = Vector3(0.0f, 0.0f, 10.0f);
    Drive();
    engine.RunFor(1.5f);
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);

    engine::input::VirtualAxis stick = engine::input::VirtualInput::RegisterAxis("Horizontal_R");
    engine::input::VirtualInput::SetAxis(stick, 0.01f);
    engine.RunFrames(10);
    engine::input::VirtualInput::SetAxis(stick, 0.0f);
    // 8 rad per unit of the axis and frame.
    EXPECT_NEAR(yaw(), 45.8f, 0.5f);
    engine.RunFor(0.9f);
    EXPECT_NEAR(yaw(), 45.8f, 0.5f);

    engine.RunFor(3.0f);
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);
    engine::input::VirtualInput::RemoveAxis(stick);
}

TEST_F(VehicleCameraMode, InsideTheDeadZoneTheFollowedPointStaysAndOutsideItRidesOnTheEdge) {
    Drive();
    const Ref<Game::Character::Config::Config> config = mode->Configuration();
    ASSERT_TRUE(config);
    config->SetVector2("Default", "DeadZone", Vector2(1.0f, 1.0f));
    engine.RunFor(0.2f);

    body->velocity = Vector3(0.0f, 0.0f, 1.0f);
    engine.RunFor(0.5f);
    body->velocity = Vector3();
    engine.RunFor(0.5f);
    EXPECT_EQ(mode->targetPos, Vector3());

    body->velocity = Vector3(0.0f, 0.0f, 20.0f);
    engine.RunFor(2.0f);
    EXPECT_GT(mode->targetPos.z, 30.0f);
    EXPECT_NEAR(Vector3::Distance(mode->targetFilter.value, mode->targetPos), 1.0f, 0.01f);
}

TEST_F(VehicleCameraMode, MeasuresTheBodysOwnSpeedHoweverThePresetHoldsTheFollowedPoint) {
    struct Case {
        Vector2 deadZone;
        float spring;
    };
    for (const Case& c :
         {Case{Vector2(1.0f, 1.0f), 0.0f}, Case{Vector2(), 0.1f}, Case{Vector2(1.0f, 2.0f), 0.1f}}) {
        manager->SetMode(Ref<Game::Character::Modes::CameraMode>(), false);
        Drive();
        const Ref<Game::Character::Config::Config> config = mode->Configuration();
        config->SetVector2("Default", "DeadZone", c.deadZone);
        config->SetFloat("Default", "Spring", c.spring);
        body->velocity = Vector3(0.0f, 0.0f, 20.0f);
        engine.RunFor(2.0f);
        // Not the way come since the mode started, nor the followed point's lag, over one step.
        EXPECT_NEAR(mode->targetVelocity.z, 20.0f, 0.01f) << c.spring;
        EXPECT_NEAR(mode->rollbackDistance, 1.2f, 0.01f) << c.spring;
    }
}

TEST_F(VehicleCameraMode, OnceTurningTheViewFollowsTheTravelDownToATenthOfTheSpeedThatStartedIt) {
    // Turned to +x at 36 km/h, then driven along +z slower than the 20 km/h that starts a turn: above 2 km/h
    // the started turn goes on to the new travel, below it the view stays where it was.
    struct Case {
        float slowKmh;
        float yaw;
    };
    for (const Case& c : {Case{5.0f, 0.0f}, Case{1.0f, 90.0f}}) {
        manager->SetMode(Ref<Game::Character::Modes::CameraMode>(), false);
        body->velocity = Vector3(10.0f, 0.0f, 0.0f);
        Drive();
        engine.RunFor(4.0f);
        ASSERT_NEAR(yaw(), 90.0f, 0.5f);
        body->velocity = Vector3(0.0f, 0.0f, c.slowKmh / 3.6f);
        engine.RunFor(4.0f);
        EXPECT_NEAR(yaw(), c.yaw, 1.0f) << c.slowKmh << " km/h";
    }
}

TEST_F(VehicleCameraMode, HoldsTheViewBehindTheBodyForASecondAfterItStartsAndAfterReset) {
    // The stick pushed for ten frames turns the view only once the first second is over; the reset key
    // brings it back behind the body at once.
    engine::input::VirtualAxis stick = engine::input::VirtualInput::RegisterAxis("Horizontal_R");
    const auto push = [&] {
        engine::input::VirtualInput::SetAxis(stick, 0.01f);
        engine.RunFrames(10);
        engine::input::VirtualInput::SetAxis(stick, 0.0f);
    };
    Drive();
    engine.RunFor(0.6f);
    push();
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);
    engine.RunFor(0.4f);
    push();
    EXPECT_NEAR(yaw(), 45.8f, 0.5f);

    engine.RunFor(0.5f);
    engine::input::VirtualInput::SetButtonDown("Reset");
    engine.RunFrames(2);
    engine::input::VirtualInput::SetButtonUp("Reset");
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);
    engine::input::VirtualInput::RemoveAxis(stick);
}

}  // namespace
}  // namespace game_test
