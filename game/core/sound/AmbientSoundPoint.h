#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"

namespace Game::GlobalComponent {

// The background sound of a place: looping pooled sources that start when the player comes within the
// zone's radius (a sphere) or a body enters its box, fade between a quiet and a full level, fade down near
// the edge or while a zone nested below this one plays, and stop when the player leaves.
class AmbientSoundPoint : public engine::Behaviour {
    ENGINE_COMPONENT(AmbientSoundPoint)

public:
    enum class ZoneType : int32_t { Sphere = 0, Box = 1 };

    // One looping source of the zone.
    struct AmbientPoint {
        std::string Name;
        engine::Ref<engine::audio::AudioSource> AudioSource;
        std::shared_ptr<engine::audio::AudioMixer> AudioMixer;
        // The level before the in-game volume is applied.
        float CurrentVolume = 0.0f;
        std::shared_ptr<engine::audio::AudioClip> AmbientSound;
        float MaxVolume = 1.0f;
        // Also the level at set-up.
        float MinVolume = 0.0f;
    };

    static constexpr std::string_view AmbiantSoundLayerName = "AmbiantSound";
    static constexpr std::string_view PointsParetName = "AudioSorses";
    static constexpr float MuteLerpSpeed = 0.5f;
    // Seconds between distance checks, and before the set-up.
    static constexpr float DetectTimeOut = 0.5f;
    // Share of the switching distance beyond which the zone fades down.
    static constexpr float MuteLerpSensitivity = 0.9f;
    // Metres beyond a box zone's switching distance within which its trigger is active.
    static constexpr float SwithOfset = 20.0f;

    static bool AllGizmos;

    AmbientSoundPoint() = default;
    // Designer values; the sources and the run-time state belong to each zone.
    AmbientSoundPoint(const AmbientSoundPoint& other);

    ZoneType CurrZoneType = ZoneType::Sphere;
    engine::Ref<engine::physics::BoxCollider> BoxTrigger;
    // Metres: the radius of a sphere zone; a box zone replaces it with the mean of its sizes.
    float SwitchingDistance = 10.0f;
    engine::Vector3 BoxRect = engine::Vector3::one();
    // A pooled object carrying an audio source.
    engine::Ref<engine::GameObject> AmbiantPointPrefab;
    std::vector<AmbientPoint> AmbientPoints;
    bool IsPlaing = false;
    engine::Color GizmosColor = engine::Color(0.0f, 1.0f, 1.0f, 1.0f);

    bool Muting() const { return muting; }
    bool SetUpDone() const { return setUpDone; }
    // The in-game volume applied to every source.
    float CurrentGameVolume() const { return currentVolume; }

    // One fade step towards the quiet level (`mute`) or the full one; true while the fade still runs.
    bool Mute(bool mute);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;

private:
    static int32_t ambiantSoundLayer;
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;

    engine::Routine SetUpLater();
    bool SetUp();
    engine::Ref<engine::Transform> PointsParent() const;
    void Detect();
    void StartSources();
    void StopSources();
    engine::Routine SoftStop();
    void OnGameSoundChanged(float newValue);

    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> pointsParent;
    bool muting = false;
    bool setUpDone = false;
    // This zone and every zone below it in the hierarchy.
    std::vector<engine::Ref<AmbientSoundPoint>> ambientSoundPoints;
    float currentVolume = 0.0f;
    uint64_t soundListener = 0;
    engine::RoutineHandle softStop;
};

// A box zone's contact listener: it does nothing with a body that stays inside, and exists so the box
// reports its contacts.
class AmbientSoundZoneContacts : public engine::Behaviour {
    ENGINE_COMPONENT(AmbientSoundZoneContacts)

public:
    void OnTriggerStay(engine::physics::Collider& /*other*/) override {}
};

}  // namespace Game::GlobalComponent
