#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace engine::nav {

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

// A box (or an upright capsule) that cuts its footprint, grown by the agent radius, out of the
// navigation mesh while carving is on, so that paths go around it. By default it carves once it has
// stood still for carvingTimeToStationary and stops carving while it moves; with carveOnlyStationary
// off it carves wherever it is, recarving whenever it has moved by carvingMoveThreshold.
class NavMeshObstacle final : public Behaviour {
    ENGINE_COMPONENT(NavMeshObstacle)

public:
    NavMeshObstacle() = default;
    // A copy starts without a carved hole of its own.
    NavMeshObstacle(const NavMeshObstacle& other);

    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    // In the object's space.
    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();
    // The capsule's; its height runs along the object's up axis.
    float radius = 0.5f;
    float height = 2.0f;
    bool carving = false;
    bool carveOnlyStationary = true;
    float carvingMoveThreshold = 0.1f;
    float carvingTimeToStationary = 0.5f;

    // Whether a hole is cut now (or waits for the next rebuild of the mesh).
    bool isCarving() const { return m_carved != 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;

    struct Pose {
        Vector3 centre;
        Vector3 halfExtents;
        float yaw = 0.0f;
    };

    Pose CurrentPose() const;
    bool Moved(const Pose& from, const Pose& to) const;
    void Carve(const Pose& pose);
    void StopCarving();
    void UpdateCarving(float deltaTime);
    void OnMeshReplaced();

    uint32_t m_carved = 0;
    Pose m_anchor;
    bool m_hasAnchor = false;
    float m_stillTime = 0.0f;
};

}  // namespace engine::nav
