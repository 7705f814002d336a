#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/BlendTree.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;
using namespace engine::anim;

// A crowd of humanoids walking and running through a blend tree, as pedestrians do: the cost of one
// frame of animation grows with the number of bodies.
void AnimatorCrowdFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    const HumanoidClips clips = HumanoidClips::Create();
    auto locomotion = std::make_shared<BlendTree>("Locomotion");
    locomotion->blendParameter = "Forward";
    locomotion->AddChild(clips.idle, 0.0f);
    locomotion->AddChild(clips.walk, 0.5f);
    locomotion->AddChild(clips.run, 1.0f);
    auto controller = std::make_shared<AnimatorController>("Pedestrian");
    controller->AddParameter("Forward", AnimatorControllerParameterType::Float);
    controller->AddLayer("Base Layer").stateMachine.AddState("Grounded", locomotion);
    const std::shared_ptr<Avatar> avatar = HumanoidRig::CreateAvatar();
    for (int i = 0; i < state.range(0); ++i) {
        const Ref<GameObject> body = GameObject::Create("Pedestrian");
        HumanoidRig::Build(Ref<Transform>(&body->transform()));
        const Ref<Animator> animator = body->AddComponent<Animator>();
        animator->SetAvatar(avatar);
        animator->SetRuntimeAnimatorController(controller);
        animator->SetFloat("Forward", 0.25f + 0.5f * static_cast<float>(i % 2));
    }
    for (auto _ : state) {
        engine.Step();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(AnimatorCrowdFrame)->RangeMultiplier(4)->Range(1, 256)->Complexity();

}  // namespace
