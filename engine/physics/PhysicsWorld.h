#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine::physics {

class Collider;
class Joint;
class Rigidbody;
class WheelCollider;
namespace internal {
struct BodyState;
struct ColliderState;
struct JointState;
}  // namespace internal

// A line of the colliders' wireframe, for the renderer's debug view.
struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

// The physics world of the running engine: owns the Bullet world, steps it in each physics step,
// keeps bodies and transforms in step, and reports contacts and triggers right after the step.
// The first collider, body or setting asks for it with Engine::GetOrAddModule.
class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, made on first use.
    static PhysicsWorld& Get();

    std::string_view name() const override { return "Physics"; }
    void Simulate(float step) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    int solverIterations() const;
    void SetSolverIterations(int iterations);
    bool queriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // Layers that `layer` collides with, one bit each.
    uint32_t CollisionMask(int layer) const;

    // Queries; hits nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers,
                                       bool nearestOnly) const;
    // The nearest hit alone, found without a list.
    std::optional<RaycastHit> RaycastNearest(const Vector3& origin, const Vector3& direction, float maxDistance,
                                             int layerMask, QueryTriggerInteraction triggers) const;
    // Whether the ray hits anything; the nearest hit goes into `hit` when one is found and `hit` is not
    // null (left as it was otherwise). A caller that only asks whether has no hit made for it.
    bool RaycastNearestInto(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                            QueryTriggerInteraction triggers, RaycastHit* hit) const;
    // As many of the nearest hits as `results` holds (its size), nearest first; returns how many. The
    // world keeps the list it gathers them in, so a caller asking each frame allocates nothing.
    int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        QueryTriggerInteraction triggers, std::vector<RaycastHit>& results) const;
    std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                                          bool nearestOnly) const;
    std::vector<Ref<Collider>> OverlapSphere(const Vector3& position, float radius, int layerMask,
                                             QueryTriggerInteraction triggers) const;
    std::vector<Ref<Collider>> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                          const Quaternion& orientation, int layerMask,
                                          QueryTriggerInteraction triggers) const;
    std::vector<Ref<Collider>> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                              int layerMask, QueryTriggerInteraction triggers) const;

    // The wireframe of every collider in the world, in world space.
    std::vector<DebugLine> DebugDrawColliders() const;

    // Registration by the components themselves (OnEnable / OnDisable).
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

    // Brings the Bullet world up to date with the components before a query or a step.
    void SyncStructure() const;

    // The Bullet side of a component, for the module's own sources.
    static internal::ColliderState& StateOf(const Collider& collider);
    static internal::BodyState& StateOf(const Rigidbody& body);
    static internal::JointState& StateOf(const Joint& joint);

private:
    struct Impl;

    std::unique_ptr<Impl> m;
    bool m_queriesHitTriggers = true;
};

}  // namespace engine::physics
