#include "engine/physics/internal/BoxUpdater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::physics::test {
namespace {

using internal::BoxUpdater;

// Pairs only objects whose layer bits meet, as the game's layers do.
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return (oa->getUserIndex() & ob->getUserIndex()) != 0;
    }
};

// A bare collision world; `shortWay` renews boxes through the updater, otherwise through Bullet alone.
struct BareWorld {
    explicit BareWorld(bool shortWay) : shortWay(shortWay) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
    }

    void Add(const btVector3& at, float size, bool sphere, int layers) {
        shapes.push_back(sphere ? std::unique_ptr<btCollisionShape>(new btSphereShape(size))
                                : std::unique_ptr<btCollisionShape>(new btBoxShape(btVector3(size, size, size))));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setUserIndex(layers);
        // Bullet renews no box of its own for these, so a box left alone passes to the resting tree.
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }

    void Remove(size_t index) {
        world.removeCollisionObject(objects[index].get());
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void SetLayers(size_t index, int layers) { objects[index]->setUserIndex(layers); }

    void MoveTo(size_t index, const btVector3& at, bool filterSteady = true) {
        btCollisionObject& object = *objects[index];
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        if (shortWay) {
            updater.Update(world, broadphase, object, filterSteady);
        } else {
            world.updateSingleAabb(&object);
        }
    }

    // The pair cache's pairs in order, by the objects' places of creation, and the counts that decide
    // what the next step drops.
    std::string State() const {
        std::string state;
        const btBroadphasePairArray& pairs =
            const_cast<btCollisionWorld&>(world).getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            state += std::to_string(pairs[i].m_pProxy0->m_uniqueId) + "-" +
                     std::to_string(pairs[i].m_pProxy1->m_uniqueId) + " ";
        }
        return state + "| new " + std::to_string(broadphase.m_newpairs) + " cid " +
               std::to_string(broadphase.m_cid) + Broadphase();
    }

    // What the broadphase keeps besides the pairs, bit for bit: its counts, its stage lists in order
    // with each proxy's box, and both trees' nodes in order with their volumes.
    std::string Broadphase() const {
        std::string state = " | calls " + std::to_string(broadphase.m_updates_call) + " done " +
                            std::to_string(broadphase.m_updates_done) + " cleanup " +
                            std::to_string(broadphase.m_needcleanup) + " stage " +
                            std::to_string(broadphase.m_stageCurrent);
        for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
            state += " |";
            for (const btDbvtProxy* p = broadphase.m_stageRoots[stage]; p != nullptr; p = p->links[1]) {
                state += " " + std::to_string(p->m_uniqueId) + "@" + std::to_string(p->stage) +
                         Bits(p->m_aabbMin) + Bits(p->m_aabbMax);
            }
        }
        for (const btDbvt& tree : broadphase.m_sets) {
            state += " | tree";
            AddNodes(tree.m_root, state);
        }
        return state;
    }

    static std::string Bits(const btVector3& v) {
        std::string bits;
        for (int axis = 0; axis < 3; ++axis) {
            uint32_t word = 0;
            std::memcpy(&word, &v.m_floats[axis], sizeof(word));
            bits += ":" + std::to_string(word);
        }
        return bits;
    }

    static void AddNodes(const btDbvtNode* node, std::string& state) {
        if (node == nullptr) {
            return;
        }
        state += node->isleaf()
                     ? " L" + std::to_string(static_cast<const btDbvtProxy*>(node->data)->m_uniqueId)
                     : " N";
        state += Bits(node->volume.Mins()) + Bits(node->volume.Maxs());
        if (node->isinternal()) {
            AddNodes(node->childs[0], state);
            AddNodes(node->childs[1], state);
        }
    }

    bool shortWay;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    LayerFilter filter;
    BoxUpdater updater;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

