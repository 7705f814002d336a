#include "game/weapons/combos/BaseBuff.h"

#include "engine/core/Time.h"

void BaseBuff::Start() {
    if (!VFX)
        return;
    VFX->EffectDuration = EffectDuration;
    VFX->StackableDuration = StackableDuration;
}

void BaseBuff::StartEffect() {
    if (currStacks < MaxStacks) {
        ++currStacks;
        AddStackEffect();
        stacksApplied = true;
    }
    effectIsActive = true;
    const float now = engine::Time::time();
    const float base = (StackableDuration && timeToStop != 0.0f) ? timeToStop : now;
    timeToStop = base + EffectDuration;
    if (VFX)
        VFX->StartEffect();
}

void BaseBuff::FixedUpdate() {
    if (effectIsActive && EffectDuration != 0.0f && timeToStop != 0.0f && engine::Time::time() >= timeToStop)
        StopEffect();
}

void BaseBuff::StopEffect() {
    currStacks = 0;
    if (stacksApplied) {
        ClearStacksEffects();
        stacksApplied = false;
    }
    timeToStop = 0.0f;
    effectIsActive = false;
    if (VFX)
        VFX->StopEffect();
}
