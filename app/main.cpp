// The game executable: parses the command line, starts the engine and runs the frame loop.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SceneCensus.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenCapture.h"

namespace {

// A file written at the frame at which the game's clock reaches `seconds`: a picture, or a census.
struct Checkpoint {
    double seconds = 0.0;
    std::string file;
};

// An empty string stands for an option that was not given; dataDir starts as "." and so needs
// dataDirGiven to tell a chosen folder from the default.
struct Options {
    bool headless = false;
    bool simulatedClock = false;
    int frames = -1;  // -1: until quit
    std::string scene;
    std::string dataDir = ".";
    bool dataDirGiven = false;
    std::string persistentDir;
    std::string inputScript;
    std::string recordInput;
    std::string screenshot;
    std::vector<Checkpoint> pictures;
    std::vector<Checkpoint> censuses;
    bool help = false;
};

// With HOME set to /home/player the path starts with /home/player/.local/share; without HOME it
// starts at the working directory instead.
std::string DefaultPersistentDir() {
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home ? home : ".") / ".local" / "share" / "robocity").string();
}

// The registered scene names, "A, B, C".
std::string SceneNames() {
    std::string names;
    for (const std::string& name : engine::SceneManager::RegisteredSceneNames()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

// Needs the scenes registered, for their names and the default.
void PrintUsage() {
    const std::vector<std::string> scenes = engine::SceneManager::RegisteredSceneNames();
    // The strings made in the argument list live until printf returns, so their c_str() pointers
    // stay valid for the call.
    std::printf(
        "usage: game [--headless] [--frames N] [--scene NAME] [--data-dir DIR] [--persistent-dir DIR]\n"
        "            [--input-script FILE] [--record-input FILE] [--screenshot FILE]\n"
        "            [--simulated-clock] [--screenshot-at SECONDS FILE]... [--census-at SECONDS FILE]...\n"
        "  --headless         run without a window, on a simulated 60 Hz clock (default: a window)\n"
        "  --simulated-clock  with a window too, each frame lasts 1/60 s of game time, however long it takes\n"
        "  --frames N         stop after N frames (default: run until the game quits)\n"
        "  --scene NAME       start in this scene (default: %s); one of %s\n"
        "  --data-dir DIR     the folder whose assets/ holds text assets (default: .)\n"
        "  --persistent-dir DIR\n"
        "                     where saved data and the key mapping go (default: %s)\n"
        "  --input-script F   play the input timeline in F (its frame lengths too, when it gives them)\n"
        "  --record-input F   record this run's input into F, to be played back with --input-script\n"
        "  --screenshot FILE  write the last frame of the run to FILE as a PNG (default: none)\n"
        "  --screenshot-at SECONDS FILE\n"
        "                     write the frame at which the game's clock reaches SECONDS to FILE as a PNG;\n"
        "                     may be given many times (needs a window: SDL_VIDEODRIVER=offscreen has one\n"
        "                     without a display)\n"
        "  --census-at SECONDS FILE\n"
        "                     write to FILE, as JSON, what acts in the scene when the game's clock reaches\n"
        "                     SECONDS: the components of active objects by type, those waiting in a pool\n"
        "                     apart, and the active objects by layer; may be given many times\n",
        scenes.empty() ? "none" : scenes.front().c_str(), SceneNames().c_str(),
        DefaultPersistentDir().c_str());
}

// Without its text assets the game still runs, on the values built into the code: say so, and where it looked.
void WarnWithoutAssets(const std::string& dataDir) {
    // The overloads with an error code report instead of throwing, and a path that cannot be
    // looked up counts as no folder, so a missing one ends in a warning and not in an exception.
    std::error_code error;
    const std::filesystem::path assets = std::filesystem::absolute(std::filesystem::path(dataDir) / "assets", error);
    if (std::filesystem::is_directory(assets, error)) {
        return;
    }
    engine::Log::Warning("game: there is no assets folder at " + assets.string() +
                         "; the game runs on its built-in settings (--data-dir names the folder that holds assets/)");
}

// Reads "SECONDS FILE" after the option at argv[i], leaving i on the file.
bool ParseCheckpoint(int argc, char** argv, int& i, std::vector<Checkpoint>& into) {
    const char* option = argv[i];
    if (i + 2 >= argc) {
        std::fprintf(stderr, "game: %s needs SECONDS and FILE\n", option);
        return false;
    }
    const std::string text = argv[++i];
    Checkpoint checkpoint;
    checkpoint.file = argv[++i];
    char* end = nullptr;
    checkpoint.seconds = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "12s" leaves end on the s, and an empty text leaves it at
    // the start. strtod also accepts "inf" and "nan", which the finite check turns away; a NaN
    // would break the sorting by time, since it compares false with everything.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(checkpoint.seconds) || checkpoint.seconds < 0.0) {
        std::fprintf(stderr, "game: %s needs a number of seconds of 0 or more, not '%s'\n", option, text.c_str());
        return false;
    }
    into.push_back(std::move(checkpoint));
    return true;
}

// Walks the arguments once, each option taking its own values by moving i past them. It stops with
// false at the first bad argument, after printing why. A repeated option with a single value keeps
// the last one, while checkpoints add up. Whether the options fit together is left to main.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i onto the value it takes, so the loop's ++i goes on with the next option; at the
        // end of the line `out` and i stay as they were.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "game: %s needs a value\n", argv[i]);
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(text)) {
                return false;
            }
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE
            // would make a good number fail.
            errno = 0;
            const long long frames = std::strtoll(text.c_str(), &end, 10);
            // Negative numbers are refused, so -1, the mark for no limit, cannot come from the
            // command line. The int limit has to be tested before the cast: 2147483648 fits a long
            // long but not an int.
            if (end == text.c_str() || *end != '\0' || frames < 0 || errno == ERANGE ||
                frames > std::numeric_limits<int>::max()) {
                std::fprintf(stderr, "game: --frames needs a whole number from 0 to %d, not '%s'\n",
                             std::numeric_limits<int>::max(), text.c_str());
                return false;
            }
            options.frames = static_cast<int>(frames);
        } else if (arg == "--scene") {
            if (!value(options.scene)) {
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) {
                return false;
            }
            options.dataDirGiven = true;
        } else if (arg == "--persistent-dir") {
            if (!value(options.persistentDir)) {
                return false;
            }
        } else if (arg == "--input-script") {
            if (!value(options.inputScript)) {
                return false;
            }
        } else if (arg == "--record-input") {
            if (!value(options.recordInput)) {
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot)) {
                return false;
            }
        } else if (arg == "--simulated-clock") {
            options.simulatedClock = true;
        } else if (arg == "--screenshot-at") {
            if (!ParseCheckpoint(argc, argv, i, options.pictures)) {
                return false;
            }
        } else if (arg == "--census-at") {
            if (!ParseCheckpoint(argc, argv, i, options.censuses)) {
                return false;
            }
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            std::fprintf(stderr, "game: unknown option '%s' (--help lists them)\n", argv[i]);
            return false;
        }
    }
    return true;
}

