#include "game/weapons/ranged/FireEyesTracer.h"

#include <exception>

#include "engine/core/Time.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/ranged/FireEyes.h"

namespace Game::Weapons {

void FireEyesTracer::ShootLaser() {
    if (!isActiveAndEnabled() || !CurrentRangedWeapon())
        return;
    LaserTracer::ShootLaser();
    if (const auto eyes = CurrentRangedWeapon().As<FireEyes>())
        DrawBeam(secondLaser, eyes->SecondMuzzle);
}

void FireEyesTracer::Update() {
    if (!secondLaser)
        return;
    LaserTracer::Update();
    if (engine::Time::time() > LastLaserTime() + LifeTime)
        secondLaser->SetPositionCount(0);
}

void FireEyesTracer::OnDisable() {
    // The first beam goes back whether or not a second one was ever drawn.
    LaserTracer::OnDisable();
    if (!secondLaser)
        return;
    secondLaser->SetPositionCount(0);
    try {
        GlobalComponent::PoolManager::Instance().ReturnToPool(secondLaser);
    } catch (const std::exception&) {
        // The pool went first, with the scene: the line goes with it.
    }
    secondLaser = nullptr;
}

}  // namespace Game::Weapons
