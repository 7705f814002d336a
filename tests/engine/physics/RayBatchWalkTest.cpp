#include "engine/physics/internal/RayBatchWalk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "RayScene.h"
#include "engine/physics/internal/RayTree.h"
#include "engine/physics/internal/RayWalk.h"

namespace engine::physics::test {
namespace {

using internal::RayBatchWalk;
using internal::RayTree;
using internal::RayWalk;

// What a ray met: each leaf its filter took, in order, and each hit reported to it.
struct Met {
    std::vector<const btCollisionObject*> taken;
    std::vector<std::tuple<const btCollisionObject*, btScalar, int>> hits;

    bool operator==(const Met&) const = default;
};

// A ray's callback as the world's is: a filter the walk reads, the nearest hit kept or every one. One
// that stops at its first hit sets its closest fraction to nought there, as a hit at the ray's start
// does.
struct Recording final : btCollisionWorld::RayResultCallback {
    struct {
        uint32_t layers = ~0u;
        bool hitTriggers = true;
    } filter;
    bool nearestOnly = false;
    bool stopAtFirst = false;
    mutable Met met;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!Filter{filter.layers, filter.hitTriggers}.Takes(object)) {
            return false;
        }
        met.taken.push_back(object);
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        met.hits.emplace_back(result.m_collisionObject, result.m_hitFraction, child);
        if (stopAtFirst) {
            m_closestHitFraction = 0.0f;
        } else if (nearestOnly) {
            m_closestHitFraction = result.m_hitFraction;
        }
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;
    }
};

struct Probe {
    btVector3 from;
    btVector3 to;
    bool nearestOnly = false;
    bool stopAtFirst = false;
};

void SetUp(Recording& hits, const Probe& probe, const Filter& filter) {
    hits.filter.layers = filter.layers;
    hits.filter.hitTriggers = filter.triggers;
    hits.nearestOnly = probe.nearestOnly;
    hits.stopAtFirst = probe.stopAtFirst;
}

// The plain path: the trees laid out as they stand, and the ray walked alone.
Met Alone(RayTree& tree, const btDbvtBroadphase& broadphase, const Probe& probe, const Filter& filter) {
    Recording hits;
    SetUp(hits, probe, filter);
    tree.Refresh(broadphase);
    RayWalk walk(probe.from, probe.to, hits);
    walk.Walk(tree, 0);
    walk.Walk(tree, 1);
    return hits.met;
}

std::vector<Met> Together(RayTree& tree, const btDbvtBroadphase& broadphase, const std::vector<Probe>& probes,
                          const Filter& filter) {
    std::vector<Recording> hits(probes.size());
    std::vector<RayWalk<Recording>> walks;
    for (size_t i = 0; i < probes.size(); ++i) {
        SetUp(hits[i], probes[i], filter);
        walks.emplace_back(probes[i].from, probes[i].to, hits[i]);
    }
    RayBatchWalk<Recording> batch(std::span<RayWalk<Recording>>(walks), filter.layers, filter.triggers);
    batch.Walk(tree, broadphase, 0);
    batch.Walk(tree, broadphase, 1);
    std::vector<Met> met;
    for (const Recording& own : hits) {
        met.push_back(own.met);
    }
    return met;
}

// A few rays close together, as a body's wheels cast, now and then with a long one, one that stops at
// its first hit, or one whose start is not a number among them.
std::vector<Probe> Rays(Scene& scene) {
    const btVector3 centre = scene.Somewhere();
    const size_t count = 1 + scene.random() % RayBatchWalk<Recording>::kMaxRays;
    std::vector<Probe> probes;
    for (size_t i = 0; i < count; ++i) {
        Probe probe;
        probe.from = centre + btVector3(scene.Uniform(-2, 2), scene.Uniform(-0.5f, 0.5f), scene.Uniform(-2, 2));
        const int kind = static_cast<int>(scene.random() % 12);
        probe.to = kind == 0 ? probe.from + btVector3(scene.Uniform(-40, 40), 0, scene.Uniform(-40, 40))
                             : probe.from - btVector3(0, scene.Uniform(0.3f, 3.0f), 0);
        if (kind == 1) {
            probe.from.setX(std::numeric_limits<float>::quiet_NaN());
        }
        probe.nearestOnly = scene.random() % 2 == 0;
        probe.stopAtFirst = kind == 2 || kind == 3;
        probes.push_back(probe);
    }
    return probes;
}

// Walked together, the rays meet what each meets alone: the same leaves in the same order and the same
// hits, stopping where each would; in a tree laid out as it stands and in one changed since.
TEST(RayBatchWalk, RaysWalkedTogetherMeetWhatEachMeetsAlone) {
    Scene scene;
    scene.random.seed(5);
    for (int i = 0; i < 40; ++i) {
        scene.AddOne();
    }
    const Filter filters[] = {
        {~0u, true},                // everything
        {kGround | kSolid, false},  // the wheels' and the NPCs' ground probes
        {kBodies | kSight, true},
        {kSight, false},  // nothing: they are all triggers
    };
    RayTree tree;
    size_t stale = 0;
    size_t taken = 0;
    size_t hits = 0;
    size_t stopped = 0;
    for (int change = 0; change < 250; ++change) {
        scene.Change();
        SCOPED_TRACE("after change " + std::to_string(change));
        for (int round = 0; round < 3; ++round) {
            const std::vector<Probe> probes = Rays(scene);
            for (const Filter& filter : filters) {
                stale += tree.Current(scene.bare.broadphase, 0) && tree.Current(scene.bare.broadphase, 1) ? 0 : 1;
                const std::vector<Met> before = Together(tree, scene.bare.broadphase, probes, filter);
                std::vector<Met> alone;
                for (const Probe& probe : probes) {
                    alone.push_back(Alone(tree, scene.bare.broadphase, probe, filter));
                }
                const std::vector<Met> laidOut = Together(tree, scene.bare.broadphase, probes, filter);
                for (size_t i = 0; i < probes.size(); ++i) {
                    ASSERT_EQ(before[i], alone[i]) << "ray " << i << " of " << probes.size() << ", trees changed";
                    ASSERT_EQ(laidOut[i], alone[i]) << "ray " << i << " of " << probes.size() << ", laid out";
                    taken += alone[i].taken.size();
                    hits += alone[i].hits.size();
                    stopped += probes[i].stopAtFirst && !alone[i].hits.empty() ? 1 : 0;
                }
            }
        }
    }
    // The table walked changed trees, met leaves and hits, and stopped rays short.
    EXPECT_GT(stale, 100u);
    EXPECT_GT(taken, 2000u);
    EXPECT_GT(hits, 500u);
    EXPECT_GT(stopped, 10u);
}

}  // namespace
}  // namespace engine::physics::test
