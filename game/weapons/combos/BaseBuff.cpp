/*
 * Counts a buff's stacks and ends them all together at timeToStop. StartEffect adds a stack and
 * moves the end time; FixedUpdate calls StopEffect when it is reached, and a delayed call takes
 * over while the object is disabled.
 */
#include "game/weapons/combos/BaseBuff.h"

#include "engine/core/Time.h"

void BaseBuff::Awake() {
    RegisterOperation("StopWhenDue", &BaseBuff::StopWhenDue);
}

void BaseBuff::OnEnable() {
    // FixedUpdate watches the end time again from here.
    CancelInvoke("StopWhenDue");
}

void BaseBuff::OnDisable() {
    if (effectIsActive && EffectDuration != 0.0f && timeToStop != 0.0f)
        Invoke("StopWhenDue", timeToStop - engine::Time::time());
}

void BaseBuff::StopWhenDue() {
    if (effectIsActive && timeToStop != 0.0f && engine::Time::time() >= timeToStop)
        StopEffect();
}

void BaseBuff::Start() {
    if (!VFX)
        return;
    VFX->EffectDuration = EffectDuration;
    VFX->StackableDuration = StackableDuration;
}

void BaseBuff::StartEffect() {
    // At the limit no stack is added, but the time is still renewed below.
    if (currStacks < MaxStacks) {
        ++currStacks;
        AddStackEffect();
        stacksApplied = true;
    }
    effectIsActive = true;
    const float now = engine::Time::time();
    // With a duration of 5, a start at 10 ends at 15; another at 12 moves that to 17, or to 20
    // when StackableDuration is set.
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
