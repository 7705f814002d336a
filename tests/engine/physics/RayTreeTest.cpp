#include "engine/physics/internal/RayTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/internal/State.h"

namespace engine::physics::test {
namespace {

using internal::ObjectInfo;
using internal::RayTree;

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
void PlainWalk(const btDbvtNode* node, const btDbvtVolume& bounds, const Filter& filter,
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

std::vector<const btCollisionObject*> LaidOutWalk(const RayTree& tree, int set, const btDbvtVolume& bounds,
                                                  const Filter& filter) {
    std::vector<const btCollisionObject*> met;
    tree.Walk(
        set, filter.layers, filter.triggers,
        [&](const RayTree::Node& node) {
            return Intersect(btDbvtVolume::FromMM(node.low, node.high), bounds);
        },
        [&](const RayTree::Node& leaf) {
            if (filter.Takes(leaf.object)) {
                met.push_back(leaf.object);
            }
            return true;
        });
    return met;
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

TEST(RayTree, KeptAcrossChangesItWalksAsTheTreesDoAndPassesOverOnlyWhatNoFilterTakes) {
    Scene scene;
    for (int i = 0; i < 30; ++i) {
        scene.AddOne();
    }
    const Filter filters[] = {
        {~0u, true},                // everything
        {~0u, false},               // no triggers
        {kGround | kSolid, false},  // the NPCs' ground probe
        {kGround | kSolid, true},   // the same, triggers taken
        {kSight, true},             // only the sight triggers
        {kSight, false},            // nothing: they are all triggers
        {kBodies, false},           // the solid bodies only
        {kBodies | kSight, true},
    };
    RayTree kept;
    size_t compared = 0;
    for (int change = 0; change < 400; ++change) {
        scene.Change();
        // Now and then a tree left alone: the layout must be the one of the trees as they stand.
        if (change % 3 == 1) {
            continue;
        }
        SCOPED_TRACE("after change " + std::to_string(change));
        kept.Refresh(scene.bare.broadphase);
        RayTree fresh;
        fresh.Refresh(scene.bare.broadphase);
        ASSERT_TRUE(RayTree::Same(kept.Set(0), fresh.Set(0)));
        ASSERT_TRUE(RayTree::Same(kept.Set(1), fresh.Set(1)));
        for (int ray = 0; ray < 6; ++ray) {
            // Short probes at the ground and long sight lines.
            const btVector3 from = scene.Somewhere();
            const btVector3 to = ray % 2 == 0
                                     ? from - btVector3(0, 0.5f, 0)
                                     : from + btVector3(scene.Uniform(-40, 40), 0, scene.Uniform(-40, 40));
            btVector3 low = from;
            btVector3 high = from;
            low.setMin(to);
            high.setMax(to);
            const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
            for (const Filter& filter : filters) {
                for (int set = 0; set < 2; ++set) {
                    std::vector<const btCollisionObject*> plain;
                    PlainWalk(scene.bare.broadphase.m_sets[set].m_root, bounds, filter, plain);
                    ASSERT_EQ(LaidOutWalk(kept, set, bounds, filter), plain)
                        << "set " << set << " layers " << filter.layers << " triggers " << filter.triggers;
                    compared += plain.size();
                }
            }
        }
    }
    // The table met leaves in both trees, not only empty walks.
    EXPECT_GT(compared, 1000u);
    EXPECT_FALSE(kept.Set(1).empty());
}

TEST(RayTree, LaysATreeOutOnlyWhenItChanged) {
    BareWorld bare;
    for (int i = 0; i < 12; ++i) {
        bare.Add(btVector3(static_cast<float>(i) * 3.0f, 0, 0), 1.0f, false, kSolid, false);
    }
    // Left alone for a few steps, the boxes pass to the resting tree.
    for (int i = 0; i < 4; ++i) {
        bare.Step();
    }
    RayTree tree;
    tree.Refresh(bare.broadphase);
    ASSERT_FALSE(tree.Set(1).empty());
    const uint64_t laid = tree.builds();
    tree.Refresh(bare.broadphase);
    EXPECT_EQ(tree.builds(), laid);
    // A box taken from the resting tree into the moving one changes both.
    bare.MoveTo(0, btVector3(0, 5, 0));
    tree.Refresh(bare.broadphase);
    EXPECT_EQ(tree.builds(), laid + 2);
    // Moved far within the moving tree, it leaves the resting tree as it is.
    bare.MoveTo(0, btVector3(0, 40, 0));
    tree.Refresh(bare.broadphase);
    EXPECT_EQ(tree.builds(), laid + 3);
    RayTree fresh;
    fresh.Refresh(bare.broadphase);
    EXPECT_TRUE(RayTree::Same(tree.Set(0), fresh.Set(0)));
    EXPECT_TRUE(RayTree::Same(tree.Set(1), fresh.Set(1)));
}

// A lone box leaves the resting tree and, two steps later, comes back into the very node it left:
// the tree's root, leaf count and tidying count are as they were, its box is not.
TEST(RayTree, ABoxThatLeftTheRestingTreeAndCameBackIsFoundWhereItNowIs) {
    BareWorld bare;
    bare.Add(btVector3(0, 0, 0), 1.0f, false, kSolid, false);
    RayTree tree;
    for (int i = 0; i < 8 && bare.broadphase.m_sets[1].m_leaves == 0; ++i) {
        bare.Step();
    }
    ASSERT_EQ(bare.broadphase.m_sets[1].m_leaves, 1);
    tree.Refresh(bare.broadphase);
    const btDbvtNode* before = bare.broadphase.m_sets[1].m_root;
    bare.MoveTo(0, btVector3(30, 0, 0));
    bare.Step();
    bare.Step();
    ASSERT_EQ(bare.broadphase.m_sets[1].m_leaves, 1);
    EXPECT_EQ(bare.broadphase.m_sets[1].m_root, before) << "the case this holds: the same node again";
    tree.Refresh(bare.broadphase);
    RayTree fresh;
    fresh.Refresh(bare.broadphase);
    EXPECT_TRUE(RayTree::Same(tree.Set(1), fresh.Set(1)));
    ASSERT_EQ(tree.Set(1).size(), 1u);
    EXPECT_GT(tree.Set(1)[0].low.x(), 28.0f);
}

// A step tidies the resting tree by taking a leaf out and putting it back, mostly where it was: the
// layout then reads the boxes again and is what laying the trees out anew would make.
TEST(RayTree, ARestingTreeThatKeptItsShapeOverAStepHasItsBoxesReadAgain) {
    BareWorld bare;
    for (int i = 0; i < 12; ++i) {
        bare.Add(btVector3(static_cast<float>(i % 4) * 3.0f, 0, static_cast<float>(i / 4) * 3.0f), 1.0f, false,
                 i % 2 == 0 ? kSolid : kGround, false);
    }
    for (int i = 0; i < 4; ++i) {
        bare.Step();
    }
    RayTree tree;
    tree.Refresh(bare.broadphase);
    ASSERT_EQ(tree.Set(1).size(), 23u);
    for (int step = 0; step < 10; ++step) {
        bare.Step();
        tree.Refresh(bare.broadphase);
        RayTree fresh;
        fresh.Refresh(bare.broadphase);
        ASSERT_TRUE(RayTree::Same(tree.Set(1), fresh.Set(1))) << "after step " << step;
        ASSERT_TRUE(RayTree::Same(tree.Set(0), fresh.Set(0))) << "after step " << step;
    }
    EXPECT_GT(tree.refits(), 0u);
}

// An object that leaves the world and comes back with other layers, to the very place in the resting
// tree it left, is laid out with its new layers.
TEST(RayTree, AnObjectBackInTheRestingTreeWithOtherLayersIsLaidOutWithThem) {
    BareWorld bare;
    bare.Add(btVector3(0, 0, 0), 1.0f, false, kSolid, false);
    for (int i = 0; i < 8 && bare.broadphase.m_sets[1].m_leaves == 0; ++i) {
        bare.Step();
    }
    RayTree tree;
    tree.Refresh(bare.broadphase);
    ASSERT_EQ(tree.Set(1).size(), 1u);
    // Out and back with other layers, no ray between: the resting tree holds it alone again.
    bare.Relayer(0, kSight, true);
    for (int i = 0; i < 8 && bare.broadphase.m_sets[1].m_leaves == 0; ++i) {
        bare.Step();
    }
    ASSERT_EQ(bare.broadphase.m_sets[1].m_leaves, 1);
    tree.Refresh(bare.broadphase);
    RayTree fresh;
    fresh.Refresh(bare.broadphase);
    EXPECT_TRUE(RayTree::Same(tree.Set(1), fresh.Set(1)));
    // A walk that takes only sight triggers finds it there.
    const btDbvtVolume everywhere = btDbvtVolume::FromMM(btVector3(-50, -50, -50), btVector3(50, 50, 50));
    EXPECT_EQ(LaidOutWalk(tree, 1, everywhere, Filter{kSight, true}).size(), 1u);
}

}  // namespace
}  // namespace engine::physics::test
