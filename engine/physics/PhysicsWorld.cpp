#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/State.h"

namespace engine::physics {

using internal::BodyState;
using internal::ColliderState;
using internal::FromBt;
using internal::ObjectInfo;
using internal::ToBt;

namespace {

// Points this far apart still count as touching: Bullet keeps points a little beyond contact.
constexpr float kContactSlop = 0.01f;
// Bullet cannot cast infinite rays.
constexpr float kMaxQueryDistance = 1.0e5f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

const ObjectInfo* InfoOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
}

int CombineRank(PhysicMaterial::Combine mode) {
    switch (mode) {
        case PhysicMaterial::Combine::Average:
            return 0;
        case PhysicMaterial::Combine::Minimum:
            return 1;
        case PhysicMaterial::Combine::Multiply:
            return 2;
        case PhysicMaterial::Combine::Maximum:
            return 3;
    }
    return 0;
}

// Two surfaces combine their values by the stronger of their two modes.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (ia == nullptr || ib == nullptr) {
        return a->getFriction() * b->getFriction();
    }
    const auto mode = CombineRank(ia->frictionCombine) >= CombineRank(ib->frictionCombine)
                          ? ia->frictionCombine
                          : ib->frictionCombine;
    return PhysicMaterial::CombineValues(mode, a->getFriction(), b->getFriction());
}

btScalar CombineBounce(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (ia == nullptr || ib == nullptr) {
        return a->getRestitution() * b->getRestitution();
    }
    const auto mode = CombineRank(ia->bounceCombine) >= CombineRank(ib->bounceCombine) ? ia->bounceCombine
                                                                                       : ib->bounceCombine;
    return PhysicMaterial::CombineValues(mode, a->getRestitution(), b->getRestitution());
}

float Volume(const Collider& collider, const Vector3& scale) {
    const Vector3 s(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
    switch (collider.kind()) {
        case Collider::Kind::Box: {
            const Vector3 size = static_cast<const BoxCollider&>(collider).size;
            return std::abs(size.x * s.x * size.y * s.y * size.z * s.z);
        }
        case Collider::Kind::Sphere: {
            const float r = static_cast<const SphereCollider&>(collider).radius * std::max({s.x, s.y, s.z});
            return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
        }
        case Collider::Kind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const int axis = std::clamp(capsule.direction, 0, 2);
            const float r = capsule.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float cylinder = std::max(capsule.height * s[axis] - 2.0f * r, 0.0f);
            return std::numbers::pi_v<float> * r * r * (cylinder + 4.0f / 3.0f * r);
        }
        default:
            return 0.0f;
    }
}

std::vector<Ref<Behaviour>> ListenersOf(const Collider& collider, const Rigidbody* body) {
    std::vector<Ref<Behaviour>> listeners;
    auto collect = [&](const GameObject& object) {
        for (const auto& component : object.components()) {
            Component* const c = component.get();
            auto* behaviour = detail::ComponentAs<Behaviour>(c);
            // The physics components themselves do not listen.
            if (behaviour == nullptr || !behaviour->isActiveAndEnabled() || detail::ComponentAs<Collider>(c) ||
                detail::ComponentAs<Rigidbody>(c) || detail::ComponentAs<Joint>(c)) {
                continue;
            }
            listeners.emplace_back(behaviour);
        }
    };
    collect(collider.gameObject());
    if (body != nullptr && &body->gameObject() != &collider.gameObject()) {
        collect(body->gameObject());
    }
    return listeners;
}

// Collects the wireframe Bullet draws.
class LineCollector final : public btIDebugDraw {
public:
    explicit LineCollector(std::vector<DebugLine>& lines) : m_lines(lines) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        m_lines.push_back({FromBt(from), FromBt(to), Color(color.x(), color.y(), color.z(), 1.0f)});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { m_mode = mode; }
    int getDebugMode() const override { return m_mode; }

private:
    std::vector<DebugLine>& m_lines;
    int m_mode = DBG_DrawWireframe;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// State of the world.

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
    struct Remembered {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
    };

    Impl() {
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Moved statics update their own boxes; the rest do not need a pass over every object.
        world.setForceUpdateAllAabbs(false);
        collisionMask.fill(~0u);
        gCalculateCombinedFrictionCallback = &CombineFriction;
        gCalculateCombinedRestitutionCallback = &CombineBounce;
    }

