#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "game/vehicles/mechs/MechBigfootController.h"
#include "game/vehicles/mechs/MechSpiderController.h"
#include "tests/game/vehicles/mechs/MechFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using engine::physics::RigidbodyConstraints;

class DrivableMech : public MechFixture {
protected:
    // The instances of the part that the pool has out.
    template <class T>
    static int InUse() {
        int count = 0;
        for (const auto& part : engine::Object::FindObjectsOfType<T>(true))
            if (Pool().PrefabOf(engine::MakeRef(part->gameObject())))
                ++count;
        return count;
    }
    static int Objects() { return static_cast<int>(engine::Object::FindObjectsOfType<engine::Transform>(true).size()); }
};

// Driving holds the rotation and mounts the guns from their pools; getting out frees the rotation and sends the
// controller, the gun controller and its three weapons back.
TEST_F(DrivableMech, DrivingMountsTheGunsAndHoldsTheMechUpright) {
    const Ref<::Game::Mech::DrivableMech> mech = TakeMech(Vector3::zero());
    EXPECT_EQ(mech->GetVehicleType(), ::Game::Vehicle::VehicleType::Mech);
    EXPECT_FALSE(mech->HasEnterAnimation());
    EXPECT_FALSE(mech->HasExitAnimation());
    EXPECT_EQ(mech->MainRigidbody()->constraints, RigidbodyConstraints::None);
    mech->Drive(nullptr);
    EXPECT_EQ(mech->MainRigidbody()->constraints, RigidbodyConstraints::FreezeRotation);
    const auto guns = mech->GunController();
    ASSERT_TRUE(guns);
    EXPECT_EQ(&guns->transform().parent()->gameObject(), &mech->gameObject());
    ASSERT_TRUE(guns->rangedWeapon1 && guns->rangedWeapon2 && guns->rangeWeaponProjectile);
    EXPECT_EQ(guns->rangedWeapon1->transform().parent(), mech->LasergunPoint1);
    EXPECT_EQ(guns->rangedWeapon2->transform().parent(), mech->LasergunPoint2);
    EXPECT_EQ(guns->rangeWeaponProjectile->transform().parent(), mech->LauncherPoint1->parent());
    EXPECT_EQ(guns->rangeWeaponProjectile->Muzzle, mech->LauncherPoint1);
    EXPECT_TRUE(mech->controller.As<PalmoraGames::Mech::MechBigfootController>());
    mech->GetOut();
    EXPECT_EQ(mech->MainRigidbody()->constraints, RigidbodyConstraints::None);
    EXPECT_FALSE(mech->GunController());
    EXPECT_EQ(InUse<::Game::Mech::MechGunController>(), 0);
    EXPECT_EQ(InUse<::Game::Weapons::RangedWeapon>(), 0);
    EXPECT_EQ(InUse<::PalmoraGames::Mech::MechController>(), 0);
}

// A mech without a gun controller template is driven unarmed.
TEST_F(DrivableMech, WithoutGunsTheMechIsDrivenUnarmed) {
    const Ref<::Game::Mech::DrivableMech> mech = TakeMech(Vector3::zero());
    mech->GunControllerPrefab = nullptr;
    mech->Drive(nullptr);
    EXPECT_TRUE(mech->controller);
    EXPECT_FALSE(mech->GunController());
    engine.RunFor(0.5f);
    mech->GetOut();
}

// With the gun controllers' pool at its limit the mech is driven unarmed, and nothing throws.
TEST_F(DrivableMech, AGunPoolAtItsLimitLeavesTheMechUnarmed) {
    const Ref<::Game::Mech::DrivableMech> mech = TakeMech(Vector3::zero());
    while (Pool().TryGetFromPool(engine::Templates::Get(content::kMechGunsTemplate))) {
    }
    EXPECT_NO_THROW(mech->Drive(nullptr));
    EXPECT_TRUE(mech->controller);
    EXPECT_FALSE(mech->GunController());
    engine.RunFor(0.3f);
    mech->GetOut();
}

// A hundred drives of each kind leave the pools and the scene as they were once the pools had filled.
TEST_F(DrivableMech, AHundredDrivesLeaveThePoolsFlat) {
    for (const std::string_view kind : {content::kMechBigfootTemplate, content::kMechSpiderTemplate}) {
        SCOPED_TRACE(kind);
        const Ref<::Game::Mech::DrivableMech> mech = TakeMech(Vector3::zero(), kind);
        const auto cycle = [&] {
            mech->Drive(nullptr);
            engine.RunFor(0.1f);
            mech->GetOut();
            engine.RunFor(0.1f);
        };
        // The pools fill up over the first drives, a few instances whenever one runs empty.
        for (int i = 0; i < 20; ++i)
            cycle();
        const int objects = Objects();
        const int inUse = Pool().ItemInUseCount;
        for (int i = 0; i < 100; ++i)
            cycle();
        EXPECT_EQ(Objects(), objects);
        EXPECT_EQ(Pool().ItemInUseCount, inUse);
        EXPECT_EQ(InUse<::Game::Weapons::RangedWeapon>(), 0);
        EXPECT_EQ(InUse<::Game::Mech::MechGunController>(), 0);
        mech->Drive(nullptr);
        const auto guns = mech->GunController();
        ASSERT_TRUE(guns);
        EXPECT_EQ(guns->rangedWeapon1->PerformAttackEvent.size(), 1u);
        EXPECT_EQ(guns->rangedWeapon1->InflictDamageEvent.size(), 1u);
        EXPECT_EQ(guns->rangeWeaponProjectile->PerformAttackEvent.size(), 1u);
        mech->GetOut();
        engine.RunFor(0.1f);
        Pool().ReturnToPool(engine::MakeRef(mech->gameObject()));
    }
}

// Taken back to its pool while driven, the mech's guns go back with it.
TEST_F(DrivableMech, ReturningADrivenMechReturnsItsGuns) {
    const Ref<::Game::Mech::DrivableMech> mech = TakeMech(Vector3::zero());
    mech->Drive(nullptr);
    engine.RunFor(0.2f);
    Pool().ReturnToPool(engine::MakeRef(mech->gameObject()));
    EXPECT_EQ(InUse<::Game::Mech::MechGunController>(), 0);
    EXPECT_EQ(InUse<::Game::Weapons::RangedWeapon>(), 0);
}

}  // namespace
}  // namespace game_test
