#pragma once

// A bare collision world for the ray layout's tests, and a scene of it that changes as a game's does.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/internal/State.h"

namespace engine::physics::test {

using internal::ObjectInfo;

// A bare collision world whose objects carry the world's ObjectInfo, changed as the world changes
// them: a layer or trigger flag only with the object out of the world and back.
struct BareWorld {
    btDbvtBroadphase broadphase;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    struct Entry {
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<ObjectInfo> info;
    };
    std::vector<Entry> entries;

    BareWorld() { world.setForceUpdateAllAabbs(false); }

    void Add(const btVector3& at, float size, bool sphere, uint32_t layers, bool trigger,
             bool withInfo = true) {
        shapes.push_back(
            sphere ? std::unique_ptr<btCollisionShape>(new btSphereShape(size))
                   : std::unique_ptr<btCollisionShape>(new btBoxShape(btVector3(size, size * 0.5f, size))));
        Entry entry;
        entry.object = std::make_unique<btCollisionObject>();
        entry.object->setCollisionShape(shapes.back().get());
        entry.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        if (withInfo) {
            entry.info = std::make_unique<ObjectInfo>();
            entry.info->layers = layers;
            entry.info->trigger = trigger;
            entry.object->setUserPointer(entry.info.get());
        }
        // Bullet renews no box of its own for these, so a box left alone passes to the resting tree.
        entry.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        entry.object->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(entry.object.get());
        entries.push_back(std::move(entry));
    }

    void Remove(size_t index) {
        world.removeCollisionObject(entries[index].object.get());
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void MoveTo(size_t index, const btVector3& at) {
        btCollisionObject& object = *entries[index].object;
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.updateSingleAabb(&object);
    }

    void Relayer(size_t index, uint32_t layers, bool trigger) {
        Entry& entry = entries[index];
        if (!entry.info) {
            return;
        }
        world.removeCollisionObject(entry.object.get());
        entry.info->layers = layers;
        entry.info->trigger = trigger;
        world.addCollisionObject(entry.object.get());
    }

    // A step's broadphase pass: pairs found, trees tidied, still leaves moved to the resting tree.
    void Step() { world.performDiscreteCollisionDetection(); }
};

struct Filter {
    uint32_t layers;
    bool triggers;

    bool Takes(const btCollisionObject* object) const {
        const ObjectInfo* info = internal::InfoOf(object);
        return info != nullptr && (info->layers & layers) != 0 && (triggers || !info->trigger);
    }
};

// The plain walk of one tree: every node whose box meets `bounds`, depth first, the second child
// first, each leaf the filter takes noted.
inline void PlainWalk(const btDbvtNode* node, const btDbvtVolume& bounds, const Filter& filter,
               std::vector<const btCollisionObject*>& met) {
    if (node == nullptr || !Intersect(node->volume, bounds)) {
        return;
    }
    if (node->isinternal()) {
        PlainWalk(node->childs[1], bounds, filter, met);
        PlainWalk(node->childs[0], bounds, filter, met);
        return;
    }
    const auto* object =
        static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
    if (filter.Takes(object)) {
        met.push_back(object);
    }
}

constexpr uint32_t kSolid = 1u << 0;
constexpr uint32_t kSight = 1u << 2;
constexpr uint32_t kGround = 1u << 8;
constexpr uint32_t kBodies = 1u << 9;

struct Scene {
    BareWorld bare;
    std::mt19937 random{7};

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    btVector3 Somewhere() { return {Uniform(-60, 60), Uniform(-2, 6), Uniform(-60, 60)}; }

    void AddOne() {
        switch (random() % 4) {
            case 0:  // a wide sight trigger
                bare.Add(Somewhere(), 25.0f, true, kSight, true);
                break;
            case 1:  // a body's capsule, near enough
                bare.Add(Somewhere(), Uniform(0.3f, 1.0f), true, kBodies, random() % 5 == 0);
                break;
            case 2:  // ground and buildings
                bare.Add(Somewhere(), Uniform(1.0f, 30.0f), false, random() % 2 ? kGround : kSolid, false);
                break;
            default:  // one with none of the world's information
                bare.Add(Somewhere(), Uniform(0.5f, 3.0f), false, 0, false, random() % 3 != 0);
                break;
        }
    }

    void Change() {
        const size_t count = bare.entries.size();
        const size_t index = count == 0 ? 0 : random() % count;
        switch (count < 8 ? 0 : random() % 7) {
            case 0:
            case 1:
                AddOne();
                break;
            case 2:
                bare.Remove(index);
                break;
            case 3: {  // a small step, mostly inside the widened box
                const btVector3 at = bare.entries[index].object->getWorldTransform().getOrigin();
                bare.MoveTo(index, at + btVector3(Uniform(-0.1f, 0.1f), 0, Uniform(-0.1f, 0.1f)));
                break;
            }
            case 4:
                bare.MoveTo(index, Somewhere());
                break;
            case 5: {
                const uint32_t layers[] = {kSolid, kSight, kGround, kBodies, kSight | kBodies};
                bare.Relayer(index, layers[random() % 5], random() % 2 == 0);
                break;
            }
            default:
                bare.Step();
                break;
        }
    }
};

}  // namespace engine::physics::test
