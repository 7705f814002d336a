#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshPathStatus.h"

namespace engine::nav {

class Navigation;

// Plans a way over the navigation mesh for its object. Its position is its object's position (less
// baseOffset), read whenever it is asked, so the next corner is always seen from where the object
// stands however its owner moves it. It moves and turns its object only with updatePosition and
// updateRotation on; otherwise it only plans. While it is disabled, inactive or off the mesh it has
// no path and answers no path query.
class NavMeshAgent final : public Behaviour {
    ENGINE_COMPONENT(NavMeshAgent)

public:
    NavMeshAgent();
    // A copy plans on its own: it starts without a path.
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    // Metres per second, degrees per second, metres per second squared, metres.
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    // Slows down before the end of the path, so as to stop there.
    bool autoBraking = true;
    // Height of the object's origin above the agent's feet.
    float baseOffset = 0.0f;
    int areaMask = NavMesh::AllAreas;
    bool updatePosition = false;
    bool updateRotation = false;

    // Asks for a path to the target; it is planned after this frame's Update (pathPending until then).
    // False when the agent is not on the mesh.
    bool SetDestination(const Vector3& target);
    // The end of the path, the requested target while it is pending, else the agent's position.
    Vector3 destination() const;
    // Plans from the agent's position into `path` without following it; true for a complete or
    // partial path.
    bool CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const;
    // Follows a path planned from where the agent stands (one from elsewhere is planned again to its end).
    bool SetPath(const NavMeshPath& path);
    // The remaining corners, from the agent's position to the end.
    const NavMeshPath& path() const;
    void ResetPath();

    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // The next corner of the path seen from the agent's position; the object's position without a path.
    Vector3 steeringTarget() const;
    // Towards the steering target at `speed`, braking before the end; zero when stopped, without a
    // path or within stoppingDistance of its end.
    Vector3 desiredVelocity() const;
    // The agent's own velocity, which follows the desired one within `acceleration`.
    Vector3 velocity() const;
    // Along the path's corners to its end; 0 without a path.
    float remainingDistance() const;
    bool isStopped() const { return m_isStopped; }
    void SetIsStopped(bool stopped) { m_isStopped = stopped; }
    bool isOnNavMesh() const;
    // The agent's feet on the mesh.
    Vector3 nextPosition() const;

    // Puts the object at the nearest point of the mesh to `position` (which it does even when the
    // agent only plans) and drops the path; false when no mesh is near.
    bool Warp(const Vector3& position);
    // Walks the path from the agent up to maxDistance, stopping early where it enters an area outside
    // the mask. True when it stopped before maxDistance (at the end of the path or such an area); hit
    // gives the point reached, the distance walked and the mask of the area there.
    bool SamplePathPosition(int sampleAreaMask, float maxDistance, NavMeshHit& hit) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    struct Runtime;

    Vector3 feet() const;
    // Points the runtime at the loaded mesh with the agent's area filter; false when none is loaded.
    // The module is asked for once by each caller: finding it costs more than most of what follows.
    bool UseCurrentMesh(const Navigation& navigation) const;
    // Brings the agent to its object's position; false when it is not on the mesh.
    bool Sync() const;
    bool Rebind(const Vector3& position, const Navigation& navigation) const;
    bool PlanTo(const Vector3& target) const;
    bool PathStillServes(const Vector3& goal) const;
    bool FollowMovedGoal(const Vector3& goal) const;
    // Marks the corners for finding anew: the corridor changed.
    void UpdateCorners() const;
    // Finds the corners if the corridor changed since they were last found.
    void ResolveCorners() const;
    // steeringTarget and remainingDistance of an agent just synced and on a path.
    Vector3 NextCorner() const;
    float RemainingAlongCorners() const;
    // Takes the corridor's corners from the path just set, when they are bound to come out the same;
    // false, having done nothing, when they might not.
    bool TakeCornersOf(const NavMeshPath& path) const;
    // Whether the corners held are what the corridor finds now (checked where assertions hold).
    bool CornersAsFound() const;
    // Notes the corridor before a move; after it, whether the move left it and its corners as they were.
    void KeepCorridor() const;
    bool CorridorKept() const;
    void ClearPath() const;
    void Tick(float deltaTime);
    void Move(float deltaTime);
    void OnMeshReplaced();
    void OnModuleGone();
    // The module the agent is registered with, else the one the engine has.
    const Navigation& navigation() const;

    // Made on first enable, never copied; the queries that bring it up to date are logically const.
    std::unique_ptr<Runtime> m_runtime;
    bool m_isStopped = false;
};

}  // namespace engine::nav
