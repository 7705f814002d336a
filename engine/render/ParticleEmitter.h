#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Vector3.h"
#include "engine/render/Particle.h"
#include "engine/render/Renderer.h"

namespace engine::render {

// The older kind of particle effect: an emit switch, a rate drawn between a minimum and a maximum,
// bursts on request, and the animation of its particles (colour steps over life, growth, forces)
// folded into the same component.
class ParticleEmitter final : public Renderer {
    ENGINE_COMPONENT(ParticleEmitter)

public:
    ParticleEmitter() = default;
    // A copy has the settings and no particles.
    ParticleEmitter(const ParticleEmitter& other);

    // While on, particles are emitted continuously (or once, with oneShot).
    bool emit = true;
    float minSize = 0.1f;
    float maxSize = 0.1f;
    // Lifetime of each particle, seconds.
    float minEnergy = 3.0f;
    float maxEnergy = 3.0f;
    // Particles per second, drawn between these each frame; a burst emits this many at once.
    float minEmission = 50.0f;
    float maxEmission = 50.0f;
    Vector3 worldVelocity;
    Vector3 localVelocity;
    Vector3 rndVelocity;
    // How much of the emitter's own movement the particles inherit.
    float emitterVelocityScale = 0.05f;
    // Particles start within this box around the emitter (local axes).
    Vector3 ellipsoid{0.1f, 0.1f, 0.1f};
    bool useWorldSpace = true;
    // Emit a whole burst when switched on instead of a stream.
    bool oneShot = false;

    // The animation over each particle's life.
    bool doesAnimateColor = true;
    // Five colour steps over life, evenly spaced.
    std::vector<Color> colorAnimation = std::vector<Color>(5, Color::white());
    // Size added per second, as a fraction of the size.
    float sizeGrow = 0.0f;
    Vector3 force;
    Vector3 rndForce;
    // Velocity multiplier per second (1: none).
    float damping = 1.0f;
    // Destroys the object once it emitted and its last particle died.
    bool autodestruct = false;

    // A burst of a count drawn between minEmission and maxEmission.
    void Emit();
    void Emit(int count);
    void ClearParticles() { m_particles.clear(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }

    Bounds bounds() const override;
    void Update() override;

protected:
    std::shared_ptr<const Mesh> renderMesh(const Camera& camera) override;
    Matrix4x4 renderMatrix() const override { return Matrix4x4::identity(); }
    std::shared_ptr<Material> defaultMaterial() const override;

private:
    void EmitOne(const Vector3& emitterVelocity);
    Vector3 WorldPosition(const Particle& p) const;
    Color AnimatedColor(const Particle& p) const;
    RandomGenerator& random();

    std::vector<Particle> m_particles;
    std::shared_ptr<Mesh> m_mesh;
    RandomGenerator m_random;
    bool m_seeded = false;
    float m_emitCarry = 0.0f;
    bool m_burstDone = false;
    bool m_hasEmitted = false;
    bool m_hasLastPosition = false;
    Vector3 m_lastPosition;
};

}  // namespace engine::render
