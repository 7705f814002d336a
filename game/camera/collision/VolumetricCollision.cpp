/*
 * Probes the space behind the look-at point with several rays spread around the view axis, so that
 * walls beside the centre line count too. Process places the rays between a ring at the look-at
 * point and one at the wanted camera position, then pools their hits for a single WalkHits pass.
 * The nearest solid hit of any ray therefore sets the distance.
 */
#include "game/camera/collision/VolumetricCollision.h"

#include "engine/core/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/camera/config/Config.h"

namespace Game::Character::CollisionSystem {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Each ray leans a little towards its own world axis, so the four rays of one rotation still part.
constexpr std::array<Vector3, VolumetricCollision::maxRays> kRayAxes{
    Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f),
    Vector3(0.0f, 0.0f, -1.0f)};

}  // namespace

VolumetricCollision::VolumetricCollision(engine::Ref<Config::Config> config)
    : ViewCollision(std::move(config)), currentHits(kHitsPerRay) {
    hits.reserve(maxRays * kHitsPerRay);
    for (engine::Ray& ray : rays) {
        ray.origin = Vector3::zero();
        ray.direction = Vector3::zero();
    }
}

float VolumetricCollision::Process(const Vector3& cameraTarget, const Vector3& cameraDir, float distance) {
    const float tolerance = config->GetFloat("RaycastTolerance");
    const float segments = config->GetFloat("ConeSegments");
    coneRadius = config->GetVector2("ConeRadius");

    const Vector3 camPos = cameraTarget - cameraDir * distance;
    // The cross product is not normalized, so for a unit direction both rings shrink as the view
    // tilts: at 60 degrees of pitch they have half their radius, and looking straight up or down
    // they collapse to points.
    const Vector3 right = Vector3::Cross(cameraDir, Vector3::up());
    float length = tolerance;
    for (int i = 0; i < maxRays; ++i) {
        // Four segments give 0, 90, 180 and 270 degrees; zero segments leave every ray at angle 0
        // instead of dividing by zero.
        const float angle = segments != 0.0f ? static_cast<float>(i) / segments * 360.0f : 0.0f;
        const Quaternion q = Quaternion::AngleAxis(angle, cameraDir);
        const Vector3 a = cameraTarget + q * (right * coneRadius.x);
        const Vector3 b = camPos + q * (right * coneRadius.y);
        rays[i].origin = a;
        rays[i].direction = ((b - a) + kRayAxes[i]).normalized();
        // Rotation does not change the length of b - a, so each pass yields the same value up to
        // rounding and one length serves all rays.
        length = tolerance + (b - a).magnitude();
    }

    hits.clear();
    for (const engine::Ray& ray : rays) {
        const int count = engine::physics::Physics::RaycastNonAlloc(ray, currentHits, length);
        // The next ray reuses currentHits, so its hits must be copied out first.
        hits.insert(hits.end(), currentHits.begin(), currentHits.begin() + count);
    }
    SortNearestFirst(hits);
    return WalkHits(hits, tolerance, offset, distance);
}

}  // namespace Game::Character::CollisionSystem
