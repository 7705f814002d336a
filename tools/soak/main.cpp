// A seeded random-input soak of every registered scene: random keys, clicks (never on the menu's Exit),
// touches and gamepad moves, with frame lengths from 0 to the engine's clamp, on the simulated clock.
//
// A run fails on an exception out of a frame, an exception logged by a routine or a scene build, a log
// line written more often than a bound (a message said on every frame or call instead of once), or pooled
// instances that never come back (in the last third of the time since the scene was last loaded, never as
// few out of their pools as the middle third had at its most: the player's death loads the game scene
// again, with new pools). With --stress, every pool the scene has made
// is taken to its limit twice in the first half of the run, held there for a while with the input going
// on, and given back: the game must play on. The sanitizers of the build add their own reports. Memory is
// reported as the process's peak resident size after the first scene's warm-up and at the end.

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/GamepadAxis.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/InputModule.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/DrivableVehicle.h"

namespace {

using engine::input::InputEvent;
using engine::input::InputEventType;
using engine::input::KeyCode;

struct Options {
    uint64_t seed = 1;
    double minutes = 2.0;  // simulated, per scene
    std::string dataDir = ".";
    bool reportMemory = false;
    bool stress = false;
};

void PrintUsage() {
    std::puts(
        "usage: soak [--seed N] [--minutes M] [--data-dir DIR] [--report-memory] [--stress]\n"
        "  --seed N          the random input's seed (default 1)\n"
        "  --minutes M       simulated minutes per registered scene (default 2)\n"
        "  --data-dir DIR    the folder that holds assets/\n"
        "  --report-memory   print the peak resident size after the warm-up and at the end\n"
        "  --stress          take every pool of the scene to its limit twice, and play on");
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--minutes" && hasValue) {
            options.minutes = std::strtod(argv[++i], nullptr);
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--report-memory") {
            options.reportMemory = true;
        } else if (arg == "--stress") {
            options.stress = true;
        } else {
            PrintUsage();
            return std::nullopt;
        }
    }
    if (!(options.minutes > 0.0)) {
        std::fprintf(stderr, "soak: --minutes needs a positive number\n");
        return std::nullopt;
    }
    return options;
}

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts what the soak fails on among the log's entries.
class FailureSink : public engine::LogSink {
public:
    // Far more than any message a run should repeat: what is said once per episode (a body leaving the
    // grid, a pool reaching its limit) stays well below it over a long soak.
    static constexpr int kRepeatBound = 200;

    void Write(const engine::LogEntry& entry) override {
        const std::string& text = entry.message;
        if (++repeats_[text] == kRepeatBound + 1) {
            failures.push_back("the log line \"" + text + "\" is written more than " + std::to_string(kRepeatBound) +
                               " times");
        }
        if (entry.level != engine::LogLevel::Error) return;
        if (text.find("Exception") != std::string::npos || text.find("exception") != std::string::npos ||
            text.find("failed to build") != std::string::npos) {
            failures.push_back(text);
        }
    }
    std::vector<std::string> failures;

private:
    std::map<std::string, int> repeats_;
};

// Keys the game reads, and a few it does not.
constexpr KeyCode kKeys[] = {
    KeyCode::W,         KeyCode::A,         KeyCode::S,          KeyCode::D,         KeyCode::Q,
    KeyCode::E,         KeyCode::F,         KeyCode::G,          KeyCode::C,         KeyCode::Z,
    KeyCode::X,         KeyCode::V,         KeyCode::T,          KeyCode::B,         KeyCode::Space,
    KeyCode::Return,    KeyCode::Backspace, KeyCode::LeftShift,  KeyCode::LeftAlt,   KeyCode::UpArrow,
    KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::PageUp,    KeyCode::PageDown,
    KeyCode::Escape,    KeyCode::Tab,       KeyCode::Alpha1,     KeyCode::Mouse1,    KeyCode::Mouse2,
    // The weapon slots (the launchers' blasts among them) and the body switch (the humanoid gets into cars).
    KeyCode::Alpha2,    KeyCode::Alpha3,    KeyCode::Alpha4,     KeyCode::Alpha5,    KeyCode::Alpha6,
    KeyCode::Alpha7,    KeyCode::Alpha8,    KeyCode::Alpha9,     KeyCode::Alpha0,    KeyCode::P,
    KeyCode::F9,
};

class RandomInput {
public:
    explicit RandomInput(uint64_t seed) : random_(seed) {}

