#include "game/weapons/areas/EffectGrowingArea.h"

#include "engine/core/Time.h"

EffectGrowingArea::EffectGrowingArea(const EffectGrowingArea& other)
    : EffectArea(other),
      DebugLog_EGArea(other.DebugLog_EGArea),
      MinRadius(other.MinRadius),
      MaxRadius(other.MaxRadius),
      GrowPerSecond(other.GrowPerSecond),
      StartFromMin(other.StartFromMin) {}

void EffectGrowingArea::Awake() {
    EffectArea::Awake();
    defaultRadius = StartFromMin ? MinRadius : MaxRadius;
    currRadius = defaultRadius;
    sphereTriggerCollider = TriggerCollider.As<engine::physics::SphereCollider>();
    SetAreaRadius(currRadius);
}

void EffectGrowingArea::SetAreaRadius(float radius) {
    if (sphereTriggerCollider)
        sphereTriggerCollider->radius = radius;
}

void EffectGrowingArea::Activate() {
    // A pooled area ended its last use at another radius: it takes its default one before it looks for
    // what is inside, or it would list bodies far outside that never leave.
    if (!effectIsActive) {
        currRadius = defaultRadius;
        SetAreaRadius(currRadius);
    }
    EffectArea::Activate();
}

void EffectGrowingArea::FixedUpdate() {
    EffectArea::FixedUpdate();
    if (!effectIsActive || GrowPerSecond == 0.0f || currRadius < MinRadius || currRadius > MaxRadius)
        return;
    currRadius += GrowPerSecond * engine::Time::deltaTime();
    SetAreaRadius(currRadius);
}
