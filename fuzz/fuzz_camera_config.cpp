// The camera configuration reader on any text laid over the built-in presets: every parameter keeps the
// kind the built-in table gives its name, every number stays finite, and the presets written out read
// back as the same presets.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/JsonValue.h"
#include "game/camera/config/ThirdPersonConfig.h"

namespace {

using Game::Character::Config::Config;
using Game::Character::Config::ThirdPersonConfig;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz_camera_config: %s\n", what);
        std::abort();
    }
}

// Built on the first call and never deleted, so no engine teardown runs at exit. The fuzz entry
// point calls it before Make creates any object.
engine::Engine& Engine() {
    static engine::Engine* engine = [] {
        auto* made = new engine::Engine();
        engine::Log::SetConsoleEnabled(false);
        return made;
    }();
    return *engine;
}

// The process id in the name keeps fuzzers running side by side from overwriting each other's
// input and output files.
std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("fuzz-camera-config-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

bool Finite(const engine::JsonValue& value) { return !value.IsNumber() || std::isfinite(value.AsDouble()); }

void CheckPresets(const Config& config, const Config& builtIn) {
    const Config::ParamMap* defaults = builtIn.Params.Find("Default");
    Require(defaults != nullptr, "the built-in table has no Default");
    for (const auto& [preset, params] : config.Params) {
        for (const auto& [name, param] : params) {
            // A name missing from Default has no kind to be held to and passes this check, but its
            // numbers must still be finite.
            if (const auto* original = defaults->Find(name)) {
                Require((*original)->Type() == param->Type(), "a parameter changed its kind");
            }
            for (const engine::JsonValue& element : param->Serialize()) {
                Require(Finite(element), "a parameter holds a number that is not finite");
            }
        }
    }
    for (const auto& [preset, time] : config.Transitions) Require(std::isfinite(time), "a transition time is not finite");
}

// Equal sizes make the one-way lookup enough: keys are unique, so if b has as many as a and holds
// each of a's, the key sets match. With {x} against {x, y} the size test already answers false.
bool SamePresets(const Config& a, const Config& b) {
    if (a.Params.size() != b.Params.size()) return false;
    for (const auto& [preset, params] : a.Params) {
        const Config::ParamMap* other = b.Params.Find(preset);
        if (other == nullptr || other->size() != params.size()) return false;
        for (const auto& [name, param] : params) {
            const auto* twin = other->Find(name);
            if (twin == nullptr || (*twin)->Serialize() != param->Serialize()) return false;
        }
    }
    return true;
}

engine::Ref<ThirdPersonConfig> Make() { return engine::GameObject::Create("Mode")->AddComponent<ThirdPersonConfig>(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine();
    const std::filesystem::path input = Folder() / "input.json";
    const std::filesystem::path output = Folder() / "output.json";
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // Deserialize opens the file.
    std::ofstream(input, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    // This one never reads the input, so it stays the reference for the kinds while config takes
    // the fuzzed text.
    const auto builtIn = Make();
    const auto config = Make();
    config->Deserialize(input.string());
    CheckPresets(*config, *builtIn);

    // Without this, a Serialize that wrote nothing would leave the previous run's presets to be
    // read back. A file that is not there yet is no error.
    std::filesystem::remove(output);
    config->Serialize(output.string());
    // The copy starts from the built-in presets rather than from config, so a changed value that
    // was not written out shows up as a difference.
    const auto copy = Make();
    copy->Deserialize(output.string());
    Require(SamePresets(*config, *copy), "the presets written out do not read back as the same presets");

    // The target runs many times in one process, so each run destroys its three objects instead of
    // letting them pile up.
    for (const auto& made : {builtIn, config, copy}) engine::Object::DestroyImmediate(engine::MakeRef(made->gameObject()));
    return 0;
}
