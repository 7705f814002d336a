// The yard's tank on the game scene: its hatch, its gun for each drive, and the NPCs it crushes.

#include "game/vehicles/kinds/DrivableTank.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/physics/Collision.h"
#include "game/camera/modes/CameraManager.h"
#include "game/core/controls/ControlsPanelManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/SoundManager.h"
#include "game/npc/EntityManager.h"
#include "game/npc/status/DriverStatus.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "content/templates/Tank.h"
#include "tests/game/vehicles/TankFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Enemy::HumanoidStatusNPC;

class DrivableTank : public TankFixture {
protected:
    static Ref<HumanoidStatusNPC> SomeNpc() {
        for (const auto& npc : engine::Object::FindObjectsOfType<HumanoidStatusNPC>()) {
            if (!npc->IsDead())
                return npc;
        }
        return nullptr;
    }

    // A contact of the tank with the NPC at `speed` m/s along its normal.
    void Contact(const Ref<HumanoidStatusNPC>& npc, float speed) {
        engine::physics::Collision collision;
        collision.gameObject = engine::MakeRef(npc->gameObject());
        collision.relativeVelocity = Vector3(0.0f, 0.0f, speed);
        collision.contacts.push_back({npc->transform().position(), Vector3::forward(), 0.0f, nullptr, nullptr});
        tank->OnContact(collision);
    }

    template <class T>
    static size_t Count() {
        return engine::Object::FindObjectsOfType<T>(true).size();
    }

    static size_t ActiveGuns() {
        size_t count = 0;
        for (const auto& gun : engine::Object::FindObjectsOfType<Game::Vehicle::TankGunController>())
            count += gun->gameObject().activeInHierarchy() ? 1u : 0u;
        return count;
    }
};

// The use key puts the body in through the hatch at once, hidden, with the tank's panel, camera and gun;
// it comes out beside the left track, shown again, with the on-foot panel.
TEST_F(DrivableTank, TheUseKeyTakesTheBodyInThroughTheHatchAndOutBesideTheTrack) {
    ASSERT_TRUE(tank);
    GetIn();
    const auto body = Body();
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_FALSE(body->MoveToCar) << "no walk to a door";
    EXPECT_FALSE(body->rootModel->activeSelf());
    EXPECT_EQ(body->transform().parent().Get(), &tank->transform());
    ASSERT_TRUE(Controller());
    ASSERT_TRUE(tank->gunControll);
    EXPECT_EQ(tank->gunControll->transform().parent().Get(), &tank->transform());
    EXPECT_TRUE(tank->CurrentDriver.As<Game::Enemy::DriverStatus>()->IsPlayer());
    EXPECT_EQ(Game::Character::CameraManager::Instance().CameraTarget.Get(), &tank->transform());

    GetOut();
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_TRUE(body->rootModel->activeSelf());
    EXPECT_FALSE(body->transform().parent());
    EXPECT_FALSE(tank->controller);
    EXPECT_FALSE(tank->gunControll);
    EXPECT_FALSE(tank->CurrentDriver);
    const Vector3 offset = body->transform().position() - tank->transform().position();
    EXPECT_NEAR(Vector3::Dot(offset, tank->transform().right()), -tank->ExitLeftMinDistance, 0.3f);
    EXPECT_EQ(Game::Character::CameraManager::Instance().CameraTarget.Get(), &body->transform());
}

// The tank panel's own get-out button gets the body out.
TEST_F(DrivableTank, TheTankPanelsGetOutButtonGetsTheBodyOut) {
    GetIn();
    engine.RunFor(5.5f);
    Ref<engine::ui::Button> out;
    for (const auto& button : engine::Object::FindObjectsOfType<engine::ui::Button>()) {
        const engine::Transform* panel = button->transform().parent().Get();
        if (button->gameObject().name() == "GetOutButton" && panel && panel->gameObject().name() == "Tank")
            out = button;
    }
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->gameObject().activeInHierarchy());
    out->onClick.Invoke();
    engine.RunFor(0.2f);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(tank->controller);
}

// Straight back in after getting out: the tank takes one gun again.
TEST_F(DrivableTank, ItCanBeEnteredAgainAtOnceWithOneGun) {
    GetIn();
    GetOut();
    Press("Action");
    engine.RunFor(0.2f);
    EXPECT_TRUE(interactions->inVehicle);
    EXPECT_TRUE(Controller());
    EXPECT_TRUE(tank->gunControll);
    EXPECT_EQ(ActiveGuns(), 1u);
}

