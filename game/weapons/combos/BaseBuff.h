#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/weapons/effects/BaseFX.h"

// A timed buff that stacks up to a limit: each start adds a stack (the kind applies its effect for the new
// count) and renews or extends its end time; the stop undoes what the stacks applied.
class BaseBuff : public engine::Behaviour {
    ENGINE_COMPONENT(BaseBuff)

public:
    BaseBuff() = default;
    BaseBuff(const BaseBuff&) = default;

    bool DebugLog = false;
    int32_t MaxStacks = 1;
    // Seconds; 0 runs until stopped.
    float EffectDuration = 5.0f;
    // A new start extends the running time instead of restarting it.
    bool StackableDuration = false;
    // Started and stopped with the buff.
    engine::Ref<BaseFX> VFX;

    bool IsActive() const { return effectIsActive; }
    int32_t CurrStacks() const { return currStacks; }
    float TimeToStop() const { return timeToStop; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    virtual void StartEffect();
    virtual void StopEffect();
    // Applies the effect for currStacks stacks.
    virtual void AddStackEffect() {}
    // Undoes what the stacks applied.
    virtual void ClearStacksEffects() {}

protected:
    // The timed stop of a buff whose object was switched off (a special weapon put away): it still ends on
    // time, and what it applied to the player goes with it.
    void StopWhenDue();

    bool effectIsActive = false;
    float timeToStop = 0.0f;
    int32_t currStacks = 0;
    // A stack's effect is in force: only then does a stop undo anything, so stopping an idle buff leaves
    // what others changed since alone.
    bool stacksApplied = false;
};