    ~Impl() {
        // Components normally leave before the world does; whatever is left must not dangle.
        for (int i = world.getNumConstraints() - 1; i >= 0; --i) {
            world.removeConstraint(world.getConstraint(i));
        }
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* object = world.getCollisionObjectArray()[i];
            if (auto* body = btRigidBody::upcast(object)) {
                world.removeRigidBody(body);
            } else {
                world.removeCollisionObject(object);
            }
        }
    }

    bool LayersCollide(uint32_t a, uint32_t b) const {
        for (int layer = 0; a != 0; ++layer, a >>= 1) {
            if ((a & 1u) != 0 && (collisionMask[static_cast<size_t>(layer)] & b) != 0) {
                return true;
            }
        }
        return false;
    }

    bool ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const {
        if (a.body != nullptr && a.body == b.body) {
            return false;
        }
        if (!LayersCollide(a.layers, b.layers)) {
            return false;
        }
        if (a.trigger || b.trigger) {
            return a.body != nullptr || b.body != nullptr;
        }
        return a.dynamic || b.dynamic;
    }

    // ---- Lookups -----------------------------------------------------------------------------------

    static Rigidbody* BodyOfObject(const GameObject& start) {
        for (const GameObject* object = &start; object != nullptr; object = object->parent()) {
            for (const auto& component : object->components()) {
                if (auto* body = detail::ComponentAs<Rigidbody>(component.get())) {
                    if (StateOf(*body).world != nullptr) {
                        return body;
                    }
                }
            }
        }
        return nullptr;
    }

    // The collider a contact point or hit refers to: an own object's collider, or a compound's child.
    static Collider* ColliderAt(const btCollisionObject* object, int childIndex) {
        const ObjectInfo* info = InfoOf(object);
        if (info == nullptr) {
            return nullptr;
        }
        if (info->collider != nullptr) {
            return info->collider;
        }
        const btCollisionShape* shape = object->getCollisionShape();
        if (!shape->isCompound()) {
            // A body of one collider that needs no offset holds that collider's shape directly.
            return static_cast<Collider*>(shape->getUserPointer());
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) {
            return nullptr;
        }
        return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }

    static Rigidbody* MovingBodyOf(const Collider& collider) {
        const ColliderState& s = StateOf(collider);
        return s.compoundOf != nullptr ? s.compoundOf : s.attachedTo;
    }

    // ---- Shapes ------------------------------------------------------------------------------------

    static internal::ShapeKey KeyOf(const Collider& collider, const Vector3& scale) {
        internal::ShapeKey key;
        key.scale = scale;
        auto put = [&](std::initializer_list<float> values) {
            std::copy(values.begin(), values.end(), key.values.begin());
        };
        switch (collider.kind()) {
            case Collider::Kind::Box: {
                const auto& box = static_cast<const BoxCollider&>(collider);
                put({0, box.center.x, box.center.y, box.center.z, box.size.x, box.size.y, box.size.z});
                break;
            }
            case Collider::Kind::Sphere: {
                const auto& sphere = static_cast<const SphereCollider&>(collider);
                put({1, sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius});
                break;
            }
            case Collider::Kind::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(collider);
                put({2, capsule.center.x, capsule.center.y, capsule.center.z, capsule.radius, capsule.height,
                     static_cast<float>(capsule.direction)});
                break;
            }
            case Collider::Kind::Mesh: {
                const auto& mesh = static_cast<const MeshCollider&>(collider);
                put({3});
                key.mesh = mesh.sharedMesh.get();
                key.meshVersion = mesh.sharedMesh ? mesh.sharedMesh->version() : 0;
                break;
            }
            case Collider::Kind::Wheel:
                break;
        }
        return key;
    }

    static Vector3 CenterOf(const Collider& collider) {
        switch (collider.kind()) {
            case Collider::Kind::Box:
                return static_cast<const BoxCollider&>(collider).center;
            case Collider::Kind::Sphere:
                return static_cast<const SphereCollider&>(collider).center;
            case Collider::Kind::Capsule:
                return static_cast<const CapsuleCollider&>(collider).center;
            default:
                return Vector3::zero();
        }
    }

    static void BuildMesh(const MeshCollider& collider, ColliderState& s, const Vector3& scale) {
        s.meshVertices.clear();
        s.meshIndices.clear();
        const Mesh& mesh = *collider.sharedMesh;
        for (const Vector3& v : mesh.vertices) {
            s.meshVertices.insert(s.meshVertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
        }
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            const uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
            if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) {
                continue;
            }
            s.meshIndices.insert(s.meshIndices.end(),
                                 {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
        }
        if (s.meshIndices.empty()) {
            return;
        }
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(s.meshIndices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVertices.data());
        part.m_vertexStride = 3 * sizeof(btScalar);
        s.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        s.meshArray->addIndexedMesh(part, PHY_INTEGER);
        s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
    }

    // Makes the collider's Bullet shape, scaled; none for an empty or degenerate collider.
    static void BuildShape(const Collider& collider, ColliderState& s, const Vector3& scale) {
        s.shape.reset();
        s.meshArray.reset();
        const Vector3 abs(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
        switch (collider.kind()) {
            case Collider::Kind::Box: {
                const Vector3 half =
                    Vector3::Scale(static_cast<const BoxCollider&>(collider).size, abs) * 0.5f;
                const btVector3 extents(std::abs(half.x), std::abs(half.y), std::abs(half.z));
                auto box = std::make_unique<btBoxShape>(extents);
                // The margin lies inside the box, so it must not exceed the thinnest half extent.
                box->setMargin(std::min(0.04f, std::min({extents.x(), extents.y(), extents.z()}) * 0.5f));
                s.shape = std::move(box);
                break;
            }
            case Collider::Kind::Sphere: {
                const float r =
                    static_cast<const SphereCollider&>(collider).radius * std::max({abs.x, abs.y, abs.z});
                s.shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
                break;
            }
            case Collider::Kind::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(collider);
                const int axis = std::clamp(capsule.direction, 0, 2);
                const float r =
                    std::max(capsule.radius * std::max(abs[(axis + 1) % 3], abs[(axis + 2) % 3]), 1e-4f);
                const float cylinder = std::max(capsule.height * abs[axis] - 2.0f * r, 0.0f);
                if (axis == 0) {
                    s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                } else if (axis == 1) {
                    s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
                } else {
                    s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                }
                break;
            }
            case Collider::Kind::Mesh: {
                const auto& mesh = static_cast<const MeshCollider&>(collider);
                if (mesh.sharedMesh) {
                    BuildMesh(mesh, s, scale);
                }
                break;
            }
            case Collider::Kind::Wheel:
                break;
        }
        if (s.shape) {
            s.shape->setUserPointer(const_cast<Collider*>(&collider));
        }
    }

    static void ApplyMaterial(const Collider& collider, btCollisionObject& object, ObjectInfo& info) {
        static const PhysicMaterial kDefault;
        const PhysicMaterial& material = collider.sharedMaterial ? *collider.sharedMaterial : kDefault;
        object.setFriction(material.dynamicFriction);
        object.setRestitution(material.bounciness);
        info.frictionCombine = material.frictionCombine;
        info.bounceCombine = material.bounceCombine;
    }

    // ---- Own objects: static colliders, triggers, meshes ------------------------------------------

    void RemoveOwnObject(ColliderState& s) {
        if (s.object) {
            world.removeCollisionObject(s.object.get());
            s.object.reset();
        }
        s.attachedTo = nullptr;
    }

    static btTransform WorldPoseOf(const Collider& collider) {
        const Transform& t = collider.transform();
        const Vector3 center = Vector3::Scale(CenterOf(collider), t.lossyScale());
        return ToBt(t.position() + t.rotation() * center, t.rotation());
    }

    void AddOwnObject(Collider& collider, ColliderState& s, Rigidbody* attached) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.info = ObjectInfo{};
        s.info.collider = &collider;
        s.info.body = attached;
        s.info.layers = 1u << collider.layer();
        s.info.trigger = collider.isTrigger;
        s.object->setUserPointer(&s.info);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (collider.isTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            // A trigger must keep testing against bodies that have gone to sleep inside it.
            s.object->setActivationState(DISABLE_DEACTIVATION);
        }
        s.object->setCollisionFlags(flags);
        ApplyMaterial(collider, *s.object, s.info);
        s.pose = WorldPoseOf(collider);
        s.object->setWorldTransform(s.pose);
        s.attachedTo = attached;
        world.addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter);
    }

    void UpdateOwnPose(const Collider& collider, ColliderState& s) {
        const btTransform pose = WorldPoseOf(collider);
        if (pose == s.pose) {
            return;
        }
        s.pose = pose;
        s.object->setWorldTransform(pose);
        world.updateSingleAabb(s.object.get());
    }

    // ---- Compound children -------------------------------------------------------------------------

    // The collider's pose in its body's object frame (the object's origin and rotation, world units).
    // It is built from the local poses in between, so a moving body does not make it wobble.
    static btTransform PoseInBody(const Collider& collider, const Rigidbody& body) {
        const Transform& bodyTransform = body.transform();
        Vector3 point = CenterOf(collider);
        Quaternion rotation = Quaternion::identity();
        for (const Transform* t = &collider.transform(); t != &bodyTransform;) {
            point = t->localRotation() * Vector3::Scale(t->localScale(), point) + t->localPosition();
            rotation = t->localRotation() * rotation;
            const GameObject* parent = t->gameObject().parent();
            if (parent == nullptr) {
                break;
            }
            t = &parent->transform();
        }
        // The scale the body was built with: a scale read back from a turning matrix wobbles.
        return ToBt(Vector3::Scale(StateOf(body).lastScale, point), rotation);
    }

    void DetachFromCompound(Collider& collider, ColliderState& s) {
        Rigidbody* body = s.compoundOf;
        if (body == nullptr) {
            return;
        }
        BodyState& b = StateOf(*body);
        std::erase(b.colliders, &collider);
        if (b.compound && s.shape) {
            b.compound->removeChildShape(s.shape.get());
        }
        if (b.body && s.shape && b.body->getCollisionShape() == s.shape.get()) {
            // The body held this shape directly; it waits for its rebuild out of the world.
            RemoveBodyFromWorld(b);
            b.body->setCollisionShape(b.emptyShape.get());
        }
        if (b.body && b.body->getBroadphaseHandle()) {
            // Cached child algorithms and manifolds may point at the removed child.
            world.getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
        }
        b.compoundDirty = true;
        s.compoundOf = nullptr;
    }

    void AttachToCompound(Collider& collider, ColliderState& s, Rigidbody& body) {
        BodyState& b = StateOf(body);
        const auto at =
            std::lower_bound(b.colliders.begin(), b.colliders.end(), s.order,
                             [](const Collider* c, uint64_t order) { return StateOf(*c).order < order; });
        b.colliders.insert(at, &collider);
        b.compoundDirty = true;
        s.compoundOf = &body;
        s.pose = PoseInBody(collider, body);
    }

    // ---- Colliders each step -----------------------------------------------------------------------

    void PlaceCollider(Collider& collider) {
        ColliderState& s = StateOf(collider);
        const bool isMesh = collider.kind() == Collider::Kind::Mesh;
        Rigidbody* attached = isMesh ? nullptr : BodyOfObject(collider.gameObject());
        const bool inCompound = attached != nullptr && !collider.isTrigger;
        const internal::ShapeKey key = KeyOf(collider, collider.transform().lossyScale());
        const bool shapeChanged = !s.key || !(*s.key == key);
        const int layer = collider.layer();
        const bool layerChanged = layer != s.appliedLayer || collider.isTrigger != s.appliedTrigger;

        if (shapeChanged) {
            if (s.compoundOf != nullptr) {
                DetachFromCompound(collider, s);
            }
            RemoveOwnObject(s);
            BuildShape(collider, s, key.scale);
            s.key = key;
        }
        s.appliedLayer = layer;
        s.appliedTrigger = collider.isTrigger;
        if (!s.shape) {
            DetachFromCompound(collider, s);
            RemoveOwnObject(s);
            return;
        }
        if (inCompound) {
            RemoveOwnObject(s);
            if (s.compoundOf != attached) {
                DetachFromCompound(collider, s);
                AttachToCompound(collider, s, *attached);
            } else if (layerChanged) {
                StateOf(*attached).compoundDirty = true;
            }
            return;
        }
        DetachFromCompound(collider, s);
        if (!s.object || layerChanged || s.attachedTo != attached) {
            RemoveOwnObject(s);
            AddOwnObject(collider, s, attached);
            return;
        }
        ApplyMaterial(collider, *s.object, s.info);
        UpdateOwnPose(collider, s);
    }

    // A child collider that moved relative to its body moves in the compound.
    void UpdateChildPoses(Rigidbody& body) {
        BodyState& b = StateOf(body);
        if (b.compoundDirty || !b.compound) {
            return;
        }
        const btTransform bodyFromObject = b.objectToBody.inverse();
        for (size_t i = 0; i < b.colliders.size(); ++i) {
            Collider& collider = *b.colliders[i];
            ColliderState& s = StateOf(collider);
            const btTransform pose = PoseInBody(collider, body);
            if (pose == s.pose) {
                continue;
            }
            if (b.body->getCollisionShape() != b.compound.get()) {
                // The single shape it held directly has moved off the body's origin.
                b.compoundDirty = true;
                return;
            }
            s.pose = pose;
            b.compound->updateChildTransform(static_cast<int>(i), bodyFromObject * pose, true);
        }
    }

    // ---- Bodies ------------------------------------------------------------------------------------

    void RemoveBodyFromWorld(BodyState& b) {
        if (b.inWorld) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
    }

    void AddBodyToWorld(BodyState& b) {
        if (!b.inWorld) {
            world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            b.inWorld = true;
        }
    }

    static Vector3 ScaledCenterOfMass(const BodyState& b, const Vector3& scale) {
        return b.centerOfMass ? Vector3::Scale(*b.centerOfMass, scale) : b.autoCenterOfMass;
    }

    // Places the body's Bullet origin at its centre of mass, along its principal axes.
    static void ApplyMassFrame(Rigidbody& body, BodyState& b) {
        const Vector3 scale = body.transform().lossyScale();
        const Quaternion axes = b.inertiaRotation ? *b.inertiaRotation : b.autoInertiaRotation;
        b.objectToBody = ToBt(ScaledCenterOfMass(b, scale), axes);
        ++b.frameVersion;
        if (b.compound) {
            const btTransform bodyFromObject = b.objectToBody.inverse();
            for (size_t i = 0; i < b.colliders.size(); ++i) {
                b.compound->updateChildTransform(static_cast<int>(i),
                                                 bodyFromObject * StateOf(*b.colliders[i]).pose, false);
            }
            b.compound->recalculateLocalAabb();
        }
        ApplyMass(body, b);
        b.body->setWorldTransform(ToBt(body.transform().position(), body.transform().rotation()) *
                                  b.objectToBody);
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    }

    static void ApplyMass(const Rigidbody& body, BodyState& b) {
        const Vector3 inertia = b.inertia ? *b.inertia : b.autoInertia * body.mass;
        if (body.isKinematic) {
            b.body->setMassProps(0, btVector3(0, 0, 0));
            // A massless body counts as static to Bullet, which then neither tracks its motion nor
            // keeps it awake: a kinematic body must not be.
            b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            b.body->setMassProps(std::max(body.mass, 1e-7f), ToBt(inertia));
        }
        b.body->updateInertiaTensor();
        b.appliedMass = body.mass;
    }

    // Gathers the body's colliders into a new compound and derives the centre and inertia from them.
    void RebuildCompound(Rigidbody& body, BodyState& b) {
        RemoveBodyFromWorld(b);
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
        b.info.layers = 0;
        const Vector3 scale = body.transform().lossyScale();
        b.lastScale = scale;
        btAlignedObjectArray<btScalar> masses;
        float totalVolume = 0.0f;
        for (Collider* collider : b.colliders) {
            ColliderState& s = StateOf(*collider);
            s.pose = PoseInBody(*collider, body);
            b.compound->addChildShape(s.pose, s.shape.get());
            b.info.layers |= 1u << collider->layer();
            const float volume = std::max(Volume(*collider, scale), 1e-9f);
            masses.push_back(volume);
            totalVolume += volume;
        }
        if (b.colliders.empty()) {
            b.autoCenterOfMass = Vector3::zero();
            b.autoInertia = Vector3::one() * (1.0f / 6.0f);
            b.autoInertiaRotation = Quaternion::identity();
            b.body->setCollisionShape(b.emptyShape.get());
        } else {
            // Unit mass: the inertia is scaled by the body's mass when applied.
            for (int i = 0; i < masses.size(); ++i) {
                masses[i] /= totalVolume;
            }
            btTransform principal;
            btVector3 inertia;
            b.compound->calculatePrincipalAxisTransform(masses.size() > 0 ? &masses[0] : nullptr, principal,
                                                        inertia);
            b.autoCenterOfMass = FromBt(principal.getOrigin());
            b.autoInertiaRotation = Quaternion::Normalize(FromBt(principal.getRotation()));
            b.autoInertia = FromBt(inertia);
            b.body->setCollisionShape(b.compound.get());
            ApplyMaterial(*b.colliders.front(), *b.body, b.info);
        }
        b.compoundDirty = false;
        ApplyMassFrame(body, b);
        UseSingleShapeIfPossible(b);
        AddBodyToWorld(b);
    }

    // A compound costs Bullet more in every pair test than the shape it holds.
    static void UseSingleShapeIfPossible(BodyState& b) {
        if (b.colliders.size() != 1 || !(b.compound->getChildTransform(0) == btTransform::getIdentity())) {
            return;
        }
        b.body->setCollisionShape(b.compound->getChildShape(0));
    }

    static Vector3 AxisFactor(RigidbodyConstraints constraints, RigidbodyConstraints x,
                              RigidbodyConstraints y, RigidbodyConstraints z) {
        return {HasFlag(constraints, x) ? 0.0f : 1.0f, HasFlag(constraints, y) ? 0.0f : 1.0f,
                HasFlag(constraints, z) ? 0.0f : 1.0f};
    }

    void ApplySettings(Rigidbody& body, BodyState& b) {
        const bool kinematicChanged = body.isKinematic != b.appliedKinematic;
        if (kinematicChanged) {
            RemoveBodyFromWorld(b);
            int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (body.isKinematic) {
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            }
            b.body->setCollisionFlags(flags);
            b.appliedKinematic = body.isKinematic;
            b.info.dynamic = !body.isKinematic;
            ApplyMass(body, b);
            if (body.isKinematic) {
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
            }
            AddBodyToWorld(b);
            b.body->forceActivationState(body.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        } else if (body.mass != b.appliedMass) {
            ApplyMass(body, b);
        }
        if (body.useGravity != b.appliedGravity || kinematicChanged) {
            int flags = b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
            if (!body.useGravity) {
                flags |= BT_DISABLE_WORLD_GRAVITY;
            }
            b.body->setFlags(flags);
            b.body->setGravity(body.useGravity ? world.getGravity() : btVector3(0, 0, 0));
            b.appliedGravity = body.useGravity;
            b.body->activate(true);
        }
        if (body.constraints != b.appliedConstraints) {
            using C = RigidbodyConstraints;
            const C c = body.constraints;
            b.body->setLinearFactor(
                ToBt(AxisFactor(c, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ)));
            b.body->setAngularFactor(
                ToBt(AxisFactor(c, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ)));
            b.appliedConstraints = c;
        }
    }

    // Reads a pose that code wrote into the transform (or asked for with MovePosition).
    void ReadPose(Rigidbody& body, BodyState& b) {
        Transform& t = body.transform();
        if (b.movePosition || b.moveRotation) {
            t.SetPositionAndRotation(b.movePosition.value_or(t.position()),
                                     b.moveRotation.value_or(t.rotation()));
            b.movePosition.reset();
            b.moveRotation.reset();
        }
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        if (internal::SameBits(position, b.lastPosition) && internal::SameBits(rotation, b.lastRotation)) {
            return;
        }
        b.lastPosition = position;
        b.lastRotation = rotation;
        b.body->setWorldTransform(ToBt(position, rotation) * b.objectToBody);
        if (!body.isKinematic) {
            // A kinematic body keeps its last pose here, so Bullet derives its velocity from the move.
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        }
        b.body->activate(true);
        world.updateSingleAabb(b.body.get());
    }

    void SyncBody(Rigidbody& body) {
        BodyState& b = StateOf(body);
        if (!b.body) {
            CreateBody(body, b);
        }
        if (!internal::SameScale(body.transform().lossyScale(), b.lastScale)) {
            b.compoundDirty = true;
        }
        if (b.compoundDirty) {
            RebuildCompound(body, b);
        }
        ApplySettings(body, b);
        ReadPose(body, b);
        UpdateChildPoses(body);
        // A body has one surface to Bullet: its first collider's material. A new one wakes it.
        if (!b.colliders.empty()) {
            const btScalar friction = b.body->getFriction();
            const btScalar bounce = b.body->getRestitution();
            ApplyMaterial(*b.colliders.front(), *b.body, b.info);
            if (friction != b.body->getFriction() || bounce != b.body->getRestitution()) {
                b.body->activate(true);
            }
        }
    }

    void CreateBody(Rigidbody& body, BodyState& b) {
        b.emptyShape = std::make_unique<btEmptyShape>();
        btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, 1e-7f), nullptr,
                                                      b.emptyShape.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.info = ObjectInfo{};
        b.info.body = &body;
        b.info.dynamic = !body.isKinematic;
        b.body->setUserPointer(&b.info);
        b.body->setDamping(0, 0);
        // Bullet's own sleeping thresholds, a little lower so slow rolls finish.
        b.body->setSleepingThresholds(0.4f, 0.5f);
        b.appliedKinematic = false;
        b.appliedGravity = true;
        b.appliedConstraints = RigidbodyConstraints::None;
        b.lastPosition = body.transform().position();
        b.lastRotation = body.transform().rotation();
        b.compoundDirty = true;
        b.body->setLinearVelocity(ToBt(b.velocity));
        b.body->setAngularVelocity(ToBt(b.angularVelocity));
    }

    void DestroyBody(Rigidbody& body, BodyState& b) {
        for (Joint* joint : joints) {
            internal::JointState& j = StateOf(*joint);
            if (j.constraint && (j.bodyA == b.body.get() || j.bodyB == b.body.get())) {
                RemoveConstraint(j);
            }
        }
        if (b.body) {
            b.velocity = FromBt(b.body->getLinearVelocity());
            b.angularVelocity = FromBt(b.body->getAngularVelocity());
            if (b.body->getBroadphaseHandle()) {
                world.getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
            }
        }
        RemoveBodyFromWorld(b);
        for (Collider* collider : b.colliders) {
            StateOf(*collider).compoundOf = nullptr;
        }
        b.colliders.clear();
        for (Collider* collider : colliders) {
            ColliderState& s = StateOf(*collider);
            if (s.attachedTo == &body) {
                RemoveOwnObject(s);
            }
        }
        b.body.reset();
        b.compound.reset();
        b.emptyShape.reset();
    }

    // ---- Forces ------------------------------------------------------------------------------------

    static void ApplyPending(const Rigidbody& body, BodyState& b, float step) {
        btRigidBody& rb = *b.body;
        const bool pushed = b.wake;
        if (!body.isKinematic) {
            const btVector3 linearFactor = rb.getLinearFactor();
            const btVector3 angularFactor = rb.getAngularFactor();
            Vector3 velocity = FromBt(rb.getLinearVelocity());
            Vector3 angular = FromBt(rb.getAngularVelocity());
            velocity *= std::max(0.0f, 1.0f - body.drag * step);
            angular *= std::max(0.0f, 1.0f - body.angularDrag * step);
            velocity += Vector3::Scale(b.velocityChange, FromBt(linearFactor));
            angular += Vector3::Scale(b.angularVelocityChange, FromBt(angularFactor));
            rb.setLinearVelocity(ToBt(velocity));
            rb.setAngularVelocity(ToBt(angular));
            rb.applyCentralForce(ToBt(b.force));
            rb.applyTorque(ToBt(b.torque));
            rb.applyCentralImpulse(ToBt(b.impulse));
            rb.applyTorqueImpulse(ToBt(b.angularImpulse));
        }
        if (pushed) {
            rb.activate(true);
        }
        b.force = b.torque = b.impulse = b.angularImpulse = b.velocityChange = b.angularVelocityChange =
            Vector3::zero();
        b.wake = false;
        b.preStepVelocity = FromBt(rb.getLinearVelocity());
    }

    // Writes the body's pose into its transform, and remembers it to tell code's writes from ours.
    static void WritePose(Rigidbody& body, BodyState& b) {
        if (body.isKinematic) {
            return;
        }
        btRigidBody& rb = *b.body;
        const float maxAngular = std::max(body.maxAngularVelocity, 0.0f);
        const btVector3 angular = rb.getAngularVelocity();
        if (angular.length2() > maxAngular * maxAngular) {
            rb.setAngularVelocity(angular * (maxAngular / angular.length()));
        }
        const btTransform objectPose = rb.getWorldTransform() * b.objectToBody.inverse();
        const Vector3 position = FromBt(objectPose.getOrigin());
        const Quaternion rotation = Quaternion::Normalize(FromBt(objectPose.getRotation()));
        Transform& t = body.transform();
        if (!internal::SameBits(t.position(), position) || !internal::SameBits(t.rotation(), rotation)) {
            t.SetPositionAndRotation(position, rotation);
        }
    }

    static void RememberPose(Rigidbody& body, BodyState& b) {
        b.lastPosition = body.transform().position();
        b.lastRotation = body.transform().rotation();
    }

    static int Depth(const GameObject& object) {
        int depth = 0;
        for (const GameObject* o = object.parent(); o != nullptr; o = o->parent()) {
            ++depth;
        }
        return depth;
    }

    // Parents first, so a body under another body's object ends where its own body is. Sorted again
    // only when a body comes or goes or the hierarchy changes, not every step.
    const std::vector<Rigidbody*>& BodiesByDepth() {
        const uint64_t hierarchy = World::Instance().hierarchyVersion();
        if (byDepthStale || byDepthHierarchy != hierarchy) {
            byDepth = SortByDepth();
            byDepthHierarchy = hierarchy;
            byDepthStale = false;
        }
        return byDepth;
    }

    std::vector<Rigidbody*> SortByDepth() const {
        std::vector<std::pair<int, Rigidbody*>> sorted;
        sorted.reserve(bodies.size());
        for (Rigidbody* body : bodies) {
            sorted.emplace_back(Depth(body->gameObject()), body);
        }
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Rigidbody*> result;
        result.reserve(sorted.size());
        for (const auto& entry : sorted) {
            result.push_back(entry.second);
        }
        return result;
    }

    // ---- Joints ------------------------------------------------------------------------------------

    void RemoveConstraint(internal::JointState& j) {
        if (j.constraint) {
            world.removeConstraint(j.constraint.get());
            j.constraint.reset();
        }
        j.bodyA = j.bodyB = nullptr;
    }

    static btTransform JointFrame(const Joint& joint) {
        const Vector3 scale = joint.transform().lossyScale();
        btVector3 x =
            ToBt(joint.axis).length2() > 1e-10f ? ToBt(joint.axis).normalized() : btVector3(1, 0, 0);
        Vector3 swing = Vector3::up();
        if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
            swing = character->swingAxis;
        }
        btVector3 y = ToBt(swing);
        y -= x * x.dot(y);
        if (y.length2() < 1e-8f) {
            y = x.cross(std::abs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0));
        }
        y.normalize();
        const btVector3 z = x.cross(y);
        const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        return btTransform(basis, ToBt(Vector3::Scale(joint.anchor, scale)));
    }

    void BuildConstraint(Joint& joint, internal::JointState& j, BodyState& a, BodyState* b) {
        const btTransform frameInA = a.objectToBody.inverse() * JointFrame(joint);
        const btTransform frameWorld = a.body->getWorldTransform() * frameInA;
        btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
        const btTransform frameInB = other.getWorldTransform().inverse() * frameWorld;
        j.constraint =
            std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, other, frameInA, frameInB, RO_XYZ);
        j.bodyA = a.body.get();
        j.bodyB = b ? b->body.get() : nullptr;
        j.versionA = a.frameVersion;
        j.versionB = b ? b->frameVersion : 0;
        j.enableCollision = joint.enableCollision;
        j.settings.clear();
        j.constraint->setLinearLowerLimit(btVector3(0, 0, 0));
        j.constraint->setLinearUpperLimit(btVector3(0, 0, 0));
        world.addConstraint(j.constraint.get(), !joint.enableCollision);
    }

    static std::vector<float> JointSettings(const Joint& joint) {
        if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
            return {hinge->useLimits ? 1.0f : 0.0f, hinge->limits.min,           hinge->limits.max,
                    hinge->useMotor ? 1.0f : 0.0f,  hinge->motor.targetVelocity, hinge->motor.force,
                    hinge->useSpring ? 1.0f : 0.0f, hinge->spring.spring,        hinge->spring.damper,
                    hinge->spring.targetPosition};
        }
        if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
            return {character->lowTwistLimit.limit, character->highTwistLimit.limit,
                    character->swing1Limit.limit, character->swing2Limit.limit};
        }
        return {};
    }

    static void ApplyJointSettings(const Joint& joint, btGeneric6DofSpring2Constraint& c) {
        if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
            if (hinge->useLimits) {
                c.setAngularLowerLimit(btVector3(hinge->limits.min * kDegToRad, 0, 0));
                c.setAngularUpperLimit(btVector3(hinge->limits.max * kDegToRad, 0, 0));
            } else {
                // A lower limit above the upper one frees the axis.
                c.setAngularLowerLimit(btVector3(1, 0, 0));
                c.setAngularUpperLimit(btVector3(-1, 0, 0));
            }
            c.enableMotor(3, hinge->useMotor);
            c.setTargetVelocity(3, hinge->motor.targetVelocity * kDegToRad);
            c.setMaxMotorForce(3, hinge->motor.force);
            c.enableSpring(3, hinge->useSpring);
            if (hinge->useSpring) {
                c.setStiffness(3, hinge->spring.spring);
                c.setDamping(3, hinge->spring.damper);
                c.setEquilibriumPoint(3, hinge->spring.targetPosition * kDegToRad);
            }
        } else if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
            c.setAngularLowerLimit(btVector3(character->lowTwistLimit.limit * kDegToRad,
                                             -character->swing1Limit.limit * kDegToRad,
                                             -character->swing2Limit.limit * kDegToRad));
            c.setAngularUpperLimit(btVector3(character->highTwistLimit.limit * kDegToRad,
                                             character->swing1Limit.limit * kDegToRad,
                                             character->swing2Limit.limit * kDegToRad));
        }
    }

    void SyncJoint(Joint& joint) {
        internal::JointState& j = StateOf(joint);
        const Ref<Rigidbody> own = joint.GetComponent<Rigidbody>();
        BodyState* a = own && StateOf(*own).inWorld ? &StateOf(*own) : nullptr;
        Rigidbody* connected = joint.connectedBody.Get();
        BodyState* b = connected && StateOf(*connected).inWorld ? &StateOf(*connected) : nullptr;
        if (a == nullptr || (connected != nullptr && b == nullptr) || b == a) {
            RemoveConstraint(j);
            return;
        }
        const bool stale = j.bodyA != a->body.get() || j.bodyB != (b ? b->body.get() : nullptr) ||
                           j.versionA != a->frameVersion || (b && j.versionB != b->frameVersion) ||
                           j.enableCollision != joint.enableCollision;
        if (j.constraint && stale) {
            RemoveConstraint(j);
        }
        if (!j.constraint) {
            BuildConstraint(joint, j, *a, b);
        }
        const std::vector<float> settings = JointSettings(joint);
        if (settings != j.settings) {
            // New limits or drives must reach bodies that went to sleep under the old ones.
            j.settings = settings;
            ApplyJointSettings(joint, *j.constraint);
            a->body->activate(true);
            if (b != nullptr) {
                b->body->activate(true);
            }
        }
    }

    // ---- Queries -----------------------------------------------------------------------------------

    struct QueryFilter {
        uint32_t layers = ~0u;
        bool hitTriggers = true;
        // A wheel's own body.
        const Rigidbody* ignoreBody = nullptr;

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
                              float distance) {
        RaycastHit hit;
        hit.point = point;
        hit.normal = normal;
        hit.distance = distance;
        hit.collider = Ref<Collider>(&collider);
        hit.transform = Ref<Transform>(&collider.transform());
        hit.rigidbody = Ref<Rigidbody>(MovingBodyOf(collider));
        hit.isTrigger = collider.isTrigger;
        return hit;
    }

    // What the ray and the sweep callbacks share: the filter, and keeping the nearest hit or all of them.
    struct HitList {
        QueryFilter filter;
        float length = 0.0f;
        bool nearestOnly = false;
        std::vector<RaycastHit> hits;

        // The collider that a result hit, when the filter takes it.
        Collider* Accepted(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* shape) const {
            Collider* collider = ColliderAt(object, shape ? shape->m_triangleIndex : -1);
            return collider != nullptr && filter.Accepts(*collider) ? collider : nullptr;
        }
        static Vector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
            return Vector3::Normalize(FromBt(inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal));
        }
        // Keeping only the nearest hit lowers the fraction up to which Bullet goes on reporting.
        void Keep(RaycastHit hit, btScalar fraction, btScalar& closestFraction) {
            if (nearestOnly) {
                hits.assign(1, std::move(hit));
                closestFraction = fraction;
            } else {
                hits.push_back(std::move(hit));
            }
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
            Keep(MakeHit(*collider, from + direction * distance,
                         WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace), distance),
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
            Keep(MakeHit(*collider, FromBt(result.m_hitPointLocal),
                         WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace),
                         result.m_hitFraction * length),
                 result.m_hitFraction, m_closestHitFraction);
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
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            const btCollisionObjectWrapper* other = a->getCollisionObject() == query ? b : a;
            auto* collider = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
            if (collider == nullptr) {
                const ObjectInfo* info = InfoOf(other->getCollisionObject());
                collider = info ? info->collider : nullptr;
            }
            if (collider != nullptr && filter.Accepts(*collider)) {
                found.push_back(collider);
            }
            return 0;
        }
    };

    static void SortHits(std::vector<RaycastHit>& hits) {
        std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) {
                return a.distance < b.distance;
            }
            return a.collider.id().Packed() < b.collider.id().Packed();
        });
    }

    std::vector<RaycastHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    const QueryFilter& filter, bool nearestOnly) {
        const Vector3 unit = Vector3::Normalize(direction);
        if (unit == Vector3::zero() || !(maxDistance > 0.0f)) {
            return {};
        }
        RayHits hits;
        hits.filter = filter;
        hits.from = origin;
        hits.direction = unit;
        hits.length = std::min(maxDistance, kMaxQueryDistance);
        hits.nearestOnly = nearestOnly;
        world.rayTest(ToBt(origin), ToBt(origin + unit * hits.length), hits);
        SortHits(hits.hits);
        return std::move(hits.hits);
    }

    std::vector<RaycastHit> CastSphere(const Vector3& origin, float radius, const Vector3& direction,
                                       float maxDistance, const QueryFilter& filter, bool nearestOnly) {
        const Vector3 unit = Vector3::Normalize(direction);
        if (unit == Vector3::zero() || !(maxDistance > 0.0f) || !(radius > 0.0f)) {
            return {};
        }
        SweepHits hits;
        hits.filter = filter;
        hits.length = std::min(maxDistance, kMaxQueryDistance);
        hits.nearestOnly = nearestOnly;
        const btSphereShape sphere(radius);
        const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * hits.length));
        world.convexSweepTest(&sphere, from, to, hits);
        SortHits(hits.hits);
        return std::move(hits.hits);
    }

    std::vector<Ref<Collider>> Overlap(btCollisionShape& shape, const btTransform& pose,
                                       const QueryFilter& filter) {
        btCollisionObject query;
        query.setCollisionShape(&shape);
        query.setWorldTransform(pose);
        OverlapHits hits;
        hits.filter = filter;
        hits.query = &query;
        world.contactTest(&query, hits);
        std::sort(hits.found.begin(), hits.found.end(), [](const Collider* a, const Collider* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        hits.found.erase(std::unique(hits.found.begin(), hits.found.end()), hits.found.end());
        std::vector<Ref<Collider>> result;
        result.reserve(hits.found.size());
        for (Collider* collider : hits.found) {
            result.emplace_back(collider);
        }
        return result;
    }

    // ---- Wheels ------------------------------------------------------------------------------------

    struct WheelCast {
        WheelCollider* wheel = nullptr;
        Rigidbody* body = nullptr;
        std::optional<RaycastHit> hit;
        float rayLength = 0.0f;
    };

    void CastWheels(std::vector<WheelCast>& casts) {
        for (WheelCollider* wheel : wheels) {
            Rigidbody* body = BodyOfObject(wheel->gameObject());
            if (body == nullptr || !StateOf(*body).inWorld) {
                wheel->m_grounded = false;
                continue;
            }
            WheelCast cast{wheel, body, std::nullopt,
                           std::max(wheel->suspensionDistance, 0.0f) + wheel->radius};
            QueryFilter filter;
            filter.layers = collisionMask[static_cast<size_t>(wheel->layer())];
            filter.hitTriggers = false;
            filter.ignoreBody = body;
            const Vector3 anchor = wheel->transform().TransformPoint(wheel->center);
            std::vector<RaycastHit> hits =
                CastRay(anchor, -body->transform().up(), cast.rayLength, filter, true);
            if (!hits.empty()) {
                cast.hit = std::move(hits.front());
            }
            casts.push_back(std::move(cast));
        }
    }

    static void DriveWheel(WheelCast& cast, int groundedOnBody, float step) {
        WheelCollider& wheel = *cast.wheel;
        Rigidbody& body = *cast.body;
        BodyState& b = StateOf(body);
        btRigidBody& rb = *b.body;
        const float radius = std::max(wheel.radius, 1e-3f);
        const float travel = std::max(wheel.suspensionDistance, 0.0f);
        const Vector3 up = body.transform().up();
        const Vector3 steered = Quaternion::AngleAxis(wheel.steerAngle, up) * body.transform().forward();
        wheel.m_grounded = cast.hit.has_value();
        if (!cast.hit) {
            // Free in the air: the motor and brakes spin the wheel against its own inertia.
            const float inertia = 0.5f * std::max(wheel.mass, 1e-3f) * radius * radius;
            float omega = wheel.m_rpm * 2.0f * std::numbers::pi_v<float> / 60.0f;
            omega += wheel.motorTorque / inertia * step;
            const float brake = wheel.brakeTorque / inertia * step;
            omega = std::abs(omega) <= brake ? 0.0f : omega - std::copysign(brake, omega);
            wheel.m_rpm = omega * 60.0f / (2.0f * std::numbers::pi_v<float>);
            wheel.m_compression = 0.0f;
            wheel.m_spinAngle = std::fmod(wheel.m_spinAngle + omega * step / kDegToRad, 360.0f);
            wheel.m_hit = WheelHit{};
            return;
        }
        const RaycastHit& hit = *cast.hit;
        const float compression = std::clamp(cast.rayLength - hit.distance, 0.0f, travel);
        // The damper reads how fast the body moves down at the wheel now; a difference of the last
        // two compressions lags a step and shakes the suspension.
        const btVector3 comToAnchor =
            ToBt(wheel.transform().TransformPoint(wheel.center)) - rb.getCenterOfMassPosition();
        const float compressionSpeed = -Vector3::Dot(FromBt(rb.getVelocityInLocalPoint(comToAnchor)), up);
        wheel.m_compression = compression;
        const JointSpring& spring = wheel.suspensionSpring;
        const float load = std::max(0.0f, spring.spring * (compression - spring.targetPosition * travel) +
                                              spring.damper * compressionSpeed);

        const Vector3 normal = hit.normal;
        const Vector3 forward = Vector3::Normalize(steered - normal * Vector3::Dot(steered, normal));
        const Vector3 sideways = Vector3::Cross(normal, forward);
        const btVector3 comToPoint = ToBt(hit.point) - rb.getCenterOfMassPosition();
        const Vector3 pointVelocity = FromBt(rb.getVelocityInLocalPoint(comToPoint));
        const float forwardSpeed = Vector3::Dot(pointVelocity, forward);
        const float sidewaysSpeed = Vector3::Dot(pointVelocity, sideways);

        // The mass each wheel stops at its contact, sharing the body among the grounded wheels.
        const float share = static_cast<float>(std::max(groundedOnBody, 1));
        const float forwardMass =
            1.0f / (rb.computeImpulseDenominator(ToBt(hit.point), ToBt(forward)) * share);
        const float sidewaysMass =
            1.0f / (rb.computeImpulseDenominator(ToBt(hit.point), ToBt(sideways)) * share);
        const float forwardGrip =
            wheel.forwardFriction.stiffness * wheel.forwardFriction.extremumValue * load;
        const float sidewaysGrip =
            wheel.sidewaysFriction.stiffness * wheel.sidewaysFriction.extremumValue * load;

        const float brakeLimit = std::max(wheel.brakeTorque, 0.0f) / radius;
        const float braking = std::clamp(-forwardSpeed * forwardMass / step, -brakeLimit, brakeLimit);
        float along = wheel.motorTorque / radius + braking;
        float across = -sidewaysSpeed * sidewaysMass / step;
        // The tyre's grip is an ellipse: pushing harder along it leaves less across.
        const float fx = forwardGrip > 0.0f ? along / forwardGrip : 0.0f;
        const float fy = sidewaysGrip > 0.0f ? across / sidewaysGrip : 0.0f;
        const float usage = std::sqrt(fx * fx + fy * fy);
        if (forwardGrip <= 0.0f || sidewaysGrip <= 0.0f) {
            along = across = 0.0f;
        } else if (usage > 1.0f) {
            along /= usage;
            across /= usage;
        }
        const Vector3 force = normal * load + forward * along + sideways * across;
        if (!body.isKinematic) {
            b.force += force;
            b.torque += FromBt(comToPoint.cross(ToBt(force)));
            b.wake = b.wake || load > 0.0f;
        }
        const float omega = forwardSpeed / radius;
        wheel.m_rpm = omega * 60.0f / (2.0f * std::numbers::pi_v<float>);
        wheel.m_spinAngle = std::fmod(wheel.m_spinAngle + omega * step / kDegToRad, 360.0f);
        wheel.m_hit.point = hit.point;
        wheel.m_hit.normal = normal;
        wheel.m_hit.forwardDir = forward;
        wheel.m_hit.sidewaysDir = sideways;
        wheel.m_hit.force = load;
        wheel.m_hit.forwardSlip = 0.0f;
        wheel.m_hit.sidewaysSlip = sidewaysSpeed;
        wheel.m_hit.collider = hit.collider;
    }

    void SyncWheels(float step) {
        std::vector<WheelCast> casts;
        CastWheels(casts);
        std::map<const Rigidbody*, int> grounded;
        for (const WheelCast& cast : casts) {
            grounded[cast.body] += cast.hit ? 1 : 0;
        }
        for (WheelCast& cast : casts) {
            DriveWheel(cast, grounded[cast.body], step);
        }
    }

    // ---- The step and its reports -----------------------------------------------------------------

    void RefreshAllPairs() {
        for (Collider* collider : colliders) {
            ColliderState& s = StateOf(*collider);
            if (s.object) {
                world.removeCollisionObject(s.object.get());
                world.addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter);
            }
        }
        for (Rigidbody* body : bodies) {
            BodyState& b = StateOf(*body);
            if (b.inWorld) {
                RemoveBodyFromWorld(b);
                AddBodyToWorld(b);
            }
        }
        filterDirty = false;
    }

    void Sync() {
        for (Collider* collider : colliders) {
            PlaceCollider(*collider);
        }
        for (Rigidbody* body : bodies) {
            SyncBody(*body);
        }
        if (filterDirty) {
            RefreshAllPairs();
        }
        structureDirty = false;
    }

    enum class Phase { Enter, Stay, Exit };
    struct Report {
        Phase phase = Phase::Enter;
        bool trigger = false;
        Ref<Collider> a;
        Ref<Collider> b;
        std::vector<ContactPoint> points;
        Vector3 impulseOnA;
        Vector3 velocityA;
        Vector3 velocityB;
    };

    static Vector3 VelocityOf(const Collider& collider) {
        const Rigidbody* body = MovingBodyOf(collider);
        return body && !body->isKinematic ? StateOf(*body).preStepVelocity : Vector3::zero();
    }

    using Touches = std::vector<std::pair<PairKey, Touch>>;

    // Every pair of colliders in touch after the step, by key; manifolds of one pair are merged.
    Touches GatherTouches() const {
        Touches touches;
        const int count = dispatcher.getNumManifolds();
        for (int m = 0; m < count; ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() > kContactSlop) {
                    continue;
                }
                Collider* c0 = ColliderAt(manifold->getBody0(), point.m_index0);
                Collider* c1 = ColliderAt(manifold->getBody1(), point.m_index1);
                if (c0 == nullptr || c1 == nullptr || c0 == c1) {
                    continue;
                }
                const bool trigger = c0->isTrigger || c1->isTrigger;
                if (!trigger &&
                    (collisionMask[static_cast<size_t>(c0->layer())] & (1u << c1->layer())) == 0) {
                    continue;
                }
                const bool zeroFirst = c0->GetInstanceID() < c1->GetInstanceID();
                Collider* a = zeroFirst ? c0 : c1;
                Collider* b = zeroFirst ? c1 : c0;
                const PairKey key{a->GetInstanceID(), b->GetInstanceID()};
                if (touches.empty() || touches.back().first != key) {
                    touches.emplace_back(key, Touch{a, b, trigger, {}, Vector3::zero()});
                }
                Touch& touch = touches.back().second;
                if (trigger) {
                    continue;
                }
                // Bullet's normal points from body 1 to body 0.
                const Vector3 normal = FromBt(point.m_normalWorldOnB) * (zeroFirst ? 1.0f : -1.0f);
                ContactPoint contact;
                contact.point = FromBt((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f);
                contact.normal = normal;
                contact.separation = point.getDistance();
                contact.thisCollider = Ref<Collider>(a);
                contact.otherCollider = Ref<Collider>(b);
                touch.points.push_back(contact);
                touch.impulseOnA += normal * point.getAppliedImpulse();
            }
        }
        std::stable_sort(touches.begin(), touches.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        return MergeSameKeys(std::move(touches));
    }

    static Touches MergeSameKeys(Touches sorted) {
        Touches merged;
        merged.reserve(sorted.size());
        for (auto& entry : sorted) {
            if (!merged.empty() && merged.back().first == entry.first) {
                Touch& into = merged.back().second;
                into.points.insert(into.points.end(), entry.second.points.begin(), entry.second.points.end());
                into.impulseOnA += entry.second.impulseOnA;
                continue;
            }
            merged.push_back(std::move(entry));
        }
        return merged;
    }

    std::vector<Report> CollectReports() {
        Touches touches = GatherTouches();
        std::vector<Report> reports;
        reports.reserve(touches.size());
        std::vector<std::pair<PairKey, Remembered>> next;
        next.reserve(touches.size());
        auto before = touching.begin();
        for (auto& [key, touch] : touches) {
            while (before != touching.end() && before->first < key) {
                AddExit(*before, reports);
                ++before;
            }
            const bool stays = before != touching.end() && before->first == key;
            if (stays) {
                ++before;
            }
            Report report;
            report.phase = stays ? Phase::Stay : Phase::Enter;
            report.trigger = touch.trigger;
            report.a = Ref<Collider>(touch.a);
            report.b = Ref<Collider>(touch.b);
            report.points = std::move(touch.points);
            report.impulseOnA = touch.impulseOnA;
            report.velocityA = VelocityOf(*touch.a);
            report.velocityB = VelocityOf(*touch.b);
            next.emplace_back(key, Remembered{report.a, report.b, touch.trigger});
            reports.push_back(std::move(report));
        }
        for (; before != touching.end(); ++before) {
            AddExit(*before, reports);
        }
        touching = std::move(next);
        return reports;
    }

    // A collider that left the world (disabled, destroyed) ends its contacts without a report.
    static void AddExit(const std::pair<PairKey, Remembered>& entry, std::vector<Report>& reports) {
        const Remembered& remembered = entry.second;
        Collider* a = remembered.a.Get();
        Collider* b = remembered.b.Get();
        if (a == nullptr || b == nullptr || StateOf(*a).world == nullptr || StateOf(*b).world == nullptr) {
            return;
        }
        Report report;
        report.phase = Phase::Exit;
        report.trigger = remembered.trigger;
        report.a = remembered.a;
        report.b = remembered.b;
        report.velocityA = VelocityOf(*a);
        report.velocityB = VelocityOf(*b);
        reports.push_back(std::move(report));
    }

    static Collision MakeCollision(const Report& report, bool forA) {
        Collider& other = forA ? *report.b : *report.a;
        Collision collision;
        collision.collider = Ref<Collider>(&other);
        collision.rigidbody = Ref<Rigidbody>(MovingBodyOf(other));
        collision.gameObject = Ref<GameObject>(&other.gameObject());
        collision.transform = Ref<Transform>(&other.transform());
        collision.relativeVelocity =
            forA ? report.velocityB - report.velocityA : report.velocityA - report.velocityB;
        collision.impulse = forA ? report.impulseOnA : -report.impulseOnA;
        collision.contacts = report.points;
        if (!forA) {
            for (ContactPoint& contact : collision.contacts) {
                contact.normal = -contact.normal;
                std::swap(contact.thisCollider, contact.otherCollider);
            }
        }
        return collision;
    }

    static void DeliverSide(const Report& report, bool forA) {
        Collider* self = forA ? report.a.Get() : report.b.Get();
        Collider* other = forA ? report.b.Get() : report.a.Get();
        if (self == nullptr || other == nullptr) {
            return;
        }
        const Ref<Collider> otherRef(other);
        const std::vector<Ref<Behaviour>> listeners = ListenersOf(*self, MovingBodyOf(*self));
        if (listeners.empty()) {
            return;
        }
        if (report.trigger) {
            const char* name = report.phase == Phase::Enter  ? "OnTriggerEnter"
                               : report.phase == Phase::Stay ? "OnTriggerStay"
                                                             : "OnTriggerExit";
            for (const Ref<Behaviour>& listener : listeners) {
                Behaviour* behaviour = listener.Get();
                Collider* target = otherRef.Get();
                if (behaviour == nullptr || target == nullptr || !behaviour->isActiveAndEnabled()) {
                    continue;
                }
                World::SafeCall(*behaviour, name, [&] {
                    switch (report.phase) {
                        case Phase::Enter:
                            behaviour->OnTriggerEnter(*target);
                            break;
                        case Phase::Stay:
                            behaviour->OnTriggerStay(*target);
                            break;
                        case Phase::Exit:
                            behaviour->OnTriggerExit(*target);
                            break;
                    }
                });
            }
            return;
        }
        const Collision collision = MakeCollision(report, forA);
        const char* name = report.phase == Phase::Enter  ? "OnCollisionEnter"
                           : report.phase == Phase::Stay ? "OnCollisionStay"
                                                         : "OnCollisionExit";
        for (const Ref<Behaviour>& listener : listeners) {
            Behaviour* behaviour = listener.Get();
            if (behaviour == nullptr || !behaviour->isActiveAndEnabled()) {
                continue;
            }
            World::SafeCall(*behaviour, name, [&] {
                switch (report.phase) {
                    case Phase::Enter:
                        behaviour->OnCollisionEnter(collision);
                        break;
                    case Phase::Stay:
                        behaviour->OnCollisionStay(collision);
                        break;
                    case Phase::Exit:
                        behaviour->OnCollisionExit(collision);
                        break;
                }
            });
        }
    }

    void Step(float step) {
        Sync();
        for (Joint* joint : joints) {
            SyncJoint(*joint);
        }
        SyncWheels(step);
        for (Rigidbody* body : bodies) {
            ApplyPending(*body, StateOf(*body), step);
        }
        world.stepSimulation(step, 0, step);
        const std::vector<Rigidbody*>& ordered = BodiesByDepth();
        for (Rigidbody* body : ordered) {
            WritePose(*body, StateOf(*body));
        }
        for (Rigidbody* body : ordered) {
            RememberPose(*body, StateOf(*body));
        }
        // Handlers may add, remove and destroy anything: the reports are gathered first.
        for (const Report& report : CollectReports()) {
            DeliverSide(report, true);
            DeliverSide(report, false);
        }
    }

    // Order of registration, which identical runs repeat.
    uint64_t NextOrder() { return nextOrder++; }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    std::array<uint32_t, 32> collisionMask{};

    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    uint64_t nextOrder = 1;
    bool structureDirty = true;
    bool filterDirty = false;
    // Pairs in touch after the last step, by key.
    std::vector<std::pair<PairKey, Remembered>> touching;
    std::vector<Rigidbody*> byDepth;
    uint64_t byDepthHierarchy = 0;
    bool byDepthStale = true;
};