// What the tank carries goes without at its pool's limit: the tank is driven all the same, without its gun,
// its cannon or its exhaust smoke, and taken out of again.
TEST_F(DrivableTank, AtTheLimitOfAPartsPoolTheTankIsDrivenWithoutThatPart) {
    using content::kTankCannonTemplate;
    using content::kTankExhaustHeavyTemplate;
    using content::kTankExhaustTemplate;
    using content::kTankGunTemplate;
    for (const std::string_view part :
         {kTankGunTemplate, kTankCannonTemplate, kTankExhaustTemplate, kTankExhaustHeavyTemplate}) {
        SCOPED_TRACE(part);
        auto& pool = Game::GlobalComponent::PoolManager::Instance();
        std::vector<Ref<engine::GameObject>> taken;
        while (const Ref<engine::GameObject> instance = pool.TryGetFromPool(engine::Templates::Get(part)))
            taken.push_back(instance);
        GetIn();
        ASSERT_TRUE(interactions->inVehicle);
        ASSERT_TRUE(Controller());
        EXPECT_EQ(static_cast<bool>(tank->gunControll), part != kTankGunTemplate);
        const bool armed = tank->gunControll && tank->gunControll->TankWeapon();
        EXPECT_EQ(armed, part != kTankGunTemplate && part != kTankCannonTemplate);
        EXPECT_EQ(static_cast<bool>(Controller()->NormalExhaust()), part != kTankExhaustTemplate);
        EXPECT_EQ(static_cast<bool>(Controller()->HeavyExhaust()), part != kTankExhaustHeavyTemplate);
        Drive(1.0f, 0.0f);
        engine::input::VirtualInput::SetButtonDown("Fire");
        engine.RunFor(1.0f);
        engine::input::VirtualInput::SetButtonUp("Fire");
        Drive(0.0f, 0.0f);
        GetOut();
        EXPECT_FALSE(interactions->inVehicle);
        for (const Ref<engine::GameObject>& instance : taken)
            pool.ReturnToPool(instance);
        engine.RunFor(1.0f);
    }
}

// A hundred times in and out: the pools hand out no more, and the game sound and the gun keep one listener
// each from the tank.
TEST_F(DrivableTank, AHundredDrivesLeaveThePoolsAndListenersFlat) {
    auto& sound = Game::Managers::SoundManager::instance();
    const size_t listeners = sound.GameSoundChanged.size();
    GetIn();
    GetOut();
    const size_t emitters = Count<engine::render::ParticleEmitter>();
    const size_t guns = Count<Game::Vehicle::TankGunController>();
    const size_t seats = Count<Game::Enemy::DriverStatus>();
    for (int cycle = 0; cycle < 100; ++cycle) {
        interactions->GetIntoVehicle();
        engine.RunFor(0.1f);
        ASSERT_TRUE(interactions->inVehicle) << cycle;
        EXPECT_EQ(sound.GameSoundChanged.size(), listeners + 1) << cycle;
        EXPECT_EQ(tank->gunControll->TankWeapon()->PerformAttackEvent.size(), 1u) << cycle;
        interactions->GetOutFromVehicle(false);
        engine.RunFor(0.1f);
        ASSERT_FALSE(interactions->inVehicle) << cycle;

    }
    EXPECT_EQ(sound.GameSoundChanged.size(), listeners);
    EXPECT_EQ(Count<engine::render::ParticleEmitter>(), emitters);
    EXPECT_EQ(Count<Game::Vehicle::TankGunController>(), guns);
    EXPECT_EQ(Count<Game::Enemy::DriverStatus>(), seats);
    EXPECT_EQ(ActiveGuns(), 0u);
}

// A contact at the impact speed deals the NPC 100 collision damage from the tank's driver; a slower one none.
TEST_F(DrivableTank, AContactAtTheImpactSpeedCrushesTheNpcAndASlowerOneDoesNot) {
    GetIn();
    const Ref<HumanoidStatusNPC> npc = SomeNpc();
    ASSERT_TRUE(npc);
    npc->Immortal = false;
    struct Case {
        float speed;
        bool crushed;
    };
    const Case cases[] = {{6.9f, false}, {-6.9f, false}, {7.0f, true}, {-7.5f, true}, {12.0f, true}};
    const float dealt = 100.0f * (1.0f - npc->Defence.GetValue(DamageType::Collision));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        npc->Health.Setup(1000.0f, 1000.0f);
        npc->LastHitOwner = nullptr;
        Contact(npc, c.speed);
        EXPECT_FLOAT_EQ(npc->Health.Current, c.crushed ? 1000.0f - dealt : 1000.0f);
        if (c.crushed) {
            EXPECT_EQ(npc->LastDamageType, DamageType::Collision);
            EXPECT_EQ(npc->LastHitOwner, tank->CurrentDriver);
        }
    }
}

// The seat holds the player, so an NPC crushed to death is the player's kill.
TEST_F(DrivableTank, AnNpcCrushedToDeathIsThePlayersKill) {
    GetIn();
    const Ref<HumanoidStatusNPC> npc = SomeNpc();
    ASSERT_TRUE(npc);
    npc->Health.Setup(50.0f, 1000.0f);
    std::vector<Ref<HitEntity>> kills;
    const uint64_t token =
        EntityManager::Instance().PlayerKillEvent.Add([&kills](Ref<HitEntity> enemy) { kills.push_back(enemy); });
    Contact(npc, 10.0f);
    EntityManager::Instance().PlayerKillEvent.Remove(token);
    EXPECT_TRUE(npc->IsDead());
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills.front(), npc.As<HitEntity>());
    EXPECT_EQ(Game::Enemy::DriverStatus::ActingBody(tank->CurrentDriver), Body().As<HitEntity>());
}

}  // namespace
}  // namespace game_test
