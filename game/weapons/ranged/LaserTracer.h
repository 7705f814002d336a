#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Weapons {

// Draws a jagged beam from the muzzle of the gun beside it to the end of its last ray after each shot, and
// clears it after LifeTime.
class LaserTracer : public engine::Behaviour {
    ENGINE_COMPONENT(LaserTracer)

public:
    LaserTracer() = default;
    // Designer values only: the line in use belongs to the tracer that took it.
    LaserTracer(const LaserTracer& other);

    // The pooled line template.
    engine::Ref<engine::render::LineRenderer> LaserPrefab;
    float SegmentLength = 5.0f;
    // Metres each inner point strays sideways at most.
    float LaserScatter = 0.2f;
    float LifeTime = 0.5f;

    const engine::Ref<engine::render::LineRenderer>& CurrentLaser() const { return currentLaser; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    virtual void ShootLaser();
    // Fills the line with the beam's points, taking a line from the pool when there is none.
    void LineFromMuzzle(const engine::Ref<engine::Transform>& muzzle);

protected:
    // Fills `line` with a beam from the muzzle to the end of the gun's last ray, taking a line from the pool
    // when `line` is none; false when there is no line to draw into.
    bool DrawBeam(engine::Ref<engine::render::LineRenderer>& line, const engine::Ref<engine::Transform>& muzzle);
    const engine::Ref<RangedWeapon>& CurrentRangedWeapon() const { return currentRangedWeapon; }
    float LastLaserTime() const { return lastLaserTime; }

private:
    void OnShot(engine::Ref<Weapon> weapon);

    engine::Ref<RangedWeapon> currentRangedWeapon;
    engine::Ref<engine::render::LineRenderer> currentLaser;
    float lastLaserTime = 0.0f;
};

}  // namespace Game::Weapons
