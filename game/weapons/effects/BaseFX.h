#pragma once

#include "engine/core/Behaviour.h"

// A visual effect that its owner (a buff, an area) starts and stops: it may run for a time of its own and
// then stops by itself. The kinds switch particle systems, trails or objects in ActivateFX and DeactivateFX.
class BaseFX : public engine::Behaviour {
    ENGINE_COMPONENT(BaseFX)

public:
    BaseFX() = default;
    BaseFX(const BaseFX&) = default;

    bool DebugLog = false;
    // Seconds a start lasts; 0 runs until stopped. Owners overwrite it with their own duration.
    float EffectDuration = 5.0f;
    // A new start extends the running time instead of restarting it.
    bool StackableDuration = false;

    bool IsActive() const { return effectIsActive; }
    // Game time at which it stops by itself; 0 when not timed.
    float TimeToStop() const { return timeToStop; }

    void FixedUpdate() override;
    virtual void StartEffect();
    virtual void StopEffect();
    virtual void ActivateFX() {}
    virtual void DeactivateFX() {}

protected:
    // The shared part of every kind's start: on, and the stop time from now or from the running end.
    void StartTiming();
    // Runs the kind's StopEffect once the stop time has come; true when it did.
    bool StopWhenTimedOut();

    bool effectIsActive = false;
    float timeToStop = 0.0f;
};
