/*
 * Times three costs of the engine core: a frame in which thousands of behaviours update, the
 * copying of a template that holds a tree of objects, and the turning of a chain of transforms
 * while its end is read. Each benchmark builds its own Engine and starting objects outside the
 * timed loop and reports items processed, so the figures can be read per behaviour, per copy or
 * per turn.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

namespace {

using namespace engine;

class Spinner : public Behaviour {
    ENGINE_COMPONENT(Spinner)
public:
    float angle = 0.0f;
    void Update() override {
        // A quarter turn a second: a frame of 0.02 s adds 1.8 degrees.
        angle += 90.0f * Time::deltaTime();
        transform().SetLocalRotation(Quaternion::Euler(0, angle, 0));
    }
};

// Does nothing by itself; it gives the template a component with references into its own tree.
class Holder : public Behaviour {
    ENGINE_COMPONENT(Holder)
public:
    Ref<Transform> target;
    std::vector<Ref<GameObject>> parts;
};

void OneFrameWithManyBehaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject::Create("spinner")->AddComponent<Spinner>();
    }
    // One frame goes untimed, so that work done only on the first frame stays out of the result.
    engine.Step();
    for (auto _ : state) {
        engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OneFrameWithManyBehaviours)->Arg(10000)->Unit(benchmark::kMillisecond);

void InstantiateTwentyObjectTemplate(benchmark::State& state) {
    Engine engine;
    Templates::Register("Twenty", [] {
        Ref<GameObject> root = GameObject::Create("root");
        Ref<Holder> holder = root->AddComponent<Holder>();
        Ref<Transform> parent = MakeRef(root->transform());
        for (int i = 1; i < 20; ++i) {
            Ref<GameObject> part = GameObject::Create("part", parent);
            part->AddComponent<Spinner>();
            holder->parts.push_back(part);
            // Every fourth part becomes the parent of the next ones: 1 to 4 hang under the root, 5
            // to 8 under 4, and 17 to 19 under 16, which ends up as the target.
            if (i % 4 == 0) {
                parent = MakeRef(part->transform());
            }
        }
        holder->target = parent;
        return root;
    });
    const Ref<GameObject> original = Templates::Get("Twenty");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(Object::Instantiate(original));
        }
        // The copies are cleared untimed; without this the scene would grow by 1000 trees an
        // iteration.
        state.PauseTiming();
        engine.Step();
        for (const Ref<GameObject>& root : SceneManager::GetActiveScene().GetRootGameObjects()) {
            Object::DestroyImmediate(root);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(InstantiateTwentyObjectTemplate)->Unit(benchmark::kMillisecond);

// A skeleton's worth of pose traffic: a chain of bones, each turned in turn from the root down, with
// the tip's position and rotation read after every turn, as look-at and ragdoll code does.
void TurnAChainAndReadItsTip(benchmark::State& state) {
    Engine engine;
    std::vector<Ref<GameObject>> chain{GameObject::Create("bone")};
    for (int i = 1; i < state.range(0); ++i) {
        chain.push_back(GameObject::Create("bone", MakeRef(chain.back()->transform())));
        chain.back()->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    }
    const Transform& tip = chain.back()->transform();
    float angle = 0.0f;
    for (auto _ : state) {
        for (const Ref<GameObject>& bone : chain) {
            // With 20 bones each one gets an angle 10 degrees beyond its last, so every turn
            // really changes the pose.
            angle += 0.5f;
            bone->transform().SetLocalRotation(Quaternion::Euler(0.0f, angle, 5.0f));
            benchmark::DoNotOptimize(tip.position());
            benchmark::DoNotOptimize(tip.rotation());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TurnAChainAndReadItsTip)->Arg(20);

}  // namespace
