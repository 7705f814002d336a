// A frame of the real game scene, headless, split by stage: physics, scripts (the behaviours'
// calls, routines and delayed calls), animation, navigation, UI (layout, events and the GUI pass)
// and the rest (input, audio). Each stage is reported in microseconds per frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Under callgrind (--instr-atstart=no) only the frames measured are instrumented: the scene's load and
// warm-up run at speed. Outside valgrind the requests do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_PROFILE_START() CALLGRIND_START_INSTRUMENTATION
#define BENCH_PROFILE_STOP() CALLGRIND_STOP_INSTRUMENTATION
#else
#define BENCH_PROFILE_START()
#define BENCH_PROFILE_STOP()
#endif

#include "content/scenes/NavigationMesh.h"
#include "content/scenes/Scenes.h"
#include "content/settings/Layers.h"
#include "content/templates/Autopilots.h"
#include "content/templates/Explosions.h"
#include "content/templates/NPCs.h"
#include "content/templates/SmartNPCs.h"
#include "content/templates/Vehicles.h"
#include "engine/core/Bounds.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/root/HumanoidNPC.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/spawn/NPCSpawnPoint.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/autopilot/Autopilot.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/world/sectors/SectorManager.h"
#include "game/world/traffic/TrafficManager.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderModule.h"

