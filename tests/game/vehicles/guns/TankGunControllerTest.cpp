// The yard's tank's gun on the game scene: the turret after the crosshair, the barrel's limits, the shells.

#include "game/vehicles/guns/TankGunController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "engine/render/Camera.h"
#include "game/core/controls/TankControlPanel.h"
#include "game/npc/EntityManager.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/weapons/projectiles/BallisticProjectile.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "tests/game/vehicles/TankFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Weapons::BallisticProjectile;

// Records who it was turned against.
class HearingNpc : public Game::Enemy::BaseStatusNPC {
    ENGINE_COMPONENT(HearingNpc)

public:
    void OnStatusAlarm(const Ref<HitEntity>& disturber) override { alarms.push_back(disturber); }
    std::vector<Ref<HitEntity>> alarms;
};

class TankGunController : public TankFixture {
protected:
    static std::vector<Ref<BallisticProjectile>> Shells() {
        std::vector<Ref<BallisticProjectile>> found;
        for (const auto& shot : engine::Object::FindObjectsOfType<BallisticProjectile>()) {
            if (shot->Flying())
                found.push_back(shot);
        }
        return found;
    }

    // The barrel's pitch within the turret, in degrees, positive down.
    float BarrelPitch() const {
        const float pitch = tank->MainGun->transform().localEulerAngles().x;
        return pitch > 180.0f ? pitch - 360.0f : pitch;
    }

    float Hinge() const { return tank->Tower->GetComponent<engine::physics::HingeJoint>()->angle(); }

    // The camera swings round with the look axis until it looks along `direction`, and holds there.
    void LookAlong(const Vector3& direction) {
        engine::input::VirtualInput::SetDeviceAxis("Horizontal_R", 0.3f);
        for (int step = 0; step < 2000; ++step) {
            engine.Step();
            const Vector3 view = engine::render::Camera::main()->transform().forward();
            if (Vector3::Dot(Vector3(view.x, 0.0f, view.z).normalized(), direction) > 0.99f)
                break;
        }
        engine::input::VirtualInput::SetDeviceAxis("Horizontal_R", 0.0f);
    }
};

// The turret turns after the crosshair: a quarter turn to the right, and behind the tank no further than
// the hinge's 160 degrees.
TEST_F(TankGunController, TheTurretFollowsTheCrosshairWithinItsHinge) {
    GetIn();
    ASSERT_TRUE(tank->gunControll);
    const Vector3 right = tank->transform().right();
    LookAlong(right);
    engine.RunFor(4.0f);
    const Vector3 aim = tank->Tower->transform().forward();
    EXPECT_GT(Vector3::Dot(Vector3(aim.x, 0.0f, aim.z).normalized(), right), 0.9f);
    EXPECT_LT(std::abs(tank->gunControll->InputSteer()), 0.2f);
    LookAlong(-tank->transform().forward());
    engine.RunFor(6.0f);
    EXPECT_LE(std::abs(Hinge()), 163.0f);
    EXPECT_GE(std::abs(Hinge()), 150.0f) << "it turns up to its limit";
}

// The barrel follows a target below the horizon down to 10 degrees and above it up to 25, and stays
// level within the turret.
TEST_F(TankGunController, TheBarrelKeepsWithinItsElevationLimits) {
    GetIn();
    const Ref<Game::Vehicle::TankGunController> gun = tank->gunControll;
    struct Case {
        const char* name;
        // Metres from the barrel's pivot, along the turret's forward and up axes.
        float ahead, up;
        float pitch;
    };
    const Case cases[] = {
        {"far below", 10.0f, -10.0f, 10.0f},
        {"a little below", 50.0f, -50.0f * std::tan(5.0f * engine::Mathf::Deg2Rad), 5.0f},
        {"level", 50.0f, 0.0f, 0.0f},
        {"a little above", 50.0f, 50.0f * std::tan(20.0f * engine::Mathf::Deg2Rad), -20.0f},
        {"far above", 5.0f, 30.0f, -25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int step = 0; step < 200; ++step) {
            const engine::Transform& tower = tank->Tower->transform();
            gun->AimAt(tank->MainGun->transform().position() + tower.forward() * c.ahead + tower.up() * c.up);
        }
        EXPECT_NEAR(BarrelPitch(), c.pitch, 0.5f);
        EXPECT_NEAR(tank->MainGun->transform().localEulerAngles().y, 0.0f, 0.01f);
    }
}