    float FrameLength() { return Uniform(0.0f, engine::Time::maximumDeltaTime()); }
    std::mt19937_64& Random() { return random_; }

    std::vector<InputEvent> Frame() {
        std::vector<InputEvent> events;
        ReleaseClick(events);
        const int count = static_cast<int>(random_() % 4);
        for (int i = 0; i < count; ++i) {
            switch (random_() % 6) {
                case 0:
                case 1:
                    Key(events);
                    break;
                case 2:
                    Click(events);
                    break;
                case 3:
                    Touch(events);
                    break;
                case 4:
                    Pad(events);
                    break;
                default:
                    Move(events);
                    break;
            }
        }
        return events;
    }

private:
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

    engine::Vector2 AnyPoint() {
        return {Uniform(0.0f, static_cast<float>(std::max(engine::Screen::width(), 1))),
                Uniform(0.0f, static_cast<float>(std::max(engine::Screen::height(), 1)))};
    }

    void Key(std::vector<InputEvent>& events) {
        const KeyCode key = kKeys[random_() % std::size(kKeys)];
        const auto held = std::find(held_.begin(), held_.end(), key);
        InputEvent event;
        event.code = static_cast<int32_t>(key);
        if (held != held_.end()) {
            event.type = InputEventType::KeyUp;
            held_.erase(held);
        } else {
            event.type = InputEventType::KeyDown;
            held_.push_back(key);
        }
        events.push_back(event);
    }

    // Leaving the application is not what is soaked: clicks miss the menu's Exit button.
    static bool OnExit(engine::Vector2 point) {
        for (const auto& button : engine::Object::FindObjectsOfType<engine::ui::Button>()) {
            if (button->gameObject().name() != "Exit") continue;
            const auto rect = button->gameObject().GetComponent<engine::ui::RectTransform>();
            if (rect && rect->ContainsScreenPoint(point)) return true;
        }
        return false;
    }

    void Click(std::vector<InputEvent>& events) {
        const engine::Vector2 point = AnyPoint();
        if (OnExit(point)) return;
        InputEvent move;
        move.type = InputEventType::MouseMove;
        move.position = point;
        events.push_back(move);
        InputEvent down;
        down.type = InputEventType::KeyDown;
        down.code = static_cast<int32_t>(KeyCode::Mouse0);
        down.position = point;
        events.push_back(down);
        clickHeld_ = true;
    }

    void ReleaseClick(std::vector<InputEvent>& events) {
        if (!clickHeld_) return;
        InputEvent up;
        up.type = InputEventType::KeyUp;
        up.code = static_cast<int32_t>(KeyCode::Mouse0);
        events.push_back(up);
        clickHeld_ = false;
    }

    void Touch(std::vector<InputEvent>& events) {
        InputEvent touch;
        touch.position = AnyPoint();
        if (touchId_ < 0) {
            touchId_ = static_cast<int32_t>(random_() % 5);
            touch.type = InputEventType::TouchDown;
        } else {
            const auto step = random_() % 3;
            touch.type = step == 0 ? InputEventType::TouchUp : InputEventType::TouchMove;
        }
        touch.code = touchId_;
        if (touch.type == InputEventType::TouchUp) touchId_ = -1;
        events.push_back(touch);
    }

    void Pad(std::vector<InputEvent>& events) {
        InputEvent pad;
        if (random_() % 2 == 0) {
            pad.type = InputEventType::PadAxis;
            pad.code = static_cast<int32_t>(random_() % 6);
            pad.value = Uniform(-1.0f, 1.0f);
        } else {
            pad.type = random_() % 2 == 0 ? InputEventType::PadButtonDown : InputEventType::PadButtonUp;
            pad.code = static_cast<int32_t>(random_() % 15);
        }
        events.push_back(pad);
    }

    void Move(std::vector<InputEvent>& events) {
        InputEvent move;
        move.type = InputEventType::MouseMove;
        move.position = AnyPoint();
        events.push_back(move);
    }

    std::mt19937_64 random_;
    std::vector<KeyCode> held_;
    bool clickHeld_ = false;
    int32_t touchId_ = -1;
};

// The instances out of the scene's pools, with the managers that lent them: a scene loaded again (the
// player's death reloads the game) starts with managers of its own.
struct PoolCensus {
    std::vector<engine::Ref<Game::GlobalComponent::PoolManager>> managers;
    int32_t out = 0;

    static PoolCensus Take() {
        PoolCensus census;
        census.managers = engine::Object::FindObjectsOfType<Game::GlobalComponent::PoolManager>();
        for (const auto& manager : census.managers) census.out += manager->ItemInUseCount;
        return census;
    }
    bool SameManagers(const PoolCensus& other) const { return managers == other.managers; }
};