namespace {

// Every allocation of the process, counted so that a load can report its allocations per frame.
std::atomic<std::uint64_t> allocations{0};

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
// The standard library's temporary buffers come from the form that returns null: it must come from the
// same heap as the one above, or a sanitizer's own would be handed to free() below.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
// Not inlined: the compiler would otherwise see free() meet a pointer that new gave and warn.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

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
    BENCH_PROFILE_START();
    for (auto _ : state) {
        engine.Step();
        if (++frame % 30 == 0) {
            state.PauseTiming();
            knockDown();
            state.ResumeTiming();
        }
    }
    BENCH_PROFILE_STOP();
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
// The same over a fixed 120 frames, for a profiler's instruction counts.
BENCHMARK(GameSceneOnFootLoad)->Name("GameSceneOnFootLoadFixed")->Iterations(120)->Unit(benchmark::kMicrosecond);

// The driving load: the player's robot turned into its car and driving in circles on the open field, pooled
// cars (parked in rows, or touring under their autopilots), smart NPCs of the two sides fighting in facing
// groups, and an explosion each second of game time on open ground away from them. Two layouts: the
// crowded one puts every touring car on the ring road's one tour and every fighter on one strip of the
// field, so that a larger load is also a denser one; the spread one adds whole neighbourhoods (a tour of
// its own, a parked row, a pair of groups and their explosion), each on ground of its own out of reach of
// the others, so that a larger load is more of the same.
enum class Layout { Crowded, Spread };

struct DrivingLoad {
    int parkedCars = 0;
    int drivenCars = 0;
    // Half of them on each side.
    int fighters = 0;
    bool playerDrives = false;
    bool explosions = false;
    Layout layout = Layout::Crowded;
};

// The load at `scale` times the base one: 30 pooled cars of which 10 driven, 20 fighters.
DrivingLoad ScaledDrivingLoad(int scale, Layout layout) {
    return {20 * scale, 10 * scale, 20 * scale, true, true, layout};
}

engine::Quaternion Heading(const engine::Vector3& from, const engine::Vector3& to) {
    const float degrees = std::atan2(to.x - from.x, to.z - from.z) * 57.2957795f;
    return engine::Quaternion::Euler(0.0f, degrees, 0.0f);
}

// The two civilian models in turn: a pool holds at most 100 cars.
engine::Ref<engine::GameObject> CarTemplate(int i) {
    return engine::Templates::Get(i % 2 == 0 ? content::kCervoTemplate : content::kTaxiTemplate);
}

void ParkCars(int count) {
    auto& pool = Game::GlobalComponent::PoolManager::Instance();
    // Rows of 20 east of the field's middle, the first 3.5 m apart side by side, the rows 6 m apart.
    for (int i = 0; i < count; ++i) {
        const auto car = CarTemplate(i);
        const engine::Vector3 at(20.0f + 3.5f * static_cast<float>(i % 20), 0.0f,
                                 60.0f + 6.0f * static_cast<float>(i / 20));
        pool.GetFromPool(car, at, engine::Quaternion::identity());
    }
}

// Cars on a tour round a square (the ring road's or one of its kind), on its long stretches, each heading
// along its lane, a little past the middle of its stretch so that the tour's nearest waypoint is the one
// ahead. `first` numbers the cars across tours, so that the two models alternate over the whole load.
std::vector<engine::Ref<Game::Vehicle::DrivableVehicle>> CarsOnTour(const std::vector<engine::Ref<engine::Transform>>& tour,
                                                                  int count, int first = 0) {
    std::vector<engine::Ref<Game::Vehicle::DrivableVehicle>> cars;
    if (tour.size() != 12 || count <= 0)
        return cars;
    // The stretches from a side's middle to a corner and from a corner to a side's middle, not the corners.
    constexpr int kStretches[] = {0, 2, 3, 5, 6, 8, 9, 11};
    const int perStretch = (count + 7) / 8;
    auto& pool = Game::GlobalComponent::PoolManager::Instance();
    for (int i = 0; i < count; ++i) {
        const auto car = CarTemplate(first + i);
        const int stretch = kStretches[i % 8];
        const engine::Vector3 from = tour[static_cast<size_t>(stretch)]->position();
        const engine::Vector3 to = tour[static_cast<size_t>((stretch + 1) % 12)]->position();
        const float along = 0.5f + 0.4f * static_cast<float>(i / 8) / static_cast<float>(perStretch);
        cars.push_back(pool.GetFromPool(car, from + (to - from) * along, Heading(from, to))
                           ->GetComponent<Game::Vehicle::DrivableVehicle>());
    }
    return cars;
}

std::vector<engine::Ref<Game::Vehicle::DrivableVehicle>> CarsOnTheRing(int count) {
    return CarsOnTour(Game::Traffic::TrafficManager::Instance().TransformerTour, count);
}

void StartTours(const std::vector<engine::Ref<Game::Vehicle::DrivableVehicle>>& cars,
                const std::vector<engine::Ref<engine::Transform>>& tour) {
    auto& pool = Game::GlobalComponent::PoolManager::Instance();
    const auto pilot = engine::Templates::Get(content::kAutopilotTemplate);
    for (const auto& car : cars) {
        const auto seat = car->VehiclePoints.TrafficDriverPosition;
        const auto object = pool.GetFromPool(pilot, seat->position(), seat->rotation());
        object->transform().SetParent(engine::MakeRef(car->transform()));
        object->GetComponent<Game::Vehicle::Autopilot>()->InitWaypointTour(tour, car->MainRigidbody());
    }
}

// Fighters' spawn points, each with the pair of groups it belongs to, and each pair's middle: a fight is
// "across" when a fighter's target is nearer another pair's middle than its own.
struct Fighters {
    std::vector<engine::Ref<Game::Enemy::NPCSpawnPoint>> spots;
    std::vector<int> pairOf;
    std::vector<engine::Vector3> pairMiddles;
};

std::string_view FighterKind(bool gang, int place) {
    if (gang)
        return place % 2 == 0 ? content::kGangGunnerTemplate : content::kGangBatterTemplate;
    return place % 2 == 0 ? content::kMafiaGunnerTemplate : content::kMafiaBatterTemplate;
}

void AddFighter(Fighters& fighters, int pair, bool gang, int place, const engine::Vector3& at) {
    const auto point = engine::GameObject::Create("Bench Fighter Spot " + std::to_string(fighters.spots.size()));
    point->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0.0f, gang ? 0.0f : 180.0f, 0.0f));
    fighters.spots.push_back(point->AddComponent<Game::Enemy::NPCSpawnPoint>());
    fighters.spots.back()->NPCPrefab = engine::Templates::Get(FighterKind(gang, place));
    fighters.pairOf.push_back(pair);
}

