#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "game/camera/modes/CameraManager.h"
#include "tests/game/vehicles/mechs/MechFixture.h"
#include "tests/support/CentredTargeting.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;

class MechGunController : public MechFixture {
protected:
    // A mech facing +Z, driven, with its guns' and launcher's shots counted.
    Ref<Game::Mech::DrivableMech> ArmedMech() {
        test_support::MakeCentredTargeting(engine);
        const Ref<Game::Mech::DrivableMech> mech = DriveMech(Vector3::zero());
        guns = mech->GunController();
        guns->rangedWeapon1->AfterAttackEvent.Add([this](Ref<Game::Weapons::Weapon>) { ++gunShots; });
        guns->rangedWeapon2->AfterAttackEvent.Add([this](Ref<Game::Weapons::Weapon>) { ++gunShots; });
        guns->rangeWeaponProjectile->PerformAttackEvent.Add([this](Ref<Game::Weapons::Weapon>) { ++launches; });
        return mech;
    }

    static Vector3 Heading(float degrees) {
        const float r = degrees * engine::Mathf::Deg2Rad;
        return Vector3(std::sin(r), 0.0f, std::cos(r));
    }

    Ref<Game::Mech::MechGunController> guns;
    int gunShots = 0;
    int launches = 0;
};

// Off, every direction is permitted; on, only those through the mech's back half within the cone's half
// width about its backward axis.
TEST_F(MechGunController, TheConeLetsThroughOnlyShotsBackwardsWithinItsWidth) {
    ArmedMech();
    struct Case {
        float heading;
        bool permitted;
    };
    const Case cases[] = {{180.0f, true}, {180.0f + 24.0f, true}, {180.0f - 24.0f, true}, {180.0f + 26.0f, false},
                          {180.0f - 26.0f, false}, {0.0f, false}, {90.0f, false}, {-90.0f, false}};
    for (const Case& c : cases) {
        guns->LimitedShotDirections = false;
        EXPECT_TRUE(guns->DirectionPermittedForShooting(Heading(c.heading))) << c.heading;
        guns->LimitedShotDirections = true;
        EXPECT_EQ(guns->DirectionPermittedForShooting(Heading(c.heading) * 3.0f), c.permitted) << c.heading;
    }
    // Straight down its back, tipped up or down, stays inside.
    EXPECT_TRUE(guns->DirectionPermittedForShooting(Vector3(0.0f, -0.5f, -1.0f)));
}

// With the cone on and the camera looking along the mech's forward axis, the guns never fire and the
// launcher does; with the camera looking the way the mech's front faces, both fire.
TEST_F(MechGunController, TheConeHoldsTheGunsButNeverTheLauncher) {
    const Ref<Game::Mech::DrivableMech> mech = ArmedMech();
    guns->LimitedShotDirections = true;
    auto& camera = Game::Character::CameraManager::Instance().SceneCamera->transform();
    struct Case {
        Vector3 view;
        bool gunsFire;
    };
    for (const Case& c : {Case{Vector3(0.0f, 0.0f, 1.0f), false}, Case{Vector3(0.0f, 0.0f, -1.0f), true}}) {
        gunShots = 0;
        launches = 0;
        Button("Fire", true);
        Button("Fire2", true);
        for (int frame = 0; frame < 60; ++frame) {
            camera.SetPositionAndRotation(mech->transform().position() + Vector3(0.0f, 4.0f, 0.0f) - c.view * 6.0f,
                                          engine::Quaternion::LookRotation(c.view));
            engine.RunFrames(1);
        }
        Button("Fire", false);
        Button("Fire2", false);
        EXPECT_EQ(gunShots > 0, c.gunsFire) << gunShots;
        EXPECT_GE(launches, 1);
        engine.RunFor(2.5f);
    }
}

// A gun's hit always lands as a bullet of the gun's damage, whatever kind the gun deals.
TEST_F(MechGunController, AHitLandsAsABulletOfTheGunsDamage) {
    ArmedMech();
    const auto target = MakeBody("Target", Faction::NoneFaction);
    const float before = target->Health.Current;
    guns->rangedWeapon1->WeaponDamageType = DamageType::Explosion;
    guns->InflictDamageEvent(guns->rangedWeapon1, nullptr, target, Vector3::zero(), Vector3::forward(), 0.0f);
    EXPECT_NEAR(before - target->Health.Current, guns->rangedWeapon1->Damage, 1e-3f);
    EXPECT_EQ(target->LastDamageType, DamageType::Bullet);
}

}  // namespace
}  // namespace game_test
