/*
 * Checks what a shot or the crosshair is aimed at: how a ray's hit is classified for the shooter,
 * how the auto-aim search picks and drops its target, and from where and in which direction a
 * camera-aimed shot leaves. The fixture provides the player, the factions and the camera; each
 * test then places box colliders at known depths, so that distances can be worked out from a box's
 * centre and half its size. The targeting component is created inside each test, because the
 * stored auto-aim setting has to be in place before it. The search needs engine time to run, while
 * the casts answer at once.
 */
#include "game/character/targeting/TargetManager.h"

#include <gtest/gtest.h>

#include <string>

#include "content/camera/GameCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/save/BaseProfile.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/melee/MeleeWeapon.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/game/character/damage/DamageFixture.h"
#include "tests/support/CentredTargeting.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Character::CharacterController::TargetType;
using Targeting = Game::Character::CharacterController::TargetManager;

constexpr int kCharacterLayer = 8;

// Matched by its name, as the vehicles' own status will be.
class VehicleStatus : public HitEntity {
    ENGINE_COMPONENT(VehicleStatus)
};

// The player at the origin shooting along +Z; the camera root and the factions are in the scene.
class TargetManager : public game_test::DamageFixture {
protected:
    TargetManager() {
        // Gives the layer its name in the engine, so that code looking the layer up by name finds
        // the one the drivers are put on.
        engine::LayerMask::SetLayerName(kCharacterLayer, "Character");
        MakeFactions();
        content::BuildGameCamera(engine::MakeRef(player->transform()));
    }

    Ref<Targeting> MakeTargeting() { return test_support::MakeCentredTargeting(engine); }

    // The camera at the origin looking along +Z at a wide wall whose face is at z = 10.
    static Ref<GameObject> CameraFacingAWall() {
        const auto camera = Game::Character::CameraManager::Instance().SceneCamera;
        camera->transform().SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
        const Ref<GameObject> wall = GameObject::Create("Wall");
        // The box is 1 m deep, so its near face is half a metre before its centre: 10.5 - 0.5 =
        // 10.
        wall->transform().SetPosition(Vector3(0.0f, 0.0f, 10.5f));
        wall->AddComponent<engine::physics::BoxCollider>()->size = Vector3(20.0f, 20.0f, 1.0f);
        return wall;
    }

    // The position is the box's centre: with the default size, a body at z = 5.5 is hit at z = 5.
    Ref<HitEntity> Box(const std::string& name, const Vector3& position, Faction faction,
                       const Vector3& size = Vector3::one()) {
        Ref<HitEntity> body = MakeBody(name, faction);
        body->transform().SetPosition(position);
        body->gameObject().AddComponent<engine::physics::BoxCollider>()->size = size;
        return body;
    }

    // Takes the centre of the car's near face, not of the car: the collider is 2 m deep, so its
    // centre lies 1 m further along z. The driver is a separate body, not a child of the car, and
    // may stand behind the car's collider. The status of the car is returned, not the driver's.
    Ref<HitEntity> Vehicle(const Vector3& front, const Vector3& driver) {
        Ref<GameObject> object = GameObject::Create("Car");
        object->transform().SetPosition(front + Vector3(0.0f, 0.0f, 1.0f));
        object->AddComponent<engine::physics::BoxCollider>()->size = Vector3(1.0f, 1.0f, 2.0f);
        Ref<VehicleStatus> status = object->AddComponent<VehicleStatus>();
        status->Initialization(true);
        Ref<HitEntity> person = Box("Driver", driver, Faction::Civilian, Vector3(0.5f, 0.5f, 0.5f));
        // The driver is on the character layer while the car is not, which sets the two apart for
        // a cast limited to that layer.
        person->gameObject().SetLayer(kCharacterLayer);
        return status;
    }
};