// Pairs of groups of 10 facing each other across 14 m of the open field, gunners and batters in turn,
// each pair 48 m east of the last along one strip.
Fighters PlaceFighters(int count) {
    Fighters fighters;
    const int perSide = count / 2;
    for (int pair = 0; pair * 10 < perSide; ++pair)
        fighters.pairMiddles.emplace_back(-95.0f + 48.0f * static_cast<float>(pair) + 13.5f, 0.0f, 43.0f);
    for (int i = 0; i < 2 * perSide; ++i) {
        const bool gang = i < perSide;
        const int place = gang ? i : i - perSide;
        const float x = -95.0f + 48.0f * static_cast<float>(place / 10) + 3.0f * static_cast<float>(place % 10);
        AddFighter(fighters, place / 10, gang, place, engine::Vector3(x, 0.0f, gang ? 36.0f : 50.0f));
    }
    return fighters;
}

// Hits are shown and answered but leave health alone: nobody dies, so the load stays what it is for as
// long as it is measured (a dead player would even bring the scene back to its start).
void MakeImmortal(const Fighters& fighters) {
    for (const auto& spot : fighters.spots) {
        if (const auto& npc = spot->SpawnedNPC())
            for (const auto& entity : npc->GetComponentsInChildren<HitEntity>(true))
                entity->Immortal = true;
    }
    Game::Character::CharacterController::PlayerManager::Instance().Player->Immortal = true;
    const auto* interactions = Game::Character::PlayerInteractionsManager::Current();
    if (interactions != nullptr && interactions->LastDrivableVehicle)
        if (const auto status = interactions->LastDrivableVehicle->GetVehicleStatus())
            status->Immortal = true;
}

// A tour and the cars that drive it.
struct Touring {
    std::vector<engine::Ref<engine::Transform>> tour;
    std::vector<engine::Ref<Game::Vehicle::DrivableVehicle>> cars;
};

// The spread layout's neighbourhoods. The test ground has no room for more than one whole neighbourhood
// out of reach of the rest (a smart NPC sees 25 m, an autopilot's sensors reach 30 m ahead, and the ring
// road is the one long tour), so each neighbourhood gets a square of flat ground of its own east of the
// scene, 200 m across like the scene's and 20 m from the last, and the navigation mesh is built anew over
// the scene and the squares. On each square: a tour round it like the ring road's with its 10 cars placed as
// on the ring, a row of 20 parked cars north of its middle, and a pair of groups of 10 fighters facing each
// other across 14 m at its middle, and an explosion each second south of the parked row. Nothing on a
// square is in reach of another square's, nor of the scene's; the player drives in the scene as in the
// crowded layout. The load at scale k is the scene and k squares.
constexpr float kNeighbourhoodPitch = 220.0f;
constexpr float kNeighbourhoodSize = 200.0f;
constexpr float kNeighbourhoodTourHalfSize = 90.0f;
constexpr int kParkedPerNeighbourhood = 20;
constexpr int kDrivenPerNeighbourhood = 10;
constexpr int kFightersPerNeighbourhood = 20;
constexpr float kSpreadSectorSize = 1000.0f;
// The test ground's own half size, with the margin its navigation mesh is built with.
constexpr float kSceneHalfExtent = 102.0f;

engine::Vector3 NeighbourhoodMiddle(int n) {
    return {kNeighbourhoodPitch * static_cast<float>(n + 1), 0.0f, 0.0f};
}

engine::Vector3 NeighbourhoodBlast(int n) {
    return NeighbourhoodMiddle(n) + engine::Vector3(0.0f, 0.0f, 35.0f);
}

int NeighbourhoodsFor(const DrivingLoad& load) {
    const auto needed = [](int count, int per) { return (count + per - 1) / per; };
    return std::max({needed(load.parkedCars, kParkedPerNeighbourhood), needed(load.drivenCars, kDrivenPerNeighbourhood),
                     needed(load.fighters, kFightersPerNeighbourhood)});
}

