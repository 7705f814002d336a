// A frame of the real game scene, headless, split by stage: physics, scripts (the behaviours'
// calls, routines and delayed calls), animation, navigation, UI (layout, events and the GUI pass)
// and the rest (input, audio). Each stage is reported in microseconds per frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "content/scenes/Scenes.h"
#include "content/templates/NPCs.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/spawn/NPCSpawnPoint.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderModule.h"

namespace {

// ui_scripts_us is the UI and behaviours of one frame (scripts_us + ui_us). Before lookups had a per-type
// index and the UI found its layout controllers only when they changed, the scene of the time (without
// the player and the NPCs, whose behaviours have joined it since) spent 20.7 us here in release.

class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "game-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
        engine::Preferences::Open(m_path);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;
    ~TempStore() {
        engine::Preferences::Close();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::filesystem::path m_path;
};

void GameSceneFrame(benchmark::State& state) {
    engine::Engine engine;
    TempStore store;
    content::RegisterScenes();
    engine::SceneManager::LoadScene("Game");
    // The load, the first layout and every Start are behind us before measuring.
    engine.RunFrames(10);
    const auto profile = std::make_shared<engine::FrameProfile>();
    engine.SetProfile(profile);
    for (auto _ : state) {
        engine.Step();
    }
    engine.SetProfile(nullptr);

    const double frames = static_cast<double>(state.iterations());
    const auto perFrame = [&](double seconds) { return seconds * 1e6 / frames; };
    // "Bullet" is timed inside "Physics": summing it as a stage of its own would count it twice.
    double total = 0.0;
    for (const auto& stage : profile->stages()) {
        if (stage.name != "Bullet") {
            total += stage.seconds;
        }
    }
    const double physics = profile->Seconds("Physics");
    const double scripts = profile->Seconds("Scripts");
    const double animation = profile->Seconds("Animation");
    const double navigation = profile->Seconds("Navigation");
    const double ui = profile->Seconds("ui") + profile->Seconds("Gui");
    state.counters["physics_us"] = perFrame(physics);
    state.counters["scripts_us"] = perFrame(scripts);
    state.counters["animation_us"] = perFrame(animation);
    state.counters["navigation_us"] = perFrame(navigation);
    state.counters["ui_us"] = perFrame(ui);
    state.counters["other_us"] = perFrame(total - physics - scripts - animation - navigation - ui);
    state.counters["ui_scripts_us"] = perFrame(ui + scripts);
    state.counters["bullet_us"] = perFrame(profile->Seconds("Bullet"));
}
BENCHMARK(GameSceneFrame)->Unit(benchmark::kMicrosecond);

// The same frame without the profile, whose clock readings cost time of their own.
void GameSceneFrameUnprofiled(benchmark::State& state) {
    engine::Engine engine;
    TempStore store;
    content::RegisterScenes();
    engine::SceneManager::LoadScene("Game");
    engine.RunFrames(10);
    for (auto _ : state) {
        engine.Step();
    }
}
BENCHMARK(GameSceneFrameUnprofiled)->Unit(benchmark::kMicrosecond);

// The game scene with its load on foot: the player's robot on the start point, 20 NPCs standing and 5
// knocked down into ragdolls that get up again (each is knocked down anew once it stands). Next to the
// whole frame, bullet_us is the time inside the world's own Bullet step during the same frames: the
// physics floor, and frame_over_bullet the ratio of the frame to it.
void GameSceneOnFootLoad(benchmark::State& state) {
    constexpr int kStanding = 20;
    constexpr int kKnockedDown = 5;
    engine::Engine engine;
    TempStore store;
    content::RegisterScenes();
    engine::SceneManager::LoadScene("Game");
    engine.RunFrames(2);
    // The scene's own NPCs stand at their spots; the rest stand in rows on the open field.
    const int present = static_cast<int>(engine::Object::FindObjectsOfType<Game::Enemy::HumanoidNPC>().size());
    for (int i = present; i < kStanding + kKnockedDown; ++i) {
        const auto point = engine::GameObject::Create("Bench NPC Spot " + std::to_string(i));
        point->transform().SetPosition(engine::Vector3(-12.0f + 3.0f * static_cast<float>(i % 9),
                                                       0.0f, 40.0f + 3.0f * static_cast<float>(i / 9)));
        point->AddComponent<Game::Enemy::NPCSpawnPoint>()->NPCPrefab =
            engine::Templates::Get(i % 2 == 0 ? content::kGangNpcTemplate : content::kMafiaNpcTemplate);
    }
    engine.RunFrames(10);
    std::vector<engine::Ref<Game::Enemy::HumanoidStatusNPC>> knocked;
    for (const auto& npc : engine::Object::FindObjectsOfType<Game::Enemy::HumanoidNPC>()) {
        if (static_cast<int>(knocked.size()) == kKnockedDown)
            break;
        if (const auto status = npc->gameObject().GetComponent<Game::Enemy::HumanoidStatusNPC>())
            knocked.push_back(status);
    }
    int knockDowns = 0;
    const auto knockDown = [&knocked, &knockDowns] {
        for (const auto& status : knocked) {
            if (status && !status->IsDead() && !status->CurrentRagdoll() && status->gameObject().activeInHierarchy()) {
                status->ReplaceOnRagdoll(true, engine::Vector3(0.0f, 200.0f, 300.0f));
                ++knockDowns;
            }
        }
    };
    knockDown();
    engine.RunFrames(10);

    const auto profile = std::make_shared<engine::FrameProfile>();
    engine.SetProfile(profile);
    int frame = 0;
    for (auto _ : state) {
        engine.Step();
        if (++frame % 30 == 0) {
            state.PauseTiming();
            knockDown();
            state.ResumeTiming();
        }
    }
    engine.SetProfile(nullptr);

    const double frames = static_cast<double>(state.iterations());
    double total = 0.0;
    for (const auto& stage : profile->stages()) {
        // Bullet's step is a part of the physics module's stage, not a stage of its own.
        if (stage.name != "Bullet")
            total += stage.seconds;
    }
    const double bullet = profile->Seconds("Bullet");
    // Active NPCs: a knocked-down one is away while its ragdoll lies.
    state.counters["standing_npcs"] =
        static_cast<double>(engine::Object::FindObjectsOfType<Game::Enemy::HumanoidNPC>().size());
    // More than the five first ones: the knocked-down NPCs got up and were knocked down again.
    state.counters["knock_downs"] = knockDowns;
    state.counters["frame_us"] = total * 1e6 / frames;
    state.counters["physics_us"] = profile->Seconds("Physics") * 1e6 / frames;
    state.counters["bullet_us"] = bullet * 1e6 / frames;
    state.counters["frame_over_bullet"] = bullet > 0.0 ? total / bullet : 0.0;
}
BENCHMARK(GameSceneOnFootLoad)->Unit(benchmark::kMicrosecond);

// Start-up: a fresh engine, the menu loaded and its first frame run (clips are made on first use).
// Shutting the engine down is not timed.
void MenuFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<engine::Engine> engine(std::in_place);
        std::optional<TempStore> store(std::in_place);
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Menu");
        engine->Step();
        state.PauseTiming();
        store.reset();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(MenuFirstFrame)->Unit(benchmark::kMillisecond);

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The game scene drawn in a window on SDL's off-screen driver (a software renderer whose swaps
// never block): the process's peak memory after 100 frames and after 2,000 must be the same.
void GameSceneMemoryOffScreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::EngineSettings settings;
    settings.headless = false;
    engine::Engine engine(settings);
    engine::render::WindowSettings window;
    window.width = 1280;
    window.height = 720;
    engine.AddModule<engine::render::RenderModule>(window);
    TempStore store;
    content::RegisterScenes();
    engine::SceneManager::LoadScene("Game");
    for (auto _ : state) {
        engine.RunFrames(100);
        const double after100 = PeakMegabytes();
        engine.RunFrames(1900);
        const double after2000 = PeakMegabytes();
        state.counters["peak_mb_100"] = after100;
        state.counters["peak_mb_2000"] = after2000;
        state.counters["growth_ratio"] = after2000 / after100;
    }
}
BENCHMARK(GameSceneMemoryOffScreen)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
