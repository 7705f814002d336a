/*
 * Holds what weapons share: default values, the owner, the attack cooldown and the sounds. Awake
 * fills in missing values and Init looks for the owner among the parents. The cooldown runs on
 * game time and starts only when MarkAttack is called; asking IsOnCooldown changes nothing.
 */
#include "game/weapons/Weapon.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/factions/Faction.h"
#include "game/core/sound/PointSoundManager.h"

namespace Game::Weapons {

using engine::Ref;

bool Weapon::IsOnCooldown() const {
    // With a delay of 0.5, an attack at 10.0 blocks until 10.5, where the difference is no longer
    // below the delay.
    return engine::Time::time() - lastAttackTime < AttackDelay;
}

void Weapon::MarkAttack() {
    lastAttackTime = engine::Time::time();
}

void Weapon::Awake() {
    if (AttackDistance <= 0.0f) {
        // Archetype must be set before this runs: it starts as Ranged, which would give a melee
        // weapon the camera's far distance as its reach.
        if (Archetype == WeaponArchetype::Melee) {
            AttackDistance = 1.0f;
        } else {
            const Ref<engine::render::Camera> camera = engine::render::Camera::main();
            AttackDistance = camera ? camera->farClipPlane : 1000.0f;
        }
    }
    if (Damage <= 0.0f)
        Damage = 1.0f;
    if (AttackDelay <= 0.0f)
        AttackDelay = 1.0f;
}

void Weapon::Init() {
    weaponOwner = gameObject().GetComponentInParent<HitEntity>(true);
}

void Weapon::PlaySound(engine::audio::AudioSource* source,
                       const std::shared_ptr<engine::audio::AudioClip>& clip) {
    if (source && clip)
        source->PlayOneShot(clip);
}

void Weapon::PlayAttackSound(engine::audio::AudioSource* source) const {
    PlaySound(source, SoundAttack);
}

void Weapon::PlayHitSound(const engine::Vector3& position) const {
    if (!SoundHit)
        return;
    if (GlobalComponent::PointSoundManager* sounds = GlobalComponent::PointSoundManager::Instance())
        sounds->Play3DSoundOnPoint(position, SoundHit);
}

bool Weapon::OwnerIsPlayer() const {
    return weaponOwner && weaponOwner->Faction == ::Faction::Player;
}

}  // namespace Game::Weapons