// Flat ground as the scene's: static, on the terrain layer, its top at y = 0.
void AddNeighbourhoodGround(int n) {
    const auto ground = engine::GameObject::Create("Bench Ground " + std::to_string(n + 1));
    ground->SetLayer(content::layers::Terrain);
    const auto box = ground->AddComponent<engine::physics::BoxCollider>();
    box->center = NeighbourhoodMiddle(n) + engine::Vector3(0.0f, -2.0f, 0.0f);
    box->size = engine::Vector3(kNeighbourhoodSize, 4.0f, kNeighbourhoodSize);
    ground->SetStatic(true);
}

// The scene's mesh settings (agents of a grown man's size on a coarse grid), over the scene and `count`
// squares.
void BuildNavigationOver(int count) {
    const engine::nav::NavMeshBuildSettings settings = content::NavigationMeshSettings();
    const float east = NeighbourhoodMiddle(count - 1).x + kNeighbourhoodSize * 0.5f + 2.0f;
    const float west = -kSceneHalfExtent;
    const engine::Bounds bounds(engine::Vector3((west + east) * 0.5f, 10.0f, 0.0f),
                                engine::Vector3(east - west, 60.0f, 2.0f * kSceneHalfExtent));
    const auto data = engine::nav::NavMeshBuilder::BuildNavMeshData(
        settings, engine::nav::NavMeshBuilder::CollectSources(), bounds);
    if (!data || !engine::nav::NavMesh::AddNavMeshData(*data))
        throw std::runtime_error("no navigation mesh over the neighbourhoods");
}

// Round a square of half side `half` about `middle` as the ring road's tour goes: each side's middle and a
// point 15 m either side of each corner.
std::vector<engine::Ref<engine::Transform>> SquareTour(const engine::Vector3& middle, float half, int number) {
    const float in = half - 15.0f;
    const engine::Vector3 points[] = {{0.0f, 0.0f, -half}, {in, 0.0f, -half},  {half, 0.0f, -in},
                                      {half, 0.0f, 0.0f},  {half, 0.0f, in},   {in, 0.0f, half},
                                      {0.0f, 0.0f, half},  {-in, 0.0f, half},  {-half, 0.0f, in},
                                      {-half, 0.0f, 0.0f}, {-half, 0.0f, -in}, {-in, 0.0f, -half}};
    const auto route = engine::GameObject::Create("Bench Tour " + std::to_string(number));
    std::vector<engine::Ref<engine::Transform>> tour;
    for (const engine::Vector3& at : points) {
        const auto point = engine::GameObject::Create("Bench Tour Point " + std::to_string(tour.size() + 1),
                                                      engine::MakeRef(route->transform()));
        point->transform().SetPosition(middle + at);
        tour.push_back(engine::MakeRef(point->transform()));
    }
    return tour;
}

// A row 3.5 m apart side by side, as the crowded layout's rows.
void ParkRow(const engine::Vector3& middle, int count, int numbered) {
    auto& pool = Game::GlobalComponent::PoolManager::Instance();
    const float first = -1.75f * static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 at = middle + engine::Vector3(first + 3.5f * static_cast<float>(i), 0.0f, 60.0f);
        pool.GetFromPool(CarTemplate(numbered + i), at, engine::Quaternion::identity());
    }
}

// Two rows 3 m apart side by side facing each other across 14 m, as the crowded layout's pairs.
void AddFighterPair(Fighters& fighters, int pair, const engine::Vector3& middle, int count) {
    fighters.pairMiddles.push_back(middle);
    const int perSide = count / 2;
    for (int i = 0; i < 2 * perSide; ++i) {
        const bool gang = i < perSide;
        const int place = gang ? i : i - perSide;
        const float x = -1.5f * static_cast<float>(perSide - 1) + 3.0f * static_cast<float>(place);
        AddFighter(fighters, pair, gang, place, middle + engine::Vector3(x, 0.0f, gang ? -7.0f : 7.0f));
    }
}

// What a layout placed: the tours with their cars (not yet started) and the fighters.
struct PlacedLoad {
    std::vector<Touring> touring;
    Fighters fighters;
    // Where an explosion goes off each second: open ground out of reach of every body.
    std::vector<engine::Vector3> blasts;
};

