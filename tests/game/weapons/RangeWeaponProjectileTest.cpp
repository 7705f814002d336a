// Launchers and their projectiles: the launch velocity, fast shots that hit what they pass, the owner left
// alone at launch, and homing missiles that fly on when their target dies.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/projectiles/BallisticProjectile.h"
#include "game/weapons/projectiles/HomingProjectile.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "tests/game/npc/NpcFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Weapons::BallisticProjectile;
using Game::Weapons::HomingProjectile;
using Launcher = Game::Weapons::RangeWeaponProjectile;

// Gives the player a collider and registers one blast and two kinds of shot, which differ just in
// their projectile component. Tests build a launcher with MakeLauncher, fire it, and ask Flying
// which shots are still in the air.
class RangeWeaponProjectile : public game_test::NpcFixture {
protected:
    RangeWeaponProjectile() {
        engine::Templates::Register("TestBlast", [] {
            const auto object = GameObject::Create("TestBlast");
            object->AddComponent<Game::Effects::Explosion>()->ChangeHumanOnRagdoll = false;
            return object;
        });
        RegisterShot<BallisticProjectile>("TestRocket");
        RegisterShot<HomingProjectile>("TestMissile");
        AddGround();
        // The shooter stands away from the world's origin, where pooled bodies wait.
        player->transform().SetPosition(Vector3(0.0f, 0.0f, -20.0f));
        // The launcher's muzzle lies inside this capsule, so a shot begins its flight overlapping
        // its owner.
        const auto capsule = player->gameObject().AddComponent<engine::physics::CapsuleCollider>();
        capsule->center = Vector3(0.0f, 1.0f, 0.0f);
        player->gameObject().SetLayer(content::layers::Character);
        player->MainCollider = capsule;
    }

    template <class Shot>
    static void RegisterShot(const std::string& name) {
        engine::Templates::Register(name, [name] {
            const auto object = GameObject::Create(name);
            const auto sphere = object->AddComponent<engine::physics::SphereCollider>();
            sphere->radius = 0.1f;
            // The sphere is a trigger, so it reports overlaps without pushing what it touches.
            // With gravity off, the upward speed a test reads can come from the launch alone.
            sphere->isTrigger = true;
            object->AddComponent<engine::physics::Rigidbody>()->useGravity = false;
            const auto shot = object->AddComponent<Shot>();
            // Looked up when the shot is built, not when it is registered, so TestBlast has to be
            // registered by then.
            shot->ExplosionPrefab = engine::Templates::Get("TestBlast");
            shot->ExplosionRange = 2.0f;
            shot->ExplosionDamage = 30.0f;
            shot->ExplosionForce = 1.0f;
            return object;
        });
    }

    // A launcher held by the player at chest height inside its capsule, pointing along +Z.
    Ref<Launcher> MakeLauncher(const std::string& shot, float speed = 40.0f, float curve = 0.0f) {
        const auto object = GameObject::Create("Launcher", engine::MakeRef(player->transform()));
        object->transform().SetLocalPosition(Vector3(0.0f, 1.2f, 0.2f));
        // The muzzle has no offset of its own. With the player unturned at z = -20, it stands at
        // (0, 1.2, -19.8) in the world.
        GameObject::Create("Muzzle", engine::MakeRef(object->transform()));
        const auto launcher = object->AddComponent<Launcher>();
        launcher->Projectile = engine::Templates::Get(shot);
        launcher->ProjectileSpeedRate = speed;
        launcher->CurveRate = curve;
        launcher->Damage = 10.0f;
        launcher->AmmoCartridgeCapacity = 5;
        launcher->ammoInCartridgeCount = 5;
        launcher->Init();
        launcher->SetWeaponOwner(player);
        return launcher;
    }

    template <class Shot>
    static std::vector<Ref<Shot>> Flying() {
        std::vector<Ref<Shot>> found;
        for (const auto& shot : engine::Object::FindObjectsOfType<Shot>()) {
            // A shot that has burst may still exist as an object, so finding one of this type does
            // not prove that it is in the air.
            if (shot->Flying())
                found.push_back(shot);
        }
        return found;
    }
};

TEST_F(RangeWeaponProjectile, TheLaunchAddsTheCarriersVelocityAndTheCurvesLift) {
    struct Case {
        float curve;
        Vector3 velocity;
    };
    const auto carrier = GameObject::Create("Carrier")->AddComponent<engine::physics::Rigidbody>();
    // Without gravity the carrier still moves at exactly (0, 0, 20) when the launcher reads its
    // velocity.
    carrier->useGravity = false;
    carrier->SetVelocity(Vector3(0.0f, 0.0f, 20.0f));
    for (const Case& c : {Case{0.0f, {0.0f, 0.0f, 70.0f}}, Case{0.2f, {0.0f, 10.0f, 70.0f}}}) {
        const auto launcher = MakeLauncher("TestRocket", 50.0f, c.curve);
        launcher->BaseRigidbody = carrier;
        launcher->Attack(player, Vector3::forward());
        engine.RunFrames(1);
        const auto shots = Flying<BallisticProjectile>();
        ASSERT_EQ(shots.size(), 1u);
        const Vector3 velocity = shots[0]->rigidBody->velocity();
        EXPECT_NEAR(velocity.y, c.velocity.y, 0.01f) << c.curve;
        EXPECT_NEAR(velocity.z, c.velocity.z, 0.01f) << c.curve;
        // Takes the shot out of flight, because the next case again expects exactly one.
        shots[0]->DeInit();
    }
}

