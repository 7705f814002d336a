/*
 * Checks that bindings restored from a cache equal those found by searching the rig, and that a
 * change to the rig, clips, masks or posed bones makes the cache miss. The fixture binds a rig
 * once through the cache and once by plain search, and the tests compare the two results. A miss
 * is followed by a search whose result is stored, so a cache must have seen a shape before it can
 * hit. The last test runs whole animators instead and compares their poses.
 */
#include "engine/anim/AnimatorBindCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/AnimatorBindings.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/IAnimatable.h"

namespace engine::anim::test {
namespace {

// A component with one animated float, so that property tracks have something to find.
class Dial : public Behaviour, public IAnimatable {
    ENGINE_COMPONENT(Dial)
public:
    Dial() = default;
    Dial(const Dial& other) : Behaviour(other), level(other.level) {}
    bool GetAnimatedFloat(std::string_view property, float& value) const override {
        value = level;
        return property == "level";
    }
    void SetAnimatedFloat(std::string_view, float value) override { level = value; }
    float level = 0.5f;
};

// body / metarig / hips / {spine / chest, thigh.L / shin.L, thigh.R / shin.R}, and a prop beside
// the rig; `change` edits the names and places before the rig is built. Every rig stands a little
// differently, so a rest pose taken from another rig would show.
struct RigPlan {
    // Each entry is a name and the index of its parent in this list, or -1 for a bone directly
    // under the body. A parent must stand before its children, because BuildRig looks it up among
    // the bones already made: shin.L has parent 4, which is thigh.L.
    std::vector<std::pair<std::string, int>> bones = {
        {"metarig", -1}, {"hips", 0},  {"spine", 1},  {"chest", 2}, {"thigh.L", 1},
        {"shin.L", 4},   {"thigh.R", 1}, {"shin.R", 6}, {"prop", -1}};
};

// `lean` changes the local positions and rotations but not the names or parents, so one plan gives
// rigs of one shape with different rest poses. Bone 3 with a lean of 0.25 gets a local y of 0.3 +
// 0.25 = 0.55.
Ref<Transform> BuildRig(const RigPlan& plan, float lean) {
    const Ref<GameObject> body = GameObject::Create("body");
    std::vector<Ref<Transform>> made;
    for (size_t i = 0; i < plan.bones.size(); ++i) {
        const auto& [name, parent] = plan.bones[i];
        const Ref<Transform> under = parent < 0 ? Ref<Transform>(&body->transform()) : made[static_cast<size_t>(parent)];
        const Ref<GameObject> bone = GameObject::Create(name, under);
        bone->transform().SetLocalPosition(Vector3(0.0f, 0.1f * static_cast<float>(i) + lean, lean));
        bone->transform().SetLocalRotation(Quaternion::Euler(lean * 10.0f, static_cast<float>(i), 0.0f));
        if (name == "prop") {
            bone->AddComponent<Dial>()->level = lean;
        }
        made.push_back(Ref<Transform>(&bone->transform()));
    }
    return Ref<Transform>(&body->transform());
}

class AnimatorBindCacheTest : public AnimatorFixture {
public:
    AnimatorBindCacheTest() {
        // A track names its bone by bare name or by a path below the body. These two reach the
        // same hips, one for rotation and one for position.
        walk->SetRotationKeys("hips", {{0.0f, Quaternion::identity()}});
        walk->SetPositionKeys("metarig/hips", {{0.0f, Vector3(0.0f, 0.9f, 0.0f)}});
        walk->SetRotationKeys("metarig/hips/spine/chest", {{0.0f, Quaternion::identity()}});
        walk->SetRotationKeys("thigh.L", {{0.0f, Quaternion::identity()}});
        // The default plan has no tail, so this track finds nothing. The case that adds a tail
        // bone relies on it: a kept answer of "not found" would then be wrong.
        walk->SetRotationKeys("tail", {{0.0f, Quaternion::identity()}});
        walk->SetPropertyCurve("prop", "Dial", "level", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
        wave->SetRotationKeys("shin.R", {{0.0f, Quaternion::identity()}});
        layers.resize(2);
        layers[1].mask = {"spine", "chest", "shin.R"};
    }

    // Fills `fast` through the cache and `plain` by search from the same inputs, and leaves the
    // comparison to the caller. `hit` tells whether Restore answered; if it did not, the search
    // result is kept under the inputs that produced it.
    void BindBoth(Transform& root, AnimatorBindCache& kept, AnimatorBindings& fast, AnimatorBindings& plain,
                  bool& hit) {
        hit = kept.Restore(fast, root, clips(), layers, posed);
        if (!hit) {
            fast.Bind(root, clips(), layers, posed);
            kept.Keep(fast, root, clips(), layers, posed);
        }
        plain.Bind(root, clips(), layers, posed);
    }
    std::vector<const AnimationClip*> clips() const { return {walk.get(), wave.get()}; }

    std::shared_ptr<AnimationClip> walk = std::make_shared<AnimationClip>("Walk", 1.0f);
    std::shared_ptr<AnimationClip> wave = std::make_shared<AnimationClip>("Wave", 1.0f);
    std::vector<AnimatorControllerLayer> layers;
    std::vector<std::string> posed = {"spine", "shin.L"};
};

// Each case starts with an empty cache that sees the default rig and then the changed one. Where a
// miss is expected, the search that follows must still agree with the plain bind.
TEST_F(AnimatorBindCacheTest, ARigOfTheKeptShapeFindsWhatAFreshBindFindsAndNoOtherRigTakesIt) {
    struct Case {
        const char* name;
        std::function<void(RigPlan&)> change;
        bool kept;
    };
    // Swapping the sides leaves the set of names and the parent indices as they were, so comparing
    // either alone would call the shapes equal. Erasing entry 7, shin.R, needs no renumbering,
    // since no entry has a parent index above 6.
    const Case cases[] = {
        {"same shape", [](RigPlan&) {}, true},
        {"a bone renamed", [](RigPlan& p) { p.bones[3].first = "chest.001"; }, false},
        {"a bone nobody binds renamed", [](RigPlan& p) { p.bones[8].first = "box"; }, false},
        {"a bone moved", [](RigPlan& p) { p.bones[3].second = 1; }, false},
        {"sides swapped", [](RigPlan& p) { std::swap(p.bones[4].first, p.bones[6].first); }, false},
        {"a bone missing", [](RigPlan& p) { p.bones.erase(p.bones.begin() + 7); }, false},
        {"a bone added", [](RigPlan& p) { p.bones.push_back({"tail", 1}); }, false},
        {"a bone added beside the rig", [](RigPlan& p) { p.bones.push_back({"hat", -1}); }, false},
    };
    for (const Case& c : cases) {
        AnimatorBindCache kept;
        const Ref<Transform> first = BuildRig(RigPlan{}, 0.0f);
        AnimatorBindings firstFast;
        AnimatorBindings firstPlain;
        // Starts true so that the first check proves BindBoth reported the miss.
        bool hit = true;
        BindBoth(*first, kept, firstFast, firstPlain, hit);
        EXPECT_FALSE(hit) << c.name;
        EXPECT_TRUE(AnimatorBindCache::SameBindings(firstFast, firstPlain)) << c.name;

        RigPlan plan;
        c.change(plan);
        const Ref<Transform> second = BuildRig(plan, 0.25f);
        AnimatorBindings fast;
        AnimatorBindings plain;
        BindBoth(*second, kept, fast, plain, hit);
        EXPECT_EQ(hit, c.kept) << c.name;
        EXPECT_TRUE(AnimatorBindCache::SameBindings(fast, plain)) << c.name;
        // Each rig is driven through its own objects.
        EXPECT_FALSE(AnimatorBindCache::SameBindings(fast, firstPlain)) << c.name;
        // The shape just bound is kept too, and found again.
        AnimatorBindings again;
        EXPECT_TRUE(kept.Restore(again, *second, clips(), layers, posed)) << c.name;
        EXPECT_TRUE(AnimatorBindCache::SameBindings(again, plain)) << c.name;
    }
}

// The rig shape stays the same here, so a hit would mean that another input was overlooked. Adding
// tracks leaves the clip pointers as they were, so comparing pointers alone could not notice it.
TEST_F(AnimatorBindCacheTest, AKeptAnswerIsNotTakenOnceTheClipsMasksOrPosedBonesDiffer) {
    struct Case {
        const char* name;
        std::function<void(AnimatorBindCacheTest&)> change;
    };
    const Case cases[] = {
        {"a track added", [](AnimatorBindCacheTest& t) { t.wave->SetRotationKeys("chest", {{0.0f, Quaternion::identity()}}); }},
        {"a track's positions added",
         [](AnimatorBindCacheTest& t) { t.wave->SetPositionKeys("shin.R", {{0.0f, Vector3::zero()}}); }},
        {"a mask changed", [](AnimatorBindCacheTest& t) { t.layers[1].mask.pop_back(); }},
        {"a layer added", [](AnimatorBindCacheTest& t) { t.layers.emplace_back().mask = {"hips"}; }},
        {"a posed bone more", [](AnimatorBindCacheTest& t) { t.posed.push_back("thigh.R"); }},
    };
    for (const Case& c : cases) {
        AnimatorBindCacheTest& self = *this;
        AnimatorBindCache kept;
        AnimatorBindings fast;
        AnimatorBindings plain;
        bool hit = true;
        const Ref<Transform> first = BuildRig(RigPlan{}, 0.0f);
        BindBoth(*first, kept, fast, plain, hit);
        // The changes act on the fixture and add up from case to case. The cache is new in each
        // round and has already seen the earlier ones, so only this change separates the two
        // binds.
        c.change(self);
        const Ref<Transform> second = BuildRig(RigPlan{}, 0.25f);
        BindBoth(*second, kept, fast, plain, hit);
        EXPECT_FALSE(hit) << c.name;
        EXPECT_TRUE(AnimatorBindCache::SameBindings(fast, plain)) << c.name;
    }
}

// Two animators of one controller on rigs of one shape: the second binds from what the first found,
// and both step exactly as animators that search their rigs themselves.
TEST_F(AnimatorBindCacheTest, AnimatorsThatTakeAKeptBindStepAsThoseThatSearch) {
    const HumanoidClips humanoid = HumanoidClips::Create();
    const std::shared_ptr<AnimatorController> controller = LocomotionController(humanoid, "Locomotion");
    std::vector<Ref<Animator>> fast;
    std::vector<Ref<Animator>> plain;
    for (int i = 0; i < 2; ++i) {
        for (const bool caches : {true, false}) {
            const Ref<GameObject> object = GameObject::Create("npc");
            const Ref<Animator> animator = AnimateHumanoid(*object, controller);
            animator->SetStepCaches(caches);
            animator->SetApplyRootMotion(false);
            (caches ? fast : plain).push_back(animator);
        }
    }
    ASSERT_TRUE(controller->bindCache);
    // Both caching animators have been set up by now, yet one answer is held: the second added
    // none of its own.
    EXPECT_EQ(controller->bindCache->answerCount(), 1u);
    for (int step = 0; step < 40; ++step) {
        for (size_t i = 0; i < fast.size(); ++i) {
            for (Animator* animator : {fast[i].Get(), plain[i].Get()}) {
                animator->SetFloat("Forward", step < 20 ? 0.8f : 0.2f);
                animator->Update(1.0f / 60.0f);
            }
            // Held in a std::function so that it can call itself by name. The child counts are
            // asserted before the loop because it indexes both lists by the count of `a`.
            std::function<void(const Transform&, const Transform&)> same = [&](const Transform& a,
                                                                                const Transform& b) {
                EXPECT_EQ(a.name(), b.name());
                EXPECT_EQ(std::memcmp(&a.localRotation(), &b.localRotation(), sizeof(Quaternion)), 0) << a.name();
                EXPECT_EQ(std::memcmp(&a.localPosition(), &b.localPosition(), sizeof(Vector3)), 0) << a.name();
                ASSERT_EQ(a.gameObject().children().size(), b.gameObject().children().size());
                for (size_t c = 0; c < a.gameObject().children().size(); ++c) {
                    same(a.gameObject().children()[c]->transform(), b.gameObject().children()[c]->transform());
                }
            };
            same(fast[i]->transform(), plain[i]->transform());
        }
    }
}

}  // namespace
}  // namespace engine::anim::test
