/*
 * Drives the radio through a simulated control axis and stepped engine frames, then checks the
 * station index, the clip on the music player's source and the newest line in the in-game log. The
 * fixture builds the pool, the log-line template, the log panel and the music player before the
 * radio. Each test then adds stations and calls EnableRadio, in that order where it wants sound,
 * since a radio without stations stays off.
 */
#include "game/core/sound/RadioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/ui/log/InGameLogManager.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Radio = Game::GlobalComponent::RadioManager;

// The game scene's radio: it plays through the music player's source and names each station in the log.
class RadioManager : public game_test::SoundFixture {
protected:
    RadioManager() {
        GameObject::Create("PoolManager")->AddComponent<Game::GlobalComponent::PoolManager>();
        engine::Templates::Register("RadioLogLine", [] {
            const auto line = engine::ui::RectTransform::Create("RadioLogLine");
            line->gameObject().AddComponent<engine::ui::Text>();
            return Ref<GameObject>(line->gameObject());
        });
        const auto panel = engine::ui::RectTransform::Create("Log");
        log = panel->gameObject().AddComponent<Game::GlobalComponent::InGameLogManager>();
        log->TextSample = engine::Templates::Get("RadioLogLine")->GetComponent<engine::ui::Text>();
        log->InGameLogPanel = engine::MakeRef(panel->transform());

        const Ref<GameObject> music = GameObject::Create("Music");
        source = QuietSource(*music);
        music->AddComponent<::BackgroundMusic>();
        radio = GameObject::Create("Radio")->AddComponent<Radio>();
        engine.RunFrames(1);
    }
    // The axis is set through a static call rather than on the fixture, so it is centred here for
    // a test that stops early with the control still pushed.
    ~RadioManager() override { engine::input::VirtualInput::SetDeviceAxis("Radio", 0.0f); }

    // Clips are named after the station plus their position from 0, so "A" with two lengths gives
    // "A0" and "A1". An empty list makes a station without clips.
    void AddStation(const std::string& name, const std::vector<float>& lengths) {
        Radio::RadioStation station;
        station.Name = name;
        int number = 0;
        for (const float length : lengths)
            station.AudioClips.push_back(game_test::Clip(name + std::to_string(number++), length));
        radio->RadioStations.push_back(std::move(station));
    }

    // Pushes the radio control one way and lets it go.
    void Flick(float direction) {
        // The station changes on release, not on the push, so both halves get frames to be
        // noticed. One flick takes four frames.
        engine::input::VirtualInput::SetDeviceAxis("Radio", direction);
        engine.RunFrames(2);
        engine::input::VirtualInput::SetDeviceAxis("Radio", 0.0f);
        engine.RunFrames(2);
    }

    std::string Playing() const { return source->clip() ? source->clip()->name() : std::string(); }

    // Hides the memory sink of the same name in SoundFixture: in these tests log means the in-game
    // panel.
    Ref<Game::GlobalComponent::InGameLogManager> log;
    Ref<engine::audio::AudioSource> source;
    Ref<Radio> radio;
};

TEST_F(RadioManager, ReleasingTheControlChangesStationOncePerPressAndWraps) {
    AddStation("North", {200.0f});
    AddStation("South", {200.0f});
    AddStation("East", {200.0f});
    radio->EnableRadio();
    // The starting station is not assumed, so the later indexes are counted from this one.
    const int first = radio->CurrentRadioIndex();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(log->WaitingLines().back()->text(), radio->RadioStations[static_cast<size_t>(first)].Name);
    engine::input::VirtualInput::SetDeviceAxis("Radio", 1.0f);
    // Holding the control for several frames must neither change the station nor count as several
    // presses.
    engine.RunFrames(5);
    EXPECT_EQ(radio->CurrentRadioIndex(), first);
    engine::input::VirtualInput::SetDeviceAxis("Radio", 0.0f);
    engine.RunFrames(2);
    EXPECT_EQ(radio->CurrentRadioIndex(), (first + 1) % 3);
    // Two steps back from first + 1 pass below zero when first is 0: 1, 0, then 2, which is (0 +
    // 2) % 3.
    Flick(-1.0f);
    Flick(-1.0f);
    EXPECT_EQ(radio->CurrentRadioIndex(), (first + 2) % 3);
    EXPECT_EQ(log->WaitingLines().back()->text(),
              radio->RadioStations[static_cast<size_t>(radio->CurrentRadioIndex())].Name);
}