// At 60 units a second a physics step of 0.02 s, for example, moves the rocket 1.2 units, far more
// than its radius of 0.1. Testing for overlap just at the end of a step could miss a body in
// between.
TEST_F(RangeWeaponProjectile, AFastRocketHitsAnNpcItWouldPassInOneStepAndPassesItsOwnersParts) {
    const auto npc = TakeNpc(Vector3(0.0f, 0.0f, 0.0f));
    // A part of the owner's own, such as a carrier's hull, across the line of fire.
    const auto hull = GameObject::Create("Hull", engine::MakeRef(player->transform()));
    hull->SetLayer(content::layers::Character);
    hull->transform().SetLocalPosition(Vector3(0.0f, 1.2f, 2.0f));
    // The box spans heights 0.9 to 1.5 and lies 1.7 to 2.3 ahead of the player. The rocket leaves
    // at height 1.2, so it has to cross the box to reach the NPC.
    hull->AddComponent<engine::physics::BoxCollider>()->size = Vector3::one() * 0.6f;
    engine.RunFrames(5);
    const auto launcher = MakeLauncher("TestRocket", 60.0f);
    launcher->Attack(player, Vector3::forward());
    EXPECT_EQ(launcher->ammoInCartridgeCount, 4) << "a shot spent";
    // The 19.8 units to the NPC take about a third of a second, so one second covers the flight
    // and the blast.
    engine.RunFor(1.0f);
    EXPECT_TRUE(Flying<BallisticProjectile>().empty()) << "it burst";
    // The launcher's Damage of 10 and the shot's ExplosionDamage of 30 both land, which leaves 60
    // of 100.
    EXPECT_NEAR(StatusOf(npc)->Health.Current, 100.0f - 10.0f - 30.0f, 0.5f)
        << "the direct hit and the blast at its surface";
    EXPECT_FLOAT_EQ(player->Health.Current, 100.0f) << "launched from inside its owner";
}

TEST_F(RangeWeaponProjectile, AHomingMissileFliesOnToItsLastAimWhenItsTargetDies) {
    const auto npc = TakeNpc(Vector3(6.0f, 0.0f, 0.0f));
    // Just past where the NPC stood, on the missile's way on, and beside the world's origin, where a dead
    // NPC waits in its pool.
    const auto witness = MakeBody("Witness", Faction::Civilian);
    witness->transform().SetPosition(Vector3(6.5f, 1.0f, 2.0f));
    // The box begins at z = 1.5, so its near face is 1.5 units from the last aim at (6, 1, 0),
    // inside the blast range of 2.
    witness->gameObject().AddComponent<engine::physics::BoxCollider>()->size = Vector3::one();
    witness->gameObject().SetLayer(content::layers::Character);
    // Would be hurt if the missile followed the dead NPC into its pool. It stands about 6 units
    // from the last aim, out of reach of a blast there.
    const auto origin = MakeBody("Origin", Faction::Civilian);
    origin->transform().SetPosition(Vector3(0.0f, 1.0f, 0.5f));
    origin->gameObject().AddComponent<engine::physics::BoxCollider>()->size = Vector3::one() * 0.3f;
    origin->gameObject().SetLayer(content::layers::Character);
    engine.RunFrames(5);
    const auto launcher = MakeLauncher("TestMissile");
    launcher->HomingAttack(player, Ref<HitEntity>(StatusOf(npc)));
    ASSERT_EQ(Flying<HomingProjectile>().size(), 1u);
    // At 40 units a second the missile covers about 16 of the nearly 21 units in this time, so the
    // NPC dies while the missile is still on its way.
    engine.RunFor(0.4f);
    StatusOf(npc)->Die();
    const Vector3 lastAim(6.0f, 1.0f, 0.0f);
    // Starts far above any real distance, so the first sample replaces it. Once the missile
    // bursts, Flying returns nothing and the smallest value stays.
    float nearest = 1e9f;
    for (int step = 0; step < 150; ++step) {
        engine.RunFrames(1);
        for (const auto& missile : Flying<HomingProjectile>())
            nearest = std::min(nearest, Vector3::Distance(missile->transform().position(), lastAim));
    }
    EXPECT_LT(nearest, 0.3f) << "it reached the point it aimed at last";
    EXPECT_TRUE(Flying<HomingProjectile>().empty()) << "it burst where it aimed last";
    EXPECT_LT(witness->Health.Current, 100.0f);
    EXPECT_FLOAT_EQ(origin->Health.Current, 100.0f) << "not at the origin";
}

// The round is paid for before the target is turned down: the count goes from 5 to 4 although no
// missile appears.
TEST_F(RangeWeaponProjectile, AHomingAttackOnItsOwnerSpendsTheShotAndLaunchesNothing) {
    const auto launcher = MakeLauncher("TestMissile");
    launcher->HomingAttack(player, Ref<HitEntity>(player));
    EXPECT_EQ(launcher->ammoInCartridgeCount, 4);
    EXPECT_TRUE(Flying<HomingProjectile>().empty());
}

}  // namespace
