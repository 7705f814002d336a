/*
 * Tests of the camera effect manager and the effects it hands out, run on a real engine with a
 * game camera built for each test. Most tests call Build, take an effect from the manager, play
 * it, step the engine and compare the scene camera's pose with the one before. The camera mode
 * decides what the comparison means: one mode leaves the pose alone, so an effect must undo
 * itself, and the other resets it when it updates. The last test compares whole runs and so builds
 * its own engine for each run.
 */
#include "game/camera/effects/EffectManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/camera/GameCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/camera/effects/Earthquake.h"
#include "game/camera/effects/ExplosionCFX.h"
#include "game/camera/effects/Fall.h"
#include "game/camera/effects/FireKick.h"
#include "game/camera/effects/SprintShake.h"
#include "game/camera/effects/Stomp.h"
#include "game/camera/effects/Yes.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using namespace Game::Character::CameraEffects;
using Manager = Game::Character::CameraEffects::EffectManager;

// A current mode that leaves the camera where it is, so only the effects move it.
class StillMode : public Game::Character::Modes::CameraMode {
    ENGINE_COMPONENT(StillMode)
public:
    Game::Character::Modes::Type Type() const override { return Game::Character::Modes::Type::None; }
};

// A mode that places the camera afresh every frame at a fixed pose.
class PlacingMode : public StillMode {
    ENGINE_COMPONENT(PlacingMode)
public:
    // Writes an absolute pose instead of adding to the current one, so a displacement left from
    // the frame before cannot build up.
    void PostUpdate() override {
        SceneCamera->transform().SetPositionAndRotation(Vector3(0, 2, -4), Quaternion::identity());
    }
};

// The fixture has the same name as the class under test, so inside these tests the plain name
// means the fixture; the Manager alias reaches the real one. Each test must call Build before it
// uses manager, which is null until then.
class EffectManager : public testing::Test {
protected:
    template <class M = StillMode>
    void Build() {
        target = engine::MakeRef(GameObject::Create("Player")->transform());
        content::BuildGameCamera(target, [](const Ref<Transform>& root) {
            return Ref<Game::Character::Modes::CameraMode>(
                GameObject::Create("Mode", root)->AddComponent<M>());
        });
        // Set before the first step, so a still mode starts from this tilted pose, while
        // PlacingMode replaces it with its own.
        camera().SetPositionAndRotation(Vector3(1.0f, 2.0f, 3.0f), Quaternion::Euler(10.0f, 20.0f, 0.0f));
        engine.Step();
        manager = Manager::Instance();
    }

    Transform& camera() const { return Game::Character::CameraManager::Instance().SceneCamera->transform(); }

    // Declared first so that it exists before Build creates objects and, as members are destroyed
    // in reverse order, outlives the target reference.
    engine::Engine engine;
    Ref<Transform> target;
    Manager* manager = nullptr;
};

TEST_F(EffectManager, OneEffectPerClassIsMadeOnDemandAndKeepsWhatTheLastCallerSet) {
    Build();
    const Ref<CameraEffect> shake = manager->Create(Type::SprintShake);
    shake->Loop = true;
    EXPECT_EQ(manager->Create(Type::SprintShake), shake);
    EXPECT_TRUE(manager->Create(Type::SprintShake)->Loop);
    EXPECT_EQ(Ref<CameraEffect>(manager->Create<SprintShake>().Get()), shake);
    // 7 stands for a type with no effect behind it; the result must be an empty reference.
    EXPECT_FALSE(manager->Create(static_cast<Type>(7)));
    // The scene's own fall keeps its designer values.
    EXPECT_FLOAT_EQ(manager->Create<Fall>()->Mass, 1.0f);
    EXPECT_TRUE(manager->Delete(shake));
    // The reference is still held here, yet a second delete must report that there was nothing
    // left to remove.
    EXPECT_FALSE(manager->Delete(shake));
}

