#include <benchmark/benchmark.h>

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
        angle += 90.0f * Time::deltaTime();
        transform().SetLocalRotation(Quaternion::Euler(0, angle, 0));
    }
};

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

}  // namespace
