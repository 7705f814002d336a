/*
 * Turns requests for a sound at a world point into pooled audio objects. The public calls differ
 * in how they settle the clip, the loudness and the template, and they all end in PlaySound, which
 * takes an object from the pool, plays the clip on it and schedules its return. Awake registers
 * the first manager as the shared instance and sets the starting volume, which later setting
 * changes replace.
 */
#include "game/core/sound/PointSoundManager.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/SoundManager.h"

namespace Game::GlobalComponent {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::audio::AudioClip;
using engine::audio::AudioSource;
using Game::Managers::SoundManager;

Ref<PointSoundManager> PointSoundManager::instance;
const engine::StaticResetRegistrar PointSoundManager::s_reset{&PointSoundManager::ResetStatics};

void PointSoundManager::ResetStatics() {
    instance = nullptr;
}

PointSoundManager* PointSoundManager::Instance() {
    // Callers have to test the result, since null is a normal answer before a manager has
    // registered and after it is destroyed.
    if (!instance) {
        engine::Log::Error("PointSoundManager is no initialized");
        return nullptr;
    }
    return &*instance;
}

void PointSoundManager::Awake() {
    const Ref<PointSoundManager> self(this);
    if (!instance)
        instance = self;
    SoundManager& sound = SoundManager::instance();
    currentVolume = sound.GetSoundValue() * Volume;
    sound.GameSoundChanged.Add(self, &PointSoundManager::OnGameSoundChanged);
}

void PointSoundManager::OnDestroy() {
    // Only the registered manager clears the entry, so destroying a second one leaves the first in
    // place.
    if (instance == Ref<PointSoundManager>(this))
        instance = nullptr;
}

void PointSoundManager::OnGameSoundChanged(float newValue) {
    // The value is read when a sound starts, so sounds already playing keep their loudness. A
    // change to Volume likewise counts only from the next call here.
    currentVolume = Volume * newValue;
}

void PointSoundManager::PlaySoundAtPoint(const Vector3& position, TypeOfSound type) {
    // These are pointers into AudioClips, so the table must not change until the chosen row has
    // been played.
    std::vector<const AudioClipConfig*> found;
    for (const AudioClipConfig& row : AudioClips) {
        if (row.type == type)
            found.push_back(&row);
    }
    if (found.empty()) {
        engine::Log::Error("Wrong type");
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(found.size()));
    PlayRow(position, *found[static_cast<size_t>(pick)]);
}

void PointSoundManager::PlaySoundAtPoint(const Vector3& position, std::shared_ptr<AudioClip> clip,
                                         float soundVolume) {
    PlaySound(std::move(clip), position, currentVolume * soundVolume, nullptr);
}

void PointSoundManager::PlaySoundAtPoint(const Vector3& position, std::string_view soundName) {
    const AudioClipConfig* chosen = nullptr;
    for (const AudioClipConfig& row : AudioClips) {
        if (row.name == soundName)
            chosen = &row;
    }
    if (chosen == nullptr || !chosen->clip) {
        engine::Log::Error("Wrong sound name");
        return;
    }
    PlayRow(position, *chosen);
}

void PointSoundManager::PlayCustomClipAtPoint(const Vector3& position, std::shared_ptr<AudioClip> clip,
                                              const Ref<GameObject>& specificPointSound) {
    PlaySound(std::move(clip), position, currentVolume, specificPointSound);
}

void PointSoundManager::Play3DSoundOnPoint(const Vector3& position, std::shared_ptr<AudioClip> clip) {
    PlaySound(std::move(clip), position, currentVolume, SamplePointSound3D);
}

void PointSoundManager::PlayRow(const Vector3& position, const AudioClipConfig& row) {
    // With currentVolume at 0.8 and a row volume of 0.5 the clip plays at 0.4. A row without a
    // clip ends silently in PlaySound.
    PlaySound(row.clip, position, currentVolume * row.volume, row.specificPointSound);
}

void PointSoundManager::PlaySound(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume,
                                  const Ref<GameObject>& prefab) {
    if (!clip)
        return;
    const Ref<GameObject>& chosen = prefab ? prefab : pointSound;
    if (!chosen) {
        engine::Log::Error("PointSoundManager has no point sound template to play on");
        return;
    }
    PoolManager& pool = PoolManager::Instance();
    // With every point sound playing, this one is not heard; the pool says once that it is at its limit.
    const Ref<GameObject> sound = pool.TryGetFromPool(chosen, position, engine::Quaternion::identity());
    if (!sound)
        return;
    const Ref<AudioSource> source = sound->GetComponent<AudioSource>();
    if (!source) {
        engine::Log::Error("The point sound " + chosen->name() + " has no audio source");
        // Given back at once, because the delayed return at the end is not reached and the object
        // would stay taken.
        pool.ReturnToPool(sound);
        return;
    }
    // Read before the move below, which may leave clip empty.
    const float length = clip->length();
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->Play();
    // The clip's length is the delay: a clip of 1.5 seconds keeps its object out of the pool for
    // 1.5 seconds.
    pool.ReturnToPoolWithDelay(sound, length);
}

}  // namespace Game::GlobalComponent
