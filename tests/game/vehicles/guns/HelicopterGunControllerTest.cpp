// The helicopter's guns: the rockets from the launch points in turn, the guns only in the air, never
// backwards, a template without its mounts, and the player's credit for what they kill.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/settings/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/targeting/TargetManager.h"
#include "game/npc/EntityManager.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/status/DriverStatus.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "game/vehicles/guns/HelicopterGunController.h"
#include "game/weapons/projectiles/Projectile.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/game/vehicles/HelicopterFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Weapons::Weapon;

// Records who it was turned against.
class AlarmedNpc : public Game::Enemy::BaseStatusNPC {
    ENGINE_COMPONENT(AlarmedNpc)

public:
    void OnStatusAlarm(const Ref<HitEntity>& disturber) override { alarms.push_back(disturber); }
    std::vector<Ref<HitEntity>> alarms;
};

class HelicopterGunController : public HelicopterFixture {
protected:
    static Ref<::Game::Vehicle::HelicopterGunController> GunsOf(const Ref<HelicopterFixture::DrivableHelicopter>& h) {
        return h->GunControllerLocal();
    }

    static void Press(const char* button, bool down) {
        if (down)
            engine::input::VirtualInput::SetButtonDown(button);
        else
            engine::input::VirtualInput::SetButtonUp(button);
    }

    // A body the shots can strike, standing in the air `distance` ahead of the helicopter's nose gun.
    Ref<TracedBody> TargetAhead(const HelicopterFixture::DrivableHelicopter& helicopter, float distance) {
        const Ref<TracedBody> target = MakeBody("Target", Faction::Gang);
        target->gameObject().SetLayer(content::layers::Character);
        target->gameObject().AddComponent<engine::physics::BoxCollider>()->size = Vector3(3.0f, 3.0f, 1.0f);
        target->transform().SetPosition(helicopter.MinigunPoint->transform().position() + Vector3(0.0f, 0.0f, distance));
        return target;
    }

    // The player's body, asleep as while seated, made the current player.
    Ref<::Game::Character::CharacterController::Player> SeatedPlayer() {
        const Ref<GameObject> asleep = GameObject::Create("Seated Player");
        asleep->SetActive(false);
        seated = asleep->AddComponent<::Game::Character::CharacterController::Player>();
        seated->Faction = Faction::Player;
        interactions->SetPlayer(seated);
        return seated;
    }

    // The player's seat in the helicopter, as the entry makes it.
    static Ref<::Game::Enemy::DriverStatus> SeatThePlayer(HelicopterFixture::DrivableHelicopter& helicopter,
                                                         const Ref<GameObject>& player) {
        const auto seat = GameObject::Create("Seat")->AddComponent<::Game::Enemy::DriverStatus>();
        seat->Init(player, true);
        helicopter.CurrentDriver = seat;
        return seat;
    }

    // The crosshair at the screen's centre of a camera of its own.
    static Ref<engine::GameObject> AddTargeting() {
        const auto eye = GameObject::Create("Eye");
        const auto lens = eye->AddComponent<engine::render::Camera>();
        const auto targeting =
            GameObject::Create("Targeting")->AddComponent<::Game::Character::CharacterController::TargetManager>();
        targeting->Camera = lens;
        targeting->CrosshairStart = engine::ui::RectTransform::Create("Crosshair", engine::Ref<engine::Transform>());
        targeting->CrosshairStart->transform().SetPosition(Vector3(960.0f, 540.0f, 0.0f));
        return eye;
    }

    Ref<::Game::Character::CharacterController::Player> seated;
};