PlacedLoad PlaceCrowded(const DrivingLoad& load) {
    PlacedLoad placed;
    ParkCars(load.parkedCars);
    placed.touring.push_back({Game::Traffic::TrafficManager::Instance().TransformerTour, CarsOnTheRing(load.drivenCars)});
    placed.fighters = PlaceFighters(load.fighters);
    // Between the player's circle and the parked cars.
    placed.blasts.emplace_back(-5.0f, 0.0f, 72.0f);
    return placed;
}

PlacedLoad PlaceSpread(const DrivingLoad& load) {
    PlacedLoad placed;
    const int count = NeighbourhoodsFor(load);
    if (count == 0)
        return placed;
    // Things outside the camera's block of 3 x 3 sectors go back to their pools; sectors of 1 km put every
    // square in the block round the player's circle (the camera stays in the same sector of either grid).
    Game::GlobalComponent::SectorManager::Instance().SectorSize = kSpreadSectorSize;
    for (int n = 0; n < count; ++n)
        AddNeighbourhoodGround(n);
    BuildNavigationOver(count);
    int parkedLeft = load.parkedCars;
    int drivenLeft = load.drivenCars;
    int fightersLeft = load.fighters;
    for (int n = 0; n < count; ++n) {
        const engine::Vector3 middle = NeighbourhoodMiddle(n);
        const int parked = std::min(parkedLeft, kParkedPerNeighbourhood);
        ParkRow(middle, parked, load.parkedCars - parkedLeft);
        parkedLeft -= parked;
        const int driven = std::min(drivenLeft, kDrivenPerNeighbourhood);
        if (driven > 0) {
            Touring touring;
            touring.tour = SquareTour(middle, kNeighbourhoodTourHalfSize, n + 1);
            touring.cars = CarsOnTour(touring.tour, driven, load.drivenCars - drivenLeft);
            placed.touring.push_back(std::move(touring));
        }
        drivenLeft -= driven;
        const int fighters = std::min(fightersLeft, kFightersPerNeighbourhood);
        if (fighters > 0)
            AddFighterPair(placed.fighters, n, middle, fighters);
        fightersLeft -= fighters;
        placed.blasts.push_back(NeighbourhoodBlast(n));
    }
    return placed;
}

// The player's robot on the open field north-west of the crowded layout's fighters; Return turns it into its
// car, then W and A hold it on a circle.
void DriveThePlayer(engine::input::InputModule& input, const engine::Vector3& at) {
    const auto& body = Game::Character::CharacterController::PlayerManager::Instance().Player;
    body->transform().SetPosition(engine::Vector3(at.x, body->transform().position().y, at.z));
    std::string error;
    auto script = engine::input::InputScript::Parse(
        "time 0.5\nkey down Return\ntime 0.55\nkey up Return\ntime 4.0\nkey down W\nkey down A\n", error);
    if (!script)
        throw std::runtime_error(error);
    input.Play(std::move(*script));
}

struct LoadFigures {
    double frame = 0.0;
    double bullet = 0.0;
    double navigation = 0.0;
};

LoadFigures Figures(const engine::FrameProfile& profile) {
    LoadFigures figures;
    for (const auto& stage : profile.stages()) {
        // Bullet's step is a part of the physics module's stage, not a stage of its own.
        if (stage.name != "Bullet")
            figures.frame += stage.seconds;
    }
    figures.bullet = profile.Seconds("Bullet");
    figures.navigation = profile.Seconds("Navigation");
    return figures;
}

int WorkingAutopilots() {
    int working = 0;
    for (const auto& pilot : engine::Object::FindObjectsOfType<Game::Vehicle::Autopilot>())
        working += pilot->IsWorking() ? 1 : 0;
    return working;
}

// The touring cars' paths over the frames measured, walked a frame at a time.
class TouringPaths {
public:
    explicit TouringPaths(const std::vector<Touring>& touring) {
        for (const Touring& group : touring)
            for (const auto& car : group.cars) {
                m_cars.push_back(car);
                m_last.push_back(car->transform().position());
            }
        m_travelled.assign(m_cars.size(), 0.0f);
    }

    void Walk() {
        for (size_t i = 0; i < m_cars.size(); ++i) {
            const engine::Vector3 at = m_cars[i]->transform().position();
            m_travelled[i] += engine::Vector3::Distance(at, m_last[i]);
            m_last[i] = at;
        }
    }

