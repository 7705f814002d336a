/*
 * Supplies animation tests with small clips, a behaviour that records state callbacks, and a
 * fixture that owns an engine and captures the log. Clips address bones by name, so one drives the
 * fixture's animated object if its track is called "bone", as HoldClip's is by default. A test
 * gives a controller to MakeAnimated, steps the engine, then reads the pose through BoneOf and
 * YawOf or the callbacks from the recorder's list.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/Humanoids.h"

namespace engine::anim::test {

using test_support::AnimateHumanoid;
using test_support::LocomotionController;
using test_support::OneStateController;

// A clip that turns one bone about Y from 0 to `degrees` over its length.
inline std::shared_ptr<AnimationClip> TurnClip(const std::string& name, const std::string& bone, float length,
                                               float degrees, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    // The halfway key keeps large turns on their way round. A blend along the shorter arc from 0
    // to 270 degrees would go back by 90; through 135 it makes two forward steps of 135.
    clip->SetRotationKeys(bone, {{0.0f, Quaternion::identity()},
                                 {length * 0.5f, Quaternion::Euler(0.0f, degrees * 0.5f, 0.0f)},
                                 {length, Quaternion::Euler(0.0f, degrees, 0.0f)}});
    return clip;
}

// A looping 1 s clip that holds each of the bones at `degrees` about Y.
inline std::shared_ptr<AnimationClip> HoldClip(const std::string& name, float degrees,
                                               std::initializer_list<const char*> bones = {"bone"}) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, true);
    for (const char* bone : bones) {
        // With a single key there is nothing to blend, so the bone stays at this angle whatever
        // the time.
        clip->SetRotationKeys(bone, {{0.0f, Quaternion::Euler(0.0f, degrees, 0.0f)}});
    }
    return clip;
}

// Writes what it is told into a shared list, for checking the order of calls.
class RecordingBehaviour : public StateMachineBehaviourOf<RecordingBehaviour> {
public:
    // A null log is allowed: the counters still run and nothing is written.
    explicit RecordingBehaviour(std::shared_ptr<std::vector<std::string>> log = nullptr,
                                std::string label = "")
        : log(std::move(log)), label(std::move(label)) {}
    std::shared_ptr<std::vector<std::string>> log;
    std::string label;
    // Plain numbers, so a copy of the behaviour counts for itself; the log is a shared pointer,
    // and copies write into the same list.
    int enters = 0;
    int updates = 0;
    int exits = 0;
    int machineEnters = 0;
    // Shared by the prototype and the animators' copies.
    std::shared_ptr<float> lastNormalizedTime = std::make_shared<float>(0.0f);

    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
        ++enters;
        Write("enter", info);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override {
        ++updates;
        *lastNormalizedTime = info.normalizedTime;
        Write("update", info);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override {
        ++exits;
        Write("exit", info);
    }
    void OnStateMachineEnter(Animator&, int32_t) override {
        ++machineEnters;
        if (log) {
            log->push_back("machine " + label);
        }
    }

private:
    // Entries read as the event, a space and the label, so label "A" gives "enter A"; tests
    // compare these strings exactly.
    void Write(const char* what, const AnimatorStateInfo&) {
        if (log) {
            log->push_back(std::string(what) + " " + label);
        }
    }
};

// The sink is registered with the global log for the fixture's life and taken off in the
// destructor's body, while the engine member still exists; what the engine logs as it is torn down
// is therefore not captured.
class AnimatorFixture : public testing::Test {
protected:
    AnimatorFixture() {
        Log::SetConsoleEnabled(false);
        Log::AddSink(log);
    }
    ~AnimatorFixture() override { Log::RemoveSink(log); }

    // An object with one child bone "bone" and an animator running the controller.
    Ref<Animator> MakeAnimated(std::shared_ptr<AnimatorController> controller,
                               const std::string& name = "Body") {
        const Ref<GameObject> object = GameObject::Create(name);
        // The bone is made before the animator gets its controller, so it is already there when
        // the animator looks for it.
        GameObject::Create("bone", Ref<Transform>(&object->transform()));
        const Ref<Animator> animator = object->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(std::move(controller));
        return animator;
    }
    // Needs a direct child called "bone", as MakeAnimated makes; the result of Find is
    // dereferenced unchecked.
    static Transform& BoneOf(const Ref<Animator>& animator) { return *animator->transform().Find("bone"); }
    // Folds the angle to a signed one, so a small turn backwards reads as -10 and not 350; exactly
    // 180 stays positive.
    static float YawOf(const Transform& bone) {
        const float yaw = bone.localEulerAngles().y;
        return yaw > 180.0f ? yaw - 360.0f : yaw;
    }

    Engine engine;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
};

}  // namespace engine::anim::test
