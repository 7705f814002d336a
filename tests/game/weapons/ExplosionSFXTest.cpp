// The scene's stand-alone hit effects and the picture and sound of explosions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleEmitter.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/weapons/effects/BloodSFX.h"
#include "game/weapons/effects/ExplosionSFX.h"
#include "game/weapons/effects/SparksSFX.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::render::ParticleEmitter;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::TypeOfSound;
using Blast = Game::Character::Extras::ExplosionSFX;
using Row = Game::GlobalComponent::PointSoundManager::AudioClipConfig;

// Sets up the pool and two templates, a sound source and a fireball, that the effects draw from. A
// test then makes the effects it needs, calls Emit through their Instance, and counts what came
// out: particles, sources or fireballs. The sound manager is left to MakeSounds, so the tests that
// do not call it also show that the effects work without one.
class ExplosionSFX : public game_test::SoundFixture {
protected:
    ExplosionSFX() {
        engine::Templates::Register("Sound", [] {
            const Ref<GameObject> root = GameObject::Create("Sound");
            QuietSource(*root);
            return root;
        });
        engine::Templates::Register("Fireball", [] { return GameObject::Create("Fireball"); });
        pool = GameObject::Create("Pools")->AddComponent<PoolManager>();
    }

    void MakeSounds() {
        const Ref<GameObject> object = GameObject::Create("PointSounds");
        // The object stays inactive until its manager has the source template and the clip list,
        // so it never runs half filled.
        object->SetActive(false);
        const auto manager = object->AddComponent<Game::GlobalComponent::PointSoundManager>();
        manager->pointSound = engine::Templates::Get("Sound");
        manager->AudioClips = {Row{.name = "boom", .clip = boom, .volume = 1.0f, .type = TypeOfSound::Explosion}};
        object->SetActive(true);
    }

    // An effect whose emitter bursts four particles on request only.
    template <class Effect>
    static Ref<ParticleEmitter> MakeEffect(const char* name) {
        const auto object = GameObject::Create(name);
        const auto emitter = object->AddComponent<ParticleEmitter>();
        emitter->emit = false;
        // Equal bounds make the burst exactly four particles, and the zero ellipsoid below takes
        // away the spread, so each one must be born at the very point asked for.
        emitter->minEmission = emitter->maxEmission = 4.0f;
        emitter->ellipsoid = Vector3::zero();
        object->AddComponent<Effect>();
        return emitter;
    }

    // Looks at the four particles from index `from` on, so a second burst is checked with 4. The
    // size is asserted first because the loop would otherwise read past the end.
    static void ExpectBurstAt(const Ref<ParticleEmitter>& emitter, size_t from, const Vector3& point) {
        ASSERT_GE(emitter->particles().size(), from + 4);
        for (size_t i = from; i < from + 4; ++i)
            EXPECT_LT(Vector3::Distance(emitter->particles()[i].position, point), 1e-4f) << i;
    }

    // Counts the sources that a pool has handed out, which leaves out the template and any source
    // built by hand. It does not ask whether a source is still sounding.
    std::vector<Ref<AudioSource>> Playing() const {
        std::vector<Ref<AudioSource>> found;
        for (const Ref<AudioSource>& source : engine::Object::FindObjectsOfType<AudioSource>()) {
            if (pool->PrefabOf(Ref<GameObject>(source->gameObject())))
                found.push_back(source);
        }
        return found;
    }

    std::vector<Ref<GameObject>> Fireballs() const {
        std::vector<Ref<GameObject>> found;
        for (const auto& object : engine::Object::FindObjectsOfType<engine::Transform>()) {
            // Every object has a Transform, so this search reaches them all. The "(Clone)" ending
            // leaves out the template, and the active check leaves out the fireballs already back
            // in the pool.
            if (object->gameObject().name() == "Fireball(Clone)" && object->gameObject().activeInHierarchy())
                found.emplace_back(object->gameObject());
        }
        return found;
    }

    // 4410 samples at 44100 Hz make 0.1 s of silence: only which clip plays matters, not what it
    // sounds like.
    std::shared_ptr<AudioClip> boom = AudioClip::Create("boom", std::vector<float>(4410, 0.0f), 1, 44100);
    Ref<PoolManager> pool;
};