// Left 30 s into a 200 s track for 60 s: the station comes back 90 s into the same track.
TEST_F(RadioManager, AStationResumesWhereItsTrackWouldBeByNow) {
    AddStation("A", {200.0f, 200.0f});
    AddStation("B", {400.0f});
    radio->EnableRadio();
    // With two stations, one step forward from index 1 wraps to 0.
    if (radio->CurrentRadioIndex() != 0)
        Flick(1.0f);
    ASSERT_EQ(radio->CurrentRadioIndex(), 0);
    const std::string track = Playing();
    source->SetTime(30.0f);
    Flick(1.0f);
    // The station is left for two frames after the first release and two before the second, so the
    // run is four frames short: 2/60 + (60 - 4/60) + 2/60 = 60 s away.
    engine.RunFor(60.0f - 4.0f / 60.0f);
    Flick(-1.0f);
    EXPECT_EQ(Playing(), track);
    EXPECT_NEAR(source->time(), 90.0f + 2.0f / 60.0f, 0.2f);
}

// Back after the track would have ended: another track of the station; one track only: that one again.
TEST_F(RadioManager, AStationBackAfterItsTrackEndedPlaysAnotherTrack) {
    AddStation("A", {20.0f, 20.0f, 20.0f});
    AddStation("Solo", {20.0f});
    radio->EnableRadio();
    if (radio->CurrentRadioIndex() != 0)
        Flick(1.0f);
    const std::string track = Playing();
    Flick(1.0f);
    EXPECT_EQ(Playing(), "Solo0");
    // Longer than the 20 s clips: the track left on A would have ended by now, and Solo has had to
    // start its only clip again.
    engine.RunFor(25.0f);
    EXPECT_EQ(Playing(), "Solo0");
    Flick(1.0f);
    // Either of the other two clips will do, so only the difference and the station's letter are
    // checked.
    EXPECT_NE(Playing(), track);
    EXPECT_EQ(Playing().substr(0, 1), "A");
}

TEST_F(RadioManager, ABlockedOrEmptyRadioStaysOff) {
    radio->EnableRadio();
    EXPECT_FALSE(radio->IsPlaying());
    AddStation("Quiet", {});
    radio->BlockRadio = true;
    radio->EnableRadio();
    EXPECT_FALSE(radio->IsPlaying());
    radio->BlockRadio = false;
    // A station without clips still counts as a radio that is on: its name is logged while the
    // source stays silent. The second that follows runs the radio in that state.
    radio->EnableRadio();
    EXPECT_TRUE(radio->IsPlaying());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log->WaitingLines().back()->text(), "Quiet");
    engine.RunFor(1.0f);
    radio->DisableRadio();
    EXPECT_FALSE(radio->IsPlaying());
}

// The quest-timer track silences the radio and keeps it off while it plays.
TEST_F(RadioManager, TheQuestTimerTrackSwitchesTheRadioOffAndBlocksIt) {
    AddStation("A", {200.0f});
    radio->EnableRadio();
    ::BackgroundMusic::instance->TimeQuestClip = game_test::Clip("Quest", 5.0f);
    ::BackgroundMusic::instance->PlayTimeQuestClip();
    EXPECT_FALSE(radio->IsPlaying());
    EXPECT_TRUE(radio->BlockRadio);
    EXPECT_EQ(Playing(), "Quest");
    // While the block is set, EnableRadio has no effect. Stopping the quest track lifts it.
    radio->EnableRadio();
    EXPECT_FALSE(radio->IsPlaying());
    ::BackgroundMusic::instance->StopTimeQuestClip();
    EXPECT_FALSE(radio->BlockRadio);
}

}  // namespace
