#pragma once

#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "game/weapons/ranged/LaserTracer.h"

namespace Game::Weapons {

// The laser tracer of FireEyes: with each shot it draws a second beam from the gun's second eye, and clears
// it with the first.
class FireEyesTracer : public LaserTracer {
    ENGINE_COMPONENT(FireEyesTracer)

public:
    FireEyesTracer() = default;
    // Designer values: the second line belongs to the tracer that took it.
    FireEyesTracer(const FireEyesTracer& other) : LaserTracer(other) {}

    const engine::Ref<engine::render::LineRenderer>& SecondLaser() const { return secondLaser; }

    void ShootLaser() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Ref<engine::render::LineRenderer> secondLaser;
};

}  // namespace Game::Weapons