// Follows the instances out of the scene's pools once a simulated second since the scene was (last)
// loaded. Shots, blasts and bodies come and go, and the dead leave dips until they are replaced; what
// never comes back piles up: a last third of that time that never has as few out as the middle third
// had at its most is a leak.
class PoolWatch {
public:
    void Follow(double elapsed) {
        if (elapsed < nextLook_) return;
        nextLook_ = elapsed + 1.0;
        PoolCensus census = PoolCensus::Take();
        if (!census.SameManagers(watched_)) samples_.clear();
        samples_.push_back(census.out);
        watched_ = std::move(census);
    }

    // Empty when nothing leaked; a scene loaded again too late to judge says so and passes.
    std::optional<std::string> Leak(const std::string& scene) const {
        const size_t third = samples_.size() / 3;
        if (third < 10) {
            std::printf("soak: %s was loaded again too late in the run for its pools to be judged\n", scene.c_str());
            return std::nullopt;
        }
        const auto middle = samples_.begin() + static_cast<std::ptrdiff_t>(third);
        const int32_t most = *std::max_element(middle, middle + static_cast<std::ptrdiff_t>(third));
        const int32_t least = *std::min_element(middle + static_cast<std::ptrdiff_t>(third), samples_.end());
        if (least <= most) return std::nullopt;
        return "instances never come back to their pools: at most " + std::to_string(most) +
               " out in the middle third of the run, never fewer than " + std::to_string(least) + " in the last";
    }

private:
    double nextLook_ = 0.0;
    PoolCensus watched_;
    std::vector<int32_t> samples_;
};

// A body wandering at random seldom reaches a vehicle: every so often the player is set down beside one,
// so that the random keys get in, drive, shoot from it and get out.
class VehicleVisits {
public:
    static constexpr double kEvery = 20.0;

    void Follow(double elapsed, std::mt19937_64& random) {
        if (elapsed < next_) return;
        next_ = elapsed + kEvery;
        auto* players = Game::Character::CharacterController::PlayerManager::Current();
        if (players == nullptr || !players->Player || !players->Player->gameObject().activeInHierarchy()) return;
        const auto interactions = engine::Object::FindObjectOfType<Game::Character::PlayerInteractionsManager>();
        if (interactions && interactions->inVehicle) return;
        const auto vehicles = engine::Object::FindObjectsOfType<Game::Vehicle::DrivableVehicle>();
        if (vehicles.empty()) return;
        const auto& vehicle = vehicles[random() % vehicles.size()];
        const engine::Transform& at = vehicle->transform();
        players->Player->transform().SetPosition(at.position() - at.right() * 2.5f + engine::Vector3::up() * 0.2f);
    }

private:
    double next_ = kEvery;
};

// Takes every pool of the scene to its limit, spreading what it takes over the ground a few metres apart,
// and later gives it all back. Piled up on one spot, thousands of bodies would make every contact pair with
// every other, which is no game's load and only makes each removal walk all the pairs.
class PoolStress {
public:
    // How many instances it took, and from how many pools.
    std::pair<size_t, size_t> TakeEverything() {
        size_t pools = 0;
        for (const auto& manager : engine::Object::FindObjectsOfType<Game::GlobalComponent::PoolManager>()) {
            for (const engine::Ref<engine::GameObject>& prefab : manager->PoolTemplates()) {
                ++pools;
                while (const engine::Ref<engine::GameObject> taken = manager->TryGetFromPool(prefab)) {
                    taken->transform().SetPosition(GridPlace(taken_.size()));
                    taken_.push_back({manager, taken});
                }
            }
        }
        return {taken_.size(), pools};
    }

    // Rows of kRow places kSpacing apart across the test ground; a further layer stands higher up.
    static engine::Vector3 GridPlace(size_t index) {
        constexpr size_t kRow = 70;
        constexpr float kSpacing = 2.75f;
        constexpr float kStart = -95.0f;
        const size_t cell = index % (kRow * kRow);
        const float layer = static_cast<float>(index / (kRow * kRow));
        return engine::Vector3(kStart + static_cast<float>(cell % kRow) * kSpacing, 2.0f + layer * 3.0f,
                               kStart + static_cast<float>(cell / kRow) * kSpacing);
    }

