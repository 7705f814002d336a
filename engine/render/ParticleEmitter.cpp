/*
 * Simulates a list of particles once per Update and turns it into camera-facing squares for
 * drawing. Update measures the emitter's own movement, ages and moves the living particles, then
 * emits new ones, and last checks whether the object is to be destroyed. Particles are stored in
 * world or local space according to useWorldSpace, and both bounds and drawing go through
 * WorldPosition to even that out.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSimulation.h"

namespace engine::render {
namespace {

// Each axis drawn on its own within plus or minus the range's component.
Vector3 Spread(RandomGenerator& r, const Vector3& range) {
    return Vector3(r.Range(-range.x, range.x), r.Range(-range.y, range.y), r.Range(-range.z, range.z));
}

}  // namespace

// Lists the settings one by one, so a new setting has to be added here too. The random state,
// burst flag, last position and mesh start afresh; renderMesh rewrites its mesh in place, so two
// emitters must not share one.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Renderer(other),
      emit(other.emit),
      minSize(other.minSize),
      maxSize(other.maxSize),
      minEnergy(other.minEnergy),
      maxEnergy(other.maxEnergy),
      minEmission(other.minEmission),
      maxEmission(other.maxEmission),
      worldVelocity(other.worldVelocity),
      localVelocity(other.localVelocity),
      rndVelocity(other.rndVelocity),
      emitterVelocityScale(other.emitterVelocityScale),
      ellipsoid(other.ellipsoid),
      useWorldSpace(other.useWorldSpace),
      oneShot(other.oneShot),
      doesAnimateColor(other.doesAnimateColor),
      colorAnimation(other.colorAnimation),
      sizeGrow(other.sizeGrow),
      force(other.force),
      rndForce(other.rndForce),
      damping(other.damping),
      autodestruct(other.autodestruct) {}

// Seeded on first use from the instance ID, so a copy draws a sequence of its own.
RandomGenerator& ParticleEmitter::random() {
    if (!m_seeded) {
        m_random.InitState(GetInstanceID());
        m_seeded = true;
    }
    return m_random;
}

void ParticleEmitter::Emit() {
    Emit(Mathf::RoundToInt(random().Range(minEmission, maxEmission)));
}

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne(Vector3::zero());
    }
}

void ParticleEmitter::EmitOne(const Vector3& emitterVelocity) {
    RandomGenerator& r = random();
    const Transform& t = transform();
    Particle p;
    // The ellipsoid holds full widths: 0.1 on an axis places particles up to 0.05 either side of
    // the centre.
    const Vector3 local = Vector3::Scale(r.insideUnitSphere(), ellipsoid * 0.5f);
    const Vector3 velocity = worldVelocity + t.TransformDirection(localVelocity) + Spread(r, rndVelocity) +
                             emitterVelocity * emitterVelocityScale;
    p.position = useWorldSpace ? t.TransformPoint(local) : local;
    p.velocity = useWorldSpace ? velocity : t.InverseTransformDirection(velocity);
    // The floor keeps startLifetime above zero, which age01() divides by.
    p.startLifetime = p.remainingLifetime = std::max(r.Range(minEnergy, maxEnergy), 1e-4f);
    p.size = r.Range(minSize, maxSize);
    m_particles.push_back(p);
    m_hasEmitted = true;
}

void ParticleEmitter::Update() {
    const float dt = Time::deltaTime();
    const Vector3 position = transform().position();
    // Without an earlier position the velocity is zero, otherwise the first frame would read the
    // distance from the origin as movement.
    const Vector3 emitterVelocity = m_hasLastPosition && dt > 0.0f ? (position - m_lastPosition) / dt : Vector3::zero();
    m_lastPosition = position;
    m_hasLastPosition = true;

    // Raising to the power dt makes the damping independent of frame rate: 0.25 gives 0.5 over
    // half a second, and two such steps give 0.25 again.
    const float keep = Mathf::Pow(Mathf::Clamp01(damping), dt);
    RandomGenerator& r = random();
    // Runs before emission, so new particles are neither aged nor moved in the frame of their
    // birth.
    ParticleSimulation::Advance(m_particles, dt, [&](Particle& p) {
        const Vector3 push = force + Spread(r, rndForce);
        p.velocity = (p.velocity + push * dt) * keep;
        p.position += p.velocity * dt;
        p.size += p.size * sizeGrow * dt;
    });

    if (!emit) {
        // Switching emit off rearms the one-shot burst for the next time it is switched on.
        m_burstDone = false;
    } else if (oneShot) {
        if (!m_burstDone) {
            m_burstDone = true;
            Emit();
        }
    } else {
        // The carry keeps fractions from being lost: 1.5 due in each of two frames emits 1, then
        // 2.
        const int due = ParticleSimulation::TakeDue(m_emitCarry, r.Range(minEmission, maxEmission) * dt);
        for (int i = 0; i < due; ++i) {
            EmitOne(emitterVelocity);
        }
    }

    // Waits for emit to be off, since an emitter still switched on may just be between particles.
    if (autodestruct && m_hasEmitted && !emit && m_particles.empty()) {
        Object::Destroy(MakeRef(gameObject()));
    }
}

Vector3 ParticleEmitter::WorldPosition(const Particle& p) const {
    return useWorldSpace ? p.position : transform().TransformPoint(p.position);
}

Color ParticleEmitter::AnimatedColor(const Particle& p) const {
    if (!doesAnimateColor || colorAnimation.empty()) {
        return p.color;
    }
    // With five colours and age 0.6 the step is 2.4, which blends colours 2 and 3 by 0.4. At age 1
    // index and next are both the last colour.
    const float step = p.age01() * static_cast<float>(colorAnimation.size() - 1);
    const auto index = static_cast<size_t>(std::clamp(step, 0.0f, static_cast<float>(colorAnimation.size() - 1)));
    const size_t next = std::min(index + 1, colorAnimation.size() - 1);
    return Color::Lerp(colorAnimation[index], colorAnimation[next], step - static_cast<float>(index));
}

Bounds ParticleEmitter::bounds() const {
    return ParticleSimulation::BoundsOf(
        m_particles, transform().position(), [this](const Particle& p) { return WorldPosition(p); }, 1.0f);
}

std::shared_ptr<const Mesh> ParticleEmitter::renderMesh(const Camera& camera) {
    return ParticleSimulation::BuildQuads(m_particles, camera, m_mesh, [this](const Particle& p) {
        return BillboardGeometry::Point{WorldPosition(p), p.size, AnimatedColor(p)};
    });
}

std::shared_ptr<Material> ParticleEmitter::defaultMaterial() const {
    static const auto fallback = std::make_shared<Material>("Particles/Alpha Blended");
    return fallback;
}

}  // namespace engine::render