// With two launch points the rockets leave from each in turn; with one, always from it.
TEST_F(HelicopterGunController, TheRocketsLeaveFromTheLaunchPointsInTurn) {
    for (const size_t points : {size_t{2}, size_t{1}}) {
        SCOPED_TRACE(points);
        const Ref<HelicopterFixture::DrivableHelicopter> helicopter = HoveringHelicopter(10.0f);
        const auto kept = helicopter->RocketsPoints;
        helicopter->GetOut();
        engine.RunFor(3.0f);
        helicopter->RocketsPoints.resize(points);
        helicopter->Drive(nullptr);
        engine.RunFor(::Game::Vehicle::HelicopterController::EnterInAnimationLength + 0.2f);
        PilotOf(helicopter)->cameraTransform = nullptr;
        helicopter->SetCurrentBladesRotateSpeed(10.0f);
        helicopter->transform().SetPositionAndRotation(Vector3(0.0f, 10.0f, 0.0f), engine::Quaternion::identity());
        helicopter->MainRigidbody()->SetVelocity(Vector3::zero());
        helicopter->MainRigidbody()->SetAngularVelocity(Vector3::zero());
        const auto launcher = GunsOf(helicopter)->launcherInstance;
        ASSERT_TRUE(launcher);
        std::vector<const engine::Transform*> muzzles;
        launcher->PerformAttackEvent +=
            engine::Delegate<Weapon::AttackEvent>::Lambda(launcher, [&muzzles, launcher](Ref<Weapon>) {
                muzzles.push_back(launcher->Muzzle.Get());
            });
        Press("Fire2", true);
        engine.RunFor(5.0f);
        Press("Fire2", false);
        ASSERT_GE(muzzles.size(), 4u) << "a rocket each time the launcher is ready";
        for (size_t i = 0; i < muzzles.size(); ++i)
            EXPECT_EQ(muzzles[i], &helicopter->RocketsPoints[i % points]->transform()) << i;
        EXPECT_FALSE(engine::Object::FindObjectsOfType<::Game::Weapons::Projectile>().empty()) << "rockets fly";
        helicopter->GetOut();
        engine.RunFor(3.0f);
        helicopter->RocketsPoints = kept;
        Pool().ReturnToPool(engine::MakeRef(helicopter->gameObject()));
    }
}

// The guns are silent during the boarding and on the ground, and fire in the air.
TEST_F(HelicopterGunController, TheGunsFireOnlyInTheAir) {
    const Ref<HelicopterFixture::DrivableHelicopter> helicopter = TakeHelicopter();
    engine.RunFor(0.5f);
    helicopter->Drive(nullptr);
    const auto minigun = GunsOf(helicopter)->minigunInstance;
    const int32_t loaded = minigun->ammoInCartridgeCount;
    Press("Fire", true);
    engine.RunFor(::Game::Vehicle::HelicopterController::EnterInAnimationLength + 1.0f);
    EXPECT_EQ(minigun->ammoInCartridgeCount, loaded) << "during the boarding and then on the ground";
    helicopter->SetCurrentBladesRotateSpeed(10.0f);
    Axis("Vertical_Heli", 1.0f);
    engine.RunFor(2.0f);
    ASSERT_GT(helicopter->transform().position().y, 1.5f);
    EXPECT_LT(minigun->ammoInCartridgeCount, loaded - 5) << "in the air";
}

// Aimed behind the helicopter, the guns fire forward, mirrored about its side-to-side plane.
TEST_F(HelicopterGunController, AimBehindFiresForwardMirrored) {
    const Ref<HelicopterFixture::DrivableHelicopter> helicopter = HoveringHelicopter(10.0f);
    const Ref<GameObject> eye = AddTargeting();
    const Vector3 nose = helicopter->MinigunPoint->transform().position();
    // Ahead of the nose, looking back past it and to the right.
    eye->transform().SetPosition(nose + Vector3(0.0f, 0.0f, 10.0f));
    eye->transform().SetForward(Vector3(1.0f, 0.0f, -1.0f).normalized());
    engine.RunFrames(2);
    const auto minigun = GunsOf(helicopter)->minigunInstance;
    std::vector<Vector3> shots;
    minigun->AfterAttackEvent +=
        engine::Delegate<Weapon::AttackEvent>::Lambda(minigun, [&shots, minigun](Ref<Weapon>) {
            shots.push_back(minigun->LastHitDirectionVector);
        });
    Press("Fire", true);
    engine.RunFor(0.5f);
    Press("Fire", false);
    ASSERT_FALSE(shots.empty());
    for (const Vector3& shot : shots) {
        EXPECT_GT(shot.z, 0.5f) << "forward";
        EXPECT_GT(shot.x, 0.3f) << "still to the right";
    }
}

