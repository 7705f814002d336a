/*
 * Runs a timed particle effect: Play, Pause and Stop set flags, and Step, called from Update or
 * Simulate, acts on them. Each step moves the living particles first, then emits bursts and the
 * steady rate, then advances or ends the cycle. m_stopped ends emission while m_playing stays on
 * until the remaining particles have died. Particles live in world or local space by
 * simulationSpace, which decides whether the object's scale is applied at birth or at drawing.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSimulation.h"

namespace engine::render {
namespace {
constexpr float kGravity = 9.81f;
}

// Copies settings only, so a new one must be added here. Playback flags, particles and the mesh
// start afresh, and a copy can therefore play on awake itself.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      maxParticles(other.maxParticles),
      simulationSpace(other.simulationSpace),
      simulationSpeed(other.simulationSpeed),
      emissionEnabled(other.emissionEnabled),
      emissionRate(other.emissionRate),
      bursts(other.bursts),
      shapeAngle(other.shapeAngle),
      shapeRadius(other.shapeRadius),
      sizeOverLifetimeEnabled(other.sizeOverLifetimeEnabled),
      sizeOverLifetime(other.sizeOverLifetime),
      colorOverLifetimeEnabled(other.colorOverLifetimeEnabled),
      colorOverLifetime(other.colorOverLifetime),
      randomSeed(other.randomSeed) {}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>(true)) {
        action(*system);
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // The flag makes this a one-time start: disabling and enabling the object again does not
    // replay the effect.
    if (playOnAwake && !m_playedOnAwake) {
        m_playedOnAwake = true;
        Play(false);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // Rewinds after a stop or before the first play; a paused system goes on from where it
        // was.
        if (!s.m_playing || s.m_stopped) {
            s.m_time = 0.0f;
            s.m_emitCarry = 0.0f;
        }
        s.m_playing = true;
        s.m_paused = false;
        s.m_stopped = false;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) {
        // With the plain stop m_playing stays set, so that Step goes on moving the particles left
        // and clears it after the last one.
        s.m_stopped = true;
        s.m_paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            s.m_particles.clear();
            s.m_playing = false;
        }
    });
}

void ParticleSystem::Pause(bool withChildren) {
    // Pausing a system that isn't playing leaves it unpaused.
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.m_paused = s.m_playing; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.m_particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Particles beyond maxParticles are dropped, not held back for later.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        EmitOne();
    }
}

float ParticleSystem::scale() const {
    const Vector3 s = transform().lossyScale();
    // Squares have a single size, so the largest axis counts: a scale of (1, -3, 2) gives 3.
    return std::max({Mathf::Abs(s.x), Mathf::Abs(s.y), Mathf::Abs(s.z)});
}

void ParticleSystem::EmitOne() {
    if (!m_seeded) {
        // A nonzero randomSeed repeats the same sequence on each run; zero falls back to the
        // instance ID.
        m_random.InitState(randomSeed != 0 ? randomSeed : GetInstanceID());
        m_seeded = true;
    }
    const Vector2 disc = m_random.insideUnitCircle();
    // The angle is measured from the local z axis: 0 shoots straight along z, 90 sideways in the
    // xy plane.
    const float angle = m_random.Range(0.0f, shapeAngle) * Mathf::Deg2Rad;
    const float turn = m_random.Range(0.0f, 360.0f) * Mathf::Deg2Rad;
    const Vector3 direction(Mathf::Sin(angle) * Mathf::Cos(turn), Mathf::Sin(angle) * Mathf::Sin(turn), Mathf::Cos(angle));
    Particle p;
    p.position = Vector3(disc.x, disc.y, 0.0f) * shapeRadius;
    p.velocity = direction * startSpeed;
    p.startLifetime = p.remainingLifetime = std::max(startLifetime, 1e-4f);
    p.size = startSize;
    p.color = startColor;
    // World particles take the object's placement and scale once, here, so moving the object later
    // leaves them where they are.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        const float s = scale();
        p.position = transform().TransformPoint(p.position);
        p.velocity = transform().TransformDirection(p.velocity) * s;
        p.size *= s;
    }
    m_particles.push_back(p);
}

void ParticleSystem::Update() { Step(Time::deltaTime() * simulationSpeed); }

void ParticleSystem::Simulate(float seconds) {
    // In steps no longer than a frame, so bursts and lifetimes come out as in play.
    constexpr float kStep = 1.0f / 30.0f;
    // For 0.05 seconds this runs one step of 1/30 and one of about 0.0167. simulationSpeed is not
    // applied here, and a paused system uses up the time without moving.
    while (seconds > 0.0f) {
        const float dt = std::min(seconds, kStep);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Step(float dt) {
    if (m_paused || dt <= 0.0f) {
        return;
    }
    // Gravity acts in world space; a local simulation feels it in its own axes.
    Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
    if (simulationSpace == ParticleSystemSimulationSpace::Local) {
        gravity = transform().InverseTransformDirection(gravity);
    }
    ParticleSimulation::Advance(m_particles, dt, [&](Particle& p) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    });

    // Comes after the particles were advanced, so those still alive fly on once emission has
    // ended.
    if (!isEmitting()) {
        if (m_stopped && m_particles.empty()) {
            m_playing = false;
        }
        return;
    }
    const float before = m_time;
    m_time += dt;
    for (const Burst& burst : bursts) {
        // The start is included and the end is not, so a burst on the border of two steps fires in
        // one of them: with steps of 0.1, a burst at 0.1 waits for the second.
        if (burst.time >= before && burst.time < m_time) {
            Emit(burst.count);
        }
    }
    // The due count is taken out of the carry even when Emit stops at maxParticles, so no backlog
    // builds up.
    Emit(ParticleSimulation::TakeDue(m_emitCarry, emissionRate * dt));
    if (m_time >= duration) {
        if (loop) {
            // Subtracting keeps the overshoot: with a duration of 5, a time of 5.02 goes on at
            // 0.02.
            m_time -= duration;
        } else {
            m_stopped = true;
        }
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSystemSimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

float ParticleSystem::sizeScale() const {
    // World particles were scaled as they were born; local ones take the object's scale as it is now.
    return simulationSpace == ParticleSystemSimulationSpace::Local ? scale() : 1.0f;
}

Bounds ParticleSystem::bounds() const {
    return ParticleSimulation::BoundsOf(
        m_particles, transform().position(), [this](const Particle& p) { return WorldPosition(p); }, sizeScale());
}

std::shared_ptr<const Mesh> ParticleSystem::renderMesh(const Camera& camera) {
    const float sizes = sizeScale();
    return ParticleSimulation::BuildQuads(m_particles, camera, m_mesh, [&](const Particle& p) {
        const float age = p.age01();
        // Size and colour over life are worked out for drawing alone; the particle keeps its
        // starting values, so the curves don't build up from frame to frame.
        const float size = p.size * sizes * (sizeOverLifetimeEnabled ? sizeOverLifetime.Evaluate(age) : 1.0f);
        const Color color = colorOverLifetimeEnabled ? p.color * colorOverLifetime.Evaluate(age) : p.color;
        return BillboardGeometry::Point{WorldPosition(p), size, color};
    });
}

std::shared_ptr<Material> ParticleSystem::defaultMaterial() const {
    // One material serves all systems that fall back on it, created at the first call.
    static const auto fallback = std::make_shared<Material>("Particles/Alpha Blended");
    return fallback;
}

}  // namespace engine::render
