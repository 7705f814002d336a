/*
 * Checks when scene loads and unloads take effect and in what order the callbacks around them
 * come. The fixture registers two scenes whose builders each add an Announcer, and the Announcer
 * and the scene listeners all write into one global list, so a test can compare the whole sequence
 * at once. A load is requested first and carried out by the next engine step. The remaining tests
 * cover text assets found under the data folder and a scene listener that throws.
 */
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "tests/support/LoggedExceptions.h"

namespace engine {
namespace {

std::vector<std::string> g_events;

class Announcer : public Behaviour {
    ENGINE_COMPONENT(Announcer)
public:
    void Awake() override { g_events.push_back("Awake " + gameObject().scene().name()); }
    // Reads the scene's name during destruction, so the scene has to be still there when its
    // objects are destroyed.
    void OnDestroy() override { g_events.push_back("OnDestroy " + gameObject().scene().name()); }
};

class Scenes : public testing::Test {
protected:
    Scenes() {
        // The list is global and outlives a test, so what an earlier one left is dropped first.
        g_events.clear();
        // Registration order gives the build index: Menu is 0 and Game is 1, which the load by
        // number below relies on.
        for (const char* name : {"Menu", "Game"}) {
            SceneManager::RegisterScene(name, [](Scene& scene) {
                GameObject::Create(scene.name() + " root")->AddComponent<Announcer>();
            });
        }
        SceneManager::sceneUnloaded().Add([](Scene& scene) { g_events.push_back("unloaded " + scene.name()); });
        SceneManager::sceneLoaded().Add(
            [](Scene& scene, LoadSceneMode) { g_events.push_back("loaded " + scene.name()); });
    }
    Engine engine;
};

TEST_F(Scenes, ASingleLoadUnloadsTheOldScenesBeforeTheNewOneAwakes) {
    SceneManager::LoadScene("Menu");
    engine.Step();
    Ref<GameObject> survivor = GameObject::Create("survivor");
    Object::DontDestroyOnLoad(survivor);
    // Drops the events of the first load, so that the list holds the change from Menu to Game
    // alone.
    g_events.clear();

    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu") << "loads take effect at the end of the frame";
    engine.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"OnDestroy Menu", "unloaded Menu", "Awake Game", "loaded Game"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_TRUE(survivor);
    EXPECT_TRUE(GameObject::Find("survivor"));
    EXPECT_FALSE(GameObject::Find("Menu root"));
    // The load came at the end of the step and no frame has run since, so the level's clock is
    // still at 0.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
}

TEST_F(Scenes, AdditiveLoadsKeepTheActiveSceneAndUnloadByName) {
    SceneManager::LoadScene("Game");
    engine.Step();
    SceneManager::LoadScene("Menu", LoadSceneMode::Additive);
    engine.Step();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
    auto unload = SceneManager::UnloadSceneAsync("Menu");
    engine.Step();
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, AnUnknownSceneIsLoggedAndChangesNothing) {
    auto log = std::make_shared<MemoryLogSink>();
    Log::SetConsoleEnabled(false);
    Log::AddSink(log);
    SceneManager::LoadScene("Game");
    engine.Step();
    SceneManager::LoadScene("Nowhere");
    engine.Step();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Nowhere"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
    // A name can be registered once; the refused second attempt must leave the list of names as it
    // was.
    EXPECT_THROW(SceneManager::RegisterScene("Game", [](Scene&) {}), std::invalid_argument);
    EXPECT_EQ(SceneManager::RegisteredSceneNames(), (std::vector<std::string>{"Menu", "Game"}));
}

TEST(Resources, TextAssetsLoadByPathUnderTheDataFolder) {
    const std::string folder = testing::TempDir() + "resources-test";
    // The lookup path leaves out both the assets folder and the extension: Config/CarConfig stands
    // for assets/Config/CarConfig.json under the data path. The asset's name is just the last
    // part.
    ASSERT_TRUE(File::WriteAllText(folder + "/assets/Config/CarConfig.json", "{\"speed\":1}"));
    EngineSettings settings;
    settings.dataPath = folder;
    Engine engine(settings);
    EXPECT_EQ(Resources::LoadText("Config/CarConfig"), std::optional<std::string>("{\"speed\":1}"));
    EXPECT_EQ(Resources::LoadTextAsset("Config/CarConfig")->name, "CarConfig");
    EXPECT_FALSE(Resources::LoadText("Config/Missing"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(SceneManager, AThrowingSceneListenerIsLoggedAndTheOthersStillHear) {
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    Engine engine;
    auto log = std::make_shared<MemoryLogSink>();
    Log::SetConsoleEnabled(false);
    Log::AddSink(log);
    SceneManager::RegisterScene("Menu", [](Scene&) {});
    bool heard = false;
    // Added ahead of the listener that sets the flag, so a throw that ended the raise would leave
    // heard false.
    SceneManager::sceneLoaded().Add([](Scene&, LoadSceneMode) { throw std::runtime_error("listener broke"); });
    SceneManager::sceneLoaded().Add([&](Scene&, LoadSceneMode) { heard = true; });
    SceneManager::LoadScene("Menu");
    engine.Step();
    EXPECT_TRUE(heard);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "listener broke"));
}

}  // namespace
}  // namespace engine