// ---------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Instance().GetOrAddModule<PhysicsWorld>();
}

internal::ColliderState& PhysicsWorld::StateOf(const Collider& collider) {
    return *collider.m_state;
}
internal::BodyState& PhysicsWorld::StateOf(const Rigidbody& body) {
    return *body.m_state;
}
internal::JointState& PhysicsWorld::StateOf(const Joint& joint) {
    return *joint.m_state;
}

void PhysicsWorld::Simulate(float step) {
    m->Step(step);
}

void PhysicsWorld::SyncStructure() const {
    if (m->structureDirty) {
        m->Sync();
    }
}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(m->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    m->world.setGravity(ToBt(gravity));
    for (Rigidbody* body : m->bodies) {
        if (btRigidBody* rb = StateOf(*body).body.get()) {
            rb->activate(true);
        }
    }
}

int PhysicsWorld::solverIterations() const {
    return m->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    m->world.getSolverInfo().m_numIterations = std::max(iterations, 1);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        throw std::out_of_range("Layers are numbered 0 to 31.");
    }
    const uint32_t bit1 = 1u << layer1;
    const uint32_t bit2 = 1u << layer2;
    auto& mask = m->collisionMask;
    const uint32_t before1 = mask[static_cast<size_t>(layer1)];
    const uint32_t before2 = mask[static_cast<size_t>(layer2)];
    if (ignore) {
        mask[static_cast<size_t>(layer1)] &= ~bit2;
        mask[static_cast<size_t>(layer2)] &= ~bit1;
    } else {
        mask[static_cast<size_t>(layer1)] |= bit2;
        mask[static_cast<size_t>(layer2)] |= bit1;
    }
    if (mask[static_cast<size_t>(layer1)] != before1 || mask[static_cast<size_t>(layer2)] != before2) {
        m->filterDirty = true;
        m->structureDirty = true;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        throw std::out_of_range("Layers are numbered 0 to 31.");
    }
    return (m->collisionMask[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return layer < 0 || layer > 31 ? 0u : m->collisionMask[static_cast<size_t>(layer)];
}

namespace {
bool HitsTriggers(QueryTriggerInteraction triggers, bool global) {
    return triggers == QueryTriggerInteraction::UseGlobal ? global
                                                          : triggers == QueryTriggerInteraction::Collide;
}
}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers, bool nearestOnly) const {
    SyncStructure();
    Impl::QueryFilter filter;
    filter.layers = static_cast<uint32_t>(layerMask);
    filter.hitTriggers = HitsTriggers(triggers, m_queriesHitTriggers);
    return m->CastRay(origin, direction, maxDistance, filter, nearestOnly);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius,
                                                    const Vector3& direction, float maxDistance,
                                                    int layerMask, QueryTriggerInteraction triggers,
                                                    bool nearestOnly) const {
    SyncStructure();
    Impl::QueryFilter filter;
    filter.layers = static_cast<uint32_t>(layerMask);
    filter.hitTriggers = HitsTriggers(triggers, m_queriesHitTriggers);
    return m->CastSphere(origin, radius, direction, maxDistance, filter, nearestOnly);
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                       QueryTriggerInteraction triggers) const {
    SyncStructure();
    Impl::QueryFilter filter;
    filter.layers = static_cast<uint32_t>(layerMask);
    filter.hitTriggers = HitsTriggers(triggers, m_queriesHitTriggers);
    btSphereShape sphere(std::max(radius, 1e-4f));
    return m->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), filter);
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                    const Quaternion& orientation, int layerMask,
                                                    QueryTriggerInteraction triggers) const {
    SyncStructure();
    Impl::QueryFilter filter;
    filter.layers = static_cast<uint32_t>(layerMask);
    filter.hitTriggers = HitsTriggers(triggers, m_queriesHitTriggers);
    const btVector3 half(std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z));
    btBoxShape box(half);
    box.setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.5f));
    return m->Overlap(box, ToBt(center, Quaternion::Normalize(orientation)), filter);
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1,
                                                        float radius, int layerMask,
                                                        QueryTriggerInteraction triggers) const {
    SyncStructure();
    Impl::QueryFilter filter;
    filter.layers = static_cast<uint32_t>(layerMask);
    filter.hitTriggers = HitsTriggers(triggers, m_queriesHitTriggers);
    const Vector3 axis = point1 - point0;
    const float length = axis.magnitude();
    btCapsuleShape capsule(std::max(radius, 1e-4f), length);
    const Quaternion rotation =
        length > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis) : Quaternion::identity();
    return m->Overlap(capsule, ToBt((point0 + point1) * 0.5f, rotation), filter);
}

