// The game scene killed outright (SIGKILL) at seeded moments while the player drives its car form and while
// the robot is mid-transformation, again and again on one save folder: after each kill the store opens
// intact, nothing is set aside, and every value the game had stored (money, experience, the level with
// its upgrade points, the bought items) is there, and the next game plays on with it.
//
// The game runs in a child process on the simulated clock with a script of desktop keys; rewards come in
// every frame through the game's own paths. The child reports on a pipe, after every frame and every
// reward, the stage it is in and what the store then holds. Its moments are those ends and every write the
// store is about to make to its files; the test draws one from a seeded sequence, and at that moment the
// child says so and waits to be killed, never by the clock: a kill lands between two frames, between two
// saves or between the pages of one, the same on every run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Preferences.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/transformer/Transformer.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/save/SaveTransaction.h"
#include "game/progression/items/ItemsManager.h"
#include "game/progression/shop/GameItem.h"
#include "game/progression/shop/ShopManager.h"
#include "game/progression/stats/LevelManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "tests/support/TempFolder.h"

namespace {

using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;
using Game::Shop::ShopManager;

// Return turns the robot into its car, W drives it north up the course, and Return turns it back into the
// robot where it stopped.
constexpr std::string_view kScript = R"(time 0.5
key down Return
time 0.55
key up Return
time 4.6
key down W
time 6.35
key up W
time 8.8
key down Return
time 8.85
key up Return
)";
// The script's last transformation is over well before this.
constexpr double kRunEnd = 12.6;

enum class Stage : int32_t { Other, Transforming, Driving };

constexpr size_t kMaxItems = 16;

// What the store holds of the player's progress.
struct Stored {
    int32_t money = 0;
    int32_t experience = 0;
    int32_t level = 0;
    int32_t upgradePoints = 0;
    // The bought-items table, as its two stored arrays.
    int32_t itemKeys = 0;
    int32_t itemValues = 0;
    int32_t ids[kMaxItems] = {};
    int32_t amounts[kMaxItems] = {};
};

// The child after a frame or a reward: what it has reached and what the store held then.
struct Report {
    int32_t frame = 0;
    double time = 0.0;
    Stage stage = Stage::Other;
    // Whether the store held nothing unsaved at the report, so that `stored` is what is on the disk.
    int32_t acknowledged = 0;
    int32_t loggedErrors = 0;
    // The child waits here for its kill.
    int32_t killHere = 0;
    Stored stored;
    // What the game plays on with.
    int32_t gameMoney = 0;
    int32_t gameLevel = 0;
};

int32_t StoredInt(std::string_view key) {
    if (!engine::Preferences::HasKey(std::string(BaseProfile::SerializationPrefix) + std::string(key))) return 0;
    return BaseProfile::ResolveValueWitoutDefault<int32_t>(key);
}

// An array as BaseProfile stores it, read without writing anything: its length, then as many elements as
// are stored from the start.
std::vector<int32_t> StoredArray(std::string_view key) {
    const int32_t length = StoredInt(std::string(key) + std::string(BaseProfile::ArrayLengthInteline));
    std::vector<int32_t> elements;
    for (int32_t i = 0; i < length; ++i) {
        const std::string element = std::string(key) + std::to_string(i);
        if (!engine::Preferences::HasKey(std::string(BaseProfile::SerializationPrefix) + element)) break;
        elements.push_back(StoredInt(element));
    }
    return elements;
}

// Needs the preferences open.
Stored ReadStored() {
    Stored stored;
    stored.money = StoredInt(PlayerInfoManager::SavedKey(PlayerInfoType::Money));
    stored.experience = StoredInt(PlayerInfoManager::SavedKey(PlayerInfoType::Experience));
    stored.level = StoredInt(PlayerInfoManager::SavedKey(PlayerInfoType::LvL));
    stored.upgradePoints = StoredInt(PlayerInfoManager::SavedKey(PlayerInfoType::UpgradePoints));
    const std::vector<int32_t> keys = StoredArray(ShopManager::BIKeysArrayName);
    const std::vector<int32_t> values = StoredArray(ShopManager::BIValuesArrayName);
    stored.itemKeys = static_cast<int32_t>(keys.size());
    stored.itemValues = static_cast<int32_t>(values.size());
    for (size_t i = 0; i < std::min(keys.size(), kMaxItems); ++i) {
        stored.ids[i] = keys[i];
        stored.amounts[i] = i < values.size() ? values[i] : 0;
    }
    return stored;
}

