#include "engine/anim/LookAtIK.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::anim {
namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

enum class Shape {
    Plain,          // hips, spine, chest, neck, head
    UpperChest,     // a bone the look-at does not name between chest and neck
    NoChest,        // the avatar names no chest
    SpineTwice,     // the avatar names one bone as spine and chest
    NeckAside,      // the neck is not on the head's line of parents
    HeadAtTheRoot,  // only the head, with no parent
    LongLine,       // more bones between spine and head than the chain keeps
};

struct Rig {
    LookAtIK::Bones bones;
    std::vector<Transform*> all;
};

// A figure with arms and hands below the chest, every bone turned, offset and some scaled, so that
// no product of the chain is trivial.
class RigBuilder {
public:
    explicit RigBuilder(Rig& rig) : m_rig(rig) {}

    Transform* Add(const std::string& name, Transform* parent, Vector3 offset) {
        const Ref<GameObject> object =
            parent ? GameObject::Create(name, MakeRef(*parent)) : GameObject::Create(name);
        Transform& bone = object->transform();
        const float seed = static_cast<float>(m_rig.all.size() + 1);
        bone.SetLocalPosition(offset);
        bone.SetLocalRotation(Quaternion::Euler(7.3f * seed, -11.9f * seed + 20.0f, 3.1f * seed - 9.0f));
        if (m_rig.all.size() % 3 == 1) {
            bone.SetLocalScale(Vector3(1.0f + 0.07f * seed, 0.93f, 1.0f + 0.05f * seed));
        }
        m_rig.all.push_back(&bone);
        return &bone;
    }

private:
    Rig& m_rig;
};

Rig BuildRig(Shape shape) {
    Rig rig;
    RigBuilder add(rig);
    if (shape == Shape::HeadAtTheRoot) {
        rig.bones.head = add.Add("head", nullptr, Vector3(0.4f, 1.6f, -0.2f));
        return rig;
    }
    Transform* root = add.Add("root", nullptr, Vector3(3.0f, 0.1f, -2.0f));
    Transform* hips = add.Add("hips", root, Vector3(0.0f, 0.9f, 0.0f));
    Transform* spine = add.Add("spine", hips, Vector3(0.0f, 0.1f, 0.02f));
    Transform* chest = add.Add("chest", spine, Vector3(0.01f, 0.2f, 0.0f));
    Transform* neckParent = chest;
    if (shape == Shape::UpperChest) {
        neckParent = add.Add("upper_chest", chest, Vector3(0.0f, 0.12f, 0.01f));
    }
    if (shape == Shape::LongLine) {
        for (int i = 0; i < 8; ++i) {
            neckParent = add.Add("link" + std::to_string(i), neckParent, Vector3(0.0f, 0.03f, 0.0f));
        }
    }
    Transform* neck = add.Add("neck", neckParent, Vector3(0.0f, 0.26f, -0.01f));
    Transform* head =
        add.Add("head", shape == Shape::NeckAside ? neckParent : neck, Vector3(0.0f, 0.1f, 0.03f));
    add.Add("jaw", head, Vector3(0.0f, -0.05f, 0.08f));
    for (const char* side : {"L", "R"}) {
        const float x = side[0] == 'L' ? -0.2f : 0.2f;
        Transform* upper = add.Add(std::string("upper_arm.") + side, chest, Vector3(x, 0.22f, 0.0f));
        Transform* lower = add.Add(std::string("lower_arm.") + side, upper, Vector3(0.0f, -0.28f, 0.0f));
        Transform* hand = add.Add(std::string("hand.") + side, lower, Vector3(0.0f, -0.25f, 0.0f));
        add.Add(std::string("finger.") + side, hand, Vector3(0.0f, -0.08f, 0.01f));
    }
    rig.bones = {spine,
                 shape == Shape::NoChest      ? nullptr
                 : shape == Shape::SpineTwice ? spine
                                              : chest,
                 neck, head};
    return rig;
}

// Every bone of the two rigs, bit for bit; whether any was written since `writesBefore`.
bool ExpectSameRigs(const Rig& fast, const Rig& plain, const std::vector<uint64_t>& writesBefore,
                    const std::string& label) {
    bool anyTurned = false;
    for (size_t i = 0; i < fast.all.size(); ++i) {
        const Transform& a = *fast.all[i];
        const Transform& b = *plain.all[i];
        const std::string where = label + ", " + a.gameObject().name();
        EXPECT_TRUE(SameBits(a.localRotation(), b.localRotation())) << where;
        EXPECT_TRUE(SameBits(a.rotation(), b.rotation())) << where;
        EXPECT_TRUE(SameBits(a.position(), b.position())) << where;
        EXPECT_TRUE(SameBits(a.localToWorldMatrix(), b.localToWorldMatrix())) << where;
        EXPECT_EQ(a.writeVersion(), b.writeVersion()) << where;
        anyTurned |= a.writeVersion() != writesBefore[i];
    }
    return anyTurned;
}