TEST_F(EffectManager, TheTimeLineFadesInAndOutAndStopsAfterItsLength) {
    Build();
    const Ref<CameraEffect> quake = manager->Create(Type::Earthquake);
    // A fade longer than the whole effect: Play must cut 2.0 down to 1.0. Play is called again
    // after the change to 0.5 so the timeline restarts with the new fade.
    quake->FadeIn = 2.0f;
    quake->Play();
    EXPECT_FLOAT_EQ(quake->FadeIn, 1.0f);
    quake->FadeIn = 0.5f;
    quake->Play();
    struct Case {
        float until;
        CameraEffect::FadeState state;
        bool playing;
    };
    for (const Case& c : {Case{0.25f, CameraEffect::FadeState::FadeIn, true},
                          Case{0.75f, CameraEffect::FadeState::FadeOut, true},
                          Case{1.02f, CameraEffect::FadeState::FadeOut, false}}) {
        // The Playing check ends the loop for the last case, where the effect stops by itself. Its
        // fade state is expected to stay at FadeOut after the stop.
        while (quake->timeout < c.until && quake->Playing())
            engine.Step();
        EXPECT_EQ(quake->fadeState, c.state) << c.until;
        EXPECT_EQ(quake->Playing(), c.playing) << c.until;
    }
    manager->Create(Type::SprintShake)->Loop = true;
    manager->Create(Type::SprintShake)->Play();
    engine.RunFor(2.5f);
    EXPECT_TRUE(manager->Create(Type::SprintShake)->Playing());
    manager->StopAll();
    EXPECT_FALSE(manager->Create(Type::SprintShake)->Playing());
}

// How far apart two rotations point, in radians of their forward and up directions together; unlike the
// quaternion angle it does not round small turns down to nothing.
float Apart(const Quaternion& a, const Quaternion& b) {
    // A roll about the view axis leaves forward unchanged, so the up term is needed to see it. A
    // roll of 0.01 radians gives 2 sin(0.005), about 0.01.
    return (a * Vector3::forward() - b * Vector3::forward()).magnitude() +
           (a * Vector3::up() - b * Vector3::up()).magnitude();
}

TEST_F(EffectManager, AShakeEndsWhereItBegan) {
    Build();
    // There is one instance per class, so the loop's Create(Type::FireKick) returns this same
    // effect with its angle set.
    manager->Create<FireKick>()->KickAngle = 2.0f;
    const Quaternion start = camera().rotation();
    const Vector3 where = camera().position();
    for (const Type type :
         {Type::Earthquake, Type::SprintShake, Type::Explosion, Type::Yes, Type::No, Type::FireKick}) {
        const Ref<CameraEffect> effect = manager->Create(type);
        effect->Play();
        engine.RunFor(0.15f);
        if (type != Type::Explosion) {
            EXPECT_GT(Apart(camera().rotation(), start), 1e-4f) << static_cast<int>(type);
        }
        engine.RunFor(1.0f);
        EXPECT_FALSE(effect->Playing());
        EXPECT_LT(Apart(camera().rotation(), start), 1e-3f) << static_cast<int>(type);
        // Puts back the exact pose, so a remainder within the 1e-3 tolerance does not carry over
        // into the next effect.
        camera().SetPositionAndRotation(where, start);
    }
}

TEST_F(EffectManager, AFallDipsTheCameraByTheImpactAndAPausedFrameMovesNothing) {
    Build();
    const Ref<Fall> fall = manager->Create<Fall>();
    const Vector3 start = camera().position();
    // One impact on each side of 10: 4 must give a largest dip of 0.8, and 15 one of 2.0.
    for (const float impact : {4.0f, 15.0f}) {
        fall->ImpactVelocity = impact;
        fall->Play();
        engine.RunFor(0.2f);
        EXPECT_FLOAT_EQ(fall->DistanceMax, impact < 10.0f ? 0.8f : 2.0f);
        const Vector3 dipped = camera().position();
        EXPECT_LT(dipped.y, start.y - 0.01f);
        // Steps of zero length stand for a paused game; the position must stay exactly equal, not
        // just close.
        for (int i = 0; i < 5; ++i)
            engine.Step(0.0f);
        EXPECT_EQ(camera().position(), dipped);
        engine.RunFor(1.5f);
        // A camera nobody places gets its own position back once the dip is over.
        EXPECT_NEAR(camera().position().y, start.y, 0.02f) << impact;
    }
}