class ErrorCount : public engine::LogSink {
public:
    void Write(const engine::LogEntry& entry) override {
        if (entry.level == engine::LogLevel::Error) {
            ++count;
            last = entry.message;
        }
    }
    int32_t count = 0;
    std::string last;
};

// The rewards of a busy drive, through the paths the game's kills and scans take: money and experience
// (with its level-ups) every frame, and the catalogue's items one after another. `given` hears of each
// reward once it is stored.
class Rewards {
public:
    void Give(int frame, const std::function<void()>& given) {
        PlayerInfoManager::Instance().ChangeInfoValue(PlayerInfoType::Money, 1000, false);
        given();
        Game::Character::Stats::LevelManager::Instance().AddExperience(150, false);
        given();
        if (frame % 20 != 0) return;
        const auto* catalogue = Game::Items::ItemsManager::Instance();
        if (catalogue == nullptr || catalogue->Items.empty()) return;
        auto item = catalogue->Items.begin();
        std::advance(item, (frame / 20) % static_cast<int>(catalogue->Items.size()));
        if (!item->second) return;
        ShopManager::Give(*item->second, false);
        given();
    }
};

// Which stage the player's transformer is at; a car counts as driven while it moves.
class StageWatch {
public:
    explicit StageWatch(engine::Ref<Transformer> transformer) : transformer_(std::move(transformer)) {}

    Stage Current() {
        if (!transformer_) return Stage::Other;
        if (transformer_->IsTransformating()) return Stage::Transforming;
        const engine::Ref<engine::GameObject>& car = transformer_->Car();
        if (transformer_->CurrentForm() != TransformerForm::Car || !car) return Stage::Other;
        const engine::Vector3 at = car->transform().position();
        const bool moved = carAt_ && (at - *carAt_).magnitude() > 0.01f;
        carAt_ = at;
        framesStill_ = moved ? 0 : framesStill_ + 1;
        return framesStill_ < kStillFrames ? Stage::Driving : Stage::Other;
    }

private:
    // The car's body moves on the physics steps, which some frames go without.
    static constexpr int kStillFrames = 6;

    engine::Ref<Transformer> transformer_;
    std::optional<engine::Vector3> carAt_;
    int framesStill_ = kStillFrames;
};