// Writes each checkpoint's file once the game's clock has reached its time, as a test's run-until does;
// the frame before one is due is kept for a picture.
class CheckpointWriter {
public:
    using Write = std::function<bool(const std::string& file)>;

    CheckpointWriter(std::vector<Checkpoint> checkpoints, const char* what, Write write)
        : m_checkpoints(std::move(checkpoints)), m_what(what), m_write(std::move(write)) {
        // Ordered by time so that one index can walk through them; the stable sort keeps files
        // with equal times in the order given.
        std::stable_sort(m_checkpoints.begin(), m_checkpoints.end(),
                         [](const Checkpoint& a, const Checkpoint& b) { return a.seconds < b.seconds; });
    }

    // Whether the coming frame may be one a file is written of.
    bool DueSoon(double step) const {
        // `step` must be in game time, like the checkpoints. With the clock at 0.99 and a step of
        // 0.02, a file due at 1.0 gives 1.01 and true; from 0.97 it gives 0.99 and false.
        return m_next < m_checkpoints.size() &&
               engine::Time::timeAsDouble() + step + kReached >= m_checkpoints[m_next].seconds;
    }

    // After a frame: writes the files it reached; false when one could not be written.
    bool WriteReached() {
        bool written = true;
        // A loop, since one long frame may pass several times: a step from 1.0 to 2.5 writes the
        // files due at 1.2 and 2.0 from the same frame.
        while (m_next < m_checkpoints.size() &&
               engine::Time::timeAsDouble() + kReached >= m_checkpoints[m_next].seconds) {
            // The index moves on before the write, so a file that fails is reported once and not
            // tried again at the next frame.
            const Checkpoint& checkpoint = m_checkpoints[m_next++];
            if (!m_write(checkpoint.file)) {
                std::fprintf(stderr, "game: could not write the %s at %g s to %s\n", m_what, checkpoint.seconds,
                             checkpoint.file.c_str());
                written = false;
            }
        }
        return written;
    }

