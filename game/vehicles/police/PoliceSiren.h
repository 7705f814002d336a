#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/pool/IInitable.h"
#include "game/core/scheduling/SlowUpdateProc.h"

namespace Game::Vehicle {

class DummyDriver;

// The siren of a police car while its police driver sits in it: the siren sound, two roof lights that
// take turns and two minimap marks that take turns at their own pace. A car handed out without a driver
// stays silent; the siren goes off when the driver has got out or the car goes back to its pool.
class PoliceSiren : public engine::Behaviour, public GlobalComponent::IInitable {
    ENGINE_COMPONENT(PoliceSiren)

public:
    // Frames between two mark switches.
    static constexpr int32_t ChangeMarkerWaitingFrame = 15;
    // Seconds after the hand-out before the siren looks for its driver: the traffic manager seats him first.
    static constexpr float DriverSeatingWait = 0.2f;

    PoliceSiren() = default;
    // Designer values; the run belongs to each car.
    PoliceSiren(const PoliceSiren& other);

    engine::Ref<engine::GameObject> BlueLight;
    engine::Ref<engine::GameObject> RedLight;
    engine::Ref<engine::GameObject> BlueMark;
    engine::Ref<engine::GameObject> RedMark;
    // Seconds between two light switches.
    float ChangeLightTime = 0.5f;
    engine::Ref<engine::audio::AudioSource> SirenAudioSource;
    std::shared_ptr<engine::audio::AudioClip> SirenSound;

    void Init() override;
    void DeInit() override;
    void InitDummyDriver();

    bool Working() const { return working; }
    bool ActiveRedLight() const { return activeRedLight; }
    bool ActiveRedMark() const { return activeRedMark; }
    const engine::Ref<DummyDriver>& CurrentDummyDriver() const { return currentDummyDriver; }

    void Awake() override;
    void FixedUpdate() override;

private:
    void SwitchLights();
    void ShowMark();
    engine::Routine WaitForDriver();
    engine::Routine MarkRoutine();

    bool working = false;
    bool activeRedLight = false;
    bool activeRedMark = false;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    engine::Ref<DummyDriver> currentDummyDriver;
    uint64_t exitToken = 0;
    engine::RoutineHandle markRoutine;
    engine::RoutineHandle seatingRoutine;
};

}  // namespace Game::Vehicle