TEST_F(TargetManager, AShotRayIsClassifiedForTheShootersSide) {
    const Ref<Targeting> targeting = MakeTargeting();
    const Ref<HitEntity> shooter = player;
    struct Case {
        const char* name;
        float lane;
        TargetType type;
        const char* entity;  // nullptr: none
        const char* object;  // nullptr: none
        float length;
    };
    // The lanes are 3 m apart and the boxes at most 1 m wide, so a ray along one lane can't touch
    // the neighbours. The lane at x = 9 is left empty.
    Box("Gangster", Vector3(0.0f, 0.0f, 5.5f), Faction::Gang);
    Box("Friend", Vector3(3.0f, 0.0f, 5.5f), Faction::Player);
    Box("Corpse", Vector3(6.0f, 0.0f, 5.5f), Faction::Gang)->Die();
    Vehicle(Vector3(12.0f, 0.0f, 5.0f), Vector3(12.0f, 0.0f, 8.0f));
    Vehicle(Vector3(15.0f, 0.0f, 5.0f), Vector3(15.0f, 0.0f, 10.0f));
    // Both cars are hit at z = 5. The first driver's near face is at 8 - 0.25 = 7.75, which is
    // 2.75 m further, so the driver becomes the entity; the second's is at 9.75, 4.75 m further,
    // so the car itself stays the entity. The object hit and the ray's length remain the car's in
    // both cases. Where nothing is hit, the length is the whole distance of the cast.
    const Case cases[] = {
        {"an enemy", 0.0f, TargetType::Enemy, "Gangster", "Gangster", 5.0f},
        {"a friend", 3.0f, TargetType::Default, "Friend", "Friend", 5.0f},
        {"a dead body", 6.0f, TargetType::Default, "Corpse", "Corpse", 5.0f},
        {"nothing", 9.0f, TargetType::None, nullptr, nullptr, 50.0f},
        {"a car with its driver within 4 m", 12.0f, TargetType::Enemy, "Driver", "Car", 5.0f},
        {"a car with its driver further in", 15.0f, TargetType::Enemy, "Car", "Car", 5.0f},
    };
    for (const Case& c : cases) {
        const engine::Ray ray(Vector3(c.lane, 0.0f, 0.0f), Vector3::forward());
        const auto& result = targeting->CastWithRay(shooter, ray, 50.0f);
        EXPECT_EQ(result.TargetType, c.type) << c.name;
        // A missing entity is turned into an empty name, so that rows with nullptr compare like
        // the others.
        EXPECT_EQ(result.HitEntity ? result.HitEntity->gameObject().name() : std::string(),
                  c.entity ? c.entity : "")
            << c.name;
        EXPECT_EQ(result.TargetObject ? result.TargetObject->name() : std::string(), c.object ? c.object : "")
            << c.name;
        EXPECT_NEAR(result.RayLength, c.length, 1e-3f) << c.name;
        EXPECT_EQ(result.HitVector, Vector3::forward()) << c.name;
    }
    // The pierced driver is where the shot lands.
    EXPECT_NEAR(
        targeting->CastWithRay(shooter, engine::Ray(Vector3(12.0f, 0.0f, 0.0f), Vector3::forward()), 50.0f)
            .HitPosition.z,
        7.75f, 1e-3f);
    // A distance of 0 stands for the camera's far clip plane, seen here in the empty lane, where
    // the length is that of the whole cast.
    EXPECT_NEAR(
        targeting->CastWithRay(shooter, engine::Ray(Vector3(9.0f, 0.0f, 0.0f), Vector3::forward()), 0.0f)
            .RayLength,
        Game::Character::CameraManager::Instance().SceneCamera->farClipPlane, 1e-3f);
}

TEST_F(TargetManager, AShooterHittingItsOwnColliderGetsNoEntity) {
    const Ref<Targeting> targeting = MakeTargeting();
    // A gang body would be an enemy to the player; here it is the shooter as well, so the hit
    // counts as a plain obstacle.
    const Ref<HitEntity> self = Box("Self", Vector3(0.0f, 0.0f, 5.5f), Faction::Gang);
    const auto& result =
        targeting->CastWithRay(self, engine::Ray(Vector3::zero(), Vector3::forward()), 50.0f);
    EXPECT_EQ(result.TargetType, TargetType::Default);
    EXPECT_FALSE(result.HitEntity);
}

TEST_F(TargetManager, AutoAimFollowsTheStoredSettingAndItsToggleStoresTheChange) {
    // Stored before the component is made, since that is when the setting and the toggle take
    // their first values.
    BaseProfile::StoreValue(false, Targeting::AutoAimKey);
    const Ref<Targeting> targeting = MakeTargeting();
    EXPECT_FALSE(targeting->UseAutoAim);
    EXPECT_FALSE(targeting->AutoAimToggle->isOn());
    targeting->ChangeAutoAim();
    EXPECT_TRUE(targeting->UseAutoAim);
    EXPECT_TRUE(targeting->AutoAimToggle->isOn());
    Restart();
    // The fallback is false, so true can only come from what ChangeAutoAim() stored before the
    // restart.
    EXPECT_TRUE(BaseProfile::ResolveValue<bool>(Targeting::AutoAimKey, false));
}

