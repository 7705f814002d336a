/*
 * Checks what a hit on a body shows: a burst from the scene's blood or sparks emitter, or a pooled
 * blood object when the blood effect has templates. A test makes the effects it needs with
 * MakeEffect, makes a body with the effect kind it should show, and strikes it through HitAt. The
 * bodies are given no reference to an effect, so they have to find the one in the scene. Particles
 * stay in the emitter's list in the order of the hits, which lets ExpectBurstAt pick out a burst
 * by its start index.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"
#include "game/weapons/BloodHitEffect.h"
#include "game/weapons/SparksHitEffect.h"
#include "tests/game/character/damage/DamageFixture.h"

namespace {

using engine::Ref;
using engine::Vector3;
using engine::render::ParticleEmitter;
using Blood = Game::Character::Extras::BloodHitEffect;
using Sparks = Game::Character::Extras::SparksHitEffect;

// Marks a pooled blood object with its template.
class Splash : public engine::Behaviour {
    ENGINE_COMPONENT(Splash)

public:
    std::string kind;
};

// Hits of bodies on the scene's blood and sparks effects.
class BloodHitEffect : public game_test::DamageFixture {
protected:
    BloodHitEffect() { MakeFactions(); }

    // An effect whose emitter bursts four particles on request only.
    template <class Effect>
    static Ref<ParticleEmitter> MakeEffect(const char* name) {
        const auto object = engine::GameObject::Create(name);
        const auto emitter = object->AddComponent<ParticleEmitter>();
        // With no emission of its own, the emitter holds just the particles that hits asked for.
        emitter->emit = false;
        // Equal limits make a burst exactly four particles, the number ExpectBurstAt steps by.
        emitter->minEmission = emitter->maxEmission = 4.0f;
        // No spread, so particles start exactly at the hit point and can be compared with a tiny
        // tolerance.
        emitter->ellipsoid = Vector3::zero();
        object->AddComponent<Effect>();
        return emitter;
    }
    // The index is that of the burst's first particle: 0 for the first hit, 4 for the second. The
    // size is asserted first, because the loop would otherwise read past the end of the list.
    static void ExpectBurstAt(const Ref<ParticleEmitter>& emitter, size_t from, const Vector3& point) {
        ASSERT_GE(emitter->particles().size(), from + 4);
        for (size_t i = from; i < from + 4; ++i)
            EXPECT_LT(Vector3::Distance(emitter->particles()[i].position, point), 1e-4f) << i;
    }
    // A body that shows its hits through the scene's effects.
    static Ref<::HitEntity> MakePlainBody(HitEffectType effect = HitEffectType::Blood) {
        const auto body = engine::GameObject::Create("Body")->AddComponent<::HitEntity>();
        body->HitEffect = effect;
        body->Initialization(true);
        return body;
    }
    void HitAt(const Ref<::HitEntity>& body, const Vector3& point) {
        body->OnHit(DamageType::Bullet, player, 1.0f, point, Vector3::forward(), 0.0f);
    }
};

// Both effects are scene singletons of one kind; their suites share the scene.
using SparksHitEffect = BloodHitEffect;

// No frame runs between the hits, so the second burst must neither replace nor move the first:
// blood particles 0 to 3 stay at one point and 4 to 7 appear at the other.
TEST_F(SparksHitEffect, EachHitBurstsWhereItLandsEvenTwiceInOneFrame) {
    const auto blood = MakeEffect<Blood>("Blood");
    const auto sparks = MakeEffect<Sparks>("Sparks");
    const auto human = MakePlainBody();
    const auto robot = MakePlainBody(HitEffectType::Sparks);
    HitAt(human, Vector3(1, 0, 0));
    HitAt(human, Vector3(0, 0, 5));
    HitAt(robot, Vector3(0, 3, 0));
    ExpectBurstAt(blood, 0, Vector3(1, 0, 0));
    ExpectBurstAt(blood, 4, Vector3(0, 0, 5));
    ExpectBurstAt(sparks, 0, Vector3(0, 3, 0));
}

TEST_F(BloodHitEffect, BloodTemplatesAreTakenAtRandomAndReturnAfterFiveSeconds) {
    const auto emitter = MakeEffect<Blood>("Blood");
    for (const char* kind : {"SplashA", "SplashB", "SplashC"}) {
        // The name is captured by value because the factory can run after this loop step has
        // ended.
        engine::Templates::Register(kind, [kind] {
            const auto splash = engine::GameObject::Create(kind);
            splash->AddComponent<Splash>()->kind = kind;
            return splash;
        });
        emitter->GetComponent<Blood>()->BloodSFXPrefabs.push_back(engine::Templates::Get(kind));
    }
    const auto human = MakePlainBody();
    // Thirty picks make a missing kind very unlikely: with equal chances for three kinds it
    // happens about once in 64,000 runs.
    for (int hit = 0; hit < 30; ++hit)
        HitAt(human, Vector3(0, 0, static_cast<float>(hit)));

    const auto splashes = engine::Object::FindObjectsOfType<Splash>();
    ASSERT_EQ(splashes.size(), 30u);
    std::set<std::string> kinds;
    for (const auto& splash : splashes) {
        kinds.insert(splash->kind);
        EXPECT_FLOAT_EQ(splash->transform().position().x, 0.0f);
    }
    EXPECT_EQ(kinds.size(), 3u);
    // With templates listed, the pooled objects take the place of the emitter's burst.
    EXPECT_EQ(emitter->particleCount(), 0);

    // The two waits reach 4.9 and 5.1 seconds, one on either side of the five-second life.
    engine.RunFor(4.9f);
    EXPECT_EQ(engine::Object::FindObjectsOfType<Splash>().size(), 30u);
    engine.RunFor(0.2f);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<Splash>().empty());
}

// No effect is made here, so the hit finds none; it must still take its 1 point of damage.
TEST_F(BloodHitEffect, AHitInASceneWithoutTheEffectShowsNothingAndGoesOn) {
    const auto human = MakePlainBody();
    HitAt(human, Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(human->Health.Current, 99.0f);
}

}  // namespace
