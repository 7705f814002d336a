#pragma once

// The Bullet side of colliders, bodies and joints. Only the module's sources include this.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/internal/BodyPool.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine {
class Behaviour;
class GameObject;
class Transform;
}

namespace engine::physics {
class Collider;
class Rigidbody;
class PhysicsWorld;
}  // namespace engine::physics

namespace engine::physics::internal {

// What a Bullet collision object stands for; its user pointer points here.
struct ObjectInfo {
    // The collider of an object of its own (static colliders, triggers, meshes); null for a body.
    Collider* collider = nullptr;
    // The body the object is, or the body an own object's collider is attached to.
    Rigidbody* body = nullptr;
    // Layers of the colliders in the object, one bit each. The rays' layout of the broadphase reads
    // these and `trigger` when it lays a tree out: change them only with the object out of the world.
    uint32_t layers = 0;
    bool dynamic = false;
    bool trigger = false;
    PhysicMaterial::Combine frictionCombine = PhysicMaterial::Combine::Average;
    PhysicMaterial::Combine bounceCombine = PhysicMaterial::Combine::Average;
};

inline const ObjectInfo* InfoOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
}

// The object's combine modes are copied into its user index as well, so that Bullet's per-point
// material callbacks read them from the object at hand. Negative: not set, read the ObjectInfo.
inline int PackCombine(PhysicMaterial::Combine friction, PhysicMaterial::Combine bounce) {
    return static_cast<int>(friction) << 2 | static_cast<int>(bounce);
}
inline PhysicMaterial::Combine FrictionCombineOf(int packed) {
    return static_cast<PhysicMaterial::Combine>(packed >> 2 & 3);
}
inline PhysicMaterial::Combine BounceCombineOf(int packed) {
    return static_cast<PhysicMaterial::Combine>(packed & 3);
}

// A material's values as they reach Bullet.
struct MaterialKey {
    float friction = 0.0f;
    float bounce = 0.0f;
    int combine = 0;
    bool operator==(const MaterialKey&) const = default;
};

// The parameters a collider's Bullet shape was made from; a change rebuilds the shape.
struct ShapeKey {
    std::array<float, 8> values{};
    Vector3 scale;
    const void* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool operator==(const ShapeKey& other) const {
        return values == other.values && mesh == other.mesh && meshVersion == other.meshVersion &&
               SameScale(scale, other.scale);
    }
};

// Each struct keeps what every physics step reads first, side by side: a step walks thousands of
// them, and fields spread over the rest would each cost a cache miss per object.
struct BodyState;

struct ColliderState {
    // ---- Read every step.
    // The body whose compound shape holds this collider, its state, and whether the collider is
    // on the body's own object.
    Rigidbody* compoundOf = nullptr;
    BodyState* compoundState = nullptr;
    bool onBodyObject = false;
    // The collider's kind, kept from when it joined the world.
    uint8_t kind = 0;
    // A compound child's material as last seen, so its body hears of a change.
    std::optional<MaterialKey> material;
    // The body an own object is attached to (a trigger on a body).
    Rigidbody* attachedTo = nullptr;
    // The transform's pose version when the collider was last placed.
    std::optional<uint64_t> seenPose;
    // Whether the last placing found the collider's world pose as the step before left it.
    bool placedStill = false;
    std::optional<ShapeKey> key;
    // Shared with the colliders of the same kind and size.
    std::shared_ptr<btCollisionShape> shape;
    // An object of its own in the world: static colliders, triggers and meshes.
    std::unique_ptr<btCollisionObject> object;
    int appliedLayer = -1;
    // The world's layers version when the layer above was read.
    uint64_t layerRead = ~0ull;
    bool appliedTrigger = false;
    // The body the collider's object moves with, as last looked up, and what that answer rests on:
    // the hierarchy and the bodies in the world.
    Rigidbody* bodyOf = nullptr;
    uint64_t bodyOfHierarchy = ~0ull;
    uint64_t bodyOfBodies = ~0ull;