// The store's writes as moments to be killed at: a file system of SQLite's over the default one that calls
// `before` ahead of every write, truncation and sync of a file the store opens, so that a kill can land
// inside a save, between the pages of a commit.
class WriteWatch {
public:
    static void Install(std::function<void()> before) {
        Before() = std::move(before);
        static sqlite3_vfs watched = Watched(*sqlite3_vfs_find(nullptr));
        sqlite3_vfs_register(&watched, 1);
    }

private:
    struct File {
        sqlite3_file base;
        // The default file system's file lives right after.
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static std::function<void()>& Before() {
        static std::function<void()> before;
        return before;
    }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->Real(); }
    static sqlite3_vfs* Under(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

    static sqlite3_vfs Watched(sqlite3_vfs& under) {
        sqlite3_vfs vfs = under;
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(File)) + under.szOsFile;
        vfs.zName = "kill-points";
        vfs.pAppData = &under;
        vfs.xOpen = [](sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* out) {
            File* watched = reinterpret_cast<File*>(file);
            watched->base.pMethods = nullptr;
            const int opened = Under(v)->xOpen(Under(v), name, watched->Real(), flags, out);
            if (watched->Real()->pMethods != nullptr) watched->base.pMethods = &Methods();
            return opened;
        };
        vfs.xDelete = [](sqlite3_vfs* v, const char* name, int sync) { return Under(v)->xDelete(Under(v), name, sync); };
        vfs.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return Under(v)->xAccess(Under(v), name, flags, out);
        };
        vfs.xFullPathname = [](sqlite3_vfs* v, const char* name, int size, char* out) {
            return Under(v)->xFullPathname(Under(v), name, size, out);
        };
        vfs.xDlOpen = [](sqlite3_vfs* v, const char* name) { return Under(v)->xDlOpen(Under(v), name); };
        vfs.xDlError = [](sqlite3_vfs* v, int size, char* out) { Under(v)->xDlError(Under(v), size, out); };
        vfs.xDlSym = [](sqlite3_vfs* v, void* handle, const char* symbol) {
            return Under(v)->xDlSym(Under(v), handle, symbol);
        };
        vfs.xDlClose = [](sqlite3_vfs* v, void* handle) { Under(v)->xDlClose(Under(v), handle); };
        vfs.xRandomness = [](sqlite3_vfs* v, int size, char* out) { return Under(v)->xRandomness(Under(v), size, out); };
        vfs.xSleep = [](sqlite3_vfs* v, int micro) { return Under(v)->xSleep(Under(v), micro); };
        vfs.xCurrentTime = [](sqlite3_vfs* v, double* out) { return Under(v)->xCurrentTime(Under(v), out); };
        vfs.xGetLastError = [](sqlite3_vfs* v, int size, char* out) { return Under(v)->xGetLastError(Under(v), size, out); };
        vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            return Under(v)->xCurrentTimeInt64(Under(v), out);
        };
        return vfs;
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
            m.xRead = [](sqlite3_file* f, void* out, int size, sqlite3_int64 at) {
                return Real(f)->pMethods->xRead(Real(f), out, size, at);
            };
            m.xWrite = [](sqlite3_file* f, const void* data, int size, sqlite3_int64 at) {
                Before()();
                return Real(f)->pMethods->xWrite(Real(f), data, size, at);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                Before()();
                return Real(f)->pMethods->xTruncate(Real(f), size);
            };
            m.xSync = [](sqlite3_file* f, int flags) {
                Before()();
                return Real(f)->pMethods->xSync(Real(f), flags);
            };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* out) { return Real(f)->pMethods->xFileSize(Real(f), out); };
            m.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
            m.xUnlock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            };
            m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int size, void** out) {
                return Real(f)->pMethods->xFetch(Real(f), at, size, out);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), at, p);
            };
            return m;
        }();
        return methods;
    }
};

// Where the test will kill the child: the `at`-th moment (a frame's end, a reward stored, a write of the
// store about to be made) at `stage`.
struct KillPoint {
    Stage stage = Stage::Other;
    int at = 0;
};

// The child's side of the pipes. It sends what the store holds at each frame's end and each reward; at the
// kill point it says so and waits there for the kill, so that the kill lands right there on every run.
class Reporter {
public:
    Reporter(int reports, int waitHere, KillPoint killPoint, std::shared_ptr<ErrorCount> errors)
        : reports_(reports), waitHere_(waitHere), killPoint_(killPoint), errors_(std::move(errors)) {}

    void Frame(int frame, Stage stage) {
        report_.frame = frame;
        report_.time = engine::Time::timeAsDouble();
        report_.stage = stage;
        Done();
    }

    // Once the frame's or a reward's saves are done: what the store holds.
    void Done() {
        report_.acknowledged = !engine::Preferences::Store().HasUnsavedChanges() && !SaveTransaction::Open();
        report_.stored = ReadStored();
        report_.gameMoney = PlayerInfoManager::Money();
        report_.gameLevel = PlayerInfoManager::Level();
        Send();
        report_.acknowledged = 0;
        Moment();
    }

    // Inside a save, before the store writes to its files.
    void Writing() { Moment(); }

private:
    void Moment() {
        if (report_.stage != killPoint_.stage || seen_++ != killPoint_.at) return;
        report_.killHere = 1;
        Send();
        char never = 0;
        [[maybe_unused]] const ssize_t closed = read(waitHere_, &never, 1);
        _exit(6);
    }

    void Send() {
        report_.loggedErrors = errors_->count;
        if (write(reports_, &report_, sizeof report_) != static_cast<ssize_t>(sizeof report_)) _exit(5);
    }

    int reports_;
    int waitHere_;
    KillPoint killPoint_;
    int seen_ = 0;
    std::shared_ptr<ErrorCount> errors_;
    Report report_;
};

