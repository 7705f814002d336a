// An area projectile hits what it strikes, leaves its area there for its shooter and gives the area back to
// the pool a while after the area's time ran out.

#include <gtest/gtest.h>

#include "content/settings/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/areas/DamageOverTimeArea.h"
#include "game/weapons/areas/EffectAreaProjectile.h"
#include "tests/game/character/body/BodyFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class EffectAreaProjectile : public game_test::BodyFixture {
protected:
    EffectAreaProjectile() {
        // The constructor runs for each test. Both templates are registered together, so finding
        // the first means that the second is there too.
        if (engine::Templates::IsRegistered("TestFireArea"))
            return;
        engine::Templates::Register("TestFireArea", [] {
            const auto object = GameObject::Create("FireArea");
            object->AddComponent<engine::physics::SphereCollider>()->radius = 2.0f;
            const auto area = object->AddComponent<DamageOverTimeArea>();
            area->AffectedLayers = 1 << content::layers::Character;
            area->MinRadius = area->MaxRadius = 2.0f;
            area->EffectDuration = 2.0f;
            // Much smaller than the shell's 30, so a tick of the area cannot be mistaken for the
            // direct hit.
            area->DamagePerTic = 5.0f;
            return object;
        });
        engine::Templates::Register("TestFireShell", [] {
            const auto object = GameObject::Create("FireShell");
            object->AddComponent<engine::physics::SphereCollider>()->radius = 0.1f;
            object->AddComponent<engine::physics::Rigidbody>()->useGravity = false;
            // The full name is needed because the fixture itself is called EffectAreaProjectile.
            const auto shell = object->AddComponent<Game::Weapons::EffectAreaProjectile>();
            shell->ProjectileDamage = 30.0f;
            shell->HitDamageType = DamageType::Explosion;
            // Looked up by name, so the area template must be registered by the time this builder
            // runs.
            shell->AreaEffectPrefab = engine::Templates::Get("TestFireArea");
            return object;
        });
    }
};

TEST_F(EffectAreaProjectile, AStrikeHitsTheTargetLeavesAnAreaForTheShooterAndTheAreaGoesBackAfterItsTime) {
    const auto target = MakeBody("Target", Faction::Gang);
    target->gameObject().SetLayer(content::layers::Character);
    target->transform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    const auto collider = target->gameObject().AddComponent<engine::physics::BoxCollider>();
    const auto shell = Game::GlobalComponent::PoolManager::Instance().GetFromPool(
        engine::Templates::Get("TestFireShell")->GetComponent<Game::Weapons::EffectAreaProjectile>());
    ASSERT_TRUE(shell);
    shell->transform().SetPosition(Vector3(0.0f, 0.0f, 4.6f));
    // The owner has to be set before the contact, which passes it on both to the hit and to the
    // area.
    shell->Init(player);
    // The contact is reported by hand and no time passes, so the checks that follow see the strike
    // alone, without flight or area ticks.
    shell->OnContact(collider, Vector3(0.0f, 0.0f, 4.5f), Vector3::back());
    EXPECT_FLOAT_EQ(target->Health.Current, target->Health.Max - 30.0f) << "the direct hit";
    EXPECT_EQ(target->LastHitOwner, Ref<HitEntity>(player));
    EXPECT_FALSE(shell->gameObject().activeSelf()) << "the shell went back to its pool";

    const auto areas = engine::Object::FindObjectsOfType<DamageOverTimeArea>();
    ASSERT_EQ(areas.size(), 1u);
    const auto area = areas.front();
    EXPECT_TRUE(area->IsActive());
    EXPECT_EQ(area->AreaInitiator(), Ref<HitEntity>(player)) << "the shooter is credited with its hits";
    // The area appears at the shell's position, z 4.6, and not at the contact point, z 4.5; the
    // tolerance of 0.05 tells the two apart.
    EXPECT_LT(Vector3::Distance(area->transform().position(), Vector3(0.0f, 0.0f, 4.6f)), 0.05f);
    // The area lasts 2 s, so it has just run out.
    engine.RunFor(2.1f);
    EXPECT_FALSE(area->IsActive());
    // Now 5.6 s after the strike and 3.6 s after the area ended, which is inside the 5 s wait.
    engine.RunFor(3.5f);
    EXPECT_TRUE(area->gameObject().activeSelf()) << "kept out for 5 s after its time";
    // Now 7.2 s after the strike and 5.2 s after the end, so the wait is over.
    engine.RunFor(1.6f);
    EXPECT_FALSE(area->gameObject().activeSelf()) << "then back in its pool";
}

}  // namespace
