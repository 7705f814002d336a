// The helicopter played with the desktop keys on the game scene: the humanoid body runs to the helipad,
// gets in with Return, waits out the boarding and the rotor's spin-up, climbs, flies north a little, fires
// the machine gun and a rocket, lands on the ground and gets out. The plane parked beside the pad idles all
// the while: its propeller turns at its pace every physics step and its engine drones.

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/Helipad.h"
#include "content/scenes/ParkedPlane.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/controls/HelicopterControlPanel.h"
#include "game/vehicles/controllers/HelicopterController.h"
#include "game/vehicles/guns/HelicopterGunController.h"
#include "game/vehicles/kinds/DrivableHelicopter.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Vehicle::DrivableHelicopter;
using Game::Vehicle::HelicopterController;

TEST(HelicopterPlaythrough, TheBodyRunsToTheHelipadFliesTheHelicopterFiresLandsAndGetsOut) {
    GameSceneRun run;
    run.PlayFile("Helicopter.input");
    auto& interactions = Game::Character::PlayerInteractionsManager::Instance();
    const Ref<DrivableHelicopter> helicopter = engine::Object::FindObjectOfType<DrivableHelicopter>();
    ASSERT_TRUE(helicopter);
    const Vector3 pad(content::kHelipadX, content::kHelipadHeight, content::kHelipadZ);
    const Ref<engine::GameObject> propeller = engine::GameObject::Find("Parked Plane/Propeller");
    ASSERT_TRUE(propeller);
    engine::Quaternion turned;
    float since = 0.0f;
    {
        SCOPED_TRACE("F9 four times: the humanoid body; beside the helicopter the get-in button is offered");
        run.RunUntil(2.0);
        EXPECT_FALSE(GameSceneRun::Body()->IsTransformer);
        turned = propeller->transform().localRotation();
        since = engine::Time::fixedTime();
        run.RunUntil(13.55);
        EXPECT_EQ(interactions.LastDrivableVehicle.Get(), helicopter.Get());
        EXPECT_TRUE(interactions.GetInVehicleButton->activeInHierarchy());
        EXPECT_LT(Vector3::Distance(helicopter->transform().position(), pad), 0.1f) << "on the pad";
    }
    {
        SCOPED_TRACE("the parked plane on the way: its propeller turns about its own axis, its engine drones");
        const int steps =
            static_cast<int>(std::lround((engine::Time::fixedTime() - since) / engine::Time::fixedDeltaTime()));
        EXPECT_GT(steps, 500);
        const engine::Quaternion expected =
            turned * engine::Quaternion::AngleAxis(static_cast<float>(steps) * content::kParkedPlanePropellerSpeed,
                                                   Vector3::right());
        EXPECT_LT(engine::Quaternion::Angle(propeller->transform().localRotation(), expected), 1.0f);
        const auto drone = propeller->transform().parent()->GetComponent<engine::audio::AudioSource>();
        ASSERT_TRUE(drone);
        EXPECT_TRUE(drone->isPlaying());
        EXPECT_LT(Vector3::Distance(GameSceneRun::Body()->transform().position(), drone->transform().position()),
                  drone->maxDistance) << "within earshot of the body";
    }
    Ref<HelicopterController> pilot;
    {
        SCOPED_TRACE("Return walks the body round to the door and seats it; the boarding lasts 5 s");
        run.RunUntil(18.5);
        ASSERT_TRUE(interactions.inVehicle);
        EXPECT_EQ(GameSceneRun::Body()->transform().parent().Get(), &helicopter->transform());
        pilot = helicopter->controller.As<HelicopterController>();
        ASSERT_TRUE(pilot);
        EXPECT_TRUE(Game::GlobalComponent::HelicopterControlPanel::Instance().gameObject().activeInHierarchy());
        EXPECT_FALSE(pilot->IsInitialized);
        run.RunUntil(23.5);
        EXPECT_TRUE(pilot->IsInitialized);
        EXPECT_EQ(Game::Character::CameraManager::Instance().CameraTarget.Get(), &helicopter->transform());
    }
    {
        SCOPED_TRACE("the rotor reaches 10 about 10 s later; then PageUp lifts it");
        run.RunUntil(31.0);
        EXPECT_FALSE(pilot->avaibleToFly);
        EXPECT_LT(helicopter->transform().position().y, pad.y + 0.05f);
        run.RunUntil(34.5);
        EXPECT_TRUE(pilot->avaibleToFly);
        EXPECT_GT(helicopter->transform().position().y, 3.0f);
        EXPECT_FALSE(helicopter->IsGrounded());
    }
    {
        SCOPED_TRACE("W flies it north; in the air F fires the machine gun and G a rocket");
        const auto guns = helicopter->GunControllerLocal();
        ASSERT_TRUE(guns);
        const int32_t bullets = guns->minigunInstance->ammoInCartridgeCount;
        run.RunUntil(35.65);
        EXPECT_LT(guns->minigunInstance->ammoInCartridgeCount, bullets - 3);
        run.RunUntil(35.9);
        EXPECT_EQ(guns->launcherInstance->ammoInCartridgeCount, 0) << "a rocket left";
        EXPECT_EQ(guns->currentLauncherPointIndex, 1) << "the next from the other pylon";
        run.RunUntil(37.0);
        EXPECT_GT(helicopter->transform().position().y, 10.0f);
        EXPECT_GT(helicopter->transform().position().z, pad.z + 25.0f);
    }
    {
        SCOPED_TRACE("PageDown lands it on the ground; Return steps the pilot out there");
        run.RunUntil(40.5);
        EXPECT_TRUE(pilot->isGrounded);
        EXPECT_LT(helicopter->transform().position().y, 0.1f);
        run.RunUntil(41.5);
        EXPECT_FALSE(interactions.inVehicle);
        EXPECT_FALSE(GameSceneRun::Body()->IsJumpingOut()) << "on the ground, no jump";
        EXPECT_FALSE(helicopter->controller);
        EXPECT_LE(helicopter->CurrentBladesRotateSpeed(), 10.0f) << "capped at the flying speed, winding down";
        run.RunUntil(43.0);
        EXPECT_FALSE(GameSceneRun::Body()->transform().parent());
        EXPECT_TRUE(GameSceneRun::Body()->enabled());
        EXPECT_LT(Vector3::Distance(GameSceneRun::Body()->transform().position(), helicopter->transform().position()),
                  4.0f);
        EXPECT_FLOAT_EQ(GameSceneRun::Body()->Health.Current, GameSceneRun::Body()->Health.Max);
    }
}

}  // namespace
}  // namespace game_test