TEST_F(EffectManager, ASpringEffectMadeInCodeWithoutValuesLeavesTheCameraFinite) {
    Build<PlacingMode>();
    // Removes the instances present so far, at once, so the Create calls below cannot return them
    // and have to make new ones with no designer values.
    engine::Object::DestroyImmediate(manager->Create<Fall>());
    engine::Object::DestroyImmediate(manager->Create<Stomp>());
    for (const Ref<CameraEffect>& effect : {Ref<CameraEffect>(manager->Create<Fall>().Get()),
                                            Ref<CameraEffect>(manager->Create<Stomp>().Get())}) {
        effect->Play();
        engine.RunFor(0.5f);
        const Vector3 p = camera().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_EQ(p, Vector3(0, 2, -4));
    }
}

TEST_F(EffectManager, AnExplosionWithoutAPlacePushesAlongTheView) {
    Build<PlacingMode>();
    const Ref<ExplosionCFX> blast = manager->Create<ExplosionCFX>();
    blast->Size = 0.0f;
    blast->Play();
    EXPECT_EQ(blast->v0, Vector3::forward());
    // The camera stands at (0, 2, -4) unrotated, so the offset to this point is (10, 0, 0), whose
    // unit direction is right.
    blast->position = Vector3(10.0f, 2.0f, -4.0f);
    blast->Play();
    EXPECT_EQ(blast->v0, Vector3::right());
}

TEST_F(EffectManager, AKickWithoutRiseTimeStartsNearlyFullAndSettlesBack) {
    Build();
    const Ref<FireKick> kick = manager->Create<FireKick>();
    // With no rise time the curve has to start at its peak: 3 degrees or nearly so at 0.01, then
    // back to zero at the length of 0.5.
    kick->KickTime = 0.0f;
    kick->KickAngle = 3.0f;
    kick->Length = 0.5f;
    EXPECT_NEAR(kick->KickAt(0.01f), 3.0f, 0.01f);
    EXPECT_NEAR(kick->KickAt(0.5f), 0.0f, 1e-4f);
    // Now the rise takes up the whole length and leaves no time to settle; a moment past the end,
    // 0.6, must still give zero.
    kick->KickTime = 0.5f;
    EXPECT_NEAR(kick->KickAt(0.6f), 0.0f, 1e-4f);
}

// The camera's rotation over a second of shaking, started from a given seed.
std::vector<Quaternion> ShakePath(int seed) {
    engine::Engine engine;
    // Seeded before the camera is built and the effect played, so random draws in either step
    // follow from the seed.
    engine::Random::InitState(seed);
    content::BuildGameCamera(engine::MakeRef(GameObject::Create("Player")->transform()),
                             [](const Ref<Transform>& root) {
                                 return Ref<Game::Character::Modes::CameraMode>(
                                     GameObject::Create("Mode", root)->AddComponent<StillMode>());
                             });
    engine.Step();
    Manager::Instance()->Create(Type::Earthquake)->Play();
    std::vector<Quaternion> path;
    for (int i = 0; i < 60; ++i) {
        engine.Step();
        path.push_back(Game::Character::CameraManager::Instance().SceneCamera->transform().rotation());
    }
    return path;
}

TEST(SmoothRandom, OneSeedGivesTheSameCameraPathAndAnotherADifferentOne) {
    const std::vector<Quaternion> first = ShakePath(7);
    const std::vector<Quaternion> again = ShakePath(7);
    const std::vector<Quaternion> other = ShakePath(8);
    float apart = 0.0f;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(Apart(first[i], again[i]), 0.0f) << i;
        // Keeps the largest gap over the run, since two seeds may come close in single frames; one
        // clearly different frame is enough.
        apart = std::max(apart, Apart(first[i], other[i]));
    }
    EXPECT_GT(apart, 1e-4f);
}

}  // namespace
