#include "game/vehicles/kinds/DrivableMotorcycle.h"

#include <gtest/gtest.h>

#include "game/vehicles/controllers/MotorcycleController.h"
#include "tests/game/vehicles/TwoWheelerFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::MotorcycleController;

class DrivableMotorcycle : public TwoWheelerFixture {};

TEST_F(DrivableMotorcycle, Smoke) {
    const auto bike = Motorbike();
    ASSERT_TRUE(bike);
    Mount(bike);
    ASSERT_TRUE(interactions->inVehicle);
    const auto moto = bike->controller.As<MotorcycleController>();
    ASSERT_TRUE(moto);
    Axis("Vertical", 1.0f);
    for (int i = 0; i < 8; ++i) {
        engine.RunFor(0.5f);
        const Vector3 p = bike->transform().position();
        const Vector3 e = bike->transform().eulerAngles();
        printf("t %.1f pos %.2f %.2f %.2f euler %.1f %.1f %.1f speed %.1f grounded %d %d\n", i * 0.5, p.x, p.y, p.z, e.x,
               e.y, e.z, bike->Speed(), moto->FrontWheelCollider->isGrounded(), moto->RearWheelCollider->isGrounded());
    }
    Axis("Vertical", 0.0f);
    Axis("Horizontal", 1.0f);
    Axis("Vertical", 0.5f);
    for (int i = 0; i < 4; ++i) {
        engine.RunFor(0.5f);
        const Vector3 p = bike->transform().position();
        const Vector3 e = bike->transform().eulerAngles();
        printf("turn pos %.2f %.2f %.2f euler %.1f %.1f %.1f speed %.1f\n", p.x, p.y, p.z, e.x, e.y, e.z, bike->Speed());
    }
    Axis("Horizontal", 0.0f);
    Axis("Vertical", 0.0f);
    engine.RunFor(3.0f);
    PressUse();
    engine.RunFor(3.0f);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(bike->controller);
}

}  // namespace
}  // namespace game_test
