// The helicopter in the world: its rotor, the rotor's sound and drag, its gun set, its extra obstacles and
// water under it.

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "content/templates/Helicopter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/vehicles/guns/HelicopterGunController.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/game/vehicles/HelicopterFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;

class DrivableHelicopter : public HelicopterFixture {};

// Once nobody flies it the rotor winds down at one a second and stops at rest; the drag follows the rotor
// from the full drag at top speed down to none, and the sound's pitch with it until the sound stops.
TEST_F(DrivableHelicopter, TheRotorWindsDownToRestWithItsDragAndSound) {
    const Ref<HelicopterFixture::DrivableHelicopter> helicopter = TakeHelicopter();
    engine.RunFor(0.5f);
    EXPECT_TRUE(helicopter->IsGrounded()) << "nobody flies it";
    EXPECT_FLOAT_EQ(helicopter->MaxBladeRotateSpeed(), 20.0f) << "the controller template's top speed";
    const Vector3 blade = helicopter->BigBlade->transform().forward();
    helicopter->SetCurrentBladesRotateSpeed(20.0f);
    Steps(1);
    EXPECT_NEAR(helicopter->MainRigidbody()->drag, 19.98f / 20.0f * helicopter->RigidbodyMaxDrag, 1e-4f);
    ASSERT_TRUE(helicopter->BladesAudioSource());
    EXPECT_TRUE(helicopter->BladesAudioSource()->isPlaying());
    EXPECT_NEAR(helicopter->BladesAudioSource()->pitch(), 19.98f / 20.0f, 1e-4f);
    EXPECT_GT(Vector3::Angle(blade, helicopter->BigBlade->transform().forward()), 1.0f) << "the blades turn";

    helicopter->SetCurrentBladesRotateSpeed(1.0f);
    Steps(25);
    EXPECT_NEAR(helicopter->CurrentBladesRotateSpeed(), 0.5f, 1e-4f);
    EXPECT_NEAR(helicopter->MainRigidbody()->drag, 0.5f / 20.0f, 1e-4f);
    helicopter->SetCurrentBladesRotateSpeed(0.01f);
    Steps(3);
    EXPECT_EQ(helicopter->CurrentBladesRotateSpeed(), 0.0f) << "not below rest";
    EXPECT_EQ(helicopter->MainRigidbody()->drag, 0.0f) << "no drag that speeds it up";
    EXPECT_FALSE(helicopter->BladesAudioSource()->isPlaying());
}

// A helicopter whose controller template names no top rotor speed: a turning rotor gives the full drag, a
// number, and the sound keeps its pitch.
TEST_F(DrivableHelicopter, WithoutATopRotorSpeedTheDragIsStillANumber) {
    const auto design = engine::Templates::Get(content::kHelicopterTemplate)->GetComponent<HelicopterFixture::DrivableHelicopter>();
    const Ref<engine::GameObject> pilot = design->VehicleControllerPrefab;
    design->VehicleControllerPrefab = engine::Templates::Get(content::kCarControllerTemplate);
    const Ref<HelicopterFixture::DrivableHelicopter> helicopter = TakeHelicopter();
    design->VehicleControllerPrefab = pilot;
    engine.RunFor(0.2f);
    EXPECT_EQ(helicopter->MaxBladeRotateSpeed(), 0.0f);
    helicopter->SetCurrentBladesRotateSpeed(5.0f);
    Steps(2);
    EXPECT_FALSE(std::isnan(helicopter->MainRigidbody()->drag));
    EXPECT_FLOAT_EQ(helicopter->MainRigidbody()->drag, helicopter->RigidbodyMaxDrag);
    EXPECT_FALSE(std::isnan(helicopter->BladesAudioSource()->pitch()));
    EXPECT_FALSE(std::isnan(helicopter->MainRigidbody()->velocity().y));
}

