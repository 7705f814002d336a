#include "content/templates/Explosions.h"

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/ParticleEmitter.h"
#include "game/weapons/BloodHitEffect.h"
#include "game/weapons/SparksHitEffect.h"
#include "game/weapons/effects/BloodSFX.h"
#include "game/weapons/effects/ExplosionSFX.h"
#include "game/weapons/effects/SparksSFX.h"
#include "game/weapons/explosions/Explosion.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::render::ParticleEmitter;

struct Burst {
    float count;
    float life;
    float size;
    float speed;
    Color color;
};

// An effect object whose emitter bursts on request only.
Ref<GameObject> EffectObject(const char* name, const Ref<engine::Transform>& parent, const Burst& burst) {
    const Ref<GameObject> object = GameObject::Create(name, parent);
    const auto emitter = object->AddComponent<ParticleEmitter>();
    emitter->emit = false;
    emitter->minEmission = emitter->maxEmission = burst.count;
    emitter->minEnergy = burst.life * 0.6f;
    emitter->maxEnergy = burst.life;
    emitter->minSize = burst.size * 0.6f;
    emitter->maxSize = burst.size;
    emitter->rndVelocity = Vector3::one() * burst.speed;
    emitter->ellipsoid = Vector3::one() * 0.1f;
    emitter->damping = 0.5f;
    emitter->sizeGrow = burst.speed > 3.0f ? 1.5f : 0.0f;
    emitter->colorAnimation = {burst.color, burst.color, burst.color, burst.color * 0.6f, burst.color * 0.3f};
    return object;
}

Ref<GameObject> BuildCombatEffects() {
    const Ref<GameObject> root = GameObject::Create(std::string(kCombatEffectsTemplate));
    const Ref<engine::Transform> under(&root->transform());
    const Burst blood{8.0f, 0.5f, 0.08f, 1.5f, Color(0.6f, 0.05f, 0.05f, 1.0f)};
    const Burst sparks{10.0f, 0.25f, 0.05f, 3.0f, Color(1.0f, 0.85f, 0.4f, 1.0f)};
    const Burst fire{40.0f, 0.9f, 0.6f, 5.0f, Color(1.0f, 0.55f, 0.15f, 1.0f)};
    EffectObject("BloodHitEffect", under, blood)->AddComponent<Game::Character::Extras::BloodHitEffect>();
    EffectObject("SparksHitEffect", under, sparks)->AddComponent<Game::Character::Extras::SparksHitEffect>();
    EffectObject("BloodSFX", under, blood)->AddComponent<Game::Character::Extras::BloodSFX>();
    EffectObject("SparksSFX", under, sparks)->AddComponent<Game::Character::Extras::SparksSFX>();
    EffectObject("ExplosionSFX", under, fire)->AddComponent<Game::Character::Extras::ExplosionSFX>();
    return root;
}

struct Blast {
    std::string_view name;
    float range;
    float damage;
    float force;
    // The push factor of cars, heavy as they are.
    float car;
};

// Impulses on bodies: a body's bones share the human factor's push, so the forces are a few tens; cars
// weigh a tonne and a half and take a factor of their own.
Ref<GameObject> BuildExplosion(const Blast& blast) {
    const Ref<GameObject> object = GameObject::Create(std::string(blast.name));
    const auto explosion = object->AddComponent<Game::Effects::Explosion>();
    explosion->AffectedLayerMask =
        engine::LayerMask::GetMask({"Default", "Character", "SmallDynamic", "BigDynamic"});
    // Flat ground shields nothing; walls do.
    explosion->ExplosionBlockerLayerMask = engine::LayerMask::GetMask({"SimpleStaticObject", "ComplexStaticObject"});
    explosion->ExplosionRange = blast.range;
    explosion->MaxDamage = blast.damage;
    explosion->MaxForce = blast.force;
    explosion->ForceMultipliers.car = blast.car;
    explosion->ForceMultipliers.hevyVehicle = blast.car * 0.15f;
    return object;
}

const Blast kBlasts[] = {
    {kRocketExplosionTemplate, 6.0f, 120.0f, 20.0f, 60.0f},
    {kGrenadeExplosionTemplate, 5.0f, 100.0f, 18.0f, 50.0f},
    {kVehicleExplosionTemplate, 8.0f, 150.0f, 25.0f, 80.0f},
    {kSmashExplosionTemplate, 4.0f, 40.0f, 12.0f, 40.0f},
    {kLandingExplosionTemplate, 3.0f, 30.0f, 10.0f, 30.0f},
};

}  // namespace

void RegisterExplosionTemplates() {
    // The player's forms take the smash from here, whoever registers first.
    if (engine::Templates::IsRegistered(kCombatEffectsTemplate))
        return;
    engine::Templates::Register(std::string(kCombatEffectsTemplate), &BuildCombatEffects);
    for (const Blast& blast : kBlasts)
        engine::Templates::Register(std::string(blast.name), [&blast] { return BuildExplosion(blast); });
}

Ref<GameObject> AddCombatEffects() {
    return engine::Object::Instantiate(engine::Templates::Get(kCombatEffectsTemplate));
}

}  // namespace content
