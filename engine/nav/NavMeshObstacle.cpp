/*
 * Turns an object's transform into a hole in the navigation mesh, at most one per obstacle.
 * UpdateCarving drives it: it measures the pose, compares it with the anchor pose, removes the
 * hole after a move and carves at the anchor once the settings allow. The id in m_carved links the
 * steps, with 0 meaning no hole, so a hole has to be removed before another is carved or its id
 * would be lost.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshTileCache.h"
#include "engine/nav/Navigation.h"

namespace engine::nav {
namespace {

// Below this the object counts as upright and its box turns with its heading; otherwise the box's
// bounds carve.
constexpr float kUprightCosine = 0.999f;

// A mirrored object has negative scale, which would otherwise give negative half extents.
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

// The carving state keeps its defaults, because a copied id would let one obstacle remove the
// other's hole. A new setting has to be added to this list by hand to be copied.
NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& other)
    : Behaviour(other),
      shape(other.shape),
      center(other.center),
      size(other.size),
      radius(other.radius),
      height(other.height),
      carving(other.carving),
      carveOnlyStationary(other.carveOnlyStationary),
      carvingMoveThreshold(other.carvingMoveThreshold),
      carvingTimeToStationary(other.carvingTimeToStationary) {}

void NavMeshObstacle::OnEnable() {
    m_hasAnchor = false;
    m_stillTime = 0.0f;
    Navigation::Instance().Register(*this);
}

void NavMeshObstacle::OnDisable() {
    StopCarving();
    if (Navigation* navigation = Navigation::Find()) {
        navigation->Unregister(*this);
    }
}

NavMeshObstacle::Pose NavMeshObstacle::CurrentPose() const {
    const Transform& t = transform();
    const Vector3 scale = Abs(t.lossyScale());
    Pose pose;
    pose.centre = t.TransformPoint(center);
    if (shape == NavMeshObstacleShape::Capsule) {
        const float r = radius * Mathf::Max(scale.x, scale.z);
        pose.halfExtents = {r, height * scale.y * 0.5f, r};
        return pose;
    }
    pose.halfExtents = Vector3::Scale(size, scale) * 0.5f;
    // A cosine of 0.999 allows about 2.6 degrees of tilt. An upside-down box has up.y near -1 and
    // so takes the bounds below.
    if (t.up().y >= kUprightCosine) {
        const Vector3 forward = t.forward();
        pose.yaw = std::atan2(forward.x, forward.z);
        return pose;
    }
    Bounds bounds(pose.centre, Vector3::zero());
    // The low three bits of i pick the corner's signs: 5 is binary 101, so +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? size.x : -size.x, (i & 2) ? size.y : -size.y,
                             (i & 4) ? size.z : -size.z);
        bounds.Encapsulate(t.TransformPoint(center + corner * 0.5f));
    }
    pose.centre = bounds.center;
    pose.halfExtents = bounds.extents;
    return pose;
}

// Turning counts as the arc swept at the larger horizontal half extent: with a reach of 2 and a
// threshold of 0.1, a turn of more than 0.05 radians is a move.
bool NavMeshObstacle::Moved(const Pose& from, const Pose& to) const {
    const float reach = Mathf::Max(to.halfExtents.x, to.halfExtents.z);
    return Vector3::Distance(from.centre, to.centre) > carvingMoveThreshold ||
           Vector3::Distance(from.halfExtents, to.halfExtents) > carvingMoveThreshold ||
           std::fabs(Mathf::DeltaAngle(from.yaw * Mathf::Rad2Deg, to.yaw * Mathf::Rad2Deg)) * Mathf::Deg2Rad *
                   reach >
               carvingMoveThreshold;
}

void NavMeshObstacle::Carve(const Pose& pose) {
    NavMeshTileCache* mesh = Navigation::Instance().tileCache();
    if (mesh == nullptr) {
        return;
    }
    // An agent standing up to its height below the obstacle would hit it, so the hole reaches down
    // that far: a box resting on its wheels above the ground still carves the ground.
    // Sideways it grows by the agent radius, as the mesh keeps that clear of static walls.
    const float reachDown = mesh->settings().agentHeight;
    const float grow = mesh->settings().agentRadius;
    const float bottom = pose.centre.y - pose.halfExtents.y - reachDown;
    const float top = pose.centre.y + pose.halfExtents.y;
    if (shape == NavMeshObstacleShape::Capsule) {
        m_carved = mesh->AddCylinderObstacle({pose.centre.x, bottom, pose.centre.z},
                                             pose.halfExtents.x + grow, top - bottom);
        return;
    }
    // The box is given by its middle, the cylinder by its base. With centre y 1, half height 0.5
    // and agent height 2, the hole spans -1.5 to 1.5, so its middle is 0.
    const Vector3 centre(pose.centre.x, (bottom + top) * 0.5f, pose.centre.z);
    const Vector3 half(pose.halfExtents.x + grow, (top - bottom) * 0.5f, pose.halfExtents.z + grow);
    m_carved = mesh->AddBoxObstacle(centre, half, pose.yaw);
}

void NavMeshObstacle::StopCarving() {
    if (m_carved == 0) {
        return;
    }
    if (Navigation* navigation = Navigation::Find()) {
        if (NavMeshTileCache* mesh = navigation->tileCache()) {
            mesh->RemoveObstacle(m_carved);
        }
    }
    m_carved = 0;
}

void NavMeshObstacle::UpdateCarving(float deltaTime) {
    if (!carving) {
        StopCarving();
        m_hasAnchor = false;
        return;
    }
    const Pose pose = CurrentPose();
    if (!m_hasAnchor || Moved(m_anchor, pose)) {
        m_anchor = pose;
        m_hasAnchor = true;
        m_stillTime = 0.0f;
        StopCarving();
    } else {
        m_stillTime += deltaTime;
    }
    // With the defaults and steps of 0.25 s, the first call sets the anchor, the second reaches
    // 0.25 and the third reaches 0.5 and carves. A failed carve leaves the id at 0, so the next
    // call tries again.
    if (m_carved == 0 && (!carveOnlyStationary || m_stillTime >= carvingTimeToStationary)) {
        // Using the anchor keeps the hole at the pose that Moved compares against, so slow creep
        // adds up until it counts as a move.
        Carve(m_anchor);
    }
}

void NavMeshObstacle::OnMeshReplaced() {
    // The old mesh took its holes with it.
    m_carved = 0;
    m_hasAnchor = false;
}

}  // namespace engine::nav