    // False, with the files named, when the run ended before their times.
    bool AllWritten() const {
        // What is left from m_next on was not reached. A file that was reached but failed to write
        // lies before m_next and was reported at the time.
        for (size_t i = m_next; i < m_checkpoints.size(); ++i) {
            std::fprintf(stderr, "game: the run ended at %g s, before the %s at %g s (%s)\n",
                         engine::Time::timeAsDouble(), m_what, m_checkpoints[i].seconds,
                         m_checkpoints[i].file.c_str());
        }
        return m_next == m_checkpoints.size();
    }

private:
    // A time that the frame clock reaches up to rounding counts as reached.
    static constexpr double kReached = 1e-6;

    std::vector<Checkpoint> m_checkpoints;
    const char* m_what;
    Write m_write;
    // Index of the first checkpoint not yet reached; it only grows, and equals the size once all
    // have been reached.
    size_t m_next = 0;
};

}  // namespace

// Sets the run up in steps, several of which can end it, then loops over the frames and writes
// what is still owed. The exit status is 2 for a command line that cannot be followed, 1 for
// something that failed while starting or running, and 0 otherwise.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 2;
    }
    if (options.help) {
        // The scenes register with an engine; a headless one is enough to name them.
        engine::EngineSettings quiet;
        quiet.headless = true;
        const engine::Engine engine(quiet);
        content::RegisterScenes();
        PrintUsage();
        return 0;
    }
    // Pictures come from the render module, which a headless run does not add, so the pair is
    // refused before an engine is made.
    if (options.headless && !options.pictures.empty()) {
        std::fprintf(stderr, "game: --screenshot-at needs a window (SDL_VIDEODRIVER=offscreen has one without a "
                             "display), not --headless\n");
        return 2;
    }
    std::error_code missing;
    if (options.dataDirGiven && !std::filesystem::is_directory(options.dataDir, missing)) {
        std::fprintf(stderr, "game: the data folder '%s' given with --data-dir is not a folder\n",
                     options.dataDir.c_str());
        return 2;
    }
    engine::EngineSettings settings;
    settings.headless = options.headless;
    // Headless implies the simulated clock, so such a run takes no frame length from real time.
    settings.simulatedClock = options.headless || options.simulatedClock;
    settings.dataPath = options.dataDir;
    settings.persistentDataPath = options.persistentDir.empty() ? DefaultPersistentDir() : options.persistentDir;
    engine::Engine engine(settings);
    WarnWithoutAssets(options.dataDir);
    if (!options.headless) {
        try {
            engine.AddModule<engine::render::RenderModule>();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "game: %s (try --headless, or SDL_VIDEODRIVER=offscreen)\n", error.what());
            return 1;
        }
    }

    auto& input = engine.AddModule<engine::input::InputModule>();
    input.LoadPlayerMapping();
    // Playing and recording are both set up before the first step, so that the first frame is
    // covered too.
    if (!options.inputScript.empty() && !input.PlayScript(options.inputScript)) {
        return 2;
    }
    if (!options.recordInput.empty() && !input.StartRecording(options.recordInput)) {
        return 2;
    }

    try {
        engine::Preferences::Open(settings.persistentDataPath);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "game: cannot open the save folder: %s\n", error.what());
        return 1;
    }
    content::RegisterScenes();
    if (!options.scene.empty() && !engine::SceneManager::IsRegistered(options.scene)) {
        std::fprintf(stderr, "game: there is no scene '%s'; the scenes are %s\n", options.scene.c_str(),
                     SceneNames().c_str());
        return 2;
    }
    if (!options.scene.empty()) {
        engine::SceneManager::LoadScene(options.scene);
    } else if (engine::SceneManager::sceneCountInBuildSettings() > 0) {
        engine::SceneManager::LoadScene(0);
    } else {
        engine::Log::Info("game: no scene is registered; running an empty scene");
    }

    // A windowed run is paced whether or not its swaps block, and its clocks advance by the paced
    // frames' real length.
    engine::FramePacer pacer;
    // Starts at zero, so the first frame of a run on the real clock has a length of 0 unless a
    // script gives one.
    double lastFrame = 0.0;
    engine::render::RenderModule* const render = engine::render::RenderModule::Find();
    CheckpointWriter pictures(options.pictures, "picture", &engine::render::ScreenCapture::WriteLastFrame);
    CheckpointWriter censuses(options.censuses, "census", &SceneCensus::Write);
    // Turns to 1 when a file fails or its time does not come before the end; the frames go on all
    // the same.
    int status = 0;
    // With a negative count the first test stays true, so the run goes on until a quit; --frames 0
    // runs no frame at all.
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        // A frame length from the input script goes before both clocks, so that a timeline plays
        // back with the lengths it gives. Without one, a simulated clock takes the fixed frameTime
        // and a real clock the length of the frame before.
        const std::optional<float> scripted = input.ScriptedFrameTime();
        const float step = scripted ? *scripted
                           : settings.simulatedClock ? settings.frameTime
                                                     : static_cast<float>(lastFrame);
        // The screenshot is the last frame shown, the immediate-mode GUI included: keep it from
        // the last frame on, or from the first when the run ends at a quit; the same for a picture due.
        const bool lastWanted =
            !options.screenshot.empty() && (options.frames < 0 || frame == options.frames - 1);
        if (render != nullptr) {
            // Must be set before the step whose frame is wanted. The game's clock advances by
            // scaled time, so a step of 0.02 at a time scale of 0.5 counts as 0.01 here.
            render->SetKeepLastFrame(lastWanted || pictures.DueSoon(step * engine::Time::timeScale()));
        }
        engine.Step(step);
        if (!pictures.WriteReached() || !censuses.WriteReached()) {
            status = 1;
        }
        // A simulated run is not paced here, since its steps do not come from lastFrame.
        if (!settings.simulatedClock) {
            lastFrame = pacer.EndFrame();
        }
        // Asked after the files are written, so the frame that quits can still get its picture or
        // census.
        if (engine.quitRequested()) {
            break;
        }
    }
    if (!pictures.AllWritten() || !censuses.AllWritten()) {
        status = 1;
    }
    // Done after the loop, so the file shows the last frame whether the run ended by its count or
    // by a quit.
    if (!options.screenshot.empty() && !engine::render::ScreenCapture::WriteLastFrame(options.screenshot)) {
        std::fprintf(stderr, "game: could not write the screenshot %s\n", options.screenshot.c_str());
        status = 1;
    }
    engine.Quit();
    return status;
}