// The gun set comes from its pool with the pilot, hangs under the helicopter, and goes back when the pilot
// leaves, or with the helicopter when that goes back to its pool while flown.
TEST_F(DrivableHelicopter, TheGunSetComesWithEachFlightAndGoesBackAfterIt) {
    const Ref<HelicopterFixture::DrivableHelicopter> helicopter = TakeHelicopter();
    engine.RunFor(0.5f);
    helicopter->Drive(nullptr);
    const Ref<Game::Vehicle::HelicopterGunController> guns = helicopter->GunControllerLocal();
    ASSERT_TRUE(guns);
    EXPECT_EQ(guns->transform().parent().Get(), &helicopter->transform());
    EXPECT_EQ(guns->currentHelicopter, helicopter);
    ASSERT_TRUE(guns->minigunInstance);
    ASSERT_TRUE(guns->launcherInstance);
    EXPECT_EQ(guns->minigunInstance->Muzzle.Get(), &helicopter->MinigunPoint->transform());
    EXPECT_EQ(guns->launcherInstance->Muzzle.Get(), &helicopter->RocketsPoints.front()->transform());
    helicopter->Drive(nullptr);
    EXPECT_EQ(helicopter->GunControllerLocal(), guns) << "one gun set at a time";

    helicopter->GetOut();
    EXPECT_FALSE(helicopter->GunControllerLocal());
    EXPECT_FALSE(Pool().PrefabOf(engine::MakeRef(guns->gameObject())));
    EXPECT_FALSE(guns->minigunInstance) << "its guns went back with it";

    engine.RunFor(2.0f);
    helicopter->Drive(nullptr);
    const Ref<Game::Vehicle::HelicopterGunController> again = helicopter->GunControllerLocal();
    ASSERT_TRUE(again);
    Pool().ReturnToPool(engine::MakeRef(helicopter->gameObject()));
    EXPECT_FALSE(Pool().PrefabOf(engine::MakeRef(again->gameObject())));
    EXPECT_FALSE(helicopter->GunControllerLocal());
}

// At the limit of the pilot controller's pool the flight is refused whole; at the limit of the gun set's or
// of one gun's pool the helicopter flies without it.
TEST_F(DrivableHelicopter, AtTheLimitOfAPoolTheFlightIsRefusedOrFliesWithoutThatGun) {
    struct Case {
        std::string_view full;
        bool flown;
        bool guns;
        bool minigun;
        bool launcher;
    };
    const Case cases[] = {
        {content::kHelicopterControllerTemplate, false, false, false, false},
        {content::kHelicopterGunsTemplate, true, false, false, false},
        {content::kHelicopterMinigunTemplate, true, true, false, true},
        {content::kHelicopterRocketLauncherTemplate, true, true, true, false},
    };
    const Ref<HelicopterFixture::DrivableHelicopter> helicopter = TakeHelicopter();
    engine.RunFor(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        std::vector<Ref<engine::GameObject>> taken;
        while (const Ref<engine::GameObject> instance = Pool().TryGetFromPool(engine::Templates::Get(c.full)))
            taken.push_back(instance);
        helicopter->Drive(nullptr);
        EXPECT_EQ(static_cast<bool>(helicopter->controller), c.flown);
        const Ref<Game::Vehicle::HelicopterGunController> guns = helicopter->GunControllerLocal();
        EXPECT_EQ(static_cast<bool>(guns), c.guns);
        EXPECT_EQ(guns && guns->minigunInstance, c.minigun);
        EXPECT_EQ(guns && guns->launcherInstance, c.launcher);
        engine.RunFor(0.5f);
        helicopter->GetOut();
        for (const Ref<engine::GameObject>& instance : taken)
            Pool().ReturnToPool(instance);
        engine.RunFor(2.0f);
    }
}

// The extra obstacles show while the helicopter is an obstacle for the walk to its door.
TEST_F(DrivableHelicopter, ItsExtraObstaclesShowWhileItIsAnObstacle) {
    const Ref<HelicopterFixture::DrivableHelicopter> helicopter = TakeHelicopter();
    engine.RunFor(0.2f);
    ASSERT_TRUE(helicopter->AdditionalObstacles);
    EXPECT_FALSE(helicopter->AdditionalObstacles->activeSelf());
    EXPECT_TRUE(helicopter->AddObstacle());
    EXPECT_TRUE(helicopter->AdditionalObstacles->activeSelf());
    EXPECT_FALSE(helicopter->AddObstacle());
    helicopter->RemoveObstacle();
    EXPECT_FALSE(helicopter->AdditionalObstacles->activeSelf());
}

// Flown down into water, the flight ends: no more control, the rotor capped at its flying speed, and
// nothing holds it up any more.
TEST_F(DrivableHelicopter, WaterUnderItEndsTheFlight) {
    AddWater(0.0f, 40.0f, 1.0f);
    const Ref<HelicopterFixture::DrivableHelicopter> helicopter = HoveringHelicopter(3.0f);
    helicopter->SetCurrentBladesRotateSpeed(18.0f);
    const Ref<HelicopterFixture::HelicopterController> pilot = PilotOf(helicopter);
    helicopter->transform().SetPosition(Vector3(0.0f, 0.5f, 40.0f));
    engine.RunFor(0.3f);
    EXPECT_FALSE(pilot->IsInitialized);
    EXPECT_LE(helicopter->CurrentBladesRotateSpeed(), 10.0f);
    EXPECT_TRUE(helicopter->MainRigidbody()->useGravity);
    EXPECT_EQ(helicopter->controller, pilot) << "the pilot is still aboard";
}

}  // namespace
}  // namespace game_test
