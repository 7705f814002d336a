/*
 * Runs a Bullet world in step with the engine's components, which register here and are copied
 * into Bullet before a simulation step and written back after it. Adding a component mainly
 * records it in a list; the matching Bullet objects are brought up to date by Sync, which a step
 * runs and which SyncStructure runs sooner when structureDirty is set. The order within a step
 * matters: colliders, bodies, joints, wheels, simulation, poses, reports, with gathered forces
 * entering before the simulation. Layer masks decide which objects may pair, and material modes
 * decide how two surfaces mix. Version counters tell cached answers when to be worked out again.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/internal/Prefetch.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics {

namespace {

// Puts the modes in order of strength: Average is weakest, then Minimum, Multiply and Maximum. A
// value outside the enum falls through to 0 and so ranks with Average.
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

// A tie returns `a`, which loses nothing, since among the listed modes equal rank means equal
// mode. Average against Multiply compares 0 with 2 and gives Multiply.
PhysicMaterial::Combine Stronger(PhysicMaterial::Combine a, PhysicMaterial::Combine b) {
    return CombineRank(a) >= CombineRank(b) ? a : b;
}

// Two surfaces combine their values by the stronger of their two modes.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet starts a user index at -1, so 0 or more means one was assigned and the mode can be
    // looked up by it. Both objects need an index; if one lacks it, both go through their
    // ObjectInfo below.
    if (a->getUserIndex() >= 0 && b->getUserIndex() >= 0) {
        const auto mode = Stronger(internal::FrictionCombineOf(a->getUserIndex()),
                                   internal::FrictionCombineOf(b->getUserIndex()));
        return PhysicMaterial::CombineValues(mode, a->getFriction(), b->getFriction());
    }
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    // With no ObjectInfo on one side there is no mode to compare, so the plain product is used:
    // 0.5 and 0.4 give 0.2.
    if (ia == nullptr || ib == nullptr) {
        return a->getFriction() * b->getFriction();
    }
    return PhysicMaterial::CombineValues(Stronger(ia->frictionCombine, ib->frictionCombine), a->getFriction(),
                                         b->getFriction());
}

// Takes the same route as CombineFriction, with a mode of its own: a pair may average its friction
// and still use the larger bounce.
btScalar CombineBounce(const btCollisionObject* a, const btCollisionObject* b) {
    if (a->getUserIndex() >= 0 && b->getUserIndex() >= 0) {
        const auto mode = Stronger(internal::BounceCombineOf(a->getUserIndex()),
                                   internal::BounceCombineOf(b->getUserIndex()));
        return PhysicMaterial::CombineValues(mode, a->getRestitution(), b->getRestitution());
    }
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (ia == nullptr || ib == nullptr) {
        return a->getRestitution() * b->getRestitution();
    }
    return PhysicMaterial::CombineValues(Stronger(ia->bounceCombine, ib->bounceCombine), a->getRestitution(),
                                         b->getRestitution());
}

// Collects the wireframe Bullet draws.
class LineCollector final : public btIDebugDraw {
public:
    // Keeps a reference, so the vector has to outlive the collector.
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
    // Bullet asks getDebugMode what to draw, so starting with the wireframe bit makes shapes
    // appear without a call to setDebugMode.
    int m_mode = DBG_DrawWireframe;
};

}  // namespace

PhysicsWorld::Impl::Impl() {
    // The filter gets its way back to this object before the pair cache receives it, as the cache
    // may call it once objects overlap.
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Moved statics update their own boxes; the rest do not need a pass over every object.
    world.setForceUpdateAllAabbs(false);
    // All 32 bits are set in each entry, so layers collide with one another until
    // IgnoreLayerCollision clears a bit.
    collisionMask.fill(~0u);
    // These two callbacks are globals of Bullet and not settings of this world, so they hold for
    // any Bullet world in the process.
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineBounce;
    // Bullet looks a collision algorithm up by first and second shape type, so sphere against box
    // and box against sphere each need an entry.
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBoxTriggers);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphereTriggers);
}

// Constraints leave first because they refer to bodies. Both loops run from the end, so a removal
// does not disturb the indices still to be visited.
PhysicsWorld::Impl::~Impl() {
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

// Both arguments are sets of layers, one bit each, because a body can have colliders on several
// layers; one colliding pair is enough. With a = 0b101 and b = 0b010, the entries of layers 0 and
// 2 are tested against bit 1. An empty set collides with nothing, and the loop ends after the
// highest set bit of `a`, which keeps the index below 32.
bool PhysicsWorld::Impl::LayersCollide(uint32_t a, uint32_t b) const {
    for (int layer = 0; a != 0; ++layer, a >>= 1) {
        if ((a & 1u) != 0 && (collisionMask[static_cast<size_t>(layer)] & b) != 0) {
            return true;
        }
    }
    return false;
}

// Objects of the same body are refused first, then the layers decide. A trigger needs a body on at
// least one side, and a kinematic one will do. A solid pair needs a dynamic side, so two kinematic
// bodies make no contact.
bool PhysicsWorld::Impl::ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const {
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

// Climbs from `start` through its parents, so the nearest registered body wins. A Rigidbody whose
// state has no world is passed over and the climb goes on; null means the root was reached without
// finding one.
Rigidbody* PhysicsWorld::Impl::BodyOfObject(const GameObject& start) {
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

// Turns an object and child index from Bullet into a collider. An object made for one collider
// names it directly. For a body the index serves both the compound and its collider list, because
// RebuildCompound adds the children in list order; an index outside the list gives null.
Collider* PhysicsWorld::Impl::ColliderAt(const btCollisionObject* object, int childIndex) {
    const ObjectInfo* info = InfoOf(object);
    if (info == nullptr) {
        return nullptr;
    }
    if (info->collider != nullptr) {
        return info->collider;
    }
    if (info->body == nullptr) {
        return nullptr;
    }
    const std::vector<Collider*>& colliders = StateOf(*info->body).colliders;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) {
        // A body of one collider that needs no offset holds that collider's shape directly.
        return shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE && colliders.size() == 1 ? colliders.front() : nullptr;
    }
    if (childIndex < 0 || childIndex >= static_cast<int>(colliders.size())) {
        return nullptr;
    }
    return colliders[static_cast<size_t>(childIndex)];
}

// Caches the climb of BodyOfObject. The answer can change when the hierarchy changes or a body is
// added or removed, so it is kept until one of these two versions differs. A null answer is cached
// as well.
Rigidbody* PhysicsWorld::Impl::BodyOfCollider(const Collider& collider) {
    ColliderState& s = StateOf(collider);
    const uint64_t hierarchy = World::Instance().hierarchyVersion();
    if (s.bodyOfHierarchy != hierarchy || s.bodyOfBodies != bodiesVersion) {
        s.bodyOf = BodyOfObject(collider.gameObject());
        s.bodyOfHierarchy = hierarchy;
        s.bodyOfBodies = bodiesVersion;
    }
    return s.bodyOf;
}

// Reads the ties already made instead of climbing the hierarchy: compoundOf for a collider that is
// part of a body's compound, attachedTo for one whose own object is tied to a body. Null means
// neither.
Rigidbody* PhysicsWorld::Impl::MovingBodyOf(const Collider& collider) {
    const ColliderState& s = StateOf(collider);
    return s.compoundOf != nullptr ? s.compoundOf : s.attachedTo;
}

// Bullet asks the overlap filter when a pair forms and not again while it lasts, so pairs made
// under old layer rules would stay. Taking the objects out and adding them again makes their pairs
// form under the present rules.
void PhysicsWorld::Impl::RefreshAllPairs() {
    for (Collider* collider : colliders) {
        ColliderState& s = StateOf(*collider);
        if (s.object) {
            world.removeCollisionObject(s.object.get());
            world.addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter);
            // Its pairs come back with empty manifolds, which only a step that tests them fills again.
            Rejoined(s);
        }
    }
    for (Rigidbody* body : bodies) {
        BodyState& b = StateOf(*body);
        if (b.inWorld) {
            RemoveBodyFromWorld(b);
            AddBodyToWorld(b);
        }
    }
    // RemoveBodyFromWorld counts removed bodies; this also covers a world where nothing but
    // colliders' own objects was refreshed.
    ++pairsVersion;
    filterDirty = false;
}

// With `pendingStep` given, a body takes its gathered forces right after its own sync; otherwise
// the caller has to apply them before simulating.
void PhysicsWorld::Impl::Sync(std::optional<float> pendingStep) {
    using internal::Prefetch;
    // A box collider's own fields end a little past the base class.
    internal::WalkPrefetching(
        colliders, sizeof(Collider) + 32,
        [](const Collider& next) {
            Prefetch(&StateOf(next), 192);
            Prefetch(&next.transform(), 128);
        },
        [this](Collider& collider) { PlaceCollider(collider); });
    ForgetPendingContactPoints();
    internal::WalkPrefetching(
        bodies, sizeof(Rigidbody),
        [](const Rigidbody& next) {
            const BodyState& b = StateOf(next);
            Prefetch(&b, 192);
            // A body registered since the last sync has no Bullet body yet; SyncBody makes it in
            // this pass.
            if (b.body) {
                Prefetch(b.body.get(), 512);
            }
        },
        [&](Rigidbody& body) {
            SyncBody(body);
            if (pendingStep) {
                ApplyPending(body, StateOf(body), *pendingStep);
            }
        });
    if (filterDirty) {
        RefreshAllPairs();
    }
    structureDirty = false;
}

void PhysicsWorld::Impl::Step(float step) {
    // Joints and wheels go between the bodies' sync and their forces; without them each body takes
    // its forces while it is at hand.
    const bool pendingWithSync = joints.empty() && wheels.empty() && !filterDirty;
    Sync(pendingWithSync ? std::optional<float>(step) : std::nullopt);
    for (Joint* joint : joints) {
        SyncJoint(*joint);
    }
    SyncWheels(step);
    if (!pendingWithSync) {
        for (Rigidbody* body : bodies) {
            ApplyPending(*body, StateOf(*body), step);
        }
    }
    // While the engine keeps a profile, Bullet's own step also goes to the "Bullet" stage, inside the physics
    // module's, so the layer's cost over the simulation shows.
    FrameProfile* const profile = Engine::Exists() ? Engine::Instance().profile() : nullptr;
    const auto start = profile != nullptr ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    // With a substep maximum of 0 Bullet takes `step` as one variable step, instead of cutting it
    // into fixed ones and carrying a remainder: 0.02 is simulated once as 0.02.
    world.stepSimulation(step, 0, step);
    if (profile != nullptr) {
        profile->Add("Bullet", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const std::vector<Rigidbody*>& ordered = BodiesByDepth();
    // Ancestors come first, so no later write moves a body already written: its pose is final here.
    internal::WalkPrefetching(
        ordered, sizeof(Rigidbody),
        [](const Rigidbody& next) {
            internal::Prefetch(&StateOf(next), 192);
            internal::Prefetch(&next.transform(), 192);
        },
        [](Rigidbody& body) { WriteBack(body, StateOf(body)); });
    // Reports come after the write-back, so whoever receives them finds the transforms at their
    // poses after the step.
    DeliverReports();
}

// ---------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {}

// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Instance().GetOrAddModule<PhysicsWorld>();
}

// The state pointer is followed unchecked in these three, so it has to be set before a component
// is handed to the world.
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

// Queries are const and still need this: the constness of the world does not reach through the
// pointer `m`, so Sync may change what it points to.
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
        // A body not yet synced has no Bullet body and is skipped; it receives the world's gravity
        // when addRigidBody takes it in.
        if (btRigidBody* rb = StateOf(*body).body.get()) {
            rb->activate(true);
        }
    }
}

int PhysicsWorld::solverIterations() const {
    return m->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    // Values below 1 become 1, so a request for 0 or -3 still leaves the solver one pass.
    m->world.getSolverInfo().m_numIterations = std::max(iterations, 1);
}

// Keeps the mask symmetric, so asking from either layer gives the same answer. Ignoring 3 and 5
// clears bit 5 in entry 3 and bit 3 in entry 5. A layer out of range throws before anything is
// changed.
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
    // Refreshing the pairs re-adds every object in the world, so a call that changes nothing sets
    // no flag. Both flags are needed: structureDirty gets SyncStructure to run Sync, and
    // filterDirty gets that Sync to refresh the pairs.
    if (mask[static_cast<size_t>(layer1)] != before1 || mask[static_cast<size_t>(layer2)] != before2) {
        m->filterDirty = true;
        m->structureDirty = true;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        throw std::out_of_range("Layers are numbered 0 to 31.");
    }
    // One side is enough to read, because IgnoreLayerCollision writes both.
    return (m->collisionMask[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

// Does not throw as GetIgnoreLayerCollision does: a layer out of range answers 0, colliding with
// nothing.
uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return layer < 0 || layer > 31 ? 0u : m->collisionMask[static_cast<size_t>(layer)];
}

std::vector<DebugLine> PhysicsWorld::DebugDrawColliders() const {
    SyncStructure();
    std::vector<DebugLine> lines;
    LineCollector collector(lines);
    m->world.setDebugDrawer(&collector);
    m->world.debugDrawWorld();
    // The collector is a local, so Bullet must let go of it before this method returns.
    m->world.setDebugDrawer(nullptr);
    // AddCollider keeps wheels out of `colliders`, so they are drawn here as a cross of two
    // diameters, green on the ground and red in the air. A radius of 0.5 gives two lines of length
    // 1.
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

// Records the collider and leaves the Bullet side to PlaceCollider in the next Sync. It does not
// look for an earlier entry, so each call has to be matched by one RemoveCollider.
void PhysicsWorld::AddCollider(Collider& collider) {
    ColliderState& s = StateOf(collider);
    s.world = this;
    s.order = m->NextOrder();
    s.kind = static_cast<uint8_t>(collider.kind());
    // A wheel goes into its own list alone and sets no dirty flag, since each step runs SyncWheels
    // anyway.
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
    // The collider leaves its compound and gives up its own object before the shape is released,
    // because Bullet refers to shapes by raw pointer.
    m->DetachFromCompound(collider, s);
    m->RemoveOwnObject(s);
    std::erase(m->colliders, &collider);
    s.key.reset();
    s.shape.reset();
    s.meshArray.reset();
    s.world = nullptr;
    m->structureDirty = true;
}

// The new bodiesVersion makes colliders look for their body again, and byDepthStale has the
// write-back order rebuilt. The Bullet body is made later, by SyncBody.
void PhysicsWorld::AddBody(Rigidbody& body) {
    BodyState& b = StateOf(body);
    b.world = this;
    b.order = m->NextOrder();
    m->bodies.push_back(&body);
    ++m->bodiesVersion;
    m->byDepthStale = true;
    m->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    BodyState& b = StateOf(body);
    // Saves the velocities in the state, from which CreateBody restores them if the body is
    // registered again.
    m->DestroyBody(body, b);
    std::erase(m->bodies, &body);
    ++m->bodiesVersion;
    m->byDepthStale = true;
    b.world = nullptr;
    m->structureDirty = true;
}

void PhysicsWorld::AddJoint(Joint& joint) {
    internal::JointState& j = StateOf(joint);
    j.world = this;
    j.order = m->NextOrder();
    // The type is settled once here, so later code can go by `kind` without casting. Any joint
    // that is neither hinge nor character counts as Other.
    j.kind = dynamic_cast<const HingeJoint*>(&joint)       ? internal::JointKind::Hinge
             : dynamic_cast<const CharacterJoint*>(&joint) ? internal::JointKind::Character
                                                           : internal::JointKind::Other;
    m->joints.push_back(&joint);
}

// Acts on Bullet at once, unlike AddJoint, so that no constraint outlasts the registration of its
// joint.
void PhysicsWorld::RemoveJoint(Joint& joint) {
    internal::JointState& j = StateOf(joint);
    m->RemoveConstraint(j);
    std::erase(m->joints, &joint);
    j.world = nullptr;
}

}  // namespace engine::physics
