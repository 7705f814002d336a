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
#include "game/weapons/particles/DelayedDisableObject.h"
#include "game/weapons/particles/EmitOnEnable.h"
#include "game/weapons/particles/FadeOutParticles.h"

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

// A stream of `rate` particles a second, on while its object is.
Ref<ParticleEmitter> Stream(const Ref<GameObject>& object, float rate, float life, float size, const Vector3& rise,
                            const Color& color) {
    const auto emitter = object->AddComponent<ParticleEmitter>();
    emitter->minEmission = rate * 0.8f;
    emitter->maxEmission = rate;
    emitter->minEnergy = life * 0.6f;
    emitter->maxEnergy = life;
    emitter->minSize = size * 0.6f;
    emitter->maxSize = size;
    emitter->worldVelocity = rise;
    emitter->rndVelocity = Vector3::one() * 1.5f;
    emitter->ellipsoid = Vector3::one() * 0.5f;
    emitter->colorAnimation = {color, color, color * 0.8f, color * 0.5f, color * 0.2f};
    return emitter;
}

// A flash of fire that dies within a fifth of a second, smoke that thins out over its second and a
// half, embers while the effect lasts; it switches itself off before its pool takes it back, so that a
// blast seen from afar costs nothing once its smoke is gone.
Ref<GameObject> BuildBlastFire() {
    const Ref<GameObject> root = GameObject::Create(std::string(kBlastFireTemplate));
    const Ref<engine::Transform> under(&root->transform());
    const Ref<GameObject> fire = GameObject::Create("Fire", under);
    Stream(fire, 300.0f, 0.6f, 0.9f, Vector3(0.0f, 2.0f, 0.0f), Color(1.0f, 0.55f, 0.15f, 1.0f))->sizeGrow = 1.5f;
    const auto flash = fire->AddComponent<Game::Particles::FadeOutParticles>();
    flash->DelayBeforeFade = 0.0f;
    flash->StartedFadeProgress = 0.2f;
    const Ref<GameObject> smoke = GameObject::Create("Smoke", under);
    Stream(smoke, 30.0f, 1.2f, 1.2f, Vector3(0.0f, 1.5f, 0.0f), Color(0.3f, 0.3f, 0.3f, 0.7f))->sizeGrow = 0.8f;
    smoke->AddComponent<Game::Particles::FadeOutParticles>()->DelayBeforeFade = 0.5f;
    const Ref<GameObject> embers = GameObject::Create("Embers", under);
    Stream(embers, 6.0f, 0.8f, 0.05f, Vector3(0.0f, 0.5f, 0.0f), Color(1.0f, 0.4f, 0.1f, 1.0f));
    embers->AddComponent<Game::Particles::EmitOnEnable>();
    root->AddComponent<Game::Particles::DelayedDisableObject>()->Delay = 2.8f;
    return root;
}

struct Blast {
    std::string_view name;
    float range;
    float damage;
    float force;
    // The push factor of cars, heavy as they are.
    float car;
    // Leaves fire and smoke (a blast of something that burns).
    bool burns;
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
    if (blast.burns)
        explosion->ExplosionFxPrefab = engine::Templates::Get(kBlastFireTemplate);
    return object;
}

const Blast kBlasts[] = {
    {kRocketExplosionTemplate, 6.0f, 120.0f, 20.0f, 60.0f, true},
    {kGrenadeExplosionTemplate, 5.0f, 100.0f, 18.0f, 50.0f, true},
    {kVehicleExplosionTemplate, 8.0f, 150.0f, 25.0f, 80.0f, true},
    {kSmashExplosionTemplate, 4.0f, 40.0f, 12.0f, 40.0f, false},
    {kLandingExplosionTemplate, 3.0f, 30.0f, 10.0f, 30.0f, false},
};

}  // namespace

void RegisterExplosionTemplates() {
    // The player's forms take the smash from here, whoever registers first.
    if (engine::Templates::IsRegistered(kCombatEffectsTemplate))
        return;
    engine::Templates::Register(std::string(kCombatEffectsTemplate), &BuildCombatEffects);
    engine::Templates::Register(std::string(kBlastFireTemplate), &BuildBlastFire);
    for (const Blast& blast : kBlasts)
        engine::Templates::Register(std::string(blast.name), [&blast] { return BuildExplosion(blast); });
}

Ref<GameObject> AddCombatEffects() {
    return engine::Object::Instantiate(engine::Templates::Get(kCombatEffectsTemplate));
}

}  // namespace content