    // Cars that kept at 3 m a second or more: a tour's slowest cruise is 20 % of the slower model's top
    // speed, 6.7 m a second.
    int Moving(float seconds) const {
        return static_cast<int>(std::count_if(m_travelled.begin(), m_travelled.end(),
                                              [seconds](float metres) { return metres >= 3.0f * seconds; }));
    }

private:
    std::vector<engine::Ref<Game::Vehicle::DrivableVehicle>> m_cars;
    std::vector<engine::Vector3> m_last;
    std::vector<float> m_travelled;
};

int StackedAutopilots() {
    int stacked = 0;
    for (const auto& pilot : engine::Object::FindObjectsOfType<Game::Vehicle::Autopilot>())
        stacked += pilot->IsWorking() && pilot->IsStacked() ? 1 : 0;
    return stacked;
}

struct FightCount {
    // Fighters with an enemy to attack.
    int fighting = 0;
    // Of them, those whose enemy is nearer another pair's middle than their own pair's.
    int across = 0;
};

FightCount CountFights(const Fighters& fighters) {
    FightCount count;
    for (size_t i = 0; i < fighters.spots.size(); ++i) {
        const auto& npc = fighters.spots[i]->SpawnedNPC();
        const auto controller = npc ? npc->GetComponentInChildren<Game::Enemy::SmartHumanoidController>() : nullptr;
        const auto target = controller ? controller->EnemyTarget() : nullptr;
        if (!target)
            continue;
        ++count.fighting;
        const engine::Vector3 at = target->transform().position();
        const auto distanceTo = [&at](const engine::Vector3& middle) { return engine::Vector3::Distance(at, middle); };
        const float own = distanceTo(fighters.pairMiddles[static_cast<size_t>(fighters.pairOf[i])]);
        const bool nearerElsewhere = std::any_of(fighters.pairMiddles.begin(), fighters.pairMiddles.end(),
                                                 [&](const engine::Vector3& middle) { return distanceTo(middle) < own; });
        count.across += nearerElsewhere ? 1 : 0;
    }
    return count;
}