// The second burst must add to the first rather than replace it: particles 0 to 3 lie at the first
// point and 4 to 7 at the second. Each call also plays its own sound.
TEST_F(ExplosionSFX, WithoutATemplateTheKindsSoundPlaysAndTheEmittersBurstAtEachPoint) {
    MakeSounds();
    const auto emitter = MakeEffect<Blast>("Explosions");
    Blast::Instance()->Emit(Vector3(1, 0, 0), nullptr);
    Blast::Instance()->Emit(Vector3(0, 0, 7), nullptr);
    ExpectBurstAt(emitter, 0, Vector3(1, 0, 0));
    ExpectBurstAt(emitter, 4, Vector3(0, 0, 7));
    ASSERT_EQ(Playing().size(), 2u);
    EXPECT_EQ(Playing()[0]->clip(), boom);
    EXPECT_FALSE(Blast::Instance()->ExplosionPrefab);
}

TEST_F(ExplosionSFX, ACustomClipPlaysAtItsVolumeInsteadOfTheKinds) {
    MakeSounds();
    MakeEffect<Blast>("Explosions");
    const auto custom = AudioClip::Create("custom", std::vector<float>(4410, 0.0f), 1, 44100);
    Blast::Instance()->Emit(Vector3(0, 1, 0), nullptr, custom, 0.5f);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing()[0]->clip(), custom);
    const float inGame = Game::GlobalComponent::PointSoundManager::Instance()->currentVolume;
    // The volume passed in is scaled by the manager's current one, and the 1.0 of the "boom" row
    // plays no part.
    EXPECT_FLOAT_EQ(Playing()[0]->volume(), 0.5f * inGame);
}

TEST_F(ExplosionSFX, ATemplateIsShownAtThePointForThreeSecondsAndTheEmittersStayQuiet) {
    const auto emitter = MakeEffect<Blast>("Explosions");
    const auto fireball = engine::Templates::Get("Fireball");
    Blast::Instance()->Emit(Vector3(2, 0, 2), fireball);
    Blast::Instance()->Emit(Vector3(-2, 0, 2), fireball);
    EXPECT_EQ(Blast::Instance()->ExplosionPrefab, fireball);
    ASSERT_EQ(Fireballs().size(), 2u);
    EXPECT_EQ(emitter->particleCount(), 0);
    // The two waits close in on the three seconds from both sides: at 2.9 s both fireballs are
    // there, at 3.1 s neither is.
    engine.RunFor(2.9f);
    EXPECT_EQ(Fireballs().size(), 2u);
    engine.RunFor(0.2f);
    EXPECT_TRUE(Fireballs().empty());
}

TEST_F(ExplosionSFX, TheStandAloneBloodAndSparksBurstWhereTheyAreSent) {
    const auto blood = MakeEffect<Game::Character::Extras::BloodSFX>("Blood");
    const auto sparks = MakeEffect<Game::Character::Extras::SparksSFX>("Sparks");
    Game::Character::Extras::BloodSFX::Instance()->Emit(Vector3(1, 2, 3));
    Game::Character::Extras::SparksSFX::Instance()->Emit(Vector3(3, 2, 1));
    ExpectBurstAt(blood, 0, Vector3(1, 2, 3));
    ExpectBurstAt(sparks, 0, Vector3(3, 2, 1));

    Game::Character::Extras::BloodSFX::Instance()->BloodSFXPrefabs = {engine::Templates::Get("Fireball")};
    Game::Character::Extras::BloodSFX::Instance()->Emit(Vector3(0, 0, 4));
    ASSERT_EQ(Fireballs().size(), 1u);
    // The four are left from the first Emit; a burst beside the template would have made them
    // eight.
    EXPECT_EQ(blood->particleCount(), 4) << "a template replaces the burst";
    // A blood template stays longer than an explosion's, so the wait here is just over five
    // seconds.
    engine.RunFor(5.1f);
    EXPECT_TRUE(Fireballs().empty());
}

// All 120 calls come without a frame between them, so no fireball goes back in the meantime. The
// pool gives out 100, and the last 20 calls must pass without a new one and without failing.
TEST_F(ExplosionSFX, StandAloneBloodPastItsTemplatesPoolLimitBurstsNoMoreAndGoesOn) {
    MakeEffect<Game::Character::Extras::BloodSFX>("Blood");
    Game::Character::Extras::BloodSFX::Instance()->BloodSFXPrefabs = {engine::Templates::Get("Fireball")};
    for (int i = 0; i < 120; ++i)
        Game::Character::Extras::BloodSFX::Instance()->Emit(Vector3(0, 0, static_cast<float>(i)));
    EXPECT_EQ(Fireballs().size(), 100u);
}

}  // namespace