std::vector<DebugLine> PhysicsWorld::DebugDrawColliders() const {
    SyncStructure();
    std::vector<DebugLine> lines;
    LineCollector collector(lines);
    m->world.setDebugDrawer(&collector);
    m->world.debugDrawWorld();
    m->world.setDebugDrawer(nullptr);
    for (const WheelCollider* wheel : m->wheels) {
        Vector3 center;
        Quaternion rotation;
        wheel->GetWorldPose(center, rotation);
        const Vector3 up = rotation * Vector3::up() * wheel->radius;
        const Vector3 forward = rotation * Vector3::forward() * wheel->radius;
        const Color color = wheel->isGrounded() ? Color::green() : Color::red();
        lines.push_back({center - up, center + up, color});
        lines.push_back({center - forward, center + forward, color});
    }
    return lines;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    ColliderState& s = StateOf(collider);
    s.world = this;
    s.order = m->NextOrder();
    if (auto* wheel = dynamic_cast<WheelCollider*>(&collider)) {
        m->wheels.push_back(wheel);
        return;
    }
    m->colliders.push_back(&collider);
    m->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderState& s = StateOf(collider);
    // No cast by type here: this also runs from the collider's destructor.
    std::erase_if(m->wheels, [&](const WheelCollider* wheel) {
        return static_cast<const Collider*>(wheel) == &collider;
    });
    m->DetachFromCompound(collider, s);
    m->RemoveOwnObject(s);
    std::erase(m->colliders, &collider);
    s.key.reset();
    s.shape.reset();
    s.meshArray.reset();
    s.world = nullptr;
    m->structureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    BodyState& b = StateOf(body);
    b.world = this;
    b.order = m->NextOrder();
    m->bodies.push_back(&body);
    m->byDepthStale = true;
    m->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    BodyState& b = StateOf(body);
    m->DestroyBody(body, b);
    std::erase(m->bodies, &body);
    m->byDepthStale = true;
    b.world = nullptr;
    m->structureDirty = true;
}

void PhysicsWorld::AddJoint(Joint& joint) {
    internal::JointState& j = StateOf(joint);
    j.world = this;
    j.order = m->NextOrder();
    m->joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    internal::JointState& j = StateOf(joint);
    m->RemoveConstraint(j);
    std::erase(m->joints, &joint);
    j.world = nullptr;
}

}  // namespace engine::physics