std::vector<uint64_t> WriteVersions(const Rig& rig) {
    std::vector<uint64_t> versions;
    for (const Transform* bone : rig.all) {
        versions.push_back(bone->writeVersion());
    }
    return versions;
}

struct Case {
    // From the head, where it is when the case runs.
    Vector3 offset;
    LookAtIK::Weights weights;
    Vector3 bodyForward;
    bool turns = true;
};

// Targets ahead, behind, above and beside the head, beyond the clamp and within it, at the head's
// own place (no direction to turn to); weights outside 0..1, body or head alone, none at all, no
// clamp and a full one; a figure facing away and one with no forward at all.
std::vector<Case> Cases() {
    return {
        {Vector3(0.5f, 0.2f, 4.0f), {1.0f, 0.4f, 1.0f, 0.0f, 0.5f}, Vector3::forward()},
        {Vector3(-3.0f, -1.0f, -2.0f), {1.0f, 0.4f, 1.0f, 0.0f, 0.3f}, Vector3::forward()},
        {Vector3(0.0f, 5.0f, 0.1f), {0.6f, 1.0f, 0.7f, 0.2f, 0.0f}, Vector3(1.0f, 0.0f, 1.0f)},
        {Vector3(6.0f, 0.0f, -0.5f), {2.0f, 3.0f, 2.0f, 0.0f, -1.0f}, Vector3::back()},
        {Vector3(0.1f, 0.0f, 0.2f), {1.0f, 0.0f, 1.0f, 0.0f, 0.5f}, Vector3::forward()},
        {Vector3(2.0f, 1.0f, 1.0f), {1.0f, 1.0f, 0.0f, 0.0f, 0.5f}, Vector3::forward()},
        {Vector3(2.0f, 1.0f, 1.0f), {0.8f, 0.5f, 1.0f, 0.0f, 1.0f}, Vector3::forward()},
        {Vector3(-1.0f, 0.3f, 3.0f), {1.0f, 0.5f, 1.0f, 0.0f, 0.5f}, Vector3::zero()},
        {Vector3(1.0f, 0.0f, 1.0f), {1.0f, 0.0f, 0.0f, 0.0f, 0.5f}, Vector3::forward(), false},
        {Vector3::zero(), {1.0f, 0.5f, 1.0f, 0.0f, 0.5f}, Vector3::forward(), false},
    };
}

// The chain kept in local arrays turns every bone to the very bits the turns through the
// transforms' own world poses give, leaves every other bone's world pose as they do, and writes
// each bone as often; on every rig, whether it can follow the chain or must fall back.
TEST(LookAtIK, SolveMatchesTheTurnsThroughTheTransformsBitForBit) {
    for (const Shape shape : {Shape::Plain, Shape::UpperChest, Shape::NoChest, Shape::SpineTwice,
                              Shape::NeckAside, Shape::HeadAtTheRoot, Shape::LongLine}) {
        Engine engine;
        const Rig fast = BuildRig(shape);
        const Rig plain = BuildRig(shape);
        const std::vector<Case> cases = Cases();
        for (size_t c = 0; c < cases.size(); ++c) {
            const Case& test = cases[c];
            const Vector3 target = fast.bones.head->position() + test.offset;
            // Half the cases start from fresh world poses, half from stale ones.
            if (c % 2 == 0) {
                for (size_t i = 0; i < fast.all.size(); ++i) {
                    (void)fast.all[i]->localToWorldMatrix();
                    (void)plain.all[i]->rotation();
                }
            }
            const std::vector<uint64_t> writesBefore = WriteVersions(fast);
            LookAtIK::Solve(fast.bones, target, test.weights, test.bodyForward);
            LookAtIK::SolveThroughTransforms(plain.bones, target, test.weights, test.bodyForward);
            const bool anyTurned = ExpectSameRigs(
                fast, plain, writesBefore,
                "shape " + std::to_string(static_cast<int>(shape)) + ", case " + std::to_string(c));
            // The lone head has no body to turn.
            const bool turns = test.turns && (shape != Shape::HeadAtTheRoot || test.weights.head > 0.0f);
            EXPECT_EQ(anyTurned, turns) << "shape " << static_cast<int>(shape) << ", case " << c;
        }
    }
}

