// The bigfoot mech played with the desktop keys on the game scene: the humanoid body runs from the start point
// to the tank and mech yard, climbs in with the use key, walks the mech, turns it a quarter, fires its guns and
// its launcher and climbs out beside it.

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/MechYard.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/controls/ControlsPanelManager.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/vehicles/mechs/DrivableMech.h"
#include "game/vehicles/mechs/MechAnimationController.h"
#include "game/vehicles/mechs/MechGunController.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Mech::DrivableMech;

// Picks the first mech that is not a spider, so it relies on the scene having one such mech that
// matters; with none it returns null, which the test asserts against.
Ref<DrivableMech> Bigfoot() {
    for (const Ref<DrivableMech>& mech : engine::Object::FindObjectsOfType<DrivableMech>())
        if (!mech->AnimationController->isSpider)
            return mech;
    return nullptr;
}

// Zero is along +z and 90 along +x, growing clockwise seen from above, within -180 to 180. Only
// the ground-plane part of the forward vector counts, so a tilt does not disturb it.
float Yaw(const DrivableMech& mech) {
    const Vector3 f = mech.transform().forward();
    return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
}

TEST(MechPlaythrough, TheBodyRunsToTheMechClimbsInWalksItTurnsItFiresAndClimbsOut) {
    GameSceneRun run;
    run.PlayFile("Mech.input");
    auto& interactions = Game::Character::PlayerInteractionsManager::Instance();
    const Ref<DrivableMech> mech = Bigfoot();
    ASSERT_TRUE(mech);
    // Copied before anything moves, as both the approach of the body and the later walk are
    // measured from it.
    const Vector3 parked = mech->transform().position();
    {
        SCOPED_TRACE("the humanoid body runs south-west to the mech, which is offered to it");
        run.RunUntil(17.5);
        EXPECT_LT(Vector3::Distance(GameSceneRun::Body()->transform().position(), parked), 5.0f);
        EXPECT_EQ(interactions.LastDrivableVehicle, Ref<Game::Vehicle::DrivableVehicle>(mech));
        EXPECT_FALSE(interactions.inVehicle);
    }
    {
        SCOPED_TRACE("Return climbs in: the body vanishes into the mech, which stands up under the mech panel");
        run.RunUntil(19.8);
        EXPECT_TRUE(interactions.inVehicle);
        EXPECT_TRUE(mech->controller);
        // Only the model is switched off; the body itself stays in the scene and is asked for its
        // state again after climbing out.
        EXPECT_FALSE(GameSceneRun::Body()->rootModel->activeSelf());
        EXPECT_EQ(Game::GlobalComponent::ControlsPanelManager::Instance().activePanel->GetPanelType(),
                  Game::GlobalComponent::ControlsType::Mech);
    }
    {
        SCOPED_TRACE("W walks it forward, the way its front faces; E turns it a quarter right");
        run.RunUntil(22.3);
        EXPECT_LT(mech->transform().position().z, parked.z - 3.5f);
        EXPECT_NEAR(mech->transform().position().x, parked.x, 0.2f);
        run.RunUntil(24.3);
        // A quarter turn right that ends at 90 began at 0, with the transform's forward along +z,
        // while the walk above went towards -z. The transform's forward therefore points opposite
        // to the way the mech walks.
        EXPECT_NEAR(Yaw(*mech), 90.0f, 3.0f);
    }
    // Fetched only once the body is inside, since the mech gives its guns back when the driver
    // leaves, as the last block checks.
    const auto guns = mech->GunController();
    ASSERT_TRUE(guns);
    int shots = 0;
    int launches = 0;
    // The handlers count into locals of this test by reference. The guns are counted after each
    // attack, the launcher when it performs one.
    guns->rangedWeapon1->AfterAttackEvent.Add([&shots](Ref<Game::Weapons::Weapon>) { ++shots; });
    guns->rangeWeaponProjectile->PerformAttackEvent.Add([&launches](Ref<Game::Weapons::Weapon>) { ++launches; });
    // The enemy robot from the ring road may shoot at the player's mech: only the mech's own shots count here.
    int ownHits = 0;
    // The driver is copied now and captured by value, so hits are compared with this seat even if
    // the mech's driver changes later.
    const Ref<HitEntity> seat = mech->CurrentDriver;
    const uint64_t hitsToken =
        mech->GetVehicleStatus()->OnHitEvent.Add([&ownHits, seat](Ref<HitEntity> by) { ownHits += by == seat ? 1 : 0; });
    {
        SCOPED_TRACE("F fires the guns for the player's seat, G the launcher");
        run.RunUntil(27.0);
        // The guns fire repeatedly while F is held, so only a lower bound is set; the launcher
        // must fire exactly once.
        EXPECT_GE(shots, 5);
        EXPECT_EQ(launches, 1);
        EXPECT_EQ(guns->rangedWeapon1->WeaponOwner(), mech->CurrentDriver);
        EXPECT_EQ(ownHits, 0) << "nothing of it hit the mech itself";
        // Taken off before climbing out, so the count covers the firing alone.
        mech->GetVehicleStatus()->OnHitEvent.Remove(hitsToken);
    }
    {
        SCOPED_TRACE("Return climbs out beside it; the mech sits down and its guns go back");
        run.RunUntil(29.0);
        EXPECT_FALSE(interactions.inVehicle);
        EXPECT_TRUE(GameSceneRun::Body()->rootModel->activeSelf());
        // The distance is between the two origins, so four units leave room for the width of the
        // mech with the body standing beside it.
        EXPECT_LT(Vector3::Distance(GameSceneRun::Body()->transform().position(), mech->transform().position()), 4.0f);
        EXPECT_FALSE(mech->controller);
        EXPECT_FALSE(mech->GunController());
        EXPECT_FALSE(GameSceneRun::Body()->IsDead());
    }
}

}  // namespace
}  // namespace game_test
