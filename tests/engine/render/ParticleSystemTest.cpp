/*
 * Runs both kinds of particle component through simulated time and counts what is alive. Numbers
 * are chosen so that rate, lifetime and elapsed time give a known count, with a tolerance of one
 * where emission is spread over frames. The system cases start from a quiet system made by the
 * fixture and then turn on just what they test; the emitter cases build their own engine and
 * object.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"

namespace engine::render {
namespace {

class ParticleSystemScene : public ::testing::Test {
protected:
    Ref<ParticleSystem> MakeSystem(bool playOnAwake = false) {
        Ref<GameObject> object = GameObject::Create("Particles");
        // The object is inactive while the component is added and set up, so playOnAwake already
        // has its value when activation wakes the system.
        object->SetActive(false);
        Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
        system->playOnAwake = playOnAwake;
        system->emissionRate = 0.0f;
        system->startLifetime = 1.0f;
        system->startSpeed = 2.0f;
        // A zero angle closes the emission cone, so particles fly straight along the object's
        // forward axis.
        system->shapeAngle = 0.0f;
        object->SetActive(true);
        return system;
    }
    Engine engine;
};

TEST_F(ParticleSystemScene, EmitLiveAndDie) {
    const Ref<ParticleSystem> system = MakeSystem();
    system->maxParticles = 8;
    system->Emit(5);
    EXPECT_EQ(system->particleCount(), 5);
    system->Emit(5);
    // 5 + 5 would be 10, but maxParticles caps the total at 8.
    EXPECT_EQ(system->particleCount(), 8);
    engine.RunFor(0.5f);
    EXPECT_EQ(system->particleCount(), 8);
    // Straight ahead at the start speed.
    EXPECT_NEAR(system->particles().front().position.z, 1.0f, 0.05f);
    // 1.1 s in total, past the lifetime of 1 s.
    engine.RunFor(0.6f);
    EXPECT_EQ(system->particleCount(), 0);
    system->Emit(3);
    system->Clear();
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemScene, EmissionRateWhilePlayingAndStop) {
    const Ref<ParticleSystem> system = MakeSystem();
    system->emissionRate = 30.0f;
    // Longer than the whole test, so no particle dies and the count shows emission alone.
    system->startLifetime = 10.0f;
    engine.RunFor(1.0f);
    EXPECT_EQ(system->particleCount(), 0);
    system->Play();
    EXPECT_TRUE(system->isPlaying());
    engine.RunFor(1.0f);
    EXPECT_NEAR(system->particleCount(), 30, 1);
    system->Stop();
    const int left = system->particleCount();
    engine.RunFor(1.0f);
    // A plain Stop ends emission but leaves living particles in place.
    EXPECT_EQ(system->particleCount(), left);
    system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleSystemScene, PlayOnAwakeBurstsAndNoLoop) {
    const Ref<ParticleSystem> system = MakeSystem(true);
    system->loop = false;
    system->duration = 1.0f;
    // Both bursts fall within the 1 s duration, giving 10 + 5 = 15. With looping, the 2 s run
    // would fire them again.
    system->bursts = {{0.0f, 10}, {0.5f, 5}};
    system->startLifetime = 5.0f;
    EXPECT_TRUE(system->isPlaying());
    engine.RunFor(2.0f);
    EXPECT_EQ(system->particleCount(), 15);
    EXPECT_FALSE(system->isEmitting());
}

TEST_F(ParticleSystemScene, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    for (const auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
        const Ref<ParticleSystem> system = MakeSystem();
        system->simulationSpace = space;
        system->startSpeed = 0.0f;
        system->Emit(1);
        system->transform().SetPosition({10, 0, 0});
        // The particle was emitted at the origin and has no speed, so its x shows whether it moved
        // along with the object.
        const float x = system->bounds().center.x;
        EXPECT_NEAR(x, space == ParticleSystemSimulationSpace::Local ? 10.0f : 0.0f, 1e-3f);
    }
}

TEST_F(ParticleSystemScene, GravityAndScale) {
    const Ref<ParticleSystem> system = MakeSystem();
    system->simulationSpace = ParticleSystemSimulationSpace::World;
    system->startSpeed = 0.0f;
    system->gravityModifier = 1.0f;
    system->transform().SetLocalScale({2, 2, 2});
    system->Emit(1);
    // Size is scaled by the object at emission.
    EXPECT_FLOAT_EQ(system->particles().front().size, 2.0f);
    engine.RunFor(1.0f);
    // With no start speed, the velocity after 1 s is gravity alone: -9.81 * 1.
    EXPECT_NEAR(system->particles().front().velocity.y, -9.81f, 0.01f);
}

TEST(ParticleEmitter, BurstsSwitchAndRates) {
    Engine engine;
    const Ref<GameObject> object = GameObject::Create("Dust");
    const Ref<ParticleEmitter> emitter = object->AddComponent<ParticleEmitter>();
    emitter->emit = false;
    emitter->minEmission = 4.0f;
    emitter->maxEmission = 6.0f;
    emitter->minEnergy = emitter->maxEnergy = 10.0f;
    // Emit() without a number works even with emit off, and picks a count from minEmission to
    // maxEmission.
    emitter->Emit();
    EXPECT_GE(emitter->particleCount(), 4);
    EXPECT_LE(emitter->particleCount(), 6);
    engine.RunFor(1.0f);
    const int afterBurst = emitter->particleCount();
    EXPECT_GE(afterBurst, 4);
    emitter->emit = true;
    // With emit on, the same two fields are a rate per second. The burst lives for 10 s, so
    // subtracting it leaves the 20 new particles.
    emitter->minEmission = emitter->maxEmission = 20.0f;
    engine.RunFor(1.0f);
    EXPECT_NEAR(emitter->particleCount() - afterBurst, 20, 1);
    emitter->ClearParticles();
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST(ParticleEmitter, AutodestructOnceTheLastParticleDied) {
    Engine engine;
    const Ref<GameObject> object = GameObject::Create("Puff");
    const Ref<ParticleEmitter> emitter = object->AddComponent<ParticleEmitter>();
    emitter->emit = false;
    emitter->autodestruct = true;
    emitter->minEnergy = emitter->maxEnergy = 0.5f;
    emitter->Emit(3);
    engine.RunFor(0.3f);
    EXPECT_TRUE(object);
    engine.RunFor(0.5f);
    // The reference is still held here, yet it tests false once its object has been destroyed.
    EXPECT_FALSE(object);
}

}  // namespace
}  // namespace engine::render
