#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorBindings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::anim {
namespace {

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
bool SameValueBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A cleared pose holds what filling every value with a plain +0 gives, whatever it held before and
// whether it grows, shrinks or empties.
TEST(AnimatorPose, ResetLeavesEveryValueAPlainZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        size_t before, bones, properties;
    };
    const Case cases[] = {{0, 5, 2}, {5, 5, 2}, {8, 3, 0}, {3, 40, 7}, {6, 0, 0}};
    for (const Case& c : cases) {
        AnimatorPose pose;
        pose.positions.assign(c.before, Vector3(-0.0f, nan, 3.0f));
        pose.rotations.assign(c.before, Quaternion(-0.0f, 1.0f, nan, -2.0f));
        pose.positionWeights.assign(c.before, -0.0f);
        pose.rotationWeights.assign(c.before, nan);
        pose.properties.assign(c.before, -1.0f);
        pose.propertyWeights.assign(c.before, -0.0f);
        pose.totalWeight = -0.0f;
        pose.Reset(c.bones, c.properties);

        EXPECT_TRUE(SameBits(pose.positions, std::vector<Vector3>(c.bones, Vector3(0.0f, 0.0f, 0.0f))));
        EXPECT_TRUE(SameBits(pose.rotations, std::vector<Quaternion>(c.bones, Quaternion(0.0f, 0.0f, 0.0f, 0.0f))));
        EXPECT_TRUE(SameBits(pose.positionWeights, std::vector<float>(c.bones, 0.0f)));
        EXPECT_TRUE(SameBits(pose.rotationWeights, std::vector<float>(c.bones, 0.0f)));
        EXPECT_TRUE(SameBits(pose.properties, std::vector<float>(c.properties, 0.0f)));
        EXPECT_TRUE(SameBits(pose.propertyWeights, std::vector<float>(c.properties, 0.0f)));
        EXPECT_EQ(std::signbit(pose.totalWeight), false);
        EXPECT_EQ(pose.totalWeight, 0.0f);
    }
}

// A figure whose bones are moved and turned ("hips"), only turned ("spine"), only moved ("arm"), or
// only posed ("head"), each at its own rest pose, bound for a base layer, an override layer masked
// to two of them and an additive one.
struct Figure {
    Ref<GameObject> root;
    AnimatorBindings bindings;
    std::vector<Ref<Transform>> bones;

    Figure(const std::vector<const AnimationClip*>& clips, const std::vector<AnimatorControllerLayer>& layers) {
        root = GameObject::Create("Body");
        float seed = 1.0f;
        for (const char* name : {"hips", "spine", "arm", "head"}) {
            Transform& bone = GameObject::Create(name, MakeRef(root->transform()))->transform();
            bone.SetLocalPosition(Vector3(0.1f * seed, 0.3f - 0.07f * seed, -0.02f * seed));
            bone.SetLocalRotation(Quaternion::Euler(11.0f * seed, -23.0f * seed, 4.0f * seed));
            bones.push_back(MakeRef(bone));
            seed += 1.0f;
        }
        bindings.Bind(root->transform(), clips, layers, {"head"});
    }
};

