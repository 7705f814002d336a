/*
 * Runs the radio as a small state machine around one borrowed audio source. EnableRadio fetches
 * the source and picks a random station, and TuneStation shows it and starts a track through
 * TurnClipFromPlace. Switching goes through LeaveStation first, which writes the clock and track
 * position that TuneStation later uses to work out where the broadcast would be. Update turns the
 * control into station changes, and FixedUpdate starts another track when the source falls silent.
 */
#include "game/core/sound/RadioManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/controls/Controls.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/ui/log/InGameLogManager.h"

namespace Game::GlobalComponent {

engine::Ref<RadioManager> RadioManager::instance;
const engine::StaticResetRegistrar RadioManager::s_reset{&RadioManager::ResetStatics};

void RadioManager::ResetStatics() {
    instance = nullptr;
}

// The members left out of the list take their default initialisers, so a copy of a playing radio
// starts switched off and without a source.
RadioManager::RadioManager(const RadioManager& other)
    : Behaviour(other),
      RadioPanel(other.RadioPanel),
      RadioLogoImage(other.RadioLogoImage),
      RadioNameText(other.RadioNameText),
      RadioStations(other.RadioStations),
      BlockRadio(other.BlockRadio) {}

RadioManager* RadioManager::Instance() {
    return instance.Get();
}

void RadioManager::Awake() {
    instance = engine::Ref<RadioManager>(this);
}

void RadioManager::OnDestroy() {
    // Clears the reference only if it still points here, so a later radio that took it over in
    // Awake stays reachable.
    if (instance == engine::Ref<RadioManager>(this))
        instance = nullptr;
}

int32_t RadioManager::GetRandomIndex(int32_t start, int32_t end, int32_t exclusion) {
    if (end <= start + 1)
        return 0;
    int32_t index = exclusion;
    // Draws again until the index differs from the exclusion. The test above leaves at least two
    // indices in the range, so another one can be found; a lone track gets 0 and simply repeats.
    while (index == exclusion)
        index = engine::Random::Range(start, end);
    return index;
}

void RadioManager::EnableRadio() {
    if (BlockRadio || RadioStations.empty())
        return;
    if (RadioPanel)
        RadioPanel->SetActive(true);
    isPlay = true;
    // Must come before TuneStation: without a source TurnClipFromPlace returns and no track
    // starts.
    audioSource = BackgroundMusic::instance ? BackgroundMusic::instance->GetAudioSource() : nullptr;
    currentRadioIndex = engine::Random::Range(0, static_cast<int>(RadioStations.size()));
    TuneStation();
}

void RadioManager::DisableRadio() {
    if (!isPlay)
        return;
    if (RadioPanel)
        RadioPanel->SetActive(false);
    isPlay = false;
    if (audioSource && audioSource->isPlaying())
        audioSource->Stop();
}

void RadioManager::TuneStation() {
    RadioStation& station = RadioStations[static_cast<size_t>(currentRadioIndex)];
    if (RadioLogoImage)
        RadioLogoImage->sprite = station.LogoSprite;
    if (RadioNameText)
        RadioNameText->SetText(station.Name);
    InGameLogManager::Instance().RegisterNewMessage(MessageType::RadioName, station.Name);
    // A station without tracks still shows its name and logo, but the previous station's track has
    // to be stopped or it would play on under the new name.
    if (station.AudioClips.empty()) {
        if (audioSource && audioSource->isPlaying())
            audioSource->Stop();
        return;
    }
    const float elapsed = engine::Time::fixedTime() - station.LastTime;
    float offset = 0.0f;
    const auto& onAir = station.AudioClips[static_cast<size_t>(station.CurrentClipIndex)];
    // With a 200 s track left at 60 s, coming back 100 s later gives 101.5 < 140, so it resumes at
    // 160 s. After 139 s the test is 140.5 < 140, which fails, and another track is chosen.
    if (elapsed + ClipOffset < onAir->length() - station.LastClipTime) {
        offset = elapsed + station.LastClipTime;
        if (station.StationEnabled) {
            TurnClipFromPlace(offset);
            return;
        }
    }
    station.CurrentClipIndex =
        GetRandomIndex(0, static_cast<int32_t>(station.AudioClips.size()), station.CurrentClipIndex);
    TurnClipFromPlace(offset);
    station.StationEnabled = true;
}

void RadioManager::TurnClipFromPlace(float offset) {
    if (!audioSource)
        return;
    const RadioStation& station = RadioStations[static_cast<size_t>(currentRadioIndex)];
    const auto& clip = station.AudioClips[static_cast<size_t>(station.CurrentClipIndex)];
    // The floor of 0 keeps the clamp bounds in order for tracks shorter than ClipOffset, which
    // then start at 0.
    const float latest = std::max(clip->length() - ClipOffset, 0.0f);
    // An offset of exactly 0 means no known position and gives a random one; a 200 s track starts
    // somewhere between 0 and 198.5 s.
    const float position = offset != 0.0f ? std::clamp(offset, 0.0f, latest) : engine::Random::Range(0.0f, latest);
    audioSource->SetClip(clip);
    audioSource->SetTime(position);
    if (!audioSource->isPlaying())
        audioSource->Play();
}

void RadioManager::LeaveStation() {
    RadioStation& station = RadioStations[static_cast<size_t>(currentRadioIndex)];
    station.LastTime = engine::Time::fixedTime();
    station.LastClipTime = audioSource ? audioSource->time() : 0.0f;
}

void RadioManager::NextStation() {
    if (RadioStations.empty())
        return;
    // Has to run before the index moves, because it writes to the station that currentRadioIndex
    // points at.
    LeaveStation();
    currentRadioIndex = (currentRadioIndex + 1) % static_cast<int32_t>(RadioStations.size());
    TuneStation();
}

void RadioManager::PrevStation() {
    if (RadioStations.empty())
        return;
    LeaveStation();
    const auto count = static_cast<int32_t>(RadioStations.size());
    // Adding count keeps the left side of the remainder from going negative: from station 0 of 4,
    // (0 + 4 - 1) % 4 gives 3.
    currentRadioIndex = (currentRadioIndex + count - 1) % count;
    TuneStation();
}

void RadioManager::Update() {
    if (!isPlay)
        return;
    const float input = Controls::GetAxis(RadioAxisName);
    // Acts when the axis returns to 0, using the sign it had the frame before, so readings of 0,
    // 0.6, 1, 0 change station once however long the control is held.
    if (input == 0.0f && prevRadioInput > 0.0f)
        NextStation();
    else if (input == 0.0f && prevRadioInput < 0.0f)
        PrevStation();
    prevRadioInput = input;
}

void RadioManager::FixedUpdate() {
    // A silent source while the radio is on counts as the end of a track; the next one starts from
    // its beginning, not from a random place.
    if (!isPlay || !audioSource || audioSource->isPlaying())
        return;
    RadioStation& station = RadioStations[static_cast<size_t>(currentRadioIndex)];
    if (station.AudioClips.empty())
        return;
    station.CurrentClipIndex =
        GetRandomIndex(0, static_cast<int32_t>(station.AudioClips.size()), station.CurrentClipIndex);
    audioSource->SetClip(station.AudioClips[static_cast<size_t>(station.CurrentClipIndex)]);
    audioSource->SetTime(0.0f);
    audioSource->Play();
}

}  // namespace Game::GlobalComponent