// The game as a player starts it on the folder: the store opened, the game scene loaded, the script played,
// a report after every frame, every reward and before every write to the store; returns at the end of the
// script.
void PlayAndReport(const std::filesystem::path& folder, int reports, int waitHere, KillPoint killPoint) {
    engine::EngineSettings settings;
    settings.dataPath = ROBO_SOURCE_DIR;
    settings.persistentDataPath = folder.string();
    engine::Engine engine(settings);
    engine::Log::SetConsoleEnabled(false);
    const auto errors = std::make_shared<ErrorCount>();
    engine::Log::AddSink(errors);
    Reporter reporter(reports, waitHere, killPoint, errors);
    WriteWatch::Install([&reporter] { reporter.Writing(); });
    auto& input = engine.AddModule<engine::input::InputModule>();
    engine::Preferences::Open(folder);
    content::RegisterScenes();
    engine::SceneManager::LoadScene("Game");
    engine.RunFrames(2);
    std::string error;
    std::optional<engine::input::InputScript> script = engine::input::InputScript::Parse(kScript, error);
    if (!script) _exit(4);
    input.Play(std::move(*script));

    const auto* players = Game::Character::CharacterController::PlayerManager::Current();
    StageWatch stages(players && players->Player ? players->Player->GetComponent<Transformer>() : nullptr);
    Rewards rewards;
    for (int frame = 0; engine::Time::timeAsDouble() < kRunEnd; ++frame) {
        engine.Step();
        reporter.Frame(frame, stages.Current());
        rewards.Give(frame, [&reporter] { reporter.Done(); });
    }
}

[[noreturn]] void PlayUntilKilled(const std::filesystem::path& folder, int reports, int waitHere,
                                  KillPoint killPoint) {
    int status = 0;
    try {
        PlayAndReport(folder, reports, waitHere, killPoint);
    } catch (...) {
        status = 3;
    }
    // Straight out: the test process's state is not this process's to tear down.
    _exit(status);
}

const char* StageName(Stage stage) {
    return stage == Stage::Driving ? "driving" : stage == Stage::Transforming ? "mid-transformation" : "other";
}

// A game started, played and killed at its kill point.
struct KilledRun {
    // The last report the child wrote, and the first and the last whose values were on the disk.
    std::optional<Report> last;
    std::optional<Report> firstAcknowledged;
    std::optional<Report> lastAcknowledged;
    int acknowledgedReports = 0;
    bool killedInStage = false;
    bool killedBySignal = false;
};