// Held, the fire button sends one shell a reload: the reload indicator drops to 0 and fills again, the
// turret kicks the tank back, and the shell is the player's.
TEST_F(TankGunController, EachShellKicksTheTurretAndRefillsTheIndicator) {
    GetIn();
    engine.RunFor(2.0f);
    const Ref<Game::Weapons::RangeWeaponProjectile> cannon = tank->gunControll->TankWeapon();
    const auto& indicator = Game::GlobalComponent::TankControlPanel::Instance().ReloadIndicator;
    EXPECT_FLOAT_EQ(indicator->fillAmount(), 1.0f) << "loaded";
    engine::input::VirtualInput::SetButtonDown("Fire");
    for (int step = 0; step < 100 && Shells().empty(); ++step)
        engine.Step();
    ASSERT_EQ(Shells().size(), 1u);
    EXPECT_EQ(Shells().front()->currentOwner, Body().As<HitEntity>());
    const Vector3 back = -tank->Tower->transform().forward();
    engine.Step();
    EXPECT_GT(Vector3::Dot(tank->MainRigidbody()->velocity(), back), 0.05f) << "the kick";
    EXPECT_LT(indicator->fillAmount(), 0.1f);
    engine.RunFor(cannon->RechargeDelay * 0.5f);
    EXPECT_NEAR(indicator->fillAmount(), 0.5f, 0.1f);
    EXPECT_LE(Shells().size(), 1u) << "no second shell while reloading";
    engine.RunFor(cannon->RechargeDelay * 0.5f + 0.2f);
    EXPECT_LT(indicator->fillAmount(), 0.2f) << "the next shell went, and the reload began again";
}

// A shell's kill is the player's: the kill event and the experience come to the player.
TEST_F(TankGunController, TheGunsKillsAreThePlayers) {
    GetIn();
    engine.RunFor(1.0f);
    Ref<Game::Enemy::HumanoidStatusNPC> npc;
    for (const auto& found : engine::Object::FindObjectsOfType<Game::Enemy::HumanoidStatusNPC>()) {
        if (!found->IsDead())
            npc = found;
    }
    ASSERT_TRUE(npc);
    const engine::Transform& muzzle = tank->MainGunOut->transform();
    npc->transform().SetPosition(muzzle.position() + muzzle.forward() * 15.0f - Vector3::up() * 1.0f);
    npc->Health.Setup(20.0f, 1000.0f);
    std::vector<Ref<HitEntity>> kills;
    const uint64_t token =
        EntityManager::Instance().PlayerKillEvent.Add([&kills](Ref<HitEntity> enemy) { kills.push_back(enemy); });
    tank->gunControll->TankWeapon()->Attack(tank->gunControll->TankWeapon()->WeaponOwner(), muzzle.forward());
    engine.RunFor(1.0f);
    EntityManager::Instance().PlayerKillEvent.Remove(token);
    EXPECT_TRUE(npc->IsDead());
    EXPECT_NE(std::find(kills.begin(), kills.end(), npc.As<HitEntity>()), kills.end());
}

// A shell is heard round the muzzle as the player's shot: the police there turn against the player's body.
TEST_F(TankGunController, TheGunsShotAlarmsThePoliceAroundAgainstThePlayer) {
    GetIn();
    engine.RunFor(1.0f);
    const engine::Transform& muzzle = tank->MainGunOut->transform();
    const auto officer = engine::GameObject::Create("Officer")->AddComponent<HearingNpc>();
    officer->transform().SetPosition(muzzle.position() + muzzle.right() * 8.0f);
    officer->Faction = Faction::Police;
    officer->gameObject().AddComponent<Game::Enemy::SpecificNPCLinks>();
    officer->Initialization(true);
    engine.RunFor(0.1f);
    tank->gunControll->TankWeapon()->Attack(tank->gunControll->TankWeapon()->WeaponOwner(), muzzle.forward());
    ASSERT_FALSE(officer->alarms.empty());
    EXPECT_EQ(officer->alarms.front(), Body().As<HitEntity>());
}

}  // namespace
}  // namespace game_test