    // ---- Read when something changed.
    PhysicsWorld* world = nullptr;
    ObjectInfo info;
    // The pose of the shape relative to the body's object (compound children) or the world.
    btTransform pose = btTransform::getIdentity();
    // A mesh collider's scaled copy of its geometry, which its shape points into.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Where the world keeps this collider in its list.
    uint64_t order = 0;
    // The behaviours that may hear this collider's reports (on its object and its body's), and what
    // that answer rests on: the components in the world and the body it moves with.
    std::vector<Ref<Behaviour>> listeners;
    // Per listener, the messages (trigger or collision, enter, stay or exit) its class handles.
    std::vector<uint8_t> listenerMessages;
    // Every message some listener handles.
    uint8_t listenerMask = 0;
    // The places among the listeners of those that handle some message.
    std::vector<uint32_t> handlers;
    // Per message, the place of the one listener that handles it; kNoHandler or kHandlers if none or more.
    static constexpr int32_t kNoHandler = -1;
    static constexpr int32_t kHandlers = -2;
    std::array<int32_t, 6> soleHandler{kNoHandler, kNoHandler, kNoHandler, kNoHandler, kNoHandler, kNoHandler};
    // That one listener itself: while the components in the world are still as of listenersComponents,
    // none of the listeners has been destroyed.
    std::array<Behaviour*, 6> soleListener{};
    std::array<std::string_view, 6> soleListenerType{};
    // An own object stays awake to Bullet until the step of this number has run: it joined the world,
    // or its pairs were made anew, and they are still to be tested.
    uint64_t awakeThroughStep = 0;
    uint64_t listenersComponents = ~0ull;
    const Rigidbody* listenersBody = nullptr;
    // The ids of every component of the objects the listeners were looked for on, in their order.
    std::vector<ObjectId> listenedComponents;
    // The objects from the collider's up to its body's, or to its root without one, as they were when
    // the body was looked up; none kept for a longer way.
    std::array<const GameObject*, 12> bodyOfPath{};
    uint8_t bodyOfPathLength = 0;
    // The transforms from the collider's up to its root as the last placing that asked for its pose
    // found them, each with its write version and local pose, and the world scale those poses give;
    // none kept for a longer way. Whether `pose` is the world pose they give (an object of its own).
    struct WayLink {
        const Transform* transform = nullptr;
        uint64_t writeVersion = 0;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::array<WayLink, 4> way{};
    uint8_t wayLength = 0;
    bool wayPoseHolds = false;
    Vector3 wayScale;
    // Whether the way may be kept at all; without it every placing asks the pose version.
    bool wayKeepable = true;
    // Whether the key's scale compares with itself as a shape's scale (a finite one does).
    bool keyScaleHolds = false;
};

struct BodyState {
    // ---- Read every step, before and after Bullet's.
    BodyPool::Body body;
    // The colliders in the compound, in the world's order.
    std::vector<Collider*> colliders;
    bool compoundDirty = true;
    bool inWorld = false;
    // Whether a collider of the compound lies on another object than the body's, whose own moves
    // the compound must follow.
    bool childColliders = false;
    // A body whose centre of mass and principal axes are its object's own (most single shapes)
    // writes its pose back without a change of frame.
    bool massFrameIsObject = true;
    // Whether the body moved in Bullet's last step or was about to (awake before it).
    bool awakeBeforeStep = true;
    // Whether a collider's material may have changed since the body's surface was last set.
    bool materialDirty = true;
    // Whether anything below was gathered since the last step, and whether it wakes the body.
    bool gathered = false;
    bool wake = false;
    // The body's wheels on the ground in this step's casts.
    int groundedWheels = 0;
    // Settings as last given to Bullet.
    bool appliedKinematic = false;
    bool appliedGravity = true;
    RigidbodyConstraints appliedConstraints = RigidbodyConstraints::None;
    float appliedMass = -1.0f;
    // The transform's write version at which the pose below and the scale were last compared with
    // it, while that version still tells all: only for an object without a parent, whose world
    // pose moves only with its own writes and whose scale a turn cannot change. Empty: compare in
    // full at the next step.
    std::optional<uint64_t> seenPose;
    // The object's pose as last written or read; anything else means code moved it.
    Vector3 lastPosition;
    Quaternion lastRotation = Quaternion::identity();
    Vector3 lastScale = Vector3::one();
    // The velocity at the start of the step, for contact reports.
    Vector3 preStepVelocity;
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    ObjectInfo info;

    // ---- Read when something was gathered or changed.
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> emptyShape;
    uint64_t order = 0;
    // Gathered until the next step.
    Vector3 force;
    Vector3 torque;
    Vector3 impulse;
    Vector3 angularImpulse;
    Vector3 velocityChange;
    Vector3 angularVelocityChange;

    // The mass frame: the body's Bullet origin is the centre of mass, its axes the principal axes.
    std::optional<Vector3> centerOfMass;
    std::optional<Vector3> inertia;
    std::optional<Quaternion> inertiaRotation;
    Vector3 autoCenterOfMass;
    Vector3 autoInertia = Vector3::one();
    Quaternion autoInertiaRotation = Quaternion::identity();
    btTransform objectToBody = btTransform::getIdentity();
    btTransform bodyToObject = btTransform::getIdentity();
    // Advances when the mass frame changes, so joints re-anchor.
    uint64_t frameVersion = 0;

    // Velocities kept while the body is out of the world.
    Vector3 velocity;
    Vector3 angularVelocity;
};

// A joint's limits, drives and springs, read the same way every step to find out whether they changed.
using JointSettingValues = std::array<float, 10>;

enum class JointKind : uint8_t { Other, Hinge, Character };

struct JointState {
    PhysicsWorld* world = nullptr;
    // Found when the joint joins the world, so that the steps need not ask its type.
    JointKind kind = JointKind::Other;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btRigidBody* bodyA = nullptr;
    btRigidBody* bodyB = nullptr;
    uint64_t versionA = 0;
    uint64_t versionB = 0;
    bool enableCollision = false;
    // The joint's settings as last given to Bullet; none before the constraint first gets them.
    std::optional<JointSettingValues> settings;
    uint64_t order = 0;
};

}  // namespace engine::physics::internal
