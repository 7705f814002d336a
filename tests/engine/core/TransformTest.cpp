/*
 * Checks that a Transform's cached world pose equals one computed afresh from the local values,
 * and that its version counters move when they should. PlainWorldPose is the reference: it walks
 * the parents at each call and keeps nothing. The Bits overloads turn results into integers so
 * that comparisons are exact to the last bit. The larger tests mix writes, reads and new parents
 * in many orders, since a cache can be right after one order and stale after another; the last
 * tests cover parenting, lookup and turning.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

TEST(Transform, WorldPoseComposesDownTheHierarchy) {
    Engine engine;
    Ref<GameObject> parent = GameObject::Create("parent");
    Ref<GameObject> child = GameObject::Create("child", MakeRef(parent->transform()));
    parent->transform().SetPosition(Vector3(0, 0, 5));
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale(Vector3(2, 2, 2));
    // The child's offset goes through scale, turn and shift in that order: (0, 0, 1) becomes (0,
    // 0, 2), then (2, 0, 0), then (2, 0, 5).
    child->transform().SetLocalPosition(Vector3(0, 0, 1));

    EXPECT_EQ(child->transform().position(), Vector3(2, 0, 5)) << "forward of a parent turned right is +X";
    EXPECT_EQ(child->transform().forward(), Vector3::right());
    EXPECT_EQ(child->transform().lossyScale(), Vector3(2, 2, 2));
    EXPECT_EQ(parent->transform().InverseTransformPoint(child->transform().position()), Vector3(0, 0, 1));
    // A direction is turned but not scaled and keeps its length; the vector on the next line takes
    // the scale of 2 as well.
    EXPECT_EQ(parent->transform().TransformDirection(Vector3::forward()), Vector3::right());
    EXPECT_EQ(parent->transform().TransformVector(Vector3::forward()), Vector3(2, 0, 0));
}

// A kept pose version tells whether the world pose may have moved since, whoever moved it and
// however many writes came between the reads.
TEST(Transform, ThePoseVersionMovesWithEveryChangeOfTheWorldPose) {
    Engine engine;
    Ref<GameObject> root = GameObject::Create("root");
    Ref<GameObject> middle = GameObject::Create("middle", MakeRef(root->transform()));
    Ref<GameObject> leaf = GameObject::Create("leaf", MakeRef(middle->transform()));
    Ref<GameObject> other = GameObject::Create("other");
    Transform& t = leaf->transform();

    // Taken after the set-up, so that the creation and parenting above do not count as a change.
    uint64_t seen = t.poseVersion();
    t.position();
    t.lossyScale();
    EXPECT_EQ(t.poseVersion(), seen) << "reads change nothing";

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"own position", [&] { t.SetLocalPosition({1, 0, 0}); }},
        {"own rotation", [&] { t.SetRotation(Quaternion::Euler(0, 30, 0)); }},
        {"own scale", [&] { t.SetLocalScale({2, 2, 2}); }},
        {"grandparent's position", [&] { root->transform().SetPosition({0, 3, 0}); }},
        // The middle is stale already when the root moves again: the leaf must still count it.
        {"two ancestors in a row",
         [&] {
             // Nobody reads the leaf between these two writes, so an update that stops at an
             // object already marked stale must not lose the second one.
             middle->transform().SetLocalPosition({0, 1, 0});
             root->transform().SetPosition({0, 4, 0});
         }},
        {"new parent", [&] { t.SetParent(MakeRef(other->transform()), false); }},
    };
    // The changes run in order on the same objects, and each version is compared with the one
    // before it, so a single change that goes uncounted fails under its own name.
    for (const auto& [name, change] : changes) {
        change();
        const uint64_t now = t.poseVersion();
        EXPECT_NE(now, seen) << name;
        seen = now;
    }
    // Under its new parent, the old one no longer moves it.
    const uint64_t kept = t.poseVersion();
    // The middle was the leaf's parent until the last change above, so a leftover link to it would
    // show here.
    middle->transform().SetLocalPosition({0, 2, 0});
    EXPECT_EQ(t.poseVersion(), kept);
    other->transform().SetPosition({5, 0, 0});
    EXPECT_NE(t.poseVersion(), kept);
}

// The write version counts the transform's own writes, read or not in between, and never an
// ancestor's; a root's world pose reads back each write at once.
TEST(Transform, TheWriteVersionCountsOwnWritesOnly) {
    Engine engine;
    Ref<GameObject> root = GameObject::Create("root");
    Ref<GameObject> child = GameObject::Create("child", MakeRef(root->transform()));
    Ref<GameObject> other = GameObject::Create("other");
    Transform& r = root->transform();

    uint64_t seen = r.writeVersion();
    r.SetPosition({1, 2, 3});
    EXPECT_NE(r.writeVersion(), seen);
    seen = r.writeVersion();
    // Stale already, unread: the pose version would stay, the write version moves on.
    r.SetPositionAndRotation({4, 5, 6}, Quaternion::Euler(0, 90, 0));
    EXPECT_NE(r.writeVersion(), seen);
    EXPECT_EQ(r.position(), Vector3(4, 5, 6));
    // Compared with the normalised rotation, as the pose that is read back need not have the bits
    // that went in.
    EXPECT_EQ(r.rotation(), Quaternion::Euler(0, 90, 0).normalized());
    EXPECT_EQ(r.localToWorldMatrix().GetPosition(), r.position());

    Transform& c = child->transform();
    // Both counters are read before the root moves: the child's own writes stay the same while its
    // world pose changes.
    const uint64_t childSeen = c.writeVersion();
    const uint64_t childPose = c.poseVersion();
    r.SetPosition({0, 0, 0});
    EXPECT_EQ(c.writeVersion(), childSeen) << "an ancestor's write";
    EXPECT_NE(c.poseVersion(), childPose);
    c.SetParent(MakeRef(other->transform()));
    EXPECT_NE(c.writeVersion(), childSeen) << "a new parent";
}

// The Bits overloads give the raw bits of the floats. Comparing floats would take -0 for 0 and
// would find a NaN different from itself; as integers, the two zeros differ and equal NaN patterns
// match.
std::array<uint32_t, 16> Bits(const Matrix4x4& m) {
    std::array<uint32_t, 16> bits{};
    for (int i = 0; i < 16; ++i) {
        bits[static_cast<size_t>(i)] = std::bit_cast<uint32_t>(m.m[i]);
    }
    return bits;
}

std::array<uint32_t, 3> Bits(const Vector3& v) {
    return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
}

std::array<uint32_t, 4> Bits(const Quaternion& q) {
    return {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
            std::bit_cast<uint32_t>(q.w)};
}

// The world pose the plain way: the general product of each ancestor's TRS, from the root down,
// recomputed at every call.
struct PlainPose {
    Matrix4x4 matrix;
    Quaternion rotation;
};

// Builds the local matrix from position, rotation and scale, then multiplies it by the parent's
// pose, which it gets by calling itself. For root, a and b this makes (root * a) * b. Float
// products depend on the grouping, so another order could differ in the last bits.
PlainPose PlainWorldPose(const Transform& t) {
    // Normalised for the matrix alone. The rotation returned below is the product of the local
    // rotations as they are stored.
    const Quaternion q = t.localRotation().normalized();
    // The columns are the turned axes, each times its scale, with 0 in the last row; the position
    // column has 1 there, so that it shifts points and not directions.
    const Matrix4x4 local{Vector4(q * Vector3::right() * t.localScale().x, 0.0f),
                          Vector4(q * Vector3::up() * t.localScale().y, 0.0f),
                          Vector4(q * Vector3::forward() * t.localScale().z, 0.0f),
                          Vector4(t.localPosition(), 1.0f)};
    // The hierarchy as the objects hold it.
    const GameObject* parent = t.gameObject().parent();
    if (parent == nullptr) {
        return {local, t.localRotation()};
    }
    const PlainPose above = PlainWorldPose(parent->transform());
    return {above.matrix * local, above.rotation * t.localRotation()};
}

// The cached world pose is the plain one bit for bit, whatever was written, moved or read before,
// and in whatever order its parts are read.
TEST(Transform, TheCachedWorldPoseIsThePlainProductBitForBit) {
    Engine engine;
    // A chain with turns, uneven and mirroring scales, and a side branch off its middle.
    std::vector<Ref<GameObject>> chain{GameObject::Create("n0")};
    // Bones 3 and 6 get a mirrored, uneven scale and the others stay at one, so turned bones hang
    // below uneven scales and the world matrices are no longer plain turns with a length.
    for (int i = 1; i < 9; ++i) {
        chain.push_back(GameObject::Create("n" + std::to_string(i), MakeRef(chain.back()->transform())));
        Transform& t = chain.back()->transform();
        t.SetLocalPosition({0.5f * static_cast<float>(i), -1.0f, 0.25f});
        t.SetLocalRotation(Quaternion::Euler(10.0f * static_cast<float>(i), 180.0f, -35.0f));
        t.SetLocalScale(i % 3 == 0 ? Vector3(-1.0f, 2.0f, 0.5f) : Vector3::one());
    }
    chain[0]->transform().SetPositionAndRotation({-3.0f, 0.0f, 8.0f},
                                                 Quaternion::AngleAxis(90.0f, Vector3::up()));
    Ref<GameObject> branch = GameObject::Create("branch", MakeRef(chain[4]->transform()));
    branch->transform().SetLocalPosition({0.0f, 0.0f, -2.0f});
    Ref<GameObject> other = GameObject::Create("other");
    other->transform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, Quaternion::Euler(0.0f, -90.0f, 0.0f));
    // Empty until the step that copies the chain; the walk below skips it while it is.
    Ref<GameObject> copy;

    // Gathered anew at each call, since the steps change parents and add the copy on the way.
    auto all = [&] {
        std::vector<Transform*> transforms;
        for (const Ref<GameObject>& object : {chain[0], other, copy}) {
            if (object) {
                object->VisitHierarchy([&](GameObject& o) {
                    transforms.push_back(&o.transform());
                    return true;
                });
            }
        }
        return transforms;
    };
    Transform& leaf = chain.back()->transform();
    Transform& middle = chain[4]->transform();
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first read", [] {}},
        {"a middle bone turns", [&] { middle.SetLocalRotation(Quaternion::Euler(0.0f, 45.0f, 5.0f)); }},
        {"the root moves after a leaf was read",
         [&] {
             // Fills the leaf's cache just before the root moves, so the write has a pose to make
             // stale nine levels down.
             leaf.position();
             chain[0]->transform().SetPosition({0.0f, -0.0f, -4.0f});
         }},
        {"a write between reads",
         [&] {
             // Reads the rotation, writes high in the chain, reads the position, then writes
             // nearer to the leaf. The caches between the two bones are in different states when
             // the second write arrives.
             leaf.rotation();
             chain[2]->transform().SetLocalScale({1.0f, -1.0f, 3.0f});
             leaf.position();
             chain[6]->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
         }},
        // Reading one part leaves the others stale; a later write above must still reach it.
        {"a part read, then an ancestor turns; a part read, then the parent moves",
         [&] {
             leaf.rotation();
             chain[1]->transform().SetLocalRotation(Quaternion::Euler(5.0f, 10.0f, 15.0f));
             leaf.position();
             chain[7]->transform().SetLocalPosition({2.0f, 0.0f, 1.0f});
         }},
        // A matrix is made again only when some bit it is made of changed: writes of poses as they
        // stand keep it, a -0 where a 0 stood does not.
        {"bones written as they stand, then the root with a 0 where it held -0",
         [&] {
             chain[3]->transform().SetLocalRotation(chain[3]->transform().localRotation());
             leaf.localToWorldMatrix();
             chain[5]->transform().SetLocalPosition(chain[5]->transform().localPosition());
             // The root holds (0, -0, -4) from an earlier step. That equals (0, 0, -4) as floats
             // but not in its bits, so a test with == would wrongly keep the old matrix.
             chain[0]->transform().SetPosition({0.0f, 0.0f, -4.0f});
         }},
        {"the root written as it stands, then a bone gets a -0 scale where it held 0",
         [&] {
             chain[0]->transform().SetLocalPosition(chain[0]->transform().localPosition());
             leaf.localToWorldMatrix();
             // Bone 2 already has this scale, so the write changes no bit. The one on the next
             // line turns bone 6's x from 0 to -0 and must reach the leaf.
             chain[2]->transform().SetLocalScale({1.0f, -1.0f, 3.0f});
             chain[6]->transform().SetLocalPosition({-0.0f, 0.0f, 0.0f});
         }},
        {"the branch moves under the other root, keeping its world pose",
         [&] { branch->transform().SetParent(MakeRef(other->transform()), true); }},
        {"the leaf moves under the branch, keeping its local pose",
         [&] { leaf.SetParent(MakeRef(branch->transform()), false); }},
        {"the middle becomes a root", [&] { middle.SetParent(Ref<Transform>(), true); }},
        {"a copy of the chain under the other root",
         [&] { copy = Object::Instantiate(chain[0], MakeRef(other->transform())); }},
        {"the other root turns", [&] { other->transform().Rotate(Vector3(0.0f, 30.0f, 0.0f)); }},
    };
    for (const auto& [name, step] : steps) {
        // Steps build on one another: each runs on the hierarchy and the caches that the step
        // before it left.
        step();
        // Each order of reads: the world matrix, the position, the rotation, then the scale first.
        for (int first = 0; first < 4; ++first) {
            for (Transform* t : all()) {
                const PlainPose plain = PlainWorldPose(*t);
                // Reads the four parts starting at a different one each time: with first at 2 the
                // order is rotation, scale, matrix, position. The first read meets a stale pose
                // and the later ones meet whatever it filled in.
                for (int part = first; part < first + 4; ++part) {
                    switch (part % 4) {
                        case 0:
                            ASSERT_EQ(Bits(t->localToWorldMatrix()), Bits(plain.matrix))
                                << name << ": " << t->name();
                            break;
                        case 1:
                            ASSERT_EQ(Bits(t->position()), Bits(plain.matrix.GetPosition()))
                                << name << ": " << t->name();
                            break;
                        case 2:
                            ASSERT_EQ(Bits(t->rotation()), Bits(plain.rotation)) << name << ": " << t->name();
                            break;
                        default:
                            ASSERT_EQ(Bits(t->lossyScale()), Bits(plain.matrix.lossyScale()))
                                << name << ": " << t->name();
                    }
                }
            }
            // The next order starts from stale poses again.
            chain[0]->transform().SetLocalPosition(chain[0]->transform().localPosition());
            other->transform().SetLocalPosition(other->transform().localPosition());
            middle.SetLocalPosition(middle.localPosition());
        }
    }
}

// Random hierarchies under random writes, moves and reads, each checked against the plain product.
// Values mix signed zeros, denormals and magnitudes far from 1; zero scales go only to tips that
// never get children, and world writes only to shallow objects, so that no inverse overflows and
// nothing turns NaN. One chain runs 40 deep.
TEST(Transform, RandomHierarchiesUnderRandomWritesKeepThePlainPoseBitForBit) {
    Engine engine;
    // The seed is fixed, so a failure comes back at the same step on the same library.
    std::mt19937 random(51);
    // Draws from 0 to n - 1. n must not be 0, as n - 1 would wrap round to the largest size_t.
    auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    // 1e-39 is below the smallest normal float, about 1.2e-38, so it is held as a denormal. Next
    // to 1e6 it also makes sums that lose the smaller number altogether, where the order of adding
    // shows.
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -2.5f, 3.0f, 1e-39f, -1e-39f, 1e6f, -4e5f, 1e-6f, 7.25f};
    const float scales[] = {1.0f, -1.0f, 0.5f, 2.0f, -1.25f, 0.75f};
    const float tipScales[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-12f, 1e12f};
    // Holds turns whose zeros differ in sign, turns that are not of unit length, one that is
    // nearly zero and one that is all zero. These go into the matrix normalised and into the world
    // rotation as they are, so the two paths must not be mixed up.
    const Quaternion rotations[] = {
        Quaternion::identity(),
        Quaternion(-0.0f, -0.0f, -0.0f, 1.0f),
        Quaternion(0.0f, 0.0f, -0.0f, -1.0f),
        Quaternion(0.0f, -0.0f, 0.0f, 1.0f),
        Quaternion::AngleAxis(180.0f, Vector3::up()),
        Quaternion::AngleAxis(-90.0f, Vector3::right()),
        Quaternion(2.0f, -1.0f, 0.5f, 0.25f),
        Quaternion(1e-7f, 0.0f, 0.0f, 0.0f),
        Quaternion(0.0f, 0.0f, 0.0f, 0.0f),
    };
    // Draws in a fixed order, not in an order of evaluation of arguments.
    auto anyVector = [&](const auto& table) {
        // The table comes in by reference to the array itself, so std::size gives its full count.
        const size_t n = std::size(table);
        Vector3 v;
        v.x = table[below(n)];
        v.y = table[below(n)];
        v.z = table[below(n)];
        return v;
    };
    // Half of the draws take a special case from the table and the rest a turn from three free
    // angles, two full circles wide, so that both rare and ordinary bit patterns occur.
    auto anyRotation = [&] {
        if (below(2) == 0) {
            return rotations[below(std::size(rotations))];
        }
        std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
        Vector3 euler;
        euler.x = angle(random);
        euler.y = angle(random);
        euler.z = angle(random);
        return Quaternion::Euler(euler);
    };

    struct Node {
        Ref<GameObject> object;
        bool tip;
    };
    std::vector<Node> nodes;
    // Adds a node under the given parent, or as a root when the parent is empty, and gives it a
    // random local pose. The tip flag picks the table of scales and stays with the node for later
    // writes.
    auto add = [&](const Ref<Transform>& parent, bool tip) {
        Ref<GameObject> object = GameObject::Create("n" + std::to_string(nodes.size()), parent);
        Transform& t = object->transform();
        t.SetLocalPosition(anyVector(values));
        t.SetLocalRotation(anyRotation());
        t.SetLocalScale(tip ? anyVector(tipScales) : anyVector(scales));
        nodes.push_back({object, tip});
    };
    add(Ref<Transform>(), false);
    // Each node hangs under the one just added, which makes the chain of 40 below the first root.
    for (int i = 0; i < 40; ++i) {
        add(MakeRef(nodes.back().object->transform()), false);
    }
    // About a quarter of these become roots of their own and the rest hang under a node drawn from
    // those made so far. No tip exists yet, so each of them will do as a parent.
    for (int i = 0; i < 30; ++i) {
        add(below(4) == 0 ? Ref<Transform>() : MakeRef(nodes[below(nodes.size())].object->transform()), false);
    }
    for (int i = 0; i < 12; ++i) {
        add(MakeRef(nodes[below(nodes.size())].object->transform()), true);
    }
    // Counts the steps up to the root, so a root has depth 0. The main loop uses it to keep world
    // writes to shallow nodes.
    auto depth = [](const Transform& t) {
        int levels = 0;
        for (Ref<Transform> p = t.parent(); p; p = p->parent()) {
            ++levels;
        }
        return levels;
    };
    // Draws up to 20 candidates and takes the first that is neither a tip nor below the child,
    // since SetParent throws on a parent from the child's own hierarchy. If none fits, the empty
    // Ref makes the child a root.
    auto anyParent = [&](const Transform& child) {
        for (int tries = 0; tries < 20; ++tries) {
            const Node& node = nodes[below(nodes.size())];
            if (!node.tip && !node.object->transform().IsChildOf(child)) {
                return MakeRef(node.object->transform());
            }
        }
        return Ref<Transform>();
    };
    // Reads one part for its effect on the cache and drops the value. Which part was read last
    // decides what is up to date when the next write comes.
    auto readPart = [](const Transform& t, size_t part) {
        switch (part) {
            case 0:
                t.localToWorldMatrix();
                break;
            case 1:
                t.position();
                break;
            case 2:
                t.rotation();
                break;
            default:
                t.lossyScale();
        }
    };
    // Compares all four parts with the plain pose, beginning at the given one. A failed ASSERT
    // leaves just this lambda, so the main loop has to ask for the failure itself.
    auto expectPlain = [&](const Transform& t, size_t first, int step) {
        const PlainPose plain = PlainWorldPose(t);
        for (size_t part = first; part < first + 4; ++part) {
            SCOPED_TRACE("step " + std::to_string(step) + ", " + t.name() + ", part " + std::to_string(part % 4));
            switch (part % 4) {
                case 0:
                    ASSERT_EQ(Bits(t.localToWorldMatrix()), Bits(plain.matrix));
                    break;
                case 1:
                    ASSERT_EQ(Bits(t.position()), Bits(plain.matrix.GetPosition()));
                    break;
                case 2:
                    ASSERT_EQ(Bits(t.rotation()), Bits(plain.rotation));
                    break;
                default:
                    ASSERT_EQ(Bits(t.lossyScale()), Bits(plain.matrix.lossyScale()));
            }
        }
    };

    for (int step = 0; step < 3000; ++step) {
        Node& node = nodes[below(nodes.size())];
        Transform& t = node.object->transform();
        const bool shallow = depth(t) <= 6;
        // Cases 0 to 6 write or change parents; 7 and 8 both fall to the default and read a part
        // of another node.
        switch (below(9)) {
            case 0:
                t.SetLocalPosition(anyVector(values));
                break;
            case 1:
                t.SetLocalRotation(anyRotation());
                break;
            case 2:
                t.SetLocalScale(node.tip ? anyVector(tipScales) : anyVector(scales));
                break;
            case 3:
                // Written as it stands, or with one zero's sign turned.
                if (below(2) == 0) {
                    t.SetLocalPosition(t.localPosition());
                    t.SetLocalScale(t.localScale());
                } else {
                    Vector3 position = t.localPosition();
                    // -0 == 0 holds, so the test catches both zeros and the minus turns one into
                    // the other. Other values are written back as they stand.
                    position.y = position.y == 0.0f ? -position.y : position.y;
                    t.SetLocalPosition(position);
                }
                break;
            case 4:
                if (shallow) {
                    // A world write is turned into local values through the parent's inverse,
                    // which the limit on depth keeps within range.
                    t.SetPositionAndRotation(t.position() + anyVector(values), anyRotation());
                }
                break;
            case 5:
                if (shallow) {
                    // Each part is either the one the transform reads now or a new one, so the
                    // write-back meets an unchanged pose, a half-changed one and a wholly new one.
                    Vector3 position = below(2) == 0 ? t.position() : anyVector(values);
                    Quaternion rotation = below(2) == 0 ? t.rotation() : anyRotation();
                    t.WritePoseBack(position, rotation);
                }
                break;
            case 6: {
                const Ref<Transform> parent = below(5) == 0 ? Ref<Transform>() : anyParent(t);
                // The world pose is kept only if both ends are shallow, as that needs an inverse
                // too; otherwise the local pose stays and the world pose jumps. The last draw is
                // made only when the conditions before it hold.
                t.SetParent(parent, shallow && (!parent || depth(*parent) <= 6) && below(2) == 0);
                break;
            }
            default:
                readPart(nodes[below(nodes.size())].object->transform(), below(4));
        }
        // Three more reads of random parts on random nodes leave the caches partly filled, so that
        // the next write meets a mix of fresh and stale poses.
        for (int i = 0; i < 3; ++i) {
            readPart(nodes[below(nodes.size())].object->transform(), below(4));
        }
        // The check reads all four parts of a node and so fills its cache. Doing it at one step in
        // seven leaves stretches in which stale poses pile up.
        if (step % 7 == 0) {
            expectPlain(nodes[below(nodes.size())].object->transform(), below(4), step);
        }
        if (HasFatalFailure()) {
            return;
        }
    }
    // Checks each node once at the end, including those that no random check has picked. The 3000
    // is just the label for the trace.
    for (const Node& node : nodes) {
        expectPlain(node.object->transform(), 0, 3000);
    }
}

// Two copies of one hierarchy, one written back the plain way (compare the reads, write, read
// again) and one with WritePoseBack: the same reads, and every transform in the same state, after
// each write and after the writes that follow it.
TEST(Transform, WritingAPoseBackIsComparingWritingAndReadingItBitForBit) {
    Engine engine;
    // The transforms one copy is made of: root, middle, leaf and below form a chain, and loose
    // stands alone as a root without children.
    struct Twin {
        Ref<GameObject> root, middle, leaf, below, loose;
    };
    // Does the same calls in the same order for both copies, so that they start with equal bits
    // and equal versions; expectSame compares the counters directly.
    auto build = [] {
        Twin twin;
        twin.root = GameObject::Create("root");
        twin.root->transform().SetPositionAndRotation({1.0f, -2.0f, 3.0f}, Quaternion::Euler(20.0f, 75.0f, -10.0f));
        twin.root->transform().SetLocalScale({1.5f, 0.5f, -1.0f});
        twin.middle = GameObject::Create("middle", MakeRef(twin.root->transform()));
        twin.middle->transform().SetLocalPosition({0.0f, 0.9f, 0.1f});
        twin.middle->transform().SetLocalRotation(Quaternion::Euler(-30.0f, 10.0f, 170.0f));
        twin.leaf = GameObject::Create("leaf", MakeRef(twin.middle->transform()));
        twin.leaf->transform().SetLocalPosition({0.3f, -0.4f, 0.0f});
        twin.leaf->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
        twin.below = GameObject::Create("below", MakeRef(twin.leaf->transform()));
        twin.below->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        twin.loose = GameObject::Create("loose");
        return twin;
    };
    Twin plain = build();
    Twin fused = build();
    // Maps a case's number to its transform, from 0 for the root down the chain to 3, and 4 for
    // loose. The reference stays valid after the local array is gone, as it refers to the object's
    // own transform.
    auto pick = [](Twin& twin, int which) -> Transform& {
        const Ref<GameObject> objects[] = {twin.root, twin.middle, twin.leaf, twin.below, twin.loose};
        return objects[which]->transform();
    };
    // The long way that WritePoseBack must match: write only if the pose differs from the one read
    // now, then hand back what is read after the write. Position and rotation therefore go in as
    // the wish and come out as the result.
    auto plainWrite = [](Transform& t, Vector3& position, Quaternion& rotation) {
        const Vector3 p = t.position();
        const bool samePosition = p.x == position.x && p.y == position.y && p.z == position.z;
        // A lambda, so that the rotation is read only when the positions match. Reads have an
        // effect on the versions, so an extra one here would make the two copies differ.
        auto sameRotation = [&] {
            const Quaternion q = t.rotation();
            return q.x == rotation.x && q.y == rotation.y && q.z == rotation.z && q.w == rotation.w;
        };
        // A NaN compares unequal even to itself, so a position that holds one is written every
        // time.
        if (!samePosition || !sameRotation()) {
            t.SetPositionAndRotation(position, rotation);
        }
        position = t.position();
        rotation = t.rotation();
    };
    // Which transform is written, what comes before (nothing, a read of its position, of its rotation,
    // of its matrix and rotation, its position read and then its parent moved), and the pose, or
    // the part of the pose it reads now where kept.
    struct Write {
        const char* name;
        int which;
        // Chooses the reads made before the write: 0 none, 1 position, 2 rotation, 3 matrix and
        // rotation, 4 position followed by a move of the parent.
        int read;
        Vector3 position;
        Quaternion rotation;
        // When a flag is set, the case's own value for that part is ignored and the one the
        // transform reads at that moment is used.
        bool keepPosition, keepRotation;
    };
    const Quaternion turn = Quaternion::Euler(5.0f, -40.0f, 100.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cases run in order on the same two copies, so each starts where the last one ended. That
    // is how the last case can bring the leaf back from the NaN position of the one before it.
    const Write writes[] = {
        {"a leaf moves", 2, 0, {4.0f, 1.0f, -2.0f}, turn, false, false},
        {"a leaf read whole, left as it is", 2, 3, {}, {}, true, true},
        {"a leaf given the pose it reads once its parent moved", 2, 4, {}, {}, true, true},
        {"a leaf read, its position kept, turned", 2, 1, {}, Quaternion::Euler(1.0f, 2.0f, 3.0f), true, false},
        {"a leaf's rotation kept, moved", 2, 2, {0.5f, 0.5f, 0.5f}, {}, false, true},
        {"the middle moves with its parent's matrix stale", 1, 0, {-1.0f, 0.0f, -0.0f}, turn, false, false},
        {"the middle left as it is", 1, 0, {}, {}, true, true},
        {"a bone below a moved one", 3, 1, {2.0f, 2.0f, 2.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), false, false},
        {"the root moves", 0, 0, {7.0f, 0.0f, 1.0f}, Quaternion(0.0f, 0.6f, 0.0f, 0.8f), false, false},
        {"the root left as it is", 0, 2, {}, {}, true, true},
        {"an unnormalised turn", 2, 0, {1.0f, 1.0f, 1.0f}, Quaternion(1.0f, 2.0f, 3.0f, 4.0f), false, false},
        {"a root with no children, to a position that never compares equal", 4, 0, {nan, 0.0f, 0.0f}, turn, false, false},
        {"a leaf to a position that never compares equal", 2, 1, {0.0f, nan, 0.0f}, turn, false, false},
        {"a leaf back from it", 2, 0, {0.0f, 0.0f, 0.0f}, Quaternion::identity(), false, false},
    };
    // Walks both roots in a fixed order, so that the same index means the same transform in either
    // copy.
    auto all = [](Twin& twin) {
        std::vector<Transform*> transforms;
        for (const Ref<GameObject>& object : {twin.root, twin.loose}) {
            object->VisitHierarchy([&](GameObject& o) {
                transforms.push_back(&o.transform());
                return true;
            });
        }
        return transforms;
    };
    auto expectSame = [&](const std::string& when) {
        const std::vector<Transform*> a = all(plain);
        const std::vector<Transform*> b = all(fused);
        // Has to be fatal, as the loop below uses one count to index both lists.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(when + ": " + a[i]->name());
            EXPECT_EQ(a[i]->hasChanged, b[i]->hasChanged);
            EXPECT_EQ(a[i]->writeVersion(), b[i]->writeVersion());
            EXPECT_EQ(Bits(a[i]->localPosition()), Bits(b[i]->localPosition()));
            EXPECT_EQ(Bits(a[i]->localRotation()), Bits(b[i]->localRotation()));
            // Read in the same order on both sides, as the versions count reads too.
            EXPECT_EQ(a[i]->poseVersion(), b[i]->poseVersion());
            EXPECT_EQ(Bits(a[i]->localToWorldMatrix()), Bits(b[i]->localToWorldMatrix()));
            EXPECT_EQ(Bits(a[i]->rotation()), Bits(b[i]->rotation()));
            EXPECT_EQ(Bits(a[i]->lossyScale()), Bits(b[i]->lossyScale()));
            // Cleared on both sides after the comparison, so that at the next case the flag shows
            // that case's writes and not older ones.
            a[i]->hasChanged = b[i]->hasChanged = false;
        }
    };
    for (const Write& write : writes) {
        for (Twin* twin : {&plain, &fused}) {
            Transform& t = pick(*twin, write.which);
            // Stale poses first: the root's write reaches them all.
            twin->root->transform().SetLocalScale(twin->root->transform().localScale());
            if (write.read == 1) {
                t.position();
            } else if (write.read == 2) {
                t.rotation();
            } else if (write.read == 3) {
                t.localToWorldMatrix();
                t.rotation();
            } else if (write.read == 4) {
                t.position();
                // The one case that asks for this writes the leaf, which has a parent. A root here
                // would give an empty Ref to follow.
                Transform& parent = *t.parent();
                // Shifts the parent by 0.25 after the leaf was read, so the leaf's cached position
                // is a real but outdated one.
                parent.SetLocalPosition(parent.localPosition() + Vector3(0.25f, 0.0f, 0.0f));
            }
        }
        Transform& a = pick(plain, write.which);
        Transform& b = pick(fused, write.which);
        // The kept parts are read from the plain copy alone, so that the other meets them as it stands.
        Vector3 position = write.keepPosition ? a.position() : write.position;
        Quaternion rotation = write.keepRotation ? a.rotation() : write.rotation;
        // Each copy needs variables of its own, since both writes put their result back into what
        // they are given.
        Vector3 positionB = position;
        Quaternion rotationB = rotation;
        plainWrite(a, position, rotation);
        b.WritePoseBack(positionB, rotationB);
        EXPECT_EQ(Bits(position), Bits(positionB)) << write.name;
        EXPECT_EQ(Bits(rotation), Bits(rotationB)) << write.name;
        // A write above afterwards walks what the write-back left up to date.
        plain.middle->transform().SetLocalRotation(plain.middle->transform().localRotation());
        // The same values again on both middles: the pose stays, yet the write must reach the leaf
        // and the object below it even if the write-back has left them marked in another way.
        fused.middle->transform().SetLocalRotation(fused.middle->transform().localRotation());
        expectSame(write.name);
    }
}

// Axes kept from one rotation and scale are used again only for the same bits: a zero scale that
// turns its sign makes -0 columns, which a root's matrix holds as they are and a child's under a
// parent at negative coordinates keeps too.
TEST(Transform, AZeroScaleTurningItsSignMakesNewAxes) {
    Engine engine;
    Ref<GameObject> root = GameObject::Create("root");
    // With positive coordinates the sign would be lost. An axis column ends in 0, so the parent's
    // position adds -1 * 0 = -0 to it, and -0 + -0 stays -0; with +1 it would be -0 + 0 = 0.
    root->transform().SetLocalPosition({-1.0f, -2.0f, -3.0f});
    Ref<GameObject> child = GameObject::Create("child", MakeRef(root->transform()));
    for (Transform* t : {&root->transform(), &child->transform()}) {
        // Turns the sign in both directions, from 0 to -0 and back, while == sees no change at
        // either turn.
        for (const float zero : {0.0f, -0.0f, 0.0f}) {
            t->SetLocalScale({zero, 1.0f, zero});
            EXPECT_EQ(Bits(t->localToWorldMatrix()), Bits(PlainWorldPose(*t).matrix)) << t->name() << " " << zero;
            EXPECT_EQ(Bits(t->lossyScale()), Bits(PlainWorldPose(*t).matrix.lossyScale())) << t->name();
        }
    }
}

// A position read puts the last column in a stale matrix; a pose written back to the one the matrix
// was made from must not find that column kept, nor may a child find its parent's matrix unchanged.
TEST(Transform, APositionReadBetweenWritesLeavesNoStaleColumnBehind) {
    Engine engine;
    Ref<GameObject> root = GameObject::Create("root");
    root->transform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Ref<GameObject> middle = GameObject::Create("middle", MakeRef(root->transform()));
    Ref<GameObject> leaf = GameObject::Create("leaf", MakeRef(middle->transform()));
    leaf->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    Transform& m = middle->transform();
    Transform& l = leaf->transform();
    // Only the x of the local position differs from where each case starts, so nothing but the
    // last column of the middle's matrix is at stake.
    const Vector3 there(4.0f, 0.0f, 0.0f);
    struct Case {
        const char* name;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"moved, read, moved back", [&] {
             m.SetLocalPosition(there);
             // This read brings the position up to date while the rest of the matrix is still
             // stale. The write after it returns to the inputs the matrix was made from, so a
             // check of those inputs alone would find nothing to do.
             m.position();
             m.SetLocalPosition(Vector3::zero());
         }},
        {"written back elsewhere, then back", [&] {
             Vector3 position = m.position() + there;
             Quaternion rotation = m.rotation();
             // The write-back leaves the pose read and up to date at the new place; the local
             // write after it has to undo that in the matrix too.
             m.WritePoseBack(position, rotation);
             m.SetLocalPosition(Vector3::zero());
         }},
        {"moved and read, the child read after", [&] {
             m.SetLocalPosition(there);
             // The middle stays at the new place with only its position read, so the leaf's old
             // matrix no longer fits although no full matrix of the middle was asked for.
             m.position();
         }},
    };
    for (const Case& c : cases) {
        m.SetLocalPosition(Vector3::zero());
        // Starts each case from matrices already made for the zero position, which are the ones
        // that could be kept by mistake.
        l.localToWorldMatrix();
        c.between();
        // The middle is checked first and the leaf after it, each against a pose computed afresh,
        // so an old column shows in the middle itself and in what the leaf takes over from it.
        for (Transform* t : {&m, &l}) {
            EXPECT_EQ(Bits(t->localToWorldMatrix()), Bits(PlainWorldPose(*t).matrix)) << c.name << ": " << t->name();
            EXPECT_EQ(Bits(t->position()), Bits(PlainWorldPose(*t).matrix.GetPosition())) << c.name << ": " << t->name();
        }
    }
}

// Under a new parent whose matrix was made as often as the old one's, the child's is made again.
TEST(Transform, AMatrixKeptUnderOneParentIsMadeAgainUnderAnother) {
    Engine engine;
    Ref<GameObject> a = GameObject::Create("a");
    Ref<GameObject> b = GameObject::Create("b");
    a->transform().SetPosition({1.0f, 0.0f, 0.0f});
    b->transform().SetPositionAndRotation({0.0f, 5.0f, 0.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Ref<GameObject> child = GameObject::Create("child", MakeRef(a->transform()));
    Transform& c = child->transform();
    c.SetLocalPosition({0.0f, 0.0f, 2.0f});
    // Makes b's matrix once, and the next line has the child's made under a. If the child
    // remembered only how often its parent's matrix was made, the two parents would look the same.
    b->transform().localToWorldMatrix();
    c.localToWorldMatrix();
    c.SetParent(MakeRef(b->transform()), false);
    EXPECT_EQ(Bits(c.localToWorldMatrix()), Bits(PlainWorldPose(c).matrix));
    // b turns the offset (0, 0, 2) to (2, 0, 0) and shifts it by 5 in y, so x is 2; under a it was
    // 1. The tolerance allows for the rounding of the turn.
    EXPECT_NEAR(c.position().x, 2.0f, 1e-5f);
}

TEST(Transform, SetParentKeepsOrResetsTheWorldPoseAndAppendsTheChild) {
    Engine engine;
    Ref<GameObject> a = GameObject::Create("a");
    Ref<GameObject> b = GameObject::Create("b");
    Ref<GameObject> first = GameObject::Create("first", MakeRef(b->transform()));
    b->transform().SetPosition(Vector3(5, 0, 0));
    a->transform().SetPosition(Vector3(1, 1, 1));

    // Keeping the world pose changes the local one: the point (1, 1, 1) under a parent at (5, 0,
    // 0) becomes (-4, 1, 1).
    a->transform().SetParent(MakeRef(b->transform()), true);
    EXPECT_EQ(a->transform().position(), Vector3(1, 1, 1));
    EXPECT_EQ(a->transform().localPosition(), Vector3(-4, 1, 1));
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1) << "the moved child becomes the last child";
    EXPECT_EQ(&b->transform().GetChild(0), &first->transform());

    // Taking the parent away with the world pose kept puts (1, 1, 1) back into the local position.
    // The next call keeps that local value instead, so the world position becomes (5 + 1, 1, 1).
    a->transform().SetParent(nullptr, true);
    a->transform().SetParent(MakeRef(b->transform()), false);
    EXPECT_EQ(a->transform().localPosition(), Vector3(1, 1, 1));
    EXPECT_EQ(a->transform().position(), Vector3(6, 1, 1));

    // a is a child of b here, so this would close a loop in the hierarchy, and it is refused with
    // an exception.
    EXPECT_THROW(b->transform().SetParent(MakeRef(a->transform())), std::invalid_argument);
}

TEST(Transform, ChildrenByNamePathAndIndex) {
    Engine engine;
    Ref<GameObject> root = GameObject::Create("metarig");
    Ref<GameObject> hips = GameObject::Create("hips", MakeRef(root->transform()));
    Ref<GameObject> spine = GameObject::Create("spine", MakeRef(hips->transform()));
    EXPECT_EQ(root->transform().Find("hips/spine"), MakeRef(spine->transform()));
    EXPECT_EQ(root->transform().Find("spine"), nullptr) << "a plain name looks at direct children";
    // This search starts at the roots, so its path begins with the root's own name, while
    // Transform::Find starts below the transform it is called on.
    EXPECT_EQ(GameObject::Find("metarig/hips/spine"), spine);
    EXPECT_EQ(&spine->transform().root(), &root->transform());
    EXPECT_TRUE(spine->transform().IsChildOf(root->transform()));
    // The spine is the only child so far, so this must leave it where it is. The thigh then goes
    // in front of it and moves the spine to index 1.
    spine->transform().SetAsFirstSibling();
    GameObject::Create("thigh", MakeRef(hips->transform()))->transform().SetAsFirstSibling();
    EXPECT_EQ(hips->transform().GetChild(1).gameObject().name(), "spine");
}

TEST(Transform, LookAtAndRotateAround) {
    Engine engine;
    Ref<GameObject> object = GameObject::Create("eye");
    object->transform().LookAt(Vector3(0, 0, -10));
    EXPECT_EQ(object->transform().forward(), Vector3::back());
    object->transform().SetPosition(Vector3(1, 0, 0));
    // A turn of 90 degrees about up takes forward to the right, and so takes the right side to the
    // back: (1, 0, 0) ends at (0, 0, -1).
    object->transform().RotateAround(Vector3::zero(), Vector3::up(), 90);
    EXPECT_EQ(object->transform().position(), Vector3(0, 0, -1));
}

}  // namespace
}  // namespace engine
