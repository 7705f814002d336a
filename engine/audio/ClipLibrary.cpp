/*
 * Turns a sound's name into a synthesized clip through one constant table that pairs each name
 * with a recipe function. Get looks in the cache first; on a miss it finds the table entry, runs
 * its recipe and stores the result, so later calls for that name return the same clip object. Has
 * and Names read the table alone and make nothing. The cache is the only state that changes, and a
 * registered reset callback empties it.
 */
#include "engine/audio/ClipLibrary.h"

#include <map>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/StaticReset.h"

namespace engine::audio {
namespace {

using S = SoundSynth;
using Recipe = std::shared_ptr<AudioClip> (*)(std::string name);

// One row of the table. The recipes are lambdas that capture nothing, so each converts to a plain
// function pointer; the table can then be constexpr, and no sound is synthesized until its pointer
// is called.
struct Entry {
    // Views a string literal, which lasts as long as the program, so the views handed out by Names
    // stay valid even after the cache is cleared.
    std::string_view name;
    Recipe make;
};

// The note lists stand at namespace scope, ahead of the table, so that the capture-free recipes
// can refer to them. Each array is passed to Melody whole, so a note can be added or removed here
// without a count to keep in step.
constexpr S::Note kAchievement[] = {{0, 0.5f}, {4, 0.5f}, {7, 0.5f}, {12, 1.5f}};
constexpr S::Note kCollectionItem[] = {{7, 0.25f}, {12, 0.75f}};
// In the fifth entry kRest takes the place of the first value, so a rest separates the two entries
// of value 12.
constexpr S::Note kLevelUp[] = {{0, 0.25f},        {4, 0.25f},  {7, 0.25f}, {12, 0.25f},
                                {S::kRest, 0.25f}, {12, 0.25f}, {16, 1.0f}};
constexpr S::Note kFail[] = {{0, 0.5f}, {-1, 0.5f}, {-2, 0.5f}, {-3, 1.5f}};
constexpr S::Note kQuestFailed[] = {{7, 0.5f}, {3, 0.5f}, {0, 1.5f}};
constexpr S::Note kQuestComplete[] = {{0, 0.33f}, {4, 0.33f}, {7, 0.33f},
                                      {12, 0.5f}, {7, 0.25f}, {12, 1.25f}};

// Every named sound. Looping is up to the source that plays it; the recipes of engines, sirens,
// ambience and music make clips that loop without a click.
constexpr Entry kRecipes[] = {
    // Vehicles: an engine hum for each gear, rising in pitch.
    {"engine_gear_1", [](std::string n) { return S::EngineHum(std::move(n), 38.0f, 1.0f); }},
    {"engine_gear_2", [](std::string n) { return S::EngineHum(std::move(n), 46.0f, 1.0f); }},
    {"engine_gear_3", [](std::string n) { return S::EngineHum(std::move(n), 55.0f, 1.0f); }},
    {"engine_gear_4", [](std::string n) { return S::EngineHum(std::move(n), 65.0f, 1.0f); }},
    {"engine_gear_5", [](std::string n) { return S::EngineHum(std::move(n), 77.0f, 1.0f); }},
    {"engine_truck", [](std::string n) { return S::EngineHum(std::move(n), 30.0f, 1.0f); }},
    {"engine_motorbike", [](std::string n) { return S::EngineHum(std::move(n), 90.0f, 1.0f); }},
    {"gear_shift", [](std::string n) { return S::Hit(std::move(n), 0.25f, 180.0f); }},
    {"brake_squeal", [](std::string n) { return S::Siren(std::move(n), 1.0f, 2300.0f, 2500.0f, 6); }},
    {"helicopter_blades", [](std::string n) { return S::Noise(std::move(n), 1.0f, 400.0f, 12); }},
    {"plane_propeller", [](std::string n) { return S::Noise(std::move(n), 1.0f, 900.0f, 30); }},
    {"siren_police", [](std::string n) { return S::Siren(std::move(n), 3.0f, 650.0f, 1400.0f, 1); }},
    {"siren_yelp", [](std::string n) { return S::Siren(std::move(n), 1.0f, 700.0f, 1500.0f, 4); }},
    {"horn_car", [](std::string n) { return S::Horn(std::move(n), 0.6f, 420.0f); }},
    {"horn_truck", [](std::string n) { return S::Horn(std::move(n), 1.0f, 220.0f); }},
    {"radio_switch", [](std::string n) { return S::Noise(std::move(n), 0.3f, 5000.0f, 0); }},
    // Weapons.
    {"gunshot_pistol", [](std::string n) { return S::Gunshot(std::move(n), 0.35f, 0.6f); }},
    {"gunshot_rifle", [](std::string n) { return S::Gunshot(std::move(n), 0.3f, 0.9f); }},
    {"gunshot_shotgun", [](std::string n) { return S::Gunshot(std::move(n), 0.6f, 0.4f); }},
    {"gunshot_heavy", [](std::string n) { return S::Gunshot(std::move(n), 0.5f, 0.2f); }},
    {"rocket_launch", [](std::string n) { return S::Sweep(std::move(n), 0.8f, 300.0f, 90.0f); }},
    {"reload", [](std::string n) { return S::Click(std::move(n), 0.5f, 1800.0f); }},
    {"bullet_hit", [](std::string n) { return S::Hit(std::move(n), 0.15f, 900.0f); }},
    {"melee_swing", [](std::string n) { return S::Noise(std::move(n), 0.3f, 2500.0f, 1); }},
    {"explosion", [](std::string n) { return S::Explosion(std::move(n), 2.5f); }},
    {"explosion_small", [](std::string n) { return S::Explosion(std::move(n), 1.2f); }},
    // Bodies.
    {"footstep_1", [](std::string n) { return S::Footstep(std::move(n), 0.25f, 110.0f); }},
    {"footstep_2", [](std::string n) { return S::Footstep(std::move(n), 0.25f, 125.0f); }},
    {"footstep_3", [](std::string n) { return S::Footstep(std::move(n), 0.25f, 100.0f); }},
    {"footstep_4", [](std::string n) { return S::Footstep(std::move(n), 0.25f, 135.0f); }},
    {"splash_1", [](std::string n) { return S::Noise(std::move(n), 0.4f, 3000.0f, 1); }},
    {"splash_2", [](std::string n) { return S::Noise(std::move(n), 0.45f, 2200.0f, 1); }},
    {"mech_step", [](std::string n) { return S::Hit(std::move(n), 0.6f, 70.0f); }},
    {"mech_idle", [](std::string n) { return S::EngineHum(std::move(n), 50.0f, 1.0f); }},
    {"mech_turn", [](std::string n) { return S::Sweep(std::move(n), 0.8f, 180.0f, 120.0f); }},
    {"mech_sit_down", [](std::string n) { return S::Sweep(std::move(n), 1.5f, 200.0f, 60.0f); }},
    {"fly_loop", [](std::string n) { return S::Noise(std::move(n), 2.0f, 700.0f, 2); }},
    {"transformation", [](std::string n) { return S::Sweep(std::move(n), 1.2f, 120.0f, 900.0f); }},
    {"rope_shoot", [](std::string n) { return S::Sweep(std::move(n), 0.4f, 1200.0f, 300.0f); }},
    {"stamina_warning", [](std::string n) { return S::Click(std::move(n), 0.5f, 880.0f); }},
    // Impacts.
    {"npc_greeting", [](std::string n) { return S::Sweep(std::move(n), 0.4f, 300.0f, 450.0f); }},
    {"npc_alarm", [](std::string n) { return S::Siren(std::move(n), 0.6f, 400.0f, 700.0f, 3); }},
    {"npc_run_out", [](std::string n) { return S::Sweep(std::move(n), 0.5f, 700.0f, 300.0f); }},
    {"npc_attack", [](std::string n) { return S::Horn(std::move(n), 0.4f, 250.0f); }},
    {"hit_punch", [](std::string n) { return S::Hit(std::move(n), 0.25f, 140.0f); }},
    {"hit_kick_human", [](std::string n) { return S::Hit(std::move(n), 0.3f, 120.0f); }},
    {"hit_kick_car", [](std::string n) { return S::Hit(std::move(n), 0.5f, 260.0f); }},
    {"hit_kick_object", [](std::string n) { return S::Hit(std::move(n), 0.35f, 200.0f); }},
    {"hit_car", [](std::string n) { return S::Hit(std::move(n), 0.5f, 160.0f); }},
    {"hit_car_human", [](std::string n) { return S::Hit(std::move(n), 0.4f, 110.0f); }},
    {"hit_car_car", [](std::string n) { return S::Hit(std::move(n), 0.7f, 230.0f); }},
    {"hit_car_strong", [](std::string n) { return S::Explosion(std::move(n), 0.9f); }},
    {"landing_normal", [](std::string n) { return S::Footstep(std::move(n), 0.3f, 80.0f); }},
    {"landing_hard", [](std::string n) { return S::Hit(std::move(n), 0.6f, 60.0f); }},
    // Rewards and the user interface.
    {"achievement", [](std::string n) { return S::Melody(std::move(n), kAchievement, 240.0f, 523.25f); }},
    {"collection_item",
     [](std::string n) { return S::Melody(std::move(n), kCollectionItem, 240.0f, 659.25f); }},
    {"level_up", [](std::string n) { return S::Melody(std::move(n), kLevelUp, 360.0f, 523.25f); }},
    {"fail", [](std::string n) { return S::Melody(std::move(n), kFail, 200.0f, 220.0f); }},
    {"quest_failed", [](std::string n) { return S::Melody(std::move(n), kQuestFailed, 180.0f, 330.0f); }},
    {"quest_complete",
     [](std::string n) { return S::Melody(std::move(n), kQuestComplete, 200.0f, 523.25f); }},
    {"ui_click", [](std::string n) { return S::Click(std::move(n), 0.08f, 1200.0f); }},
    {"ui_back", [](std::string n) { return S::Click(std::move(n), 0.1f, 700.0f); }},
    {"ui_confirm", [](std::string n) { return S::Sweep(std::move(n), 0.2f, 800.0f, 1400.0f); }},
    // Ambience.
    {"ambient_park", [](std::string n) { return S::Noise(std::move(n), 4.0f, 600.0f, 1); }},
    {"ambient_harbour", [](std::string n) { return S::Noise(std::move(n), 6.0f, 250.0f, 2); }},
    {"ambient_construction", [](std::string n) { return S::Noise(std::move(n), 3.0f, 1500.0f, 6); }},
    {"ambient_traffic", [](std::string n) { return S::Noise(std::move(n), 5.0f, 350.0f, 0); }},
    // Music: the names are titles, shown in the credits.
    {"City Of Gears", [](std::string n) { return S::Tune(std::move(n), 11, 112.0f, 16); }},
    {"Chrome Skyline", [](std::string n) { return S::Tune(std::move(n), 12, 96.0f, 16); }},
    {"Against The Clock", [](std::string n) { return S::Tune(std::move(n), 13, 150.0f, 16); }},
    {"Neon Boulevard", [](std::string n) { return S::Tune(std::move(n), 21, 120.0f, 20); }},
    {"Midnight Traffic", [](std::string n) { return S::Tune(std::move(n), 22, 100.0f, 20); }},
    {"Steel Heart", [](std::string n) { return S::Tune(std::move(n), 31, 132.0f, 20); }},
    {"Overdrive", [](std::string n) { return S::Tune(std::move(n), 32, 144.0f, 24); }},
    {"Slow Lane", [](std::string n) { return S::Tune(std::move(n), 41, 84.0f, 16); }},
    {"Harbour Lights", [](std::string n) { return S::Tune(std::move(n), 42, 90.0f, 16); }},
};

// Scans from the top and compares whole names, case included: "City Of Gears" is found, "city of
// gears" is not. Null means there is no recipe. If two rows shared a name, Get could reach only
// the first, though Names would list both. The pointer refers to the constant table and never goes
// stale.
const Entry* Find(std::string_view name) {
    for (const Entry& entry : kRecipes) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// A local static is built on the first call, so the cache is ready even if it is needed during
// static initialization. std::less<> lets Get search with a string_view without building a string;
// the keys own their text, because the caller's view may not outlive the call.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

// Drops only the cache's share in each clip: whoever still holds one keeps it alive. The next Get
// of that name makes a new clip, so one kept from before a reset is no longer the one Get returns.
void ClearCache() {
    Cache().clear();
}

// Hands ClearCache to the process-wide reset; nothing below calls it directly.
const StaticResetRegistrar g_reset{&ClearCache};

}  // namespace

std::shared_ptr<AudioClip> ClipLibrary::Get(std::string_view name) {
    auto& cache = Cache();
    if (const auto found = cache.find(name); found != cache.end()) {
        return found->second;
    }
    const Entry* entry = Find(name);
    if (entry == nullptr) {
        // Thrown before anything is stored, so an unknown name leaves no empty entry behind and
        // fails the same way each time. Has is the way to ask without an exception.
        throw std::out_of_range("No sound is named \"" + std::string(name) + "\".");
    }
    // Runs once per name between resets. Should the recipe throw, nothing has been cached yet and
    // the next call tries again.
    auto clip = entry->make(std::string(name));
    // The map and the caller share ownership of the one clip. The search above found no such key,
    // so the insertion is not turned down as a duplicate.
    cache.emplace(std::string(name), clip);
    return clip;
}

// Asks the table, not the cache, so a sound that has not been made yet counts as present. An empty
// name does not, as no row has one.
bool ClipLibrary::Has(std::string_view name) {
    return Find(name) != nullptr;
}

std::vector<std::string_view> ClipLibrary::Names() {
    std::vector<std::string_view> names;
    // The row count is exact, so filling the list needs no further allocation.
    names.reserve(std::size(kRecipes));
    for (const Entry& entry : kRecipes) {
        names.push_back(entry.name);
    }
    return names;
}

}  // namespace engine::audio