TEST_F(TargetManager, TheSearchFindsTheBodyUnderTheCrosshairButOnlyAutoAimTurnsItRed) {
    const Ref<HitEntity> enemy = Box("Gangster", Vector3(0.0f, 0.0f, 10.0f), Faction::Gang);
    enemy->SetNPCShootVectorOffset(Vector3(0.0f, 0.5f, 0.0f));
    const Ref<Targeting> targeting = MakeTargeting();
    // The search finds the same body in both passes; turning auto-aim off changes just the
    // crosshair's colour.
    for (const bool autoAim : {true, false}) {
        targeting->UseAutoAim = autoAim;
        engine.RunFor(0.6f);
        ASSERT_TRUE(targeting->AutoAimTarget) << autoAim;
        EXPECT_EQ(targeting->AutoAimTarget, engine::MakeRef(enemy->transform()));
        EXPECT_EQ(targeting->TargetLocalOffset(), Vector3(0.0f, 0.5f, 0.0f));
        // Green tells the two colours apart: 0 in red, 1 in white.
        EXPECT_EQ(targeting->CrosshairImage->color().g, autoAim ? 0.0f : 1.0f) << autoAim;
    }
    engine::Object::DestroyImmediate(engine::MakeRef(enemy->gameObject()));
    engine.RunFor(0.6f);
    EXPECT_FALSE(targeting->AutoAimTarget);
    EXPECT_EQ(targeting->TargetLocalOffset(), Vector3::zero());
}

TEST_F(TargetManager, AutoAimIsOnInAFreshStoreAndTheSearchLetsGoOfABodyThatDies) {
    const Ref<HitEntity> enemy = Box("Gangster", Vector3(0.0f, 0.0f, 10.0f), Faction::Gang);
    const Ref<Targeting> targeting = MakeTargeting();
    EXPECT_TRUE(targeting->UseAutoAim) << "nothing stored under \"AutoAim\"";
    engine.RunFor(0.6f);
    ASSERT_EQ(targeting->AutoAimTarget, engine::MakeRef(enemy->transform()));
    // The body dies but isn't destroyed by the test, so the search has to drop it for being dead,
    // not for being gone.
    enemy->Die();
    engine.RunFor(0.6f);
    EXPECT_FALSE(targeting->AutoAimTarget);
    EXPECT_EQ(targeting->CrosshairImage->color().g, 1.0f) << "the crosshair is white again";
}

TEST_F(TargetManager, TheSearchNeverTakesThePlayersOwnBody) {
    // The camera looks past the robot: its ray crosses the robot's own colliders.
    const Ref<HitEntity> robot = Box("Robot", Vector3(0.0f, 0.0f, 10.0f), Faction::Player);
    // Set before the search first runs. The robot is then released again below and becomes a
    // target although its faction is still the player's, so it is the current player that is left
    // out, not the faction.
    interactions->SetPlayer(robot);
    const Ref<Targeting> targeting = MakeTargeting();
    engine.RunFor(0.6f);
    EXPECT_FALSE(targeting->AutoAimTarget);
    EXPECT_EQ(targeting->CrosshairImage->color().g, 1.0f);
    // The same body is a target once the player has left it.
    interactions->SetPlayer(player);
    engine.RunFor(0.6f);
    EXPECT_EQ(targeting->AutoAimTarget, engine::MakeRef(robot->transform()));
}

