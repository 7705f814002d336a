/*
 * Drives one audio source that outlives scene loads. Awake keeps the first instance and subscribes
 * it to music volume changes and scene loads. Each load stops the source and decides again whether
 * menu tracks are wanted; if so, FixedUpdate starts a track whenever it finds the source silent.
 * The timed quest calls take over the same source and keep the radio blocked until the quest track
 * is stopped.
 */
#include "game/core/sound/BackgroundMusic.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/sound/RadioManager.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/save/SystemSettingsList.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"

using engine::Ref;
using engine::audio::AudioSource;
using Game::Managers::SoundManager;

namespace {
constexpr std::string_view kMenuScene = "Menu";
}  // namespace

Ref<BackgroundMusic> BackgroundMusic::instance;
const engine::StaticResetRegistrar BackgroundMusic::s_reset{&BackgroundMusic::ResetStatics};

void BackgroundMusic::ResetStatics() {
    instance = nullptr;
}

bool BackgroundMusic::MenuTracksWanted() {
    return engine::SceneManager::GetActiveScene().name() == kMenuScene &&
           BaseProfile::ResolveValue<bool>(NameOf(SystemSettingsList::PerformanceDetected), false);
}

void BackgroundMusic::Awake() {
    playClips = MenuTracksWanted();
    // A duplicate leaves before it subscribes to anything, so volume changes and scene loads reach
    // the surviving player alone.
    if (instance) {
        Object::Destroy(Ref<engine::GameObject>(gameObject()));
        return;
    }
    Object::DontDestroyOnLoad(Ref<engine::GameObject>(gameObject()));
    _thisAudio = GetComponent<AudioSource>();
    SoundManager& sound = SoundManager::instance();
    // The same share of the setting as every later change gives, so the loudness does not drop the
    // first time the setting is applied.
    if (_thisAudio)
        _thisAudio->SetVolume(MusicVolumeFactor * sound.GetMusicValue());
    const Ref<BackgroundMusic> self(this);
    sound.MusicChanged.Add(self, &BackgroundMusic::OnMusicChanged);
    engine::SceneManager::sceneLoaded().AddOwned(
        self, [this](engine::Scene&, engine::LoadSceneMode) { OnSceneLoaded(); });
    instance = self;
}

void BackgroundMusic::OnSceneLoaded() {
    playClips = MenuTracksWanted();
    // With playClips true, the silence left here makes the next FixedUpdate choose a track;
    // otherwise the source stays quiet until something else plays on it.
    if (_thisAudio)
        _thisAudio->Stop();
}

void BackgroundMusic::OnMusicChanged(float newValue) {
    if (_thisAudio)
        _thisAudio->SetVolume(MusicVolumeFactor * newValue);
}

void BackgroundMusic::FixedUpdate() {
    if (playClips && _thisAudio && !_thisAudio->isPlaying())
        PlayOther();
}

void BackgroundMusic::PlayOther() {
    if (Clips.empty())
        return;
    const auto count = static_cast<int>(Clips.size());
    int index = engine::Random::Range(0, count);
    // With three clips, drawing index 2 while it is the current clip gives (2 + 1) % 3 = 0. A
    // single clip wraps round to itself and repeats.
    if (Clips[static_cast<size_t>(index)] == _thisAudio->clip())
        index = (index + 1) % count;
    _thisAudio->SetClip(Clips[static_cast<size_t>(index)]);
    _thisAudio->Play();
}

Ref<AudioSource> BackgroundMusic::GetAudioSource() const {
    // Before Awake has stored the source, it is looked up on the object at each call.
    return _thisAudio ? _thisAudio : GetComponent<AudioSource>();
}

void BackgroundMusic::PlayTimeQuestClip() {
    if (!_thisAudio)
        return;
    // The radio shares this source, so it is switched off and blocked before the quest track goes
    // in.
    if (auto* radio = Game::GlobalComponent::RadioManager::Instance()) {
        radio->DisableRadio();
        radio->BlockRadio = true;
    }
    _thisAudio->SetClip(TimeQuestClip);
    _thisAudio->loop = true;
    if (!_thisAudio->isPlaying())
        _thisAudio->Play();
}

void BackgroundMusic::StopTimeQuestClip() {
    if (!_thisAudio)
        return;
    // The block is lifted before ResumeRadio below, so that it no longer stands when the radio is
    // enabled.
    if (auto* radio = Game::GlobalComponent::RadioManager::Instance())
        radio->BlockRadio = false;
    _thisAudio->Stop();
    // Looping must go off again, because a menu track has to end before FixedUpdate can choose the
    // next one.
    _thisAudio->loop = false;
    ResumeRadio();
}

// The radio comes back on when the player still sits in a vehicle that has one.
void BackgroundMusic::ResumeRadio() {
    auto* radio = Game::GlobalComponent::RadioManager::Instance();
    const auto* interactions = Game::Character::PlayerInteractionsManager::Current();
    // LastDrivableVehicle alone does not show that the player is still seated, so inVehicle is
    // tested as well.
    if (radio == nullptr || interactions == nullptr || !interactions->inVehicle || !interactions->LastDrivableVehicle)
        return;
    const auto& model = interactions->LastDrivableVehicle->VehicleSpecificPrefab;
    if (model && model->HasRadio)
        radio->EnableRadio();
}