KilledRun PlayAndKill(const std::filesystem::path& folder, KillPoint killPoint) {
    KilledRun run;
    int reports[2];
    int waitHere[2];
    if (pipe(reports) != 0) return run;
    if (pipe(waitHere) != 0) return run;
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        close(reports[0]);
        close(waitHere[1]);
        PlayUntilKilled(folder, reports[1], waitHere[0], killPoint);
    }
    close(reports[1]);
    close(waitHere[0]);
    Report report;
    while (read(reports[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
        run.last = report;
        if (report.killHere) {
            run.killedInStage = true;
            break;
        }
        if (report.acknowledged) {
            if (!run.firstAcknowledged) run.firstAcknowledged = report;
            run.lastAcknowledged = report;
            ++run.acknowledgedReports;
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(reports[0]);
    close(waitHere[1]);
    run.killedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return run;
}

// What a game finds when it starts on the folder after a kill, with what its start said.
struct Reopened {
    Stored stored;
    bool intact = false;
    std::vector<std::string> errors;
    std::vector<std::string> setAside;
};

class ErrorLines : public engine::LogSink {
public:
    void Write(const engine::LogEntry& entry) override {
        if (entry.level == engine::LogLevel::Error) lines.push_back(entry.message);
    }
    std::vector<std::string> lines;
};

Reopened Reopen(const std::filesystem::path& folder) {
    Reopened reopened;
    const auto errors = std::make_shared<ErrorLines>();
    engine::Log::AddSink(errors);
    engine::Preferences::Open(folder);
    engine::Log::RemoveSink(errors);
    reopened.errors = errors->lines;
    reopened.intact = engine::Preferences::Store().CheckIntegrity();
    reopened.stored = ReadStored();
    engine::Preferences::Close();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find("damaged") != std::string::npos) reopened.setAside.push_back(name);
    }
    return reopened;
}

// Every value of `acknowledged` is in `reopened`: the counters as high or higher (they only grow in this
// run), the level and experience no earlier, a level's upgrade point with it, each item at its amount.
void ExpectKept(const Stored& reopened, const Stored& acknowledged) {
    EXPECT_GE(reopened.money, acknowledged.money);
    EXPECT_GE(std::make_pair(reopened.level, reopened.experience),
              std::make_pair(acknowledged.level, acknowledged.experience))
        << "level " << reopened.level << " with " << reopened.experience << " experience, after level "
        << acknowledged.level << " with " << acknowledged.experience;
    EXPECT_EQ(reopened.upgradePoints, reopened.level - 1) << "a level stored without its upgrade point";
    EXPECT_EQ(reopened.itemKeys, reopened.itemValues) << "the bought items stored without their amounts";
    for (int32_t i = 0; i < std::min<int32_t>(acknowledged.itemKeys, kMaxItems); ++i) {
        const int32_t* end = reopened.ids + std::min<int32_t>(reopened.itemKeys, kMaxItems);
        const int32_t* found = std::find(reopened.ids, end, acknowledged.ids[i]);
        ASSERT_NE(found, end) << "item " << acknowledged.ids[i] << " is gone";
        EXPECT_GE(reopened.amounts[found - reopened.ids], acknowledged.amounts[i]) << "item " << acknowledged.ids[i];
    }
}

// Rounds of a game started on the same folder and killed at a seeded moment of `stage`, each drawn below
// `stageMoments`: one run has about 1,200 while the player drives and 2,400 mid-transformation, most of
// them before a write of the store.
void KillRepeatedly(Stage stage, uint32_t seed, int rounds, int stageMoments) {
    const test_support::TempFolder folder{"killed-game"};
    std::mt19937 moments(seed);
    std::optional<Stored> acknowledged;
    for (int round = 0; round < rounds; ++round) {
        const KillPoint killPoint{stage, static_cast<int>(moments() % static_cast<uint32_t>(stageMoments))};
        SCOPED_TRACE(std::string("seed ") + std::to_string(seed) + ", round " + std::to_string(round) +
                     ": killed at moment " + std::to_string(killPoint.at) + " " + StageName(stage));
        const std::optional<Stored> before = acknowledged;
        const KilledRun run = PlayAndKill(folder.path(), killPoint);
        ASSERT_TRUE(run.last) << "the game reported nothing";
        ASSERT_TRUE(run.killedInStage) << "the run ended at " << run.last->time << " s before its kill point";
        EXPECT_TRUE(run.killedBySignal);
        EXPECT_EQ(run.last->loggedErrors, 0) << "the game logged an error";
        ASSERT_TRUE(run.lastAcknowledged) << "nothing reached the disk";
        // Each frame and each reward ends with all of its values on the disk.
        EXPECT_GE(run.acknowledgedReports, run.last->frame * 3);
        if (before) {
            SCOPED_TRACE("what the game found at its start, and plays on with");
            ExpectKept(run.firstAcknowledged->stored, *before);
            EXPECT_EQ(run.firstAcknowledged->gameMoney, run.firstAcknowledged->stored.money);
            EXPECT_EQ(run.firstAcknowledged->gameLevel, run.firstAcknowledged->stored.level);
        }
        acknowledged = run.lastAcknowledged->stored;

        const Reopened reopened = Reopen(folder.path());
        EXPECT_TRUE(reopened.intact);
        EXPECT_TRUE(reopened.errors.empty()) << reopened.errors.front();
        EXPECT_TRUE(reopened.setAside.empty()) << reopened.setAside.front();
        ExpectKept(reopened.stored, *acknowledged);
        if (before) {
            EXPECT_GT(acknowledged->money, before->money) << "the round stored nothing";
        }
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(KilledGame, KillsWhileThePlayerDrivesLoseNothingStored) {
    KillRepeatedly(Stage::Driving, 20261227u, 6, 900);
}

TEST(KilledGame, KillsMidTransformationLoseNothingStored) {
    KillRepeatedly(Stage::Transforming, 7041u, 6, 1800);
}

}  // namespace
