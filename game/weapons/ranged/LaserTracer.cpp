/*
 * Turns the gun's shot event into a line shown for a short time. Awake subscribes to
 * AfterAttackEvent, each event refills one pooled line that is kept between shots, Update empties
 * it when its time is up, and OnDisable hands it back. The beam is built from the hit direction
 * and position that the gun stores before it raises the event.
 */
#include "game/weapons/ranged/LaserTracer.h"

#include <exception>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/pool/PoolManager.h"

namespace Game::Weapons {

using engine::Ref;
using engine::Vector3;
using engine::render::LineRenderer;

namespace {

// The beam's length when the ray hit nothing and left no end point.
constexpr float kUnboundedLength = 100.0f;

}  // namespace

LaserTracer::LaserTracer(const LaserTracer& other)
    : Behaviour(other),
      LaserPrefab(other.LaserPrefab),
      SegmentLength(other.SegmentLength),
      LaserScatter(other.LaserScatter),
      LifeTime(other.LifeTime) {}

void LaserTracer::Awake() {
    currentRangedWeapon = GetComponent<RangedWeapon>();
    if (currentRangedWeapon)
        currentRangedWeapon->AfterAttackEvent.Add(Ref<LaserTracer>(this), &LaserTracer::OnShot);
}

void LaserTracer::OnShot(Ref<Weapon> /*weapon*/) {
    ShootLaser();
    // The event comes once per ray, so a shotgun's rays redraw the same line and each restarts its
    // LifeTime.
    lastLaserTime = engine::Time::time();
}

void LaserTracer::ShootLaser() {
    if (isActiveAndEnabled() && currentRangedWeapon)
        LineFromMuzzle(currentRangedWeapon->Muzzle);
}

void LaserTracer::LineFromMuzzle(const Ref<engine::Transform>& muzzle) {
    DrawBeam(currentLaser, muzzle);
}

bool LaserTracer::DrawBeam(Ref<LineRenderer>& line, const Ref<engine::Transform>& muzzle) {
    if (!muzzle || !currentRangedWeapon)
        return false;
    if (!line) {
        if (!LaserPrefab)
            return false;
        line = GlobalComponent::PoolManager::Instance().TryGetFromPool(LaserPrefab);
        if (!line)
            return false;
    }
    const Vector3 from = muzzle->position();
    const Vector3 dir = currentRangedWeapon->LastHitDirectionVector.normalized();
    const Vector3 end = currentRangedWeapon->LastHitPosition;
    const float distance = end == Vector3::zero() ? kUnboundedLength : Vector3::Distance(from, end);
    std::vector<Vector3> points{from};
    // Inner points sit at multiples of SegmentLength strictly short of the end: 12 metres with
    // segments of 5 give points at 5 and 10, then the end at 12. A SegmentLength of 0 or less
    // skips the loop, which divides by it, and leaves a straight two-point beam.
    if (SegmentLength > 0.0f) {
        for (int c = 1; static_cast<float>(c) < distance / SegmentLength; ++c) {
            const float side = engine::Random::Range(-LaserScatter, LaserScatter);
            const float lift = engine::Random::Range(-LaserScatter, LaserScatter);
            points.push_back(from + dir * (static_cast<float>(c) * SegmentLength) + muzzle->right() * side +
                             muzzle->up() * lift);
        }
    }
    points.push_back(from + dir * distance);
    line->SetPositions(std::move(points));
    return true;
}

void LaserTracer::Update() {
    if (currentLaser && engine::Time::time() - lastLaserTime > LifeTime)
        currentLaser->SetPositionCount(0);
}

void LaserTracer::OnDisable() {
    if (!currentLaser)
        return;
    // Emptied before it goes back, so that the pool does not receive a line still holding this
    // beam.
    currentLaser->SetPositionCount(0);
    try {
        GlobalComponent::PoolManager::Instance().ReturnToPool(currentLaser);
    } catch (const std::exception&) {
        // The pool went first, with the scene: the line goes with it.
    }
    currentLaser = nullptr;
}

}  // namespace Game::Weapons
