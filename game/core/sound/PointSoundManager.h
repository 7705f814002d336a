#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "game/core/sound/TypeOfSound.h"

namespace Game::GlobalComponent {

// Plays short one-shot sounds at world points: picks a clip by kind, by name or takes the caller's, takes
// a pooled sound object, places it, plays the clip once at the in-game volume and gives the object back to
// the pool when the clip has had time to finish (on game time, so a paused game keeps it until it resumes).
// There is no limit of its own on how many play at once; the pool's apply.
class PointSoundManager : public engine::Behaviour {
    ENGINE_COMPONENT(PointSoundManager)

public:
    // One row of the clip table. Several rows may share a kind (one is picked at random) or a name.
    struct AudioClipConfig {
        std::string name{};
        // The pooled sound object to use instead of the default one.
        engine::Ref<engine::GameObject> specificPointSound{};
        std::shared_ptr<engine::audio::AudioClip> clip{};
        // The row's own loudness, multiplied into the in-game volume.
        float volume = 1.0f;
        TypeOfSound type = TypeOfSound::None;
    };

    // The registered manager; logs "PointSoundManager is no initialized" and gives null when there is none.
    static PointSoundManager* Instance();

    // Default pooled sound object; it carries an audio source.
    engine::Ref<engine::GameObject> pointSound;
    // Pooled sound object for positional sounds.
    engine::Ref<engine::GameObject> SamplePointSound3D;
    // Master loudness of point sounds.
    float Volume = 1.0f;
    std::vector<AudioClipConfig> AudioClips;
    // The in-game volume of point sounds, kept up to date with the setting.
    float currentVolume = 0.0f;

    // A random row of the kind; logs "Wrong type" when the table has none.
    void PlaySoundAtPoint(const engine::Vector3& position, TypeOfSound type);
    void PlaySoundAtPoint(const engine::Vector3& position, std::shared_ptr<engine::audio::AudioClip> clip,
                          float soundVolume);
    // The last row of that name (case-sensitive); logs "Wrong sound name" when there is none or it has no
    // clip.
    void PlaySoundAtPoint(const engine::Vector3& position, std::string_view soundName);
    // Through `specificPointSound`, or the default object when it is not given.
    void PlayCustomClipAtPoint(const engine::Vector3& position,
                               std::shared_ptr<engine::audio::AudioClip> clip,
                               const engine::Ref<engine::GameObject>& specificPointSound);
    void Play3DSoundOnPoint(const engine::Vector3& position, std::shared_ptr<engine::audio::AudioClip> clip);
    // Without a clip nothing plays; without a template the default object is used.
    void PlaySound(std::shared_ptr<engine::audio::AudioClip> clip, const engine::Vector3& position,
                   float volume, const engine::Ref<engine::GameObject>& prefab);

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();
    static engine::Ref<PointSoundManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    void PlayRow(const engine::Vector3& position, const AudioClipConfig& row);
    void OnGameSoundChanged(float newValue);
};

}  // namespace Game::GlobalComponent
