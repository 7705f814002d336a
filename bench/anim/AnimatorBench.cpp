#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/Humanoids.h"

namespace {

using namespace engine;
using namespace engine::anim;

// A crowd of humanoids walking and running through a blend tree, as pedestrians do: the cost of one
// frame of animation grows with the number of bodies.
void AnimatorCrowdFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    const HumanoidClips clips = HumanoidClips::Create();
    const std::shared_ptr<AnimatorController> controller = test_support::LocomotionController(clips, "Pedestrian");
    const std::shared_ptr<Avatar> avatar = HumanoidRig::CreateAvatar();
    for (int i = 0; i < state.range(0); ++i) {
        const Ref<Animator> animator =
            test_support::AnimateHumanoid(*GameObject::Create("Pedestrian"), controller, avatar);
        animator->SetFloat("Forward", 0.25f + 0.5f * static_cast<float>(i % 2));
    }
    for (auto _ : state) {
        engine.Step();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(AnimatorCrowdFrame)->RangeMultiplier(4)->Range(1, 256)->Complexity();

}  // namespace
