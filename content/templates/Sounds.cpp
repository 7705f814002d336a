/*
 * Builds the template objects behind the game's audio: two one-shot sources, an ambient zone's
 * source, a sound manager filled from a clip table, and a music player. RegisterSoundTemplates
 * hands the registry one builder for each name. The manager's builder looks the two one-shot
 * templates up by name, so both must be registered by the time it runs. Each source is made
 * through QuietSource, so none is set to play on waking.
 */
#include "content/templates/Sounds.h"

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/core/sound/TypeOfSound.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::audio::AudioRolloffMode;
using engine::audio::AudioSource;
using engine::audio::ClipLibrary;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::TypeOfSound;

// One clip of the manager's list. Rows may share a type but not a name, so a request by type can
// have several candidates while a request by name has one.
struct Row {
    const char* name;
    // Explosion, hit and Klaxon each span two rows; None keeps a row out of the typed kinds.
    TypeOfSound type;
    // The key given to ClipLibrary::Get, which differs from the row's name: "Hit" plays
    // "hit_punch".
    const char* clip;
    // Balances the clips against each other, from 0.6 to 1.0 in this table.
    float volume;
};

// Every kind has at least one clip; hits and klaxons have two, picked at random.
constexpr Row kClipTable[] = {
    {"Explosion", TypeOfSound::Explosion, "explosion", 1.0f},
    {"ExplosionSmall", TypeOfSound::Explosion, "explosion_small", 0.9f},
    {"Hit", TypeOfSound::hit, "hit_punch", 0.8f},
    {"BulletHit", TypeOfSound::hit, "bullet_hit", 0.6f},
    {"CarHit", TypeOfSound::CarHit, "hit_car", 0.8f},
    {"CarHitHuman", TypeOfSound::CarHitHuman, "hit_car_human", 0.8f},
    {"CarHitCar", TypeOfSound::CarHitCar, "hit_car_car", 0.9f},
    {"Klaxon", TypeOfSound::Klaxon, "horn_car", 0.7f},
    {"KlaxonTruck", TypeOfSound::Klaxon, "horn_truck", 0.7f},
    {"StrongCarHit", TypeOfSound::StrongCarHit, "hit_car_strong", 1.0f},
    {"KickHumen", TypeOfSound::KickHumen, "hit_kick_human", 0.9f},
    {"KickCar", TypeOfSound::KickCar, "hit_kick_car", 0.9f},
    {"KickObj", TypeOfSound::KickObj, "hit_kick_object", 0.9f},
    {"NormalLanding", TypeOfSound::NormalLanding, "landing_normal", 0.6f},
    {"HardLanding", TypeOfSound::HardLanding, "landing_hard", 0.9f},
    {"RopeShoot", TypeOfSound::RopeShoot, "rope_shoot", 0.8f},
    {"Mech", TypeOfSound::Mech, "mech_step", 0.9f},
    {"TransformationMain", TypeOfSound::TransformationMain, "transformation", 1.0f},
    {"GetAchievment", TypeOfSound::GetAchievment, "achievement", 0.8f},
    {"GetCollectionItem", TypeOfSound::GetCollectionItem, "collection_item", 0.8f},
    {"LevelUp", TypeOfSound::LevelUp, "level_up", 0.8f},
    {"Fail", TypeOfSound::Fail, "fail", 0.8f},
    // Played by name only.
    {"QwestFailed", TypeOfSound::None, "quest_failed", 0.8f},
};

// The titles double as clip library keys, so a changed spelling here must match the library.
constexpr const char* kMenuTracks[] = {"City Of Gears", "Chrome Skyline", "Neon Boulevard", "Slow Lane"};
// Kept out of the menu list because it goes into a field of its own on the music player.
constexpr const char* kTimeQuestTrack = "Against The Clock";

// A source that waits to be told what to play.
Ref<AudioSource> QuietSource(GameObject& object) {
    Ref<AudioSource> source = object.AddComponent<AudioSource>();
    source->playOnAwake = false;
    return source;
}

// Mostly but not fully positional, and with no rolloff mode set, so the source's default applies;
// the 3D variant sets both differently.
Ref<GameObject> BuildPointSound() {
    Ref<GameObject> root = GameObject::Create(std::string(kPointSoundTemplate));
    Ref<AudioSource> source = QuietSource(*root);
    // Heard from across a block, louder up close.
    source->spatialBlend = 0.8f;
    source->minDistance = 5.0f;
    source->maxDistance = 150.0f;
    return root;
}

Ref<GameObject> BuildPointSound3D() {
    Ref<GameObject> root = GameObject::Create(std::string(kPointSound3DTemplate));
    Ref<AudioSource> source = QuietSource(*root);
    source->spatialBlend = 1.0f;
    // Linear fading reaches silence at the far distance instead of trailing off: between 2 and 60,
    // about half the volume is left at 31.
    source->rolloffMode = AudioRolloffMode::Linear;
    source->minDistance = 2.0f;
    source->maxDistance = 60.0f;
    return root;
}

// An ambient zone's looping source: heard in full near the zone's centre, gone at its edge (the zone sets
// the far distance to its radius).
Ref<GameObject> BuildAmbientSource() {
    Ref<GameObject> root = GameObject::Create(std::string(kAmbientSourceTemplate));
    Ref<AudioSource> source = QuietSource(*root);
    source->spatialBlend = 1.0f;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->minDistance = 5.0f;
    return root;
}

Ref<GameObject> BuildPointSoundManager() {
    Ref<GameObject> root = GameObject::Create(std::string(kPointSoundManagerTemplate));
    Ref<PointSoundManager> manager = root->AddComponent<PointSoundManager>();
    manager->pointSound = engine::Templates::Get(kPointSoundTemplate);
    manager->SamplePointSound3D = engine::Templates::Get(kPointSound3DTemplate);
    manager->Volume = 1.0f;
    for (const Row& row : kClipTable) {
        // Clips are resolved while the manager is being built, so the library must be able to
        // supply every key in the table at that moment.
        manager->AudioClips.push_back(PointSoundManager::AudioClipConfig{
            .name = row.name, .clip = ClipLibrary::Get(row.clip), .volume = row.volume, .type = row.type});
    }
    return root;
}

Ref<GameObject> BuildBackgroundMusic() {
    Ref<GameObject> root = GameObject::Create(std::string(kBackgroundMusicTemplate));
    // The returned source is not stored in the music component; the two are connected only by
    // sharing this object.
    QuietSource(*root);
    Ref<BackgroundMusic> music = root->AddComponent<BackgroundMusic>();
    for (const char* track : kMenuTracks)
        music->Clips.push_back(ClipLibrary::Get(track));
    music->TimeQuestClip = ClipLibrary::Get(kTimeQuestTrack);
    return root;
}

}  // namespace

// The one-shot sources come before the manager, whose builder asks for them by name; keep that
// order when adding templates.
void RegisterSoundTemplates() {
    engine::Templates::Register(std::string(kPointSoundTemplate), &BuildPointSound);
    engine::Templates::Register(std::string(kPointSound3DTemplate), &BuildPointSound3D);
    engine::Templates::Register(std::string(kPointSoundManagerTemplate), &BuildPointSoundManager);
    engine::Templates::Register(std::string(kBackgroundMusicTemplate), &BuildBackgroundMusic);
    engine::Templates::Register(std::string(kAmbientSourceTemplate), &BuildAmbientSource);
}

}  // namespace content
