/*
 * Keeps an effect's active flag and stop time, polled in each fixed step.
 */
#include "game/weapons/effects/BaseFX.h"

#include "engine/core/Time.h"

void BaseFX::StartTiming() {
    effectIsActive = true;
    const float now = engine::Time::time();
    // With duration 5, a start at 10 and another at 12 stop at 20 when stackable, else at 17.
    const float base = (StackableDuration && timeToStop != 0.0f) ? timeToStop : now;
    timeToStop = base + EffectDuration;
}

void BaseFX::StartEffect() {
    StartTiming();
}

void BaseFX::StopEffect() {
    effectIsActive = false;
    timeToStop = 0.0f;
}

bool BaseFX::StopWhenTimedOut() {
    if (!effectIsActive || EffectDuration == 0.0f || timeToStop == 0.0f || engine::Time::time() < timeToStop)
        return false;
    StopEffect();
    return true;
}

void BaseFX::FixedUpdate() {
    StopWhenTimedOut();
}