    void GiveBack() {
        for (const auto& [manager, taken] : taken_) {
            if (manager && taken) manager->ReturnToPool(taken);
        }
        taken_.clear();
    }

private:
    std::vector<std::pair<engine::Ref<Game::GlobalComponent::PoolManager>, engine::Ref<engine::GameObject>>> taken_;
};

struct SceneResult {
    std::string scene;
    std::vector<std::string> failures;
};

// Runs one scene for the simulated duration, on engines of its own: when the game quits anyway, the rest
// of the time runs on a new one.
SceneResult Soak(int buildIndex, const Options& options, RandomInput& input, const std::filesystem::path& save,
                 bool& memoryReported) {
    SceneResult result;
    const double total = options.minutes * 60.0;
    double elapsed = 0.0;
    while (elapsed < total) {
        engine::EngineSettings settings;
        settings.dataPath = options.dataDir;
        settings.persistentDataPath = save.string();
        engine::Engine engine(settings);
        engine::Log::SetConsoleEnabled(false);
        const auto sink = std::make_shared<FailureSink>();
        engine::Log::AddSink(sink);
        auto& module = engine.AddModule<engine::input::InputModule>();
        module.LoadPlayerMapping();
        engine::Preferences::Open(save);
        content::RegisterScenes();
        engine::SceneManager::LoadScene(buildIndex);
        if (result.scene.empty()) {
            engine.Step(0.0f);
            result.scene = "scene " + std::to_string(buildIndex) + " (" + engine::SceneManager::GetActiveScene().name() + ")";
        }

        PoolWatch pools;
        PoolStress stress;
        VehicleVisits visits;
        // Each round takes everything at its start and gives it back a twentieth of the run later.
        const double rounds[] = {total / 6.0, total / 2.0};
        size_t round = 0;
        bool holding = false;
        while (elapsed < total && !engine.quitRequested()) {
            module.Queue(input.Frame());
            const float length = input.FrameLength();
            try {
                if (options.stress && round < std::size(rounds) && !holding && elapsed >= rounds[round]) {
                    const auto [instances, pools] = stress.TakeEverything();
                    std::printf("soak: %s at %.0f s: took %zu instances, every pool of the %zu at its limit\n",
                                engine::SceneManager::GetActiveScene().name().c_str(), elapsed, instances, pools);
                    holding = true;
                } else if (holding && elapsed >= rounds[round] + total / 20.0) {
                    stress.GiveBack();
                    holding = false;
                    ++round;
                }
                visits.Follow(elapsed, input.Random());
                engine.Step(length);
            } catch (const std::exception& error) {
                result.failures.push_back(std::string("exception out of a frame: ") + error.what());
                break;
            }
            elapsed += length;
            pools.Follow(elapsed);
            if (options.reportMemory && !memoryReported && elapsed >= total / 3.0) {
                std::printf("soak: peak resident size after the warm-up: %ld KiB\n", PeakResidentKiB());
                memoryReported = true;
            }
        }
        if (elapsed >= total) {
            if (const std::optional<std::string> leak = pools.Leak(result.scene)) result.failures.push_back(*leak);
        }
        result.failures.insert(result.failures.end(), sink->failures.begin(), sink->failures.end());
        engine::Log::RemoveSink(sink);
        if (!result.failures.empty()) break;
        if (engine.quitRequested() && elapsed < total) {
            std::printf("soak: %s quit after %.0f s; going on with a new engine\n", result.scene.c_str(), elapsed);
        }
        engine.Quit();
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) return 2;
    const std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("soak-save-" + std::to_string(options->seed));
    std::filesystem::remove_all(save);

    int scenes = 0;
    {
        engine::Engine counting;
        content::RegisterScenes();
        scenes = engine::SceneManager::sceneCountInBuildSettings();
    }
    RandomInput input(options->seed);
    bool memoryReported = false;
    int failed = 0;
    for (int index = 0; index < scenes; ++index) {
        const SceneResult result = Soak(index, *options, input, save, memoryReported);
        std::printf("soak: %s, seed %llu, %.1f simulated minutes: %s\n", result.scene.c_str(),
                    static_cast<unsigned long long>(options->seed), options->minutes,
                    result.failures.empty() ? "clean" : "FAILED");
        for (const std::string& failure : result.failures) std::printf("  %s\n", failure.c_str());
        failed += result.failures.empty() ? 0 : 1;
    }
    if (options->reportMemory) std::printf("soak: peak resident size at the end: %ld KiB\n", PeakResidentKiB());
    std::filesystem::remove_all(save);
    return failed == 0 ? 0 : 1;
}
