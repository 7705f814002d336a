#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Game::GlobalComponent {

// The car radio: stations of tracks that play through the music player's source while the player drives a
// vehicle with a radio. Stations behave like broadcasts: coming back to one resumes its track where it
// would be by now, and a station heard for the first time starts somewhere in a track.
class RadioManager : public engine::Behaviour {
    ENGINE_COMPONENT(RadioManager)

public:
    struct RadioStation {
        std::string Name;
        std::shared_ptr<engine::ui::Sprite> LogoSprite;
        std::vector<std::shared_ptr<engine::audio::AudioClip>> AudioClips;
        int32_t CurrentClipIndex = 0;
        bool StationEnabled = false;
        // Fixed-step clock, seconds, when the station was last left by switching station.
        float LastTime = 0.0f;
        // Seconds into the track at that moment.
        float LastClipTime = 0.0f;
    };

    // Seconds kept free at the end of a track.
    static constexpr float ClipOffset = 1.5f;
    // The control that changes station: forward for the next, back for the previous, on release.
    static constexpr const char* RadioAxisName = "Radio";

    RadioManager() = default;
    // Designer values; the stations' records start afresh.
    RadioManager(const RadioManager& other);

    // Null before one is created.
    static RadioManager* Instance();

    engine::Ref<engine::GameObject> RadioPanel;
    engine::Ref<engine::ui::Image> RadioLogoImage;
    engine::Ref<engine::ui::Text> RadioNameText;
    std::vector<RadioStation> RadioStations;
    // While set, switching on does nothing.
    bool BlockRadio = false;

    bool IsPlaying() const { return isPlay; }
    int32_t CurrentRadioIndex() const { return currentRadioIndex; }

    void EnableRadio();
    void DisableRadio();
    void NextStation();
    void PrevStation();
    // A uniformly random index from start to end - 1 other than the exclusion; 0 when the range holds one
    // index or none.
    static int32_t GetRandomIndex(int32_t start, int32_t end, int32_t exclusion);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

private:
    static void ResetStatics();
    static engine::Ref<RadioManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    void TuneStation();
    void LeaveStation();
    void TurnClipFromPlace(float offset);

    int32_t currentRadioIndex = 0;
    engine::Ref<engine::audio::AudioSource> audioSource;
    bool isPlay = false;
    float prevRadioInput = 0.0f;
};

}  // namespace Game::GlobalComponent