// A figure held still towards a still target reads the same each pass and is written the same
// from its memo; a change of any one read, by as little as one step of a float, works the turns out
// again.
TEST(LookAtIK, AMemoWritesWhatWorkingTheTurnsOutWould) {
    Engine engine;
    const Rig fast = BuildRig(Shape::UpperChest);
    const Rig plain = BuildRig(Shape::UpperChest);
    std::vector<Quaternion> animated;
    for (const Transform* bone : fast.all) {
        animated.push_back(bone->localRotation());
    }
    const Vector3 start = fast.bones.head->position() + Vector3(1.0f, 0.3f, 2.0f);
    struct Step {
        const char* name;
        std::function<void(const Rig&, Vector3&, LookAtIK::Weights&, Vector3&, LookAtIK::Bones&)> change;
    };
    using W = LookAtIK::Weights;
    using B = LookAtIK::Bones;
    const std::vector<Step> steps = {
        {"first", [](const Rig&, Vector3&, W&, Vector3&, B&) {}},
        {"again", [](const Rig&, Vector3&, W&, Vector3&, B&) {}},
        {"target", [](const Rig&, Vector3& t, W&, Vector3&, B&) { t.y = std::nextafter(t.y, 10.0f); }},
        {"hips", [](const Rig& r, Vector3&, W&, Vector3&,
                    B&) { r.all[1]->SetLocalPosition(Vector3(0.0f, 0.91f, 0.0f)); }},
        {"root turn",
         [](const Rig& r, Vector3&, W&, Vector3&, B&) { r.all[0]->Rotate(Vector3::up(), 5.0f); }},
        {"neck pose",
         [](const Rig& r, Vector3&, W&, Vector3&, B&) { r.bones.neck->Rotate(Vector3::right(), 3.0f); }},
        {"upper chest offset", [](const Rig& r, Vector3&, W&, Vector3&,
                                  B&) { r.all[4]->SetLocalPosition(Vector3(0.0f, 0.13f, 0.01f)); }},
        {"chest scale", [](const Rig& r, Vector3&, W&, Vector3&,
                           B&) { r.bones.chest->SetLocalScale(Vector3(1.1f, 1.0f, 1.0f)); }},
        {"clamp", [](const Rig&, Vector3&, W& w, Vector3&, B&) { w.clamp = 0.2f; }},
        {"body weight", [](const Rig&, Vector3&, W& w, Vector3&, B&) { w.body = 0.9f; }},
        {"forward", [](const Rig&, Vector3&, W&, Vector3& f, B&) { f = Vector3(0.2f, 0.0f, 1.0f); }},
        {"no neck", [](const Rig&, Vector3&, W&, Vector3&, B& b) { b.neck = nullptr; }},
        {"neck is chest", [](const Rig&, Vector3&, W&, Vector3&, B& b) { b.neck = b.chest; }},
        {"last", [](const Rig&, Vector3&, W&, Vector3&, B&) {}},
    };
    LookAtIK::Memo memo;
    Vector3 target = start;
    LookAtIK::Weights weights{1.0f, 0.5f, 1.0f, 0.0f, 0.5f};
    Vector3 forward = Vector3::forward();
    LookAtIK::Bones fastBones = fast.bones;
    LookAtIK::Bones plainBones = plain.bones;
    for (const Step& step : steps) {
        // The animation writes its pose again before each pass, as an animator does.
        for (size_t i = 0; i < fast.all.size(); ++i) {
            fast.all[i]->SetLocalRotation(animated[i]);
            plain.all[i]->SetLocalRotation(animated[i]);
        }
        Vector3 plainTarget = target;
        LookAtIK::Weights plainWeights = weights;
        Vector3 plainForward = forward;
        step.change(fast, target, weights, forward, fastBones);
        step.change(plain, plainTarget, plainWeights, plainForward, plainBones);
        if (step.name == std::string("neck pose")) {
            animated[static_cast<size_t>(std::find(fast.all.begin(), fast.all.end(), fast.bones.neck) -
                                         fast.all.begin())] = fast.bones.neck->localRotation();
        }
        const std::vector<uint64_t> writesBefore = WriteVersions(fast);
        LookAtIK::Solve(fastBones, target, weights, forward, &memo);
        LookAtIK::SolveThroughTransforms(plainBones, plainTarget, plainWeights, plainForward);
        EXPECT_TRUE(ExpectSameRigs(fast, plain, writesBefore, step.name)) << step.name;
    }
}

}  // namespace
}  // namespace engine::anim
