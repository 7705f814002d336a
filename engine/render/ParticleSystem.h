#pragma once

#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/RandomGenerator.h"
#include "engine/render/Gradient.h"
#include "engine/render/Particle.h"
#include "engine/render/Renderer.h"

namespace engine::render {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// Particles simulated on the CPU and drawn as camera-facing squares. New particles leave the object
// in a cone around its forward axis. The object's scale scales positions, speeds and sizes.
class ParticleSystem final : public Renderer {
    ENGINE_COMPONENT(ParticleSystem)

public:
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };

    ParticleSystem() = default;
    // A copy has the settings; it starts with no particles and not playing.
    ParticleSystem(const ParticleSystem& other);

    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    // Multiplies the world's gravity (9.81 m/s^2 down).
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool emissionEnabled = true;
    // Particles per second while playing.
    float emissionRate = 10.0f;
    std::vector<Burst> bursts;
    // The cone new particles fly in: its half angle in degrees and the radius they start within.
    float shapeAngle = 25.0f;
    float shapeRadius = 0.0f;
    // Multiply the start size and colour over each particle's life (0 to 1) when enabled.
    bool sizeOverLifetimeEnabled = false;
    AnimationCurve sizeOverLifetime;
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    int randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits at once, playing or not; beyond maxParticles the rest are dropped.
    void Emit(int count);
    // Advances the simulation as if `seconds` had passed.
    void Simulate(float seconds);

    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    bool isEmitting() const { return m_playing && !m_paused && !m_stopped && emissionEnabled; }
    // Not playing and no particle left.
    bool isStopped() const { return !m_playing && m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    float time() const { return m_time; }
    const std::vector<Particle>& particles() const { return m_particles; }

    Bounds bounds() const override;
    void Update() override;

protected:
    void OnEnable() override;
    std::shared_ptr<const Mesh> renderMesh(const Camera& camera) override;
    Matrix4x4 renderMatrix() const override { return Matrix4x4::identity(); }
    std::shared_ptr<Material> defaultMaterial() const override;

private:
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& action);
    void Step(float dt);
    void EmitOne();
    Vector3 WorldPosition(const Particle& p) const;
    float scale() const;
    float sizeScale() const;

    std::vector<Particle> m_particles;
    std::shared_ptr<Mesh> m_mesh;
    RandomGenerator m_random;
    float m_time = 0.0f;
    float m_emitCarry = 0.0f;
    bool m_playing = false;
    bool m_paused = false;
    // Stopped emitting; particles in flight live on.
    bool m_stopped = false;
    bool m_playedOnAwake = false;
    bool m_seeded = false;
};

}  // namespace engine::render
