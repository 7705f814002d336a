#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <xmmintrin.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

internal::ShapeKey PhysicsWorld::Impl::KeyOf(const Collider& collider, const Vector3& scale) {
    internal::ShapeKey key;
    key.scale = scale;
    auto put = [&](std::initializer_list<float> values) {
        std::copy(values.begin(), values.end(), key.values.begin());
    };
    switch (static_cast<Collider::Kind>(StateOf(collider).kind)) {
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

namespace {

// Four numbers of a key against four of a collider, as floats compare (a NaN differs from itself,
// the two zeros are equal).
[[gnu::always_inline]] inline bool SameFour(const float* key, const __m128 numbers) {
    return _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(key), numbers)) == 15;
}

// Inline in the placing of every collider at every step; KeyHolds below for the other callers.
[[gnu::always_inline]] inline bool KeyHoldsFor(Collider::Kind kind, const internal::ShapeKey& key,
                                               const Collider& collider) {
    // The number of the kind and the places it leaves unused are the same in every key of this collider.
    const float* v = key.values.data();
    switch (kind) {
        case Collider::Kind::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            const Vector3& c = box.center;
            const Vector3& size = box.size;
            return SameFour(v + 1, _mm_setr_ps(c.x, c.y, c.z, size.x)) &&
                   SameFour(v + 3, _mm_setr_ps(c.z, size.x, size.y, size.z));
        }
        case Collider::Kind::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            const Vector3& c = sphere.center;
            return SameFour(v + 1, _mm_setr_ps(c.x, c.y, c.z, sphere.radius));
        }
        case Collider::Kind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const Vector3& c = capsule.center;
            return SameFour(v + 1, _mm_setr_ps(c.x, c.y, c.z, capsule.radius)) && v[5] == capsule.height &&
                   v[6] == static_cast<float>(capsule.direction);
        }
        case Collider::Kind::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            return key.mesh == mesh.sharedMesh.get() &&
                   key.meshVersion == (mesh.sharedMesh ? mesh.sharedMesh->version() : 0);
        }
        case Collider::Kind::Wheel:
            break;
    }
    return true;
}

}  // namespace

bool PhysicsWorld::Impl::KeyHolds(const internal::ShapeKey& key, const Collider& collider) {
    return KeyHoldsFor(static_cast<Collider::Kind>(StateOf(collider).kind), key, collider);
}

