// The transformer robot's tank form, built as the tank is, on the game scene.

#include "game/vehicles/kinds/DrivableTankForTransformer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "content/templates/Tank.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/VehicleStatus.h"
#include "tests/game/vehicles/TankFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using TankForm = PalmoraGame::Vehicle::DrivableTankForTransformer;

class DrivableTankForTransformer : public TankFixture {
protected:
    DrivableTankForTransformer() {
        form = content::BuildTransformerTank()->GetComponent<TankForm>();
        form->MainRigidbody()->isKinematic = true;
        // Off the ground's edge, where nothing but its height counts.
        form->transform().SetPosition(Vector3(0.0f, 0.0f, 160.0f));
    }

    // The player's body seated at once, as the transformation seats it.
    void Seat() {
        form->Init();
        Body()->transform().SetParent(engine::MakeRef(form->transform()));
        interactions->InstantEnterVehicle(form, true);
        engine.RunFor(0.2f);
    }

    Ref<TankForm> form;
};

// Below -6 m at half its height the form drains the player's body itself by 50 a second; above it, nothing.
TEST_F(DrivableTankForTransformer, DeepDownItDrainsThePlayersBodyByFiftyASecond) {
    Seat();
    ASSERT_TRUE(form->CurrentDriver.As<Game::Enemy::DriverStatus>()->IsPlayer());
    EXPECT_EQ(form->player, Body());
    struct Case {
        float y;
        float drain;
    };
    // Half the form's height is 1.25 m.
    const Case cases[] = {{-4.0f, 0.0f}, {-7.0f, 0.0f}, {-7.5f, 50.0f}, {-12.0f, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        form->transform().SetPosition(Vector3(0.0f, c.y, 160.0f));
        Body()->Health.Setup(1000.0f, 1000.0f);
        engine.RunFor(1.0f);
        EXPECT_NEAR(1000.0f - Body()->Health.Current, c.drain, 3.0f);
        EXPECT_EQ(Body()->LastDamageType == DamageType::Water, c.drain > 0.0f);
        Body()->LastDamageType = DamageType::Instant;
    }
}

// The form always lets the player in, carries the robot's health rather than refilling it, and is refused
// without a controller template, as the car form is.
TEST_F(DrivableTankForTransformer, ItKeepsTheRobotsHealthAndAlwaysLetsThePlayerIn) {
    const Ref<Game::Vehicle::VehicleStatus> status = form->GetVehicleStatus();
    status->Health.Setup(700.0f, 3000.0f);
    form->Init();
    EXPECT_FLOAT_EQ(status->Health.Current, 700.0f);
    form->MainRigidbody()->isKinematic = false;
    form->MainRigidbody()->SetVelocity(Vector3(0.0f, 0.0f, 30.0f));
    EXPECT_TRUE(form->IsAbleToEnter());
    EXPECT_TRUE(form->IsControlsPlayerAnimations());
    EXPECT_FALSE(form->HasEnterAnimation());
    form->VehicleControllerPrefab = nullptr;
    try {
        form->Init();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "TransformerTank DrivableVehicle is missing VehicleControllerPrefab");
    }
}

}  // namespace
}  // namespace game_test
