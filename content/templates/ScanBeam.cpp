#include "content/templates/ScanBeam.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/ambient/RotateParticle.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::render::ParticleSystem;

struct Stream {
    const char* name;
    // Metres per second along the beam.
    float speed;
    float rate;
    float size;
    // Degrees either side of the beam's axis.
    float spread;
    Color color;
};

// In the beam's own space, so that the stream swings with it as the body moves.
Ref<ParticleSystem> AddStream(const Ref<GameObject>& root, const Stream& stream) {
    const Ref<GameObject> object = GameObject::Create(stream.name, engine::MakeRef(root->transform()));
    const auto particles = object->AddComponent<ParticleSystem>();
    particles->loop = true;
    particles->playOnAwake = true;
    particles->startSpeed = stream.speed;
    // Until the beam has a target: the ability's reach.
    particles->startLifetime = 10.0f / stream.speed;
    particles->startSize = stream.size;
    particles->startColor = stream.color;
    particles->emissionRate = stream.rate;
    particles->shapeAngle = stream.spread;
    particles->shapeRadius = 0.05f;
    particles->maxParticles = 200;
    particles->simulationSpace = engine::render::ParticleSystemSimulationSpace::Local;
    return particles;
}

Ref<GameObject> BuildScanBeam() {
    const Ref<GameObject> root = GameObject::Create(std::string(kScanBeamTemplate));
    const auto beam = root->AddComponent<RotateParticle>();
    // Fast enough to reach the body early in a half-second scan.
    beam->Particles.push_back(
        AddStream(root, {"Core", 24.0f, 160.0f, 0.16f, 0.5f, Color(0.3f, 0.95f, 1.0f, 0.9f)}));
    beam->Particles.push_back(
        AddStream(root, {"Sparkles", 12.0f, 80.0f, 0.08f, 2.0f, Color(0.8f, 1.0f, 1.0f, 0.8f)}));
    return root;
}

}  // namespace

void RegisterScanBeamTemplate() {
    if (!engine::Templates::IsRegistered(kScanBeamTemplate))
        engine::Templates::Register(std::string(kScanBeamTemplate), &BuildScanBeam);
}

}  // namespace content