// Blending with the shortcuts writes every bone the very bits the plain blend writes, over a table of
// clip weights (none, part of a whole, a whole, more than a whole) and layer weights, into a result
// that carries on from case to case as an animator's does.
TEST(AnimatorPose, BlendingWithShortcutsWritesWhatThePlainBlendWrites) {
    Engine engine;
    AnimationClip walk("Walk", 1.0f);
    walk.SetPositionKeys("hips", {{0.0f, Vector3(0.0f, 0.9f, 0.0f)}, {1.0f, Vector3(0.05f, 0.95f, 0.2f)}});
    walk.SetRotationKeys("hips", {{0.0f, Quaternion::Euler(0.0f, 5.0f, 0.0f)}, {1.0f, Quaternion::Euler(3.0f, -5.0f, 1.0f)}});
    walk.SetRotationKeys("spine", {{0.0f, Quaternion::Euler(10.0f, 0.0f, 0.0f)}, {1.0f, Quaternion::Euler(-8.0f, 4.0f, 0.0f)}});
    AnimationClip reach("Reach", 1.0f);
    reach.SetPositionKeys("arm", {{0.0f, Vector3(0.3f, 1.2f, 0.0f)}, {1.0f, Vector3(0.4f, 1.3f, 0.3f)}});
    reach.SetRotationKeys("spine", {{0.0f, Quaternion::Euler(0.0f, 30.0f, 0.0f)}});
    reach.SetRotationKeys("hips", {{0.0f, Quaternion::Euler(0.0f, -20.0f, 6.0f)}, {1.0f, Quaternion::Euler(2.0f, 20.0f, 0.0f)}});
    std::vector<AnimatorControllerLayer> layers(3);
    layers[1].mask = {"spine", "arm"};
    layers[2].blendingMode = AnimatorLayerBlendingMode::Additive;
    const std::vector<const AnimationClip*> clips = {&walk, &reach};

    struct Play {
        size_t layer;
        const AnimationClip* clip;
        float time, weight;
    };
    struct Case {
        std::vector<Play> plays;
        float overrideWeight, additiveWeight;
    };
    const std::vector<Case> cases = {
        {{{0, &walk, 0.3f, 1.0f}}, 0.0f, 0.0f},
        {{{0, &walk, 0.3f, 0.7f}, {0, &reach, 0.6f, 0.3f}}, 1.0f, 0.0f},
        {{{0, &walk, 0.5f, 0.4f}, {1, &reach, 0.2f, 1.0f}}, 0.6f, 0.0f},
        {{{0, &reach, 0.9f, 1.0f}, {2, &walk, 0.1f, 0.8f}}, 1.0f, 0.5f},
        {{{0, &walk, 0.8f, 0.25f}, {0, &reach, 0.1f, 0.25f}, {1, &walk, 0.4f, 0.5f}, {2, &reach, 0.7f, 1.0f}}, 0.3f, 1.0f},
        {{}, 1.0f, 1.0f},
        {{{0, &walk, 0.55f, 1.5f}, {0, &reach, 0.45f, 0.5f}}, 0.0f, 0.0f},
        {{{1, &reach, 0.3f, 1.0f}}, 1.0f, 0.0f},
    };
    Figure fast(clips, layers);
    Figure plain(clips, layers);
    AnimatorPose fastResult;
    AnimatorPose plainResult;
    fastResult.Reset(fast.bindings.boneCount(), 0);
    plainResult.Reset(plain.bindings.boneCount(), 0);
    for (size_t c = 0; c < cases.size(); ++c) {
        for (const bool shortcuts : {true, false}) {
            Figure& figure = shortcuts ? fast : plain;
            AnimatorPose& result = shortcuts ? fastResult : plainResult;
            for (size_t layer = 0; layer < layers.size(); ++layer) {
                AnimatorPose pose;
                pose.Reset(figure.bindings.boneCount(), 0);
                for (const Play& play : cases[c].plays) {
                    if (play.layer == layer) {
                        const WeightedClip clip{play.clip, play.weight, false};
                        figure.bindings.Accumulate(clip, play.time, play.weight, layer, shortcuts, pose);
                    }
                }
                const float weight = layer == 0 ? 1.0f : layer == 1 ? cases[c].overrideWeight : cases[c].additiveWeight;
                figure.bindings.Combine(pose, layer, weight, layers[layer].blendingMode, shortcuts, result);
            }
            figure.bindings.Write(result, shortcuts, false);
        }
        for (size_t b = 0; b < fast.bones.size(); ++b) {
            EXPECT_TRUE(SameValueBits(fast.bones[b]->localPosition(), plain.bones[b]->localPosition()))
                << "case " << c << ", " << fast.bones[b]->name();
            EXPECT_TRUE(SameValueBits(fast.bones[b]->localRotation(), plain.bones[b]->localRotation()))
                << "case " << c << ", " << fast.bones[b]->name();
        }
    }
    // The bones that are only turned or only posed stay where they were put.
    EXPECT_TRUE(SameValueBits(fast.bones[1]->localPosition(), Vector3(0.2f, 0.3f - 0.14f, -0.04f)));
}

}  // namespace
}  // namespace engine::anim
