#include <gtest/gtest.h>

#include "content/settings/Layers.h"
#include "engine/core/Mathf.h"
#include "game/camera/modes/CameraManager.h"
#include "game/vehicles/mechs/MechSpiderController.h"
#include "tests/game/vehicles/mechs/MechFixture.h"

namespace game_test {
namespace {

using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using Game::Mech::DrivableMech;

class MechSpiderController : public MechFixture {
protected:
    // A 30 x 30 slab rising towards -Z at `degrees`, its low edge on the ground at z = 0.
    static Vector3 AddSlope(float x, float degrees) {
        const Quaternion tilt = Quaternion::Euler(degrees, 0.0f, 0.0f);
        const float half = 15.0f;
        const Vector3 topMiddle(x, half * std::sin(degrees * engine::Mathf::Deg2Rad),
                                -half * std::cos(degrees * engine::Mathf::Deg2Rad));
        const auto slab = AddWall(topMiddle - tilt * Vector3::up() * 0.25f, Vector3(30.0f, 0.5f, 2.0f * half));
        slab->transform().SetRotation(tilt);
        return tilt * Vector3::up();
    }
};

// On a slope the spider's body blends towards the slope's normal, and keeps it while it walks up.
TEST_F(MechSpiderController, TheSpiderClingsToTheSlope) {
    struct Case {
        float degrees;
    };
    float x = -30.0f;
    for (const Case c : {Case{15.0f}, Case{30.0f}}) {
        SCOPED_TRACE(c.degrees);
        const Vector3 normal = AddSlope(x, c.degrees);
        const float along = 6.0f;
        const float height = along * std::tan(c.degrees * engine::Mathf::Deg2Rad);
        const Ref<DrivableMech> spider =
            DriveMech(Vector3(x, height + content::kSpiderOriginHeight + 0.3f, -along), content::kMechSpiderTemplate);
        ASSERT_TRUE(spider->controller.As<PalmoraGames::Mech::MechSpiderController>());
        engine.RunFor(1.0f);
        EXPECT_LT(Vector3::Angle(spider->transform().up(), normal), 3.0f);
        const Vector3 start = spider->transform().position();
        Stick(0.0f, 1.0f);
        engine.RunFor(1.5f);
        Stick(0.0f, 0.0f);
        EXPECT_GT(spider->transform().position().y, start.y + 0.5f) << "walked up the slope";
        EXPECT_LT(Vector3::Angle(spider->transform().up(), normal), 3.0f);
        spider->GetOut();
        x += 40.0f;
    }
}

// A spider whose probe finds nothing below it keeps the way it faces rather than turning to face +Z.
TEST_F(MechSpiderController, WithNothingBelowTheSpiderKeepsItsHeading) {
    const Ref<DrivableMech> spider = DriveMech(Vector3::zero(), content::kMechSpiderTemplate);
    const auto body = spider->MainRigidbody();
    body->isKinematic = true;
    spider->transform().SetPositionAndRotation(Vector3(0.0f, 40.0f, 0.0f), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    engine.RunFor(1.0f);
    EXPECT_NEAR(Yaw(spider), 90.0f, 1.0f);
}

// The turret turns its front (its backward axis) the way the camera looks.
TEST_F(MechSpiderController, TheTurretFacesTheCamerasView) {
    const Ref<DrivableMech> spider = DriveMech(Vector3::zero(), content::kMechSpiderTemplate);
    engine.RunFor(0.5f);
    const auto& camera = Game::Character::CameraManager::Instance().SceneCamera->transform();
    const Vector3 view = camera.forward();
    const Vector3 front = -spider->rotatedPart->forward();
    Vector3 flatView(view.x, 0.0f, view.z);
    Vector3 flatFront(front.x, 0.0f, front.z);
    EXPECT_LT(Vector3::Angle(flatView, flatFront), 3.0f);
}

}  // namespace
}  // namespace game_test