// A helicopter without launch points, or without its minigun's mount, cannot take its guns: the drive says
// which helicopter lacks what.
TEST_F(HelicopterGunController, AHelicopterWithoutItsMountsIsReportedByName) {
    const Ref<HelicopterFixture::DrivableHelicopter> helicopter = TakeHelicopter();
    engine.RunFor(0.5f);
    helicopter->RocketsPoints.clear();
    try {
        helicopter->Drive(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), helicopter->gameObject().name() + " DrivableHelicopter is missing RocketsPoints");
    }
    helicopter->GetOut();
    engine.RunFor(3.0f);
    EXPECT_FALSE(helicopter->GunControllerLocal());
    helicopter->RocketsPoints = {nullptr};
    EXPECT_THROW(helicopter->Drive(nullptr), std::runtime_error);
}

// Fired from the seat that holds the player, the guns count as the player's: the kill gives the player its
// experience and the kill event, and the shots alarm the police around as the player's own shots do.
TEST_F(HelicopterGunController, TheirKillsAndAlarmsAreThePlayers) {
    MakeFactions();
    const auto sight = GameObject::Create("PlayerManager")->AddComponent<::Game::Character::CharacterController::PlayerManager>();
    sight->PlayerSignlineMask = 1 << content::layers::ComplexStaticObject;
    const Ref<HelicopterFixture::DrivableHelicopter> helicopter = HoveringHelicopter(10.0f, SeatedPlayer());
    SeatThePlayer(*helicopter, engine::MakeRef(seated->gameObject()));
    // Looking the way the helicopter does, from behind it.
    const Ref<GameObject> eye = AddTargeting();
    eye->transform().SetPosition(helicopter->transform().position() + Vector3(0.0f, 1.0f, -10.0f));
    const Ref<TracedBody> target = TargetAhead(*helicopter, 20.0f);
    target->ExperienceForAKill = 50.0f;
    const auto police = GameObject::Create("Police")->AddComponent<AlarmedNpc>();
    police->gameObject().AddComponent<::Game::Enemy::SpecificNPCLinks>();
    police->Faction = Faction::Police;
    police->transform().SetPosition(helicopter->transform().position() + Vector3(6.0f, 0.0f, 0.0f));
    police->Initialization(true);
    std::vector<Ref<HitEntity>> kills;
    ::EntityManager::Instance().PlayerKillEvent +=
        engine::Delegate<::EntityManager::PlayerKill>::Lambda(target, [&kills](Ref<HitEntity> enemy) {
            kills.push_back(enemy);
        });
    const int32_t experience = ::Game::Character::PlayerInfoManager::Instance().GetInfoValue(::Game::Character::PlayerInfoType::Experience);
    Press("Fire", true);
    engine.RunFor(3.0f);
    Press("Fire", false);
    ASSERT_TRUE(target->IsDead());
    EXPECT_EQ(target->LastHitOwner, helicopter->CurrentDriver) << "struck by the seat";
    EXPECT_EQ(kills, std::vector<Ref<HitEntity>>{target});
    EXPECT_EQ(::Game::Character::PlayerInfoManager::Instance().GetInfoValue(::Game::Character::PlayerInfoType::Experience), experience + 50);
    ASSERT_FALSE(police->alarms.empty());
    EXPECT_EQ(police->alarms.front(), Ref<HitEntity>(seated)) << "the player disturbed them";
}

}  // namespace
}  // namespace game_test