struct Random {
    uint32_t state = 12345;
    float Next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// Both worlds go through the same script: the updater's must hold the same pairs, in the same order,
// with the same counts, after every move and every step.
// `relayerAt`: the step from which the large spheres, alone on a layer of their own until then, meet
// every layer without leaving the world.
// `prediction`: how far ahead of its motion a leaf is widened, in half sizes of its box.
void ExpectSameRun(const std::vector<std::pair<float, float>>& moves, int steps, bool filterSteady = true,
                   int relayerAt = -1, float prediction = 0) {
    BareWorld plain(false);
    BareWorld updated(true);
    plain.broadphase.setVelocityPrediction(prediction);
    updated.broadphase.setVelocityPrediction(prediction);
    Random random;
    std::vector<btVector3> at;
    for (int i = 0; i < 60; ++i) {
        // Some large spheres, as sight triggers are, among small boxes and spheres on three layers.
        const bool large = i % 10 == 0;
        const btVector3 p(random.Next(-40, 40), random.Next(-2, 2), random.Next(-40, 40));
        const float size = large ? 12.0f : random.Next(0.2f, 2.0f);
        const int layers = !large ? 1 << (i % 3) : relayerAt >= 0 ? 8 : 7;
        at.push_back(p);
        plain.Add(p, size, large || i % 2 == 0, layers);
        updated.Add(p, size, large || i % 2 == 0, layers);
    }
    ASSERT_EQ(plain.State(), updated.State());
    for (int step = 0; step < steps; ++step) {
        if (step == relayerAt) {
            for (size_t i = 0; i < at.size(); i += 10) {
                plain.SetLayers(i, ~0);
                updated.SetLayers(i, ~0);
            }
        }
        for (size_t i = 0; i < at.size(); ++i) {
            // Each object takes the move of its kind: still, inside its widened leaf, out of it, or far.
            const auto [chance, reach] = moves[i % moves.size()];
            if (random.Next(0, 1) >= chance) {
                continue;
            }
            at[i] += btVector3(random.Next(-reach, reach), 0, random.Next(-reach, reach));
            plain.MoveTo(i, at[i]);
            updated.MoveTo(i, at[i], filterSteady);
            ASSERT_EQ(plain.State(), updated.State()) << "step " << step << ", object " << i;
        }
        if (step % 7 == 3) {
            // Objects come and go between steps.
            const btVector3 p(random.Next(-40, 40), 0, random.Next(-40, 40));
            plain.Add(p, 12.0f, true, 7);
            updated.Add(p, 12.0f, true, 7);
            at.push_back(p);
            plain.Remove(0);
            updated.Remove(0);
            at.erase(at.begin());
        }
        plain.world.performDiscreteCollisionDetection();
        updated.world.performDiscreteCollisionDetection();
        ASSERT_EQ(plain.State(), updated.State()) << "after step " << step;
    }
}

TEST(BoxUpdater, FindsTheSamePairsInTheSameOrderAsBulletsOwnSearch) {
    // Kinds of motion: walking (mostly inside the widened leaf), running out of it each step, jumping
    // across the ground, and resting for many steps in the resting tree before moving again.
    ExpectSameRun({{0.9f, 0.04f}, {1.0f, 0.3f}, {0.3f, 25.0f}, {0.05f, 1.0f}}, 40);
}

TEST(BoxUpdater, WidensLeavesAheadOfTheirMotionAsTheBroadphaseDoes) {
    ExpectSameRun({{0.9f, 0.04f}, {1.0f, 0.3f}, {0.3f, 25.0f}, {0.05f, 1.0f}}, 20, true, -1, 0.5f);
}

TEST(BoxUpdater, TakesBulletsSearchWhileTheFilterMayHaveChanged) {
    // Pairs the filter refused before may be wanted now, next to leaves the box already overlapped.
    ExpectSameRun({{1.0f, 0.3f}, {0.3f, 25.0f}}, 12, false, 4);
}

TEST(BoxUpdater, FindsTheSamePairsDownADeepTreeAndNoneWithABoxWithoutBounds) {
    BareWorld plain(false);
    BareWorld updated(true);
    auto add = [&](const btVector3& at, float size, bool sphere, int layers) {
        plain.Add(at, size, sphere, layers);
        updated.Add(at, size, sphere, layers);
    };
    // Small boxes joined one by one along a line make a tree about as deep as they are many: a sphere
    // over the line overlaps hundreds of leaves down one branch.
    for (int i = 0; i < 300; ++i) {
        add(btVector3(-15.0f + 0.1f * static_cast<float>(i), 0, 0), 0.04f, false, 1);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    add(btVector3(nan, 0, 0), 1.0f, false, 1);
    add(btVector3(0, 0, nan), 0.5f, true, 1);
    add(btVector3(inf, 0, 0), 1.0f, false, 1);
    add(btVector3(-25, 0, 0), 12.0f, true, 7);
    const size_t sphere = plain.objects.size() - 1;
    ASSERT_EQ(plain.State(), updated.State());
    int mostPairs = 0;
    for (int step = 0; step < 30; ++step) {
        const btVector3 at(-25.0f + 1.5f * static_cast<float>(step + 1), 0, step % 2 == 0 ? 0.3f : -0.3f);
        plain.MoveTo(sphere, at);
        updated.MoveTo(sphere, at);
        ASSERT_EQ(plain.State(), updated.State()) << "step " << step;
        // Boxes without bounds, moved, are searched too and meet nothing.
        for (size_t i = 300; i < 303; ++i) {
            const btVector3 away = i == 302 ? btVector3(-inf, 0, 0) : btVector3(nan, nan, nan);
            plain.MoveTo(i, away);
            updated.MoveTo(i, away);
            ASSERT_EQ(plain.State(), updated.State()) << "step " << step << ", box " << i;
        }
        plain.world.performDiscreteCollisionDetection();
        updated.world.performDiscreteCollisionDetection();
        ASSERT_EQ(plain.State(), updated.State()) << "after step " << step;
        mostPairs = std::max(mostPairs, plain.world.getPairCache()->getNumOverlappingPairs());
    }
    // The sphere did lie over most of the line.
    EXPECT_GT(mostPairs, 200);
}

TEST(BoxUpdater, LeavesTheBoxOfAMovingObjectTooLargeToMoveAsTheWorldDoes) {
    BareWorld plain(false);
    BareWorld updated(true);
    btBoxShape huge(btVector3(1e7f, 1, 1));
    for (BareWorld* world : {&plain, &updated}) {
        for (int i = 0; i < 20; ++i) {
            world->Add(btVector3(static_cast<float>(i), 0, 0), 0.3f, i % 2 == 0, 1);
        }
        // A moving object, not a static one: its box is held to a size a move can take.
        btCollisionObject& mover = *world->objects[5];
        mover.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        mover.forceActivationState(ACTIVE_TAG);
    }
    for (int step = 0; step < 8; ++step) {
        if (step == 4) {
            plain.objects[5]->setCollisionShape(&huge);
            updated.objects[5]->setCollisionShape(&huge);
        }
        const btVector3 at(5.0f + 0.4f * static_cast<float>(step), 0, 0);
        plain.MoveTo(5, at);
        updated.MoveTo(5, at);
        ASSERT_EQ(plain.State(), updated.State()) << "step " << step;
        ASSERT_EQ(plain.objects[5]->getActivationState(), updated.objects[5]->getActivationState());
        plain.world.performDiscreteCollisionDetection();
        updated.world.performDiscreteCollisionDetection();
        ASSERT_EQ(plain.State(), updated.State()) << "after step " << step;
    }
    EXPECT_EQ(updated.objects[5]->getActivationState(), DISABLE_SIMULATION);
}

}  // namespace
}  // namespace engine::physics::test