// frame_us against floor_us (the world's Bullet step and the navigation module's stage: the simulation and
// the agents' steering), own_us the rest: the game's own code and the engine's machinery, with the queries
// they make of the libraries (rays, overlaps, paths), so that the floor is the least the libraries cost.
// allocs_per_frame counts every allocation of the frames measured, and only theirs. autopilots_working and
// autopilots_moving (the touring cars that kept at 3 m a second or more over the frames measured) should
// both equal the touring cars, and autopilots_stacked (those backing out of a jam at the end) be small;
// fighting counts the fighters that have an enemy at the end, fights_across those whose enemy is nearer
// another pair's middle than their own's.
void RunDrivingLoad(benchmark::State& state, const DrivingLoad& load) {
    engine::Engine engine;
    auto& input = engine.AddModule<engine::input::InputModule>();
    TempStore store;
    content::RegisterScenes();
    engine::SceneManager::LoadScene("Game");
    engine.RunFrames(2);
    if (load.playerDrives)
        DriveThePlayer(input, engine::Vector3(-40.0f, 0.0f, 68.0f));
    const PlacedLoad placed = load.layout == Layout::Spread ? PlaceSpread(load) : PlaceCrowded(load);
    engine.RunFrames(2);
    for (const Touring& group : placed.touring)
        StartTours(group.cars, group.tour);
    MakeImmortal(placed.fighters);
    // The transformation done, the car up to speed, the groups in sight of each other.
    engine.RunFrames(300);
    MakeImmortal(placed.fighters);
    engine.RunFrames(60);

    const auto blast = engine::Templates::Get(content::kGrenadeExplosionTemplate);
    float nextBlast = engine::Time::time();
    TouringPaths paths(placed.touring);
    const float measuredFrom = engine::Time::time();
    const auto profile = std::make_shared<engine::FrameProfile>();
    engine.SetProfile(profile);
    int drivingFrames = 0;
    const std::uint64_t allocationsBefore = allocations.load(std::memory_order_relaxed);
    BENCH_PROFILE_START();
    for (auto _ : state) {
        const auto* interactions = Game::Character::PlayerInteractionsManager::Current();
        drivingFrames += interactions != nullptr && interactions->inVehicle ? 1 : 0;
        if (load.explosions && engine::Time::time() >= nextBlast) {
            nextBlast += 1.0f;
            for (const engine::Vector3& at : placed.blasts)
                if (const auto explosion = Game::Effects::Explosion::Take(blast, at))
                    explosion->Init(nullptr, {});
        }
        engine.Step();
        paths.Walk();
    }
    BENCH_PROFILE_STOP();
    const std::uint64_t allocated = allocations.load(std::memory_order_relaxed) - allocationsBefore;
    engine.SetProfile(nullptr);

    const double frames = static_cast<double>(state.iterations());
    const LoadFigures figures = Figures(*profile);
    const double floor = figures.bullet + figures.navigation;
    state.counters["frame_us"] = figures.frame * 1e6 / frames;
    state.counters["bullet_us"] = figures.bullet * 1e6 / frames;
    state.counters["navigation_us"] = figures.navigation * 1e6 / frames;
    state.counters["floor_us"] = floor * 1e6 / frames;
    state.counters["own_us"] = (figures.frame - floor) * 1e6 / frames;
    state.counters["frame_over_floor"] = floor > 0.0 ? figures.frame / floor : 0.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
    state.counters["player_driving"] = static_cast<double>(drivingFrames) / frames;
    state.counters["autopilots_working"] = WorkingAutopilots();
    state.counters["autopilots_moving"] = paths.Moving(engine::Time::time() - measuredFrom);
    state.counters["autopilots_stacked"] = StackedAutopilots();
    const FightCount fights = CountFights(placed.fighters);
    state.counters["fighting"] = fights.fighting;
    state.counters["fights_across"] = fights.across;
    state.counters["npcs"] =
        static_cast<double>(engine::Object::FindObjectsOfType<Game::Enemy::HumanoidNPC>().size());
}

// The driving load at 1x, 2x and 4x its cars and NPCs, spread: each scale adds whole neighbourhoods out of
// one another's reach, so own_us and bullet_us should grow in proportion.
void GameSceneDrivingLoad(benchmark::State& state) {
    RunDrivingLoad(state, ScaledDrivingLoad(static_cast<int>(state.range(0)), Layout::Spread));
}
BENCHMARK(GameSceneDrivingLoad)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
// The loads over a fixed 60 frames, for a profiler's instruction counts. 0x is the scene with the player
// driving and nothing else: a neighbourhood's own cost is the difference to it, over the scale. It is not
// timed: its short frames would run by the thousand, a minute of game time after which the scene is no
// longer the one set up (its own NPCs had gone back to their pools).
BENCHMARK(GameSceneDrivingLoad)
    ->Name("GameSceneDrivingLoadFixed")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

// The same counts crowded: every touring car on the ring road's one tour, every pair of fighter groups on
// one strip of the field, the parked rows behind one another. A larger load is also a denser one here: the
// cars queue and the groups see one another.
void GameSceneDrivingLoadCrowded(benchmark::State& state) {
    RunDrivingLoad(state, ScaledDrivingLoad(static_cast<int>(state.range(0)), Layout::Crowded));
}
BENCHMARK(GameSceneDrivingLoadCrowded)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameSceneDrivingLoadCrowded)
    ->Name("GameSceneDrivingLoadCrowdedFixed")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

// One kind of car at a time over the scene with the player on foot and nothing else added: the scene
// alone, 30 parked cars, 10 cars touring under their autopilots. A car's own cost is the difference of
// own_us (and of allocs_per_frame) to the scene alone, over the number of cars. Run with
// --benchmark_enable_random_interleaving and repetitions, the cases alternate in one run.
void GameSceneCarCost(benchmark::State& state) {
    DrivingLoad load;
    load.parkedCars = static_cast<int>(state.range(0));
    load.drivenCars = static_cast<int>(state.range(1));
    RunDrivingLoad(state, load);
}
BENCHMARK(GameSceneCarCost)->Args({0, 0})->Args({30, 0})->Args({0, 10})->Unit(benchmark::kMicrosecond);
// The same over a fixed 60 frames, for a profiler's instruction counts.
BENCHMARK(GameSceneCarCost)
    ->Name("GameSceneCarCostFixed")
    ->Args({0, 0})
    ->Args({30, 0})
    ->Args({0, 10})
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

