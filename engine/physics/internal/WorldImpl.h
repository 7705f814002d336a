#pragma once

// The world's own state and the steps it takes each physics step. Only the module's sources include
// this; each concern (bodies, colliders, joints, wheels, queries, contact reports) is defined in a
// source of its own.

#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BoxUpdater.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PairIndex.h"
#include "engine/physics/internal/RayTree.h"
#include "engine/physics/internal/SphereBoxTriggerAlgorithm.h"
#include "engine/physics/internal/State.h"

namespace engine {
class World;
}

namespace engine::physics {

class MeshCollider;

using internal::BodyState;
using internal::ColliderState;
using internal::FromBt;
using internal::InfoOf;
using internal::ObjectInfo;
using internal::ToBt;

struct PhysicsWorld::Impl {
    struct PairFilter final : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const ObjectInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
            const ObjectInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
            if (a == nullptr || b == nullptr) {
                return true;
            }
            return impl->ShouldPair(*a, *b);
        }
    };

    // What the listeners of a collider rest on: the components in the world, the bodies in the
    // world and the hierarchy.
    struct ListenKey {
        uint64_t components = ~0ull;
        uint64_t bodies = ~0ull;
        uint64_t hierarchy = ~0ull;
        bool operator==(const ListenKey&) const = default;
    };

    // A pair of colliders in touch, by instance ids (lower first).
    using PairKey = std::pair<int32_t, int32_t>;
    struct Touch {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        // Seen from a.
        std::vector<ContactPoint> points;
        Vector3 impulseOnA;
    };
    static uint64_t Packed(const PairKey& key) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(key.first)) << 32) | static_cast<uint32_t>(key.second);
    }
    // A pair in touch, kept from step to step while it stays in touch. Its size, a multiple of 32, makes
    // the place of one in the list two instructions away from its number, for the loops over every pair.
    struct alignas(32) Contact {
        PairKey key;
        Ref<Collider> refA;
        Ref<Collider> refB;
        // The step that last saw the pair in touch.
        uint64_t seen = 0;
        // Whether a behaviour on either side may hear the pair; a pair nobody hears gathers no points.
        bool heard = false;
        // The messages a listener on either side handles, as of heardAt.
        uint8_t handled = 0;
        ListenKey heardAt;
        // The bodies the colliders moved with as of heardAt.
        const Rigidbody* heardBodyA = nullptr;
        const Rigidbody* heardBodyB = nullptr;
        // The hearEpoch in which the pair's listeners were last found to be as they are, with the bodies
        // above: while it lasts, they still are.
        uint64_t heardEpoch = 0;
        Touch touch;
    };

    Impl();

    ~Impl();

    // The world's own sources reach the Bullet side of every component many times a step; these
    // are the inline forms of PhysicsWorld::StateOf.
    static ColliderState& StateOf(const Collider& collider) { return *collider.m_state; }
    static BodyState& StateOf(const Rigidbody& body) { return *body.m_state; }
    static internal::JointState& StateOf(const Joint& joint) { return *joint.m_state; }

    bool LayersCollide(uint32_t a, uint32_t b) const;

    bool ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const;

    // ---- Lookups -----------------------------------------------------------------------------------

    static Rigidbody* BodyOfObject(const GameObject& start);

    // The collider a contact point or hit refers to: an own object's collider, a body's one
    // collider, or a compound's child by its index, which is its collider's place in the body's list.
    static Collider* ColliderAt(const btCollisionObject* object, int childIndex);

    static Rigidbody* MovingBodyOf(const Collider& collider);
    // MovingBodyOf for the contact pass, which asks it for every pair each step.
    static Rigidbody* MovingBodyOfState(const ColliderState& s) {
        // Both read, then one taken: no branch in the loops that ask it for every pair.
        Rigidbody* const compound = s.compoundOf;
        Rigidbody* const attached = s.attachedTo;
        return compound != nullptr ? compound : attached;
    }

    // BodyOfObject for the collider's object, looked up again only when the hierarchy or the bodies
    // in the world change.
    Rigidbody* BodyOfCollider(const Collider& collider);
    // BodyOfCollider for a collider being placed that may have been reparented: looked up again
    // unless the way up to its body is the same.
    Rigidbody* LookUpPlacedBody(const Collider& collider, ColliderState& s, uint64_t hierarchy);
    // Whether the objects from the collider's up to its body's (or its root's) are those of the lookup.
    static bool PathKept(const Collider& collider, const ColliderState& s);
    static void KeepPath(const Collider& collider, ColliderState& s);
    // What became of the collider's kept way up to its root since it was kept: other objects (or
    // none kept), a local pose of it written with other values, written with the same bits only,
    // or not written at all.
    enum class WayChange : uint8_t { kChanged, kRewritten, kUntouched };
    static WayChange CompareWay(const Collider& collider, const ColliderState& s);
    // Keeps the way as it is now; false, keeping none, when it is longer than kept.
    static bool KeepWay(const Collider& collider, ColliderState& s);

    // ---- Shapes ------------------------------------------------------------------------------------

    // The parameters of a collider in the world (its kind as kept when it joined).
    static internal::ShapeKey KeyOf(const Collider& collider, const Vector3& scale);
    // Whether `key == KeyOf(collider, key.scale)` for a key this collider's KeyOf made, found without
    // making one: its numbers are the collider's (the scale is compared apart).
    static bool KeyHolds(const internal::ShapeKey& key, const Collider& collider);

    static Vector3 CenterOf(const Collider& collider);

    static void BuildMesh(const MeshCollider& collider, ColliderState& s, const Vector3& scale);

    // What a primitive shape is made from, bit for bit: a kind and up to four numbers.
    struct ShapeParams {
        std::array<uint32_t, 5> bits{};
        bool operator<(const ShapeParams& other) const { return bits < other.bits; }
        static ShapeParams Of(uint32_t kind, std::initializer_list<float> values) {
            ShapeParams params;
            params.bits[0] = kind;
            size_t i = 1;
            for (const float value : values) {
                params.bits[i++] = std::bit_cast<uint32_t>(value);
            }
            return params;
        }
    };

    // The shape of these parameters that colliders already use, or a new one from `make`. Bullet
    // reads every body's shape each step; a thousand boxes of one size sharing one shape keep it
    // in the cache. The colliders are told apart by the objects and compounds holding the shapes.
    std::shared_ptr<btCollisionShape> SharedShape(const ShapeParams& params,
                                                  const std::function<std::unique_ptr<btCollisionShape>()>& make);

    // Makes the collider's Bullet shape, scaled; none for an empty or degenerate collider.
    void BuildShape(const Collider& collider, ColliderState& s, const Vector3& scale);

    static const PhysicMaterial& MaterialOf(const Collider& collider);

    // Whether the collider's material values changed since the last call.
    static bool MaterialChanged(const Collider& collider, ColliderState& s);

    static void ApplyMaterial(const Collider& collider, btCollisionObject& object, ObjectInfo& info);

    // Gives the object its shape. An object that stands for one collider alone also carries that
    // collider's instance id in its second user index (-1 otherwise) and whether it is a trigger
    // in its third, so the contact pass tells its pairs from Bullet's own memory, next to each
    // other in it.
    static void HoldShape(btCollisionObject& object, btCollisionShape* shape, const Collider* single);

    // ---- Own objects: static colliders, triggers, meshes ------------------------------------------

    void RemoveOwnObject(ColliderState& s);
    void WakeOverlapping(const btCollisionObject& object);
    // Empties the contact points of every pair the object is in, before the next step: the objects of one
    // sync are gathered and their pairs found in one pass over Bullet's manifolds (a sensor stretched with
    // speed is resized every step; a pass each would grow with the square of the scene).
    void ForgetContactPoints(const btCollisionObject& object);
    void ForgetPendingContactPoints();
    std::vector<const btCollisionObject*> pointsToForget;

    static btTransform WorldPoseOf(const Collider& collider);
    // `scale`: the transform's world scale, read at its present pose.
    static btTransform WorldPoseOf(const Collider& collider, const Vector3& scale);

    void AddOwnObject(Collider& collider, ColliderState& s, Rigidbody* attached);

    // Whether the pose changed.
    bool UpdateOwnPose(const Collider& collider, ColliderState& s, const Vector3& scale);

    // Bullet tests a pair only while one side is awake. A solid static counts as awake only in a step
    // that moved it (or the first after it came), as Bullet's own static bodies sleep: a body asleep on
    // it is not tested again each step, nor its box recomputed. A trigger of its own keeps testing the
    // bodies asleep inside it; a trigger on a body sleeps while its body does and stays where it is.
    void SettleActivation(const Collider& collider, ColliderState& s, bool moved) const;
    // The object joined the world again (or for the first time): its box and a step awake.
    void Rejoined(ColliderState& s);
    // updateSingleAabb with the same pairs, found without offering the cache those it holds. The filter
    // reads only what an object is given as it joins the world, and the layer table, whose change
    // makes every pair anew at the end of the next sync.
    void RenewBox(btCollisionObject& object) { boxUpdater.Update(world, broadphase, object, !filterDirty); }
    internal::BoxUpdater boxUpdater;

    // ---- Compound children -------------------------------------------------------------------------

    // The collider's pose in its body's object frame (the object's origin and rotation, world units).
    // It is built from the local poses in between, so a moving body does not make it wobble.
    static btTransform PoseInBody(const Collider& collider, const Rigidbody& body);

    void DetachFromCompound(Collider& collider, ColliderState& s);

    void AttachToCompound(Collider& collider, ColliderState& s, Rigidbody& body);

    // ---- Colliders each step -----------------------------------------------------------------------

    // Whether the collider's object moved since the collider was placed only because the body whose
    // compound holds it wrote its pose back.
    static bool MovedOnlyByItsBody(const Collider& collider, const ColliderState& s);

    void PlaceCollider(Collider& collider);

    // A child collider that moved relative to its body moves in the compound.
    // `bodyStill`: the body's object kept its world pose since the last step.
    void UpdateChildPoses(Rigidbody& body, bool bodyStill);

    // ---- Bodies ------------------------------------------------------------------------------------

    void RemoveBodyFromWorld(BodyState& b);

    void AddBodyToWorld(BodyState& b);

    static Vector3 ScaledCenterOfMass(const BodyState& b, const Vector3& scale);

    // Places the body's Bullet origin at its centre of mass, along its principal axes.
    static void ApplyMassFrame(Rigidbody& body, BodyState& b);

    static void ApplyMass(const Rigidbody& body, BodyState& b);

    // Gathers the body's colliders into a new compound and derives the centre and inertia from them.
    void RebuildCompound(Rigidbody& body, BodyState& b);

    // A compound costs Bullet more in every pair test than the shape it holds.
    static void UseSingleShapeIfPossible(BodyState& b);

    static Vector3 AxisFactor(RigidbodyConstraints constraints, RigidbodyConstraints x,
                              RigidbodyConstraints y, RigidbodyConstraints z);

    void ApplySettings(Rigidbody& body, BodyState& b);

    // Reads a pose that code wrote into the transform (or asked for with MovePosition).
    void ReadPose(Rigidbody& body, BodyState& b);

    // Whether the object's pose is still the one the body last compared or wrote.
    static bool Unmoved(const Transform& t, const BodyState& b);
    static bool PoseAsLeft(const Transform& t, const BodyState& b);

    static void RememberVersion(const Transform& t, BodyState& b);

    void SyncBody(Rigidbody& body);

    void CreateBody(Rigidbody& body, BodyState& b);

    void DestroyBody(Rigidbody& body, BodyState& b);

    // ---- Forces ------------------------------------------------------------------------------------

    static void ApplyPending(const Rigidbody& body, BodyState& b, float step);

    // Writes the body's pose into its transform, and remembers it to tell code's writes from ours.
    // A body asleep before and after the step, whose object nobody moved, has nothing to write back.
    static void WriteBack(const Rigidbody& body, BodyState& b);

    static void WritePose(const Rigidbody& body, Transform& t, BodyState& b);

    static void RememberPose(const Transform& t, BodyState& b);

    static int Depth(const GameObject& object);

    // Parents first, so a body under another body's object ends where its own body is. Sorted again
    // only when a body comes or goes or the hierarchy changes, not every step.
    const std::vector<Rigidbody*>& BodiesByDepth();

    std::vector<Rigidbody*> SortByDepth() const;

    // ---- Joints ------------------------------------------------------------------------------------

    void RemoveConstraint(internal::JointState& j);

    static btTransform JointFrame(const Joint& joint);

    void BuildConstraint(Joint& joint, internal::JointState& j, BodyState& a, BodyState* b);

    static internal::JointSettingValues JointSettings(const Joint& joint, internal::JointKind kind);

    static void ApplyJointSettings(const Joint& joint, btGeneric6DofSpring2Constraint& c);

    void SyncJoint(Joint& joint);
    static Rigidbody* OwnBodyOf(const Joint& joint, internal::JointState& j);

    // ---- Queries -----------------------------------------------------------------------------------

    struct QueryFilter {
        uint32_t layers = ~0u;
        bool hitTriggers = true;
        // A wheel's own body.
        const Rigidbody* ignoreBody = nullptr;

        // A query's filter: `global` is the world's rule, which `UseGlobal` stands for.
        static QueryFilter Of(int layerMask, QueryTriggerInteraction triggers, bool global) {
            QueryFilter filter;
            filter.layers = static_cast<uint32_t>(layerMask);
            filter.hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                                     ? global
                                     : triggers == QueryTriggerInteraction::Collide;
            return filter;
        }

        bool Accepts(const btCollisionObject* object) const {
            const ObjectInfo* info = InfoOf(object);
            if (info == nullptr || (info->layers & layers) == 0) {
                return false;
            }
            if (ignoreBody != nullptr && info->body == ignoreBody) {
                return false;
            }
            return hitTriggers || !info->trigger;
        }
        bool Accepts(const Collider& collider) const {
            return (layers & (1u << collider.layer())) != 0 && (hitTriggers || !collider.isTrigger);
        }
    };

    static RaycastHit MakeHit(Collider& collider, const Vector3& point, const Vector3& normal,
                              float distance);

    // What the ray and the sweep callbacks share: the filter, and keeping the nearest hit or all of them.
    struct HitList {
        QueryFilter filter;
        float length = 0.0f;
        bool nearestOnly = false;
        std::vector<RaycastHit> hits;

        // The collider that a result hit, when the filter takes it.
        Collider* Accepted(const btCollisionObject* object,
                           const btCollisionWorld::LocalShapeInfo* shape) const {
            Collider* collider = ColliderAt(object, shape ? shape->m_triangleIndex : -1);
            return collider != nullptr && filter.Accepts(*collider) ? collider : nullptr;
        }
        static Vector3 WorldNormal(const btCollisionObject* object, const btVector3& normal,
                                   bool inWorldSpace) {
            return Vector3::Normalize(
                FromBt(inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal));
        }
        // The nearest hit so far, kept bare: only the last one becomes a hit.
        Collider* nearest = nullptr;
        Vector3 nearestPoint;
        Vector3 nearestNormal;
        float nearestDistance = 0.0f;

        // Keeping only the nearest hit lowers the fraction up to which Bullet goes on reporting.
        void Keep(Collider& collider, const Vector3& point, const Vector3& normal, float distance,
                  btScalar fraction, btScalar& closestFraction) {
            if (nearestOnly) {
                nearest = &collider;
                nearestPoint = point;
                nearestNormal = normal;
                nearestDistance = distance;
                closestFraction = fraction;
            } else {
                hits.push_back(MakeHit(collider, point, normal, distance));
            }
        }
        std::optional<RaycastHit> Nearest() const {
            if (nearest == nullptr) {
                return std::nullopt;
            }
            return MakeHit(*nearest, nearestPoint, nearestNormal, nearestDistance);
        }
        // Every hit kept, the nearest first.
        std::vector<RaycastHit> TakeHits() {
            if (nearestOnly) {
                std::vector<RaycastHit> one;
                if (nearest != nullptr) {
                    one.push_back(MakeHit(*nearest, nearestPoint, nearestNormal, nearestDistance));
                }
                return one;
            }
            SortHits(hits);
            return std::move(hits);
        }
    };

    struct RayHits final : btCollisionWorld::RayResultCallback, HitList {
        Vector3 from;
        Vector3 direction;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            Collider* collider = Accepted(result.m_collisionObject, result.m_localShapeInfo);
            if (collider == nullptr) {
                return m_closestHitFraction;
            }
            const float distance = result.m_hitFraction * length;
            Keep(*collider, from + direction * distance,
                 WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace), distance,
                 result.m_hitFraction, m_closestHitFraction);
            m_collisionObject = result.m_collisionObject;
            return m_closestHitFraction;
        }
    };

    struct SweepHits final : btCollisionWorld::ConvexResultCallback, HitList {
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            // The sphere started inside this collider.
            if (result.m_hitFraction <= 0.0f) {
                return m_closestHitFraction;
            }
            Collider* collider = Accepted(result.m_hitCollisionObject, result.m_localShapeInfo);
            if (collider == nullptr) {
                return m_closestHitFraction;
            }
            Keep(*collider, FromBt(result.m_hitPointLocal),
                 WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace),
                 result.m_hitFraction * length, result.m_hitFraction, m_closestHitFraction);
            return m_closestHitFraction;
        }
    };

    struct OverlapHits final : btCollisionWorld::ContactResultCallback {
        QueryFilter filter;
        const btCollisionObject* query = nullptr;
        std::vector<Collider*> found;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            const bool otherIsB = a->getCollisionObject() == query;
            const btCollisionObjectWrapper* other = otherIsB ? b : a;
            // A compound's child comes with its index in the compound.
            Collider* collider = ColliderAt(other->getCollisionObject(), otherIsB ? indexB : indexA);
            if (collider != nullptr && filter.Accepts(*collider)) {
                found.push_back(collider);
            }
            return 0;
        }
    };

    static void SortHits(std::vector<RaycastHit>& hits);

    std::vector<RaycastHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    const QueryFilter& filter, bool nearestOnly);

    // The nearest hit of a ray, found without a list.
    std::optional<RaycastHit> CastRayNearest(const Vector3& origin, const Vector3& direction, float maxDistance,
                                             const QueryFilter& filter);
    // Whether the ray hits anything; its nearest hit made into `hit` only when `hit` is not null.
    bool CastRayNearestInto(const Vector3& origin, const Vector3& direction, float maxDistance,
                            const QueryFilter& filter, RaycastHit* hit);

    // As many of the nearest hits as `results` holds, nearest first; returns how many. The hits are
    // gathered in a list kept for the next ray, so a caller asking each frame allocates nothing.
    int CastRayInto(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
                    std::vector<RaycastHit>& results);
    std::vector<RaycastHit> keptRayHits;
    // A ray's nearest hit, bare: none when `collider` is null.
    struct NearestHit {
        Collider* collider = nullptr;
        Vector3 point;
        Vector3 normal;
        float distance = 0.0f;
    };
    // The broadphase's trees as rays walk them.
    internal::RayTree rayTree;

    // Runs the ray through the world into `hits` (set up but for its ends); false for a ray of no length
    // or direction.
    bool TraceRay(const Vector3& origin, const Vector3& direction, float maxDistance, RayHits& hits);

    std::vector<RaycastHit> CastSphere(const Vector3& origin, float radius, const Vector3& direction,
                                       float maxDistance, const QueryFilter& filter, bool nearestOnly);

    std::vector<Ref<Collider>> Overlap(btCollisionShape& shape, const btTransform& pose,
                                       const QueryFilter& filter);

    // ---- Wheels ------------------------------------------------------------------------------------

    struct WheelCast {
        WheelCollider* wheel = nullptr;
        Rigidbody* body = nullptr;
        NearestHit hit;
        float rayLength = 0.0f;
        // Where the ray started and the body's up, as the cast read them: nothing moves before the drive.
        Vector3 anchor;
        Vector3 up;
    };

    static bool Asleep(const BodyState& b);
    // A body asleep whose wheel has a motor's torque wakes to be driven.
    void WakeDrivenBodies();
    // A sleeping body's wheels are not cast.
    void CastWheels(std::vector<WheelCast>& casts);
    // The rays of wheels of one filter, at most kRayBatch, each's nearest hit as CastRayNearest finds
    // it, walked through the trees at once. A tree changed since it was last laid out is walked as it
    // stands: the wheels' rays come between the sync and the step, which changes the trees again before
    // other rays.
    static constexpr size_t kRayBatch = 16;
    void CastWheelRays(std::span<WheelCast> casts, const QueryFilter& filter);
    // The layers a wheel's ray takes.
    uint32_t WheelLayers(const WheelCollider& wheel) const;
    // This step's casts, kept so that the steps allocate nothing once the wheels are known.
    std::vector<WheelCast> wheelCasts;

    static void DriveWheel(WheelCast& cast, int groundedOnBody, float step);

    void SyncWheels(float step);

    // ---- The step and its reports -----------------------------------------------------------------

    void RefreshAllPairs();

    // With a step, each body's gathered forces and pushes go to Bullet right after its sync.
    void Sync(std::optional<float> pendingStep = std::nullopt);

    enum class Phase { Enter, Stay, Exit };
    // A report stands for a pair of this step's contacts, which stay as they are until the next step's
    // gathering: its colliders, points and impulse are read from there as it is delivered.
    struct Report {
        uint32_t contact = 0;
        Phase phase = Phase::Enter;
        bool trigger = false;
        // A stay nobody handled as the reports were collected is delivered only if components changed since
        // the reports were collected.
        bool deferred = false;
        // The bit of its message (trigger or collision, and its phase), as the listeners' masks hold it.
        uint8_t message = 0;
        // As of the collecting; a trigger's reports carry none.
        Vector3 velocityA;
        Vector3 velocityB;
        // The contact's place in the report order.
        uint32_t order = 0;
    };
    // Makes a new report that of the contact at `index`, whose colliders are `a` and `b`.
    void FillReport(Report& report, size_t index, Phase phase, const Collider& a, const Collider& b) const;
    // As of the collecting of the step's reports.
    uint64_t reportsComponents = 0;
    // How many pairs of the report order were in touch before the step: the rest entered in it.
    size_t reportsKnown = 0;
    // Whether the contact at the order's place `order` stays as a trigger's pair that no listener handled
    // the stay of as the reports were collected; such a stay is left out of the list.
    bool UnheardTriggerStay(size_t order) const;
    // Delivers the stays left out of the list at the order's places [from, to), as the list would have
    // if they were in it; false if a handler ran a step, which ends the delivery.
    bool DeliverLeftOutStays(size_t from, size_t to, uint64_t step);
    // Delivers one report; false if a handler ran a step.
    // `asCollected`: whether no component came or went since the reports were collected.
    bool DeliverReport(const Report& report, uint64_t step, const World& world, bool asCollected);
    // Gathers the points of a known pair between two objects of one collider each, and its key; whether it
    // is in touch.
    bool GatherKnownPoints(const btPersistentManifold& manifold, Contact& contact, bool zeroFirst);
    // Adds a point of the manifold to the contact's, seen from its first collider.
    static void AddPoint(Contact& contact, const btManifoldPoint& point, bool zeroFirst);
    // The list the reports are collected in, kept from step to step.
    std::vector<Report> reportBuffer;

    static Vector3 VelocityOf(const Collider& collider);

    // The behaviours on the collider's object and on its body's that are not physics components,
    // enabled or not, looked up again only when components come or go or the body changes.
    const std::vector<Ref<Behaviour>>& ListenersOf(const Collider& collider);

    bool Heard(const Collider& a, const Collider& b) {
        return !ListenersOf(a).empty() || !ListenersOf(b).empty();
    }

    // The messages a listener on either side handles (collision or trigger, each phase).
    uint8_t Handled(const Collider& a, const Collider& b);

    // Finds every pair in touch after the step, marks it seen and gathers its points; pairs new to
    // touch are appended.
    void GatherTouches();
    // Gathers one manifold's pairs in touch, and appends their keys to gatherKeys.
    void GatherManifold(const btPersistentManifold& manifold);
    struct PointPair;
    // A manifold between two objects of one collider each, whose pair was in touch at the last
    // step and gathers no points (nobody hears it, or it is a trigger's), is only marked seen.
    // No: the manifold takes the full way; Marked: its pair, if in touch, is marked seen; Gathered: its pair
    // is in touch and its points and key were gathered.
    enum class Known : uint8_t { No, Marked, Gathered };
    Known MarkSeenIfKnown(const btPersistentManifold& manifold, int index);
    // MarkSeenIfKnown for the manifold most are, told apart in a few reads: its pair at the contact it had
    // at the last step, heard as of this step. False, with nothing changed, for others. `place` is the
    // manifold's in manifoldContacts, `known` the contacts now, `last` its resting slot at `index`.
    // `way` holds this step's number and hear epoch and the manifold's number of points.
    struct RestingManifold;
    struct PlainWay {
        uint64_t step = 0;
        uint64_t epoch = 0;
        int points = 0;
    };
    bool MarkSeenIfPlain(const btPersistentManifold& manifold, uint32_t place, std::span<Contact> known,
                         RestingManifold& last, int index, const PlainWay& way);
    // Gathers the points of a heard solid pair known to MarkSeenIfPlain, as MarkSeenIfKnown would; false,
    // with nothing changed, if its layers do not collide.
    bool GatherHeardSolid(const btPersistentManifold& manifold, Contact& contact, bool zeroFirst, int index);
    // Every manifold but those: resting, known to MarkSeenIfKnown, or gathered the full way.
    void GatherUncommon(const btPersistentManifold& manifold, int index);
    // By the manifold's place in the dispatcher's list, the place of the contact its pair had last.
    std::vector<uint32_t> manifoldContacts;
    // The pair of colliders at a manifold's children (-1 for objects of one shape), and its contact.
    PointPair PairAt(const btPersistentManifold& manifold, int index0, int index1);
    // LayersCollide for the layers of two objects, most often each one collider's single layer.
    bool ObjectLayersCollide(uint32_t a, uint32_t b) const;
    bool PairLayersCollide(const btPersistentManifold& manifold, const Collider& c0, const Collider& c1,
                           bool objectsOfOneShape) const;
    // A manifold between two objects that sleep, as the last gathering left it, and the pairs in touch
    // it held. Bullet works on a manifold only while one of its objects is awake; one whose objects slept
    // through the step since holds the same points, and its pairs keep the points gathered then.
    struct RestingManifold {
        const btPersistentManifold* manifold = nullptr;
        const btCollisionObject* body0 = nullptr;
        const btCollisionObject* body1 = nullptr;
        uint64_t step = 0;
        uint64_t pairsVersion = 0;
        ListenKey heardAt;
        uint32_t firstKey = 0;
        uint32_t keyCount = 0;
    };
    // Marks the manifold's pairs seen if it is a resting one.
    bool KeepResting(const btPersistentManifold& manifold, int index);
    // A pair gathered from a resting manifold, and where its contact was then.
    struct RestingPair {
        PairKey key;
        size_t contact = 0;
    };
    // Remembers a manifold whose objects both sleep, with the pairs gathered from it from `firstKey` on.
    void RememberResting(const btPersistentManifold& manifold, int index, size_t firstKey);
    // By the manifold's place in the dispatcher's list (which stays while no manifold comes or goes), the
    // manifolds of the last gathering; their pairs' keys, one list for all, in gatherKeys.
    std::vector<RestingManifold> resting;
    std::vector<RestingPair> restingKeys;
    std::vector<RestingPair> gatherKeys;
    // Advances when pairs may have been made anew with empty manifolds at an address used before: a body
    // left the world or its compound changed, or every pair was refreshed.
    uint64_t pairsVersion = 0;
    // Forgets the pairs whose end was reported in the last step.
    void DropEndedContacts();
    // Empties a contact's place for a pair to come.
    void FreeContact(uint32_t index);
    // Whether what the pair's listeners hear is still as of its heardAt, which then becomes this step's.
    bool HeardStill(Contact& contact) const;
    // Asks the pair's listeners again what they hear, as of this step.
    void Rehear(Contact& contact);
    // The index of the pair's contact, appending one for a pair new to touch.
    size_t ContactFor(const PairKey& key, Collider* a, Collider* b, bool trigger);
    // Pairs keep the order in which they came into touch, so identical runs report in the same order;
    // only the pairs that entered in this step are sorted, by key, among themselves.
    void CollectReports(std::vector<Report>& reports);
    // Notes a pair no longer in touch at `order` in the report order, and lists its exit if heard.
    void ListExit(uint32_t place, size_t order, std::vector<Report>& reports);
    // Collects the step's reports and delivers them.
    void DeliverReports();

    // A collider that left the world (disabled, destroyed) ends its contacts without a report, and so
    // does a pair that nobody hears.
    void AddExit(size_t index, std::vector<Report>& reports);

    Collision MakeCollision(const Report& report, bool forA) const;

    // Delivers the report to one side, `self`, if a listener there may handle its message; false if none
    // may, and nothing ran. `components` is the world's components version now.
    bool DeliverSide(const Report& report, bool forA, Collider& self, Collider& other, uint8_t message,
                     uint64_t components);
    // Calls the handlers of the message among the listeners of one side.
    void DeliverTo(const Report& report, bool forA, const ColliderState& s, Collider& other, uint8_t message);
    // DeliverTo for a side with more than one handler of the message.
    void DeliverToSeveral(const Report& report, bool forA, const ColliderState& s, Collider& other, uint8_t message);
    // Calls the side's one active handler of the report's message.
    void CallOne(const Report& report, bool forA, Behaviour& only, Collider& other);
    void CallCollisionOf(const Report& report, bool forA, Behaviour& only);
    // How many of the side's listeners that handle the message are active, up to two; `only` the last found.
    static size_t FindHandlers(const ColliderState& s, uint8_t message, Behaviour*& only);
    // Calls two or more handlers, each if still active when its turn comes.
    void DeliverToAll(const Report& report, bool forA, const ColliderState& s, Collider& other, uint8_t message);
    static void CallTrigger(Behaviour& behaviour, Phase phase, Collider& other);
    // With the behaviour's type name, as its exception would be logged with.
    static void CallTrigger(Behaviour& behaviour, std::string_view type, Phase phase, Collider& other);
    static void CallCollision(Behaviour& behaviour, Phase phase, const Collision& collision);
    // The one handler of a side for a trigger's message, if it is active.
    static void CallSoleTrigger(Behaviour& behaviour, std::string_view type, Phase phase, Collider& other);
    void CallCollisionIfActive(const Report& report, bool forA, Behaviour& only);
    // The handlers found for a delivery, kept from one delivery to the next so that a delivery allocates
    // nothing once they have grown: one list a level, as a handler may set off a delivery of its own.
    std::deque<std::vector<Ref<Behaviour>>> listenerLists;
    size_t listenerDepth = 0;

    void Step(float step);

    // Order of registration, which identical runs repeat.
    uint64_t NextOrder() { return nextOrder++; }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // A trigger against a sphere or a box needs only whether they touch.
    internal::SphereBoxTriggerAlgorithm::CreateFunc sphereBoxTriggers{
        *configuration.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)};
    internal::SphereBoxTriggerAlgorithm::CreateFunc boxSphereTriggers{
        *configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE)};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    std::array<uint32_t, 32> collisionMask{};

    std::shared_ptr<internal::BodyPool> bodyPool = std::make_shared<internal::BodyPool>();
    std::vector<Collider*> colliders;
    std::map<ShapeParams, std::weak_ptr<btCollisionShape>> sharedShapes;
    // The table's size when last cleared of shapes nobody uses.
    size_t sharedShapesLive = 0;
    std::vector<WheelCollider*> wheels;
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    uint64_t nextOrder = 1;
    // Advances whenever a body comes into the world or leaves it.
    uint64_t bodiesVersion = 0;
    bool structureDirty = true;
    bool filterDirty = false;
    // Pairs in touch after the last step, each in a place of its own while it lasts (the places of ended
    // ones are given to pairs that come later), where each one is, and their places in the order they are
    // reported.
    std::vector<Contact> contacts;
    std::vector<uint32_t> freeContacts;
    std::vector<uint32_t> contactOrder;
    // The places in that order of the pairs that ended in the last step, in order.
    std::vector<uint32_t> endedOrders;
    internal::PairIndex contactIndex;
    uint64_t contactStep = 0;
    // As of this step's gathering.
    ListenKey listenKey;
    // Advances whenever the components in the world, the bodies in it or the body or compound of a collider
    // change: a pair's listeners rest on nothing else (a change of the hierarchy changes them only by moving
    // a collider to another body).
    uint64_t hearEpoch = 0;
    std::array<uint64_t, 3> hearKey{~0ull, ~0ull, ~0ull};
    // Advances whenever a collider's body of its own or compound is set.
    uint64_t attachmentsVersion = 0;
    std::vector<Rigidbody*> byDepth;
    uint64_t byDepthHierarchy = 0;
    bool byDepthStale = true;
};

}  // namespace engine::physics