TEST_F(TargetManager, ACameraAimedShotLeavesTheMuzzleTowardsWhatTheCrosshairCovers) {
    const Ref<Targeting> targeting = MakeTargeting();
    const Ref<GameObject> wall = CameraFacingAWall();
    const Ref<engine::Transform> muzzle = engine::MakeRef(GameObject::Create("Muzzle")->transform());
    muzzle->SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    // The camera's ray meets the wall at (0, 0, 10). From the muzzle at x = 1 that is (-1, 0, 10),
    // about 10.05 m away and roughly 6 degrees off straight ahead.
    const Vector3 towardsAim = Vector3(-1.0f, 0.0f, 10.0f).normalized();
    struct Case {
        const char* name;
        float muzzleHeading;
        bool ignoreMuzzle;
        Vector3 direction;
    };
    // The muzzle's heading matters only when the weapon doesn't ignore it: turned by 180 degrees
    // it gives way to the camera's forward in the second row, but not in the third.
    const Case cases[] = {
        {"a muzzle facing the aim point", 0.0f, false, towardsAim},
        {"a muzzle facing away takes the camera's forward", 180.0f, false, Vector3::forward()},
        {"a weapon that ignores its muzzle", 180.0f, true, towardsAim},
    };
    for (const Case& c : cases) {
        muzzle->SetRotation(engine::Quaternion::Euler(0.0f, c.muzzleHeading, 0.0f));
        const Targeting::ShotWeapon weapon{muzzle, 30.0f, c.ignoreMuzzle};
        Vector3 direction;
        const auto& result =
            targeting->ShootFromCamera(player, Vector3::zero(), direction, 0.0f, &weapon, false);
        EXPECT_LT((direction - c.direction).magnitude(), 1e-4f) << c.name;
        EXPECT_EQ(result.TargetObject, wall) << c.name;
        // Both directions end on the wall's face, at x = 0 or x = 1, so the depth is the same in
        // each row.
        EXPECT_NEAR(result.HitPosition.z, 10.0f, 1e-3f) << c.name;
    }
    // The short form casts over the weapon's attack distance only.
    const Targeting::ShotWeapon shortRange{muzzle, 5.0f, true};
    EXPECT_EQ(targeting->ShootFromCamera(player, Vector3::zero(), &shortRange).TargetType, TargetType::None);
    EXPECT_FLOAT_EQ(targeting->castResult.RayLength, 5.0f);
}

TEST_F(TargetManager, AShotGivenNoWeaponLeavesFromThePlayersGunInHand) {
    const Ref<Targeting> targeting = MakeTargeting();
    CameraFacingAWall();
    // Passes no weapon and hands back the direction the call wrote, so that each case tests the
    // choice of the gun.
    const auto shoot = [&] {
        Vector3 direction;
        targeting->ShootFromCamera(player, Vector3::zero(), direction, 0.0f, nullptr, false);
        return direction;
    };
    // Has to come before the player manager is created below, since it covers the case without
    // one.
    EXPECT_LT((shoot() - Vector3::forward()).magnitude(), 1e-4f) << "no player: from the camera";

    const auto holder = GameObject::Create("PlayerManager");
    const auto manager = holder->AddComponent<Game::Character::CharacterController::PlayerManager>();
    const auto hands = GameObject::Create("Hands");
    manager->WeaponController = hands->AddComponent<Game::Weapons::WeaponController>();
    const auto fists = GameObject::Create("Fists", engine::MakeRef(hands->transform()));
    const auto gunObject = GameObject::Create("Gun", engine::MakeRef(hands->transform()));
    gunObject->transform().SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    const auto gun = gunObject->AddComponent<Game::Weapons::RangedWeapon>();
    // The gun's own transform serves as its muzzle, so turning the gun in the loop turns the
    // muzzle with it.
    gun->Muzzle = engine::MakeRef(gunObject->transform());
    gun->AttackDistance = 30.0f;
    const Vector3 towardsAim = Vector3(-1.0f, 0.0f, 10.0f).normalized();
    struct Case {
        const char* name;
        Ref<Game::Weapons::Weapon> inHand;
        float muzzleHeading;
        bool ignoreMuzzle;
        Vector3 direction;
    };
    // The gun stays in the scene in the first row too; with the fists as the current weapon it
    // must not affect the shot.
    const Case cases[] = {
        {"the fists: from the camera", fists->AddComponent<Game::Weapons::MeleeWeapon>(), 0.0f, false,
         Vector3::forward()},
        {"a gun: from its muzzle", gun, 0.0f, false, towardsAim},
        {"a gun facing away: the camera's forward", gun, 180.0f, false, Vector3::forward()},
        {"a gun that ignores its muzzle", gun, 180.0f, true, towardsAim},
    };
    for (const Case& c : cases) {
        // The weapon in hand is swapped directly on the controller, and the next shot has to pick
        // it up from there.
        manager->WeaponController->currentWeapon = c.inHand;
        gun->transform().SetRotation(engine::Quaternion::Euler(0.0f, c.muzzleHeading, 0.0f));
        gun->IgnoreMuzzleDirection = c.ignoreMuzzle;
        EXPECT_LT((shoot() - c.direction).magnitude(), 1e-4f) << c.name;
    }
}

}  // namespace