// A lying ragdoll's frame against a standing NPC's: the game scene alone, with 10 NPCs standing on the
// open field, and with the same 10 knocked down into ragdolls that stay lying (they do not get up, and are
// kept for the whole run rather than going back to their pool), come to rest before the frames are
// measured. An NPC's cost is the difference of frame_us to the scene alone, over 10; run with
// --benchmark_enable_random_interleaving and repetitions so that the cases alternate. awake_bodies counts
// the dynamic bodies that were not asleep at the end.
constexpr int kRagdollSettleFrames = 360;

int AwakeBodies() {
    int awake = 0;
    for (const auto& body : engine::Object::FindObjectsOfType<engine::physics::Rigidbody>())
        awake += !body->isKinematic && !body->IsSleeping() ? 1 : 0;
    return awake;
}

void GameSceneRagdollCost(benchmark::State& state) {
    const int npcs = static_cast<int>(state.range(0));
    const bool lying = state.range(1) != 0;
    engine::Engine engine;
    TempStore store;
    content::RegisterScenes();
    engine::SceneManager::LoadScene("Game");
    engine.RunFrames(2);
    std::vector<engine::Ref<Game::Enemy::NPCSpawnPoint>> spots;
    for (int i = 0; i < npcs; ++i) {
        const auto point = engine::GameObject::Create("Bench NPC Spot " + std::to_string(i));
        point->transform().SetPosition(engine::Vector3(-12.0f + 3.0f * static_cast<float>(i % 9), 0.0f,
                                                       40.0f + 3.0f * static_cast<float>(i / 9)));
        spots.push_back(point->AddComponent<Game::Enemy::NPCSpawnPoint>());
        spots.back()->NPCPrefab = engine::Templates::Get(i % 2 == 0 ? content::kGangNpcTemplate : content::kMafiaNpcTemplate);
    }
    engine.RunFrames(10);
    int ragdolls = 0;
    if (lying) {
        for (const auto& spot : spots) {
            const auto& npc = spot->SpawnedNPC();
            if (const auto status = npc ? npc->GetComponent<Game::Enemy::HumanoidStatusNPC>() : nullptr) {
                status->RagdollDestroyTime = 0.0f;
                status->ReplaceOnRagdoll(false);
                ++ragdolls;
            }
        }
    }
    // The fall over and the bodies at rest: a body lying still goes to sleep a moment after it stops.
    engine.RunFrames(kRagdollSettleFrames);

    const auto profile = std::make_shared<engine::FrameProfile>();
    engine.SetProfile(profile);
    const std::uint64_t allocationsBefore = allocations.load(std::memory_order_relaxed);
    BENCH_PROFILE_START();
    for (auto _ : state) {
        engine.Step();
    }
    BENCH_PROFILE_STOP();
    const std::uint64_t allocated = allocations.load(std::memory_order_relaxed) - allocationsBefore;
    engine.SetProfile(nullptr);
    const double frames = static_cast<double>(state.iterations());
    const LoadFigures figures = Figures(*profile);
    state.counters["frame_us"] = figures.frame * 1e6 / frames;
    state.counters["bullet_us"] = figures.bullet * 1e6 / frames;
    state.counters["own_us"] = (figures.frame - figures.bullet) * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
    state.counters["ragdolls"] = ragdolls;
    state.counters["awake_bodies"] = AwakeBodies();
}
BENCHMARK(GameSceneRagdollCost)->Args({0, 0})->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMicrosecond);
// The same over a fixed 60 frames, for a profiler's instruction counts.
BENCHMARK(GameSceneRagdollCost)
    ->Name("GameSceneRagdollCostFixed")
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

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