Vector3 PhysicsWorld::Impl::CenterOf(const Collider& collider) {
    // The kind kept when the collider joined: every moved collider's pose asks for its centre.
    switch (static_cast<Collider::Kind>(StateOf(collider).kind)) {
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

void PhysicsWorld::Impl::BuildMesh(const MeshCollider& collider, ColliderState& s, const Vector3& scale) {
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
    s.shape = std::make_shared<btBvhTriangleMeshShape>(s.meshArray.get(), true);
}

std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::SharedShape(
    const ShapeParams& params, const std::function<std::unique_ptr<btCollisionShape>()>& make) {
    std::weak_ptr<btCollisionShape>& kept = sharedShapes[params];
    if (std::shared_ptr<btCollisionShape> shape = kept.lock()) {
        return shape;
    }
    std::shared_ptr<btCollisionShape> shape = make();
    kept = shape;
    // Sizes nobody uses any more go while the table grows.
    if (sharedShapes.size() > 2 * sharedShapesLive + 64) {
        std::erase_if(sharedShapes, [](const auto& entry) { return entry.second.expired(); });
        sharedShapesLive = sharedShapes.size();
    }
    return shape;
}

void PhysicsWorld::Impl::BuildShape(const Collider& collider, ColliderState& s, const Vector3& scale) {
    s.shape.reset();
    s.meshArray.reset();
    const Vector3 abs(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
    switch (collider.kind()) {
        case Collider::Kind::Box: {
            const Vector3 half = Vector3::Scale(static_cast<const BoxCollider&>(collider).size, abs) * 0.5f;
            const btVector3 extents(std::abs(half.x), std::abs(half.y), std::abs(half.z));
            // The margin lies inside the box, so it must not exceed the thinnest half extent.
            const float margin = std::min(0.04f, std::min({extents.x(), extents.y(), extents.z()}) * 0.5f);
            s.shape = SharedShape(ShapeParams::Of(0, {extents.x(), extents.y(), extents.z(), margin}), [&] {
                auto box = std::make_unique<btBoxShape>(extents);
                box->setMargin(margin);
                return box;
            });
            break;
        }
        case Collider::Kind::Sphere: {
            const float r = std::max(
                static_cast<const SphereCollider&>(collider).radius * std::max({abs.x, abs.y, abs.z}), 1e-4f);
            s.shape = SharedShape(ShapeParams::Of(1, {r}), [&] { return std::make_unique<btSphereShape>(r); });
            break;
        }
        case Collider::Kind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const int axis = std::clamp(capsule.direction, 0, 2);
            const float r =
                std::max(capsule.radius * std::max(abs[(axis + 1) % 3], abs[(axis + 2) % 3]), 1e-4f);
            const float cylinder = std::max(capsule.height * abs[axis] - 2.0f * r, 0.0f);
            s.shape = SharedShape(ShapeParams::Of(2 + axis, {r, cylinder}),
                                  [&]() -> std::unique_ptr<btCollisionShape> {
                                      if (axis == 0) {
                                          return std::make_unique<btCapsuleShapeX>(r, cylinder);
                                      }
                                      if (axis == 1) {
                                          return std::make_unique<btCapsuleShape>(r, cylinder);
                                      }
                                      return std::make_unique<btCapsuleShapeZ>(r, cylinder);
                                  });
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
}

namespace {

// Made before the world runs: every placing of a collider without a material of its own reads it.
const PhysicMaterial kDefaultMaterial;

}  // namespace

const PhysicMaterial& PhysicsWorld::Impl::MaterialOf(const Collider& collider) {
    return collider.sharedMaterial ? *collider.sharedMaterial : kDefaultMaterial;
}

namespace {

// Inline in the placing of every collider at every step, as the key above.
[[gnu::always_inline]] inline bool MaterialChangedFor(const PhysicMaterial& material,
                                                      internal::ColliderState& s) {
    const internal::MaterialKey key{material.dynamicFriction, material.bounciness,
                                    internal::PackCombine(material.frictionCombine, material.bounceCombine)};
    if (s.material == key) {
        return false;
    }
    s.material = key;
    return true;
}

[[gnu::always_inline]] inline void ApplyMaterialOf(const PhysicMaterial& material, btCollisionObject& object,
                                                   internal::ObjectInfo& info) {
    const int combine = internal::PackCombine(material.frictionCombine, material.bounceCombine);
    // Read every step, written only on a change: Bullet's objects stay untouched in the cache.
    if (object.getFriction() == material.dynamicFriction && object.getRestitution() == material.bounciness &&
        object.getUserIndex() == combine) {
        return;
    }
    object.setFriction(material.dynamicFriction);
    object.setRestitution(material.bounciness);
    info.frictionCombine = material.frictionCombine;
    info.bounceCombine = material.bounceCombine;
    object.setUserIndex(combine);
}

}  // namespace

bool PhysicsWorld::Impl::MaterialChanged(const Collider& collider, ColliderState& s) {
    return MaterialChangedFor(MaterialOf(collider), s);
}

void PhysicsWorld::Impl::ApplyMaterial(const Collider& collider, btCollisionObject& object,
                                       ObjectInfo& info) {
    ApplyMaterialOf(MaterialOf(collider), object, info);
}

void PhysicsWorld::Impl::HoldShape(btCollisionObject& object, btCollisionShape* shape, const Collider* single) {
    object.setCollisionShape(shape);
    object.setUserIndex2(single != nullptr ? single->GetInstanceID() : -1);
    object.setUserIndex3(single != nullptr && single->isTrigger ? 1 : 0);
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderState& s) {
    if (s.object) {
        if (!s.info.trigger) {
            WakeOverlapping(*s.object);
        }
        world.removeCollisionObject(s.object.get());
        // Its pairs went with it; another object made at its address must keep its points.
        std::erase(pointsToForget, s.object.get());
        s.object.reset();
    }
    attachmentsVersion += s.attachedTo != nullptr ? 1 : 0;
    s.attachedTo = nullptr;
}

// Bodies asleep on a collider that goes (switched off, turned into a trigger, rebuilt) would float where
// it held them: they are woken to find out. Rare enough to walk the pairs.
void PhysicsWorld::Impl::WakeOverlapping(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr) {
        return;
    }
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        const btBroadphaseProxy* other = pair.m_pProxy0 == proxy   ? pair.m_pProxy1
                                         : pair.m_pProxy1 == proxy ? pair.m_pProxy0
                                                                   : nullptr;
        auto* const otherObject = other != nullptr ? static_cast<btCollisionObject*>(other->m_clientObject) : nullptr;
        // A static has nothing to wake, and woken it would be tested against every sleeping body again.
        if (otherObject != nullptr && !otherObject->isStaticObject()) {
            otherObject->activate(true);
        }
    }
}

// The points were found on the old shape and stay while nothing moves; the step finds them anew.
void PhysicsWorld::Impl::ForgetContactPoints(const btCollisionObject& object) {
    pointsToForget.push_back(&object);
}

void PhysicsWorld::Impl::ForgetPendingContactPoints() {
    if (pointsToForget.empty()) {
        return;
    }
    std::sort(pointsToForget.begin(), pointsToForget.end());
    // Every manifold in the world is asked about, and few of their objects are listed: a filter of 1,024 bits
    // of the listed addresses turns most away before the search. Dozens of triggers may be listed at once.
    constexpr size_t kWords = 16;
    const auto bitOf = [](const btCollisionObject* object) {
        const auto address = reinterpret_cast<uintptr_t>(object);
        return static_cast<size_t>((address >> 4 ^ address >> 14) & (kWords * 64 - 1));
    };
    std::array<uint64_t, kWords> filter{};
    for (const btCollisionObject* object : pointsToForget) {
        const size_t bit = bitOf(object);
        filter[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    const auto listed = [this, &filter, &bitOf](const btCollisionObject* object) {
        const size_t bit = bitOf(object);
        return (filter[bit / 64] >> (bit % 64) & 1u) != 0 &&
               std::binary_search(pointsToForget.begin(), pointsToForget.end(), object);
    };
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (listed(manifold->getBody0()) || listed(manifold->getBody1())) {
            manifold->clearManifold();
        }
    }
    pointsToForget.clear();
}

btTransform PhysicsWorld::Impl::WorldPoseOf(const Collider& collider) {
    return WorldPoseOf(collider, collider.transform().lossyScale());
}

btTransform PhysicsWorld::Impl::WorldPoseOf(const Collider& collider, const Vector3& scale) {
    const Transform& t = collider.transform();
    const Vector3 center = Vector3::Scale(CenterOf(collider), scale);
    const Quaternion rotation = t.rotation();
    return ToBt(t.position() + rotation * center, rotation);
}

void PhysicsWorld::Impl::AddOwnObject(Collider& collider, ColliderState& s, Rigidbody* attached) {
    s.object = std::make_unique<btCollisionObject>();
    HoldShape(*s.object, s.shape.get(), &collider);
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
    attachmentsVersion += s.attachedTo != attached ? 1 : 0;
    s.attachedTo = attached;
    world.addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    Rejoined(s);
}

void PhysicsWorld::Impl::Rejoined(ColliderState& s) {
    // Bullet gives an object that joins its bare box; the step widens an awake one's by the contact
    // margin, but a static soon sleeps and keeps the box it joined with.
    RenewBox(*s.object);
    s.awakeThroughStep = contactStep + 1;
    if (!s.object->isActive()) {
        s.object->forceActivationState(ACTIVE_TAG);
    }
}

bool PhysicsWorld::Impl::UpdateOwnPose(const Collider& collider, ColliderState& s, const Vector3& scale) {
    const btTransform pose = WorldPoseOf(collider, scale);
    if (pose == s.pose) {
        return false;
    }
    s.pose = pose;
    s.object->setWorldTransform(pose);
    RenewBox(*s.object);
    return true;
}

void PhysicsWorld::Impl::SettleActivation(const Collider& collider, ColliderState& s, bool moved) const {
    // Its pairs are still to be tested once: it joined, or they were made anew, since the last step.
    moved = moved || s.awakeThroughStep > contactStep;
    int wanted = DISABLE_DEACTIVATION;
    if (!collider.isTrigger) {
        wanted = moved ? ACTIVE_TAG : ISLAND_SLEEPING;
    } else if (!moved && s.attachedTo != nullptr) {
        const BodyState& b = StateOf(*s.attachedTo);
        if (b.body && b.body->getActivationState() == ISLAND_SLEEPING) {
            wanted = ISLAND_SLEEPING;
        }
    }
    if (s.object->getActivationState() != wanted) {
        s.object->forceActivationState(wanted);
    }
}

btTransform PhysicsWorld::Impl::PoseInBody(const Collider& collider, const Rigidbody& body) {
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

void PhysicsWorld::Impl::DetachFromCompound(Collider& collider, ColliderState& s) {
    Rigidbody* body = s.compoundOf;
    if (body == nullptr) {
        return;
    }
    BodyState& b = StateOf(*body);
    std::erase(b.colliders, &collider);
    if (b.compound && s.shape) {
        // Takes out every child of this shape, which colliders of the same size share: the
        // compound is rebuilt from its colliders before the next step.
        b.compound->removeChildShape(s.shape.get());
    }
    if (b.body && s.shape && b.body->getCollisionShape() == s.shape.get()) {
        // The body held this shape directly; it waits for its rebuild out of the world.
        RemoveBodyFromWorld(b);
        HoldShape(*b.body, b.emptyShape.get(), nullptr);
    }
    if (b.body && b.body->getBroadphaseHandle()) {
        // Cached child algorithms and manifolds may point at the removed child.
        world.getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
        ++pairsVersion;
    }
    b.compoundDirty = true;
    attachmentsVersion += s.compoundOf != nullptr ? 1 : 0;
    s.compoundOf = nullptr;
    s.compoundState = nullptr;
}

void PhysicsWorld::Impl::AttachToCompound(Collider& collider, ColliderState& s, Rigidbody& body) {
    BodyState& b = StateOf(body);
    const auto at =
        std::lower_bound(b.colliders.begin(), b.colliders.end(), s.order,
                         [](const Collider* c, uint64_t order) { return StateOf(*c).order < order; });
    b.colliders.insert(at, &collider);
    b.compoundDirty = true;
    attachmentsVersion += s.compoundOf != &body ? 1 : 0;
    s.compoundOf = &body;
    s.compoundState = &b;
    s.onBodyObject = &collider.gameObject() == &body.gameObject();
    s.pose = PoseInBody(collider, body);
}

bool PhysicsWorld::Impl::MovedOnlyByItsBody(const Collider& collider, const ColliderState& s) {
    // A body remembers the write version its write-back left, and only for an object without a
    // parent, whose scale that write cannot change; a collider in the compound on that object
    // needs no pose of its own.
    return s.compoundState != nullptr && s.onBodyObject &&
           s.compoundState->seenPose == collider.transform().writeVersion();
}

bool PhysicsWorld::Impl::PathKept(const Collider& collider, const ColliderState& s) {
    const size_t length = s.bodyOfPathLength;
    if (length == 0 || s.bodyOfPath[0] != &collider.gameObject()) {
        return false;
    }
    // Each object is read only once it is known to be the one the collider hangs from now.
    for (size_t i = 1; i < length; ++i) {
        if (s.bodyOfPath[i - 1]->parent() != s.bodyOfPath[i]) {
            return false;
        }
    }
    return s.bodyOf != nullptr || s.bodyOfPath[length - 1]->parent() == nullptr;
}

void PhysicsWorld::Impl::KeepPath(const Collider& collider, ColliderState& s) {
    const GameObject* const end = s.bodyOf != nullptr ? &s.bodyOf->gameObject() : nullptr;
    size_t length = 0;
    for (const GameObject* object = &collider.gameObject(); length < s.bodyOfPath.size();
         object = object->parent()) {
        s.bodyOfPath[length++] = object;
        if (object == end || object->parent() == nullptr) {
            s.bodyOfPathLength = object == end || end == nullptr ? static_cast<uint8_t>(length) : 0;
            return;
        }
    }
    s.bodyOfPathLength = 0;
}

namespace {

// Bit for bit: the world pose is made of these by the same sums each time, so the same bits give the
// same pose, where equal values of another sign of zero need not.
bool SameLocalBits(const Transform& t, const internal::ColliderState::WayLink& link) {
    return std::memcmp(&t.localPosition(), &link.position, sizeof(Vector3)) == 0 &&
           std::memcmp(&t.localRotation(), &link.rotation, sizeof(Quaternion)) == 0 &&
           std::memcmp(&t.localScale(), &link.scale, sizeof(Vector3)) == 0;
}

const Transform* ParentOf(const Transform& t) {
    const GameObject* parent = t.gameObject().parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

// Whether the pose compares equal to itself, as a pose without a NaN does.
bool PoseComparable(const btTransform& pose) {
    return pose == pose;
}

}  // namespace

PhysicsWorld::Impl::WayChange PhysicsWorld::Impl::CompareWay(const Collider& collider, const ColliderState& s) {
    const size_t length = s.wayLength;
    if (length == 0) {
        return WayChange::kChanged;
    }
    bool written = false;
    const Transform* t = &collider.transform();
    // Each transform is read only once it is known to be the one above the last.
    for (size_t i = 0; i < length; ++i) {
        const internal::ColliderState::WayLink& link = s.way[i];
        if (t != link.transform) {
            return WayChange::kChanged;
        }
        if (t->writeVersion() != link.writeVersion) {
            if (!SameLocalBits(*t, link)) {
                return WayChange::kChanged;
            }
            written = true;
        }
        t = ParentOf(*t);
    }
    if (t != nullptr) {
        return WayChange::kChanged;
    }
    return written ? WayChange::kRewritten : WayChange::kUntouched;
}

bool PhysicsWorld::Impl::KeepWay(const Collider& collider, ColliderState& s) {
    size_t length = 0;
    for (const Transform* t = &collider.transform(); t != nullptr; t = ParentOf(*t)) {
        if (length == s.way.size()) {
            s.wayLength = 0;
            return false;
        }
        internal::ColliderState::WayLink& link = s.way[length++];
        link.transform = t;
        link.writeVersion = t->writeVersion();
        link.position = t->localPosition();
        link.rotation = t->localRotation();
        link.scale = t->localScale();
    }
    s.wayLength = static_cast<uint8_t>(length);
    return true;
}

Rigidbody* PhysicsWorld::Impl::LookUpPlacedBody(const Collider& collider, ColliderState& s,
                                                uint64_t hierarchy) {
    // The last answer stands while the bodies in the world are those it was found among and the way
    // up from the collider is the same.
    if (s.bodyOfBodies != bodiesVersion || !PathKept(collider, s)) {
        s.bodyOf = BodyOfObject(collider.gameObject());
        KeepPath(collider, s);
        s.bodyOfBodies = bodiesVersion;
    }
    s.bodyOfHierarchy = hierarchy;
    return s.bodyOf;
}

void PhysicsWorld::Impl::PlaceCollider(Collider& collider) {
    ColliderState& s = StateOf(collider);
    const bool isMesh = static_cast<Collider::Kind>(s.kind) == Collider::Kind::Mesh;
    const Transform& transform = collider.transform();
    // Untouched since the last step, or moved only by its body: its scale and pose are those the
    // collider was placed with. The first asks nothing of the transform's world pose.
    bool unmoved = s.key && MovedOnlyByItsBody(collider, s);
    // Whether nothing on the way up was written since the last placing that asked (the pose version
    // found as that placing left it).
    bool poseKept = false;
    // Written since, but every local pose on the way up holds the bits it was kept with: the world
    // scale and pose are those the kept way gave, without bringing the transform's up to date.
    bool asKept = false;
    if (!unmoved) {
        // A collider whose way up was kept (one found written with its own bits before) tells from it
        // what the pose version would; one written with new bits goes back to the version.
        const WayChange way = s.wayLength != 0 ? CompareWay(collider, s) : WayChange::kChanged;
        if (way == WayChange::kUntouched) {
            unmoved = s.key.has_value();
            asKept = !unmoved;
        } else if (way == WayChange::kRewritten) {
            asKept = true;
            for (size_t i = 0; i < s.wayLength; ++i) {
                s.way[i].writeVersion = s.way[i].transform->writeVersion();
            }
        } else {
            const uint64_t poseVersion = transform.poseVersion();
            // A kept way found changed was written: the version kept before it may not have seen that.
            unmoved = s.wayLength == 0 && s.key && s.seenPose == poseVersion;
            s.seenPose = poseVersion;
            s.wayLength = 0;
        }
        poseKept = unmoved;
    }
    const World& objects = World::Instance();
    // The body found at the last placing stands while the bodies in the world are those it was found
    // among, and nothing in the world was reparented or the collider's pose version stayed: a new
    // parent anywhere above marks it.
    Rigidbody* attached = nullptr;
    if (!isMesh) {
        const uint64_t hierarchy = objects.hierarchyVersion();
        if (s.bodyOfBodies == bodiesVersion && (s.bodyOfHierarchy == hierarchy || poseKept)) {
            if (s.bodyOfHierarchy != hierarchy) {
                s.bodyOfHierarchy = hierarchy;
            }
            attached = s.bodyOf;
        } else {
            attached = LookUpPlacedBody(collider, s, hierarchy);
        }
    }
    const bool inCompound = attached != nullptr && !collider.isTrigger;
    s.placedStill = unmoved;
    // Read once: the collider's own pose below needs it as well.
    const Vector3 scale = unmoved ? s.key->scale : asKept ? s.wayScale : transform.lossyScale();
    // The key's own scale compares with itself as it did when the key was made.
    const bool shapeChanged =
        !s.key || !(unmoved ? s.keyScaleHolds : internal::SameScale(s.key->scale, scale)) ||
        !KeyHoldsFor(static_cast<Collider::Kind>(s.kind), *s.key, collider);
    const uint64_t layers = objects.layersVersion();
    const bool layerKnown = s.layerRead == layers;
    const int layer = layerKnown ? s.appliedLayer : collider.layer();
    const bool layerChanged = layer != s.appliedLayer || collider.isTrigger != s.appliedTrigger;
    // Written only when changed: an unchanged collider leaves its state's cache lines clean.
    if (!layerKnown) {
        s.layerRead = layers;
    }
    if (layerChanged) {
        s.appliedLayer = layer;
        s.appliedTrigger = collider.isTrigger;
    }

    // A trigger that kept its object through a new size must test its pairs again, as one that moved.
    bool reshaped = false;
    if (shapeChanged) {
        if (s.compoundOf != nullptr) {
            DetachFromCompound(collider, s);
        }
        // A trigger of its own that changes its size (a sensor stretched with speed) keeps its object
        // while its kind of shape stays: taking an object out of the world and back costs a pass over
        // every pair Bullet keeps, each time.
        const std::shared_ptr<btCollisionShape> previous = s.shape;
        const bool resize = s.object && collider.isTrigger && !inCompound && !isMesh && previous;
        if (!resize) {
            RemoveOwnObject(s);
        }
        BuildShape(collider, s, scale);
        s.key = KeyOf(collider, scale);
        s.keyScaleHolds = internal::SameScale(scale, scale);
        if (resize) {
            if (s.shape && s.shape->getShapeType() == previous->getShapeType()) {
                HoldShape(*s.object, s.shape.get(), &collider);
                RenewBox(*s.object);
                ForgetContactPoints(*s.object);
                reshaped = true;
            } else {
                RemoveOwnObject(s);
            }
        }
    }
    // Unless the collider ends as an object of its own placed from the kept way, below.
    const bool poseHeld = s.wayPoseHolds;
    s.wayPoseHolds = false;
    if (!s.shape) {
        DetachFromCompound(collider, s);
        RemoveOwnObject(s);
        return;
    }
    if (inCompound) {
        if (s.object || s.attachedTo) {
            RemoveOwnObject(s);
        }
        if (s.compoundOf != attached) {
            DetachFromCompound(collider, s);
            AttachToCompound(collider, s, *attached);
        } else if (layerChanged) {
            StateOf(*attached).compoundDirty = true;
        }
        if (MaterialChangedFor(MaterialOf(collider), s)) {
            s.compoundState->materialDirty = true;
        }
        return;
    }
    if (s.compoundOf != nullptr) {
        DetachFromCompound(collider, s);
    }
    if (!s.object || layerChanged || s.attachedTo != attached) {
        RemoveOwnObject(s);
        AddOwnObject(collider, s, attached);
        // Placed afresh from the poses the kept way holds.
        s.wayPoseHolds = s.wayLength != 0 && PoseComparable(s.pose);
        return;
    }
    ApplyMaterialOf(MaterialOf(collider), *s.object, s.info);
    // Placed from the kept way's poses with the same centre, it holds the pose they give already.
    const bool poseAsKept = asKept && !shapeChanged && poseHeld;
    const bool moved = !unmoved && !poseAsKept && UpdateOwnPose(collider, s, scale);
    if (s.wayLength != 0) {
        // Placed now from the kept way's poses, or as they left it with the same centre. A pose holds
        // only if it compares equal to itself: one with a NaN is placed anew each step.
        s.wayPoseHolds = poseAsKept || (unmoved ? poseHeld && !shapeChanged : PoseComparable(s.pose));
    } else if (!unmoved && !moved && !shapeChanged && s.wayKeepable) {
        // Written, yet placed where it was (its body written back at rest): such writes tend to come
        // again, and the way up kept now tells them apart.
        if (KeepWay(collider, s)) {
            s.wayScale = scale;
            s.wayPoseHolds = PoseComparable(s.pose);
        }
    }
    SettleActivation(collider, s, moved || reshaped);
}

void PhysicsWorld::Impl::UpdateChildPoses(Rigidbody& body, bool bodyStill) {
    BodyState& b = StateOf(body);
    // A collider on the body's own object keeps its place in the body until its shape changes,
    // which rebuilds the compound.
    if (!b.childColliders || b.compoundDirty || !b.compound) {
        return;
    }
    const btTransform bodyFromObject = b.bodyToObject;
    bool reshaped = false;
    for (size_t i = 0; i < b.colliders.size(); ++i) {
        Collider& collider = *b.colliders[i];
        ColliderState& s = StateOf(collider);
        // Neither it nor its body moved in the world: it keeps its place in the body.
        if (bodyStill && s.placedStill) {
            continue;
        }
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
        reshaped = true;
    }
    // Bullet renews the box of an awake body only: asleep, its new shape would not be found where it
    // reaches, and it must find out what the shape now touches.
    if (reshaped && !b.body->isActive() && b.body->getBroadphaseHandle() != nullptr) {
        b.body->activate(true);
        RenewBox(*b.body);
    }
}

}  // namespace engine::physics
