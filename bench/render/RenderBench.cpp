/*
 * Measures one engine step over a generated city, once headless and once through a window on an
 * off-screen driver. The engine and its render module are created first, then the scene is filled,
 * and a few frames run before timing begins. The bodies move themselves in each step, so the timed
 * work holds behaviour updates as well as any drawing.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderModule.h"

namespace {

using namespace engine;
using namespace engine::render;

// Drives a body round in a circle, as traffic would move it.
class Circler final : public Behaviour {
    ENGINE_COMPONENT(Circler)

public:
    Circler() = default;
    Circler(const Circler&) = default;
    float phase = 0.0f;

    void Update() override {
        // One turn takes 2 pi, about 6.28, seconds of engine time, on a circle of radius 20 about
        // (0, 0.5, 40), which lies inside the block of buildings.
        const float t = Time::time() + phase;
        transform().SetPosition({Mathf::Cos(t) * 20.0f, 0.5f, 40.0f + Mathf::Sin(t) * 20.0f});
        transform().SetRotation(Quaternion::Euler(0, t * Mathf::Rad2Deg, 0));
    }
};

// A city block of 2,000 static boxes in a 40 x 50 grid and 200 moving bodies, seen by one camera.
void BuildCity() {
    const Ref<GameObject> cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 25, -30});
    cameraObject->transform().SetRotation(Quaternion::Euler(30, 0, 0));
    cameraObject->AddComponent<Camera>();
    GameObject::Create("Sun")->AddComponent<Light>(LightType::Directional)->transform().SetRotation(Quaternion::Euler(50, 30, 0));

    const std::shared_ptr<Mesh> box = PrimitiveMesh::Get(PrimitiveType::Cube);
    auto building = std::make_shared<Material>("Diffuse");
    building->SetColor(Color(0.7f, 0.7f, 0.75f));
    auto body = std::make_shared<Material>("Diffuse");
    body->SetColor(Color(0.9f, 0.2f, 0.1f));
    for (int i = 0; i < 2000; ++i) {
        const Ref<GameObject> object = GameObject::Create("Building");
        // Buildings stand 3 units apart, x from -60 to 57 and z from 0 to 147: i = 41 is column 1,
        // row 1, so x = -57 and z = 3.
        object->transform().SetPosition({static_cast<float>(i % 40) * 3.0f - 60.0f, 1.0f, static_cast<float>(i / 40) * 3.0f});
        object->transform().SetLocalScale({2.0f, 2.0f + static_cast<float>(i % 7), 2.0f});
        object->SetStatic(true);
        object->AddComponent<MeshFilter>(box);
        object->AddComponent<MeshRenderer>(building);
    }
    for (int i = 0; i < 200; ++i) {
        const Ref<GameObject> object = GameObject::Create("Body");
        object->AddComponent<MeshFilter>(box);
        object->AddComponent<MeshRenderer>(body);
        // 200 steps of 0.0314 come to 6.28, nearly a full turn, so the bodies are spread evenly
        // round the circle.
        object->AddComponent<Circler>()->phase = static_cast<float>(i) * 0.0314f;
    }
}

// Argument 0: headless (no drawing at all); 1: windowed on SDL's offscreen driver at 1280 x 720.
void BM_CityFrame(benchmark::State& state) {
    const bool windowed = state.range(0) == 1;
    if (windowed) {
        // Must come before the window is created, since SDL reads the variable when its video
        // starts. The last argument, 0, keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    EngineSettings settings;
    settings.headless = !windowed;
    Engine engine(settings);
    WindowSettings window;
    // With vsync on, a frame could wait for the display, and the time would show the refresh rate
    // instead of the work.
    window.vsync = false;
    const RenderModule& render = engine.AddModule<RenderModule>(window);
    BuildCity();
    engine.RunFrames(3);
    for (auto _ : state) {
        engine.Step();
    }
    state.counters["drawCalls"] = render.stats().drawCalls;
    state.counters["visible"] = render.stats().visibleRenderers;
    state.SetLabel(windowed ? "windowed off-screen" : "headless");
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
