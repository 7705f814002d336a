/*
 * Steps a player's death sequence frame by frame and checks its order and timing: the dead panel,
 * a first fade, the typed message, a wait, a second fade, then the cleared save and the scene
 * reload. The fixture wires one manager to its own panel, image and text objects and registers a
 * small scene that leaves an object named Reloaded as its mark. Most tests start the sequence with
 * OnPlayerDie or a lethal hit, advance it with RunUntil, and read alpha, text and engine time at
 * the frame where something changes. The table of death causes needs no scene.
 */
#include "game/character/player/PlayerDieManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/scenes/LoadSceneController.h"
#include "game/core/scenes/MenuPanelManager.h"
#include "tests/game/character/player/PlayerFixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using Game::Character::CharacterController::PlayerDieManager;
using DethType = SuicideAchievment::DethType;

class PlayerDieManagerTest : public PlayerFixture {
protected:
    PlayerDieManagerTest() {
        engine::SceneManager::RegisterScene("Game", [](engine::Scene&) { GameObject::Create("Reloaded"); });
        const auto holder = GameObject::Create("PlayerDieManager");
        // The holder stays inactive while its components are added and wired, so they first become
        // active with the links, the loader and the settings in place.
        holder->SetActive(false);
        panels = holder->AddComponent<MenuPanelManager>();
        reload = holder->AddComponent<LoadSceneController>();
        reload->SceneToLoad = Constants::Scenes::Game;
        deaths = holder->AddComponent<PlayerDieManager>();
        const auto panel = GameObject::Create("DeadPanel");
        panel->SetActive(false);
        deaths->LoadSceneController = reload;
        deaths->Links = {panels, panel->AddComponent<engine::anim::Animator>(),
                         GameObject::Create("BlackScreen")->AddComponent<engine::ui::Image>(),
                         GameObject::Create("DeadMessage")->AddComponent<engine::ui::Text>(),
                         GameObject::Create("BlackScreen2")->AddComponent<engine::ui::Image>()};
        deaths->Links.BlackScreen->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        deaths->Links.BlackScreen2->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        // With these numbers the first fade goes 0.25, 0.5, the two letters take 0.2 s each, the
        // wait takes 1 s, and the second fade goes 0.5, 1.0.
        deaths->BlackScreenLevel = 0.5f;
        deaths->FadeSpeed = 0.25f;
        deaths->DeadMessage = "AB";
        deaths->TextTypingDelay = 0.2f;
        deaths->WaitingTime = 1.0f;
        deaths->PlayerDiedEvent.Add([this](float time) { diedAt.push_back(time); });
        holder->SetActive(true);
    }

    float Alpha(const Ref<engine::ui::Image>& image) const { return image->color().a; }
    bool Reloaded() const { return static_cast<bool>(GameObject::Find("Reloaded")); }

    // Frames until the condition holds (or the sequence has long ended); the time it came to hold.
    template <typename Condition>
    double RunUntil(Condition condition, int maxFrames = 1200) {
        // The condition is tested before each step, so one that already holds costs no frame.
        // Running out of frames returns a time as well, so callers check the state themselves
        // afterwards.
        for (int i = 0; i < maxFrames && !condition(); ++i)
            engine.Step();
        return engine::Time::time();
    }

    Ref<MenuPanelManager> panels;
    Ref<LoadSceneController> reload;
    Ref<PlayerDieManager> deaths;
    // One entry for each time the event fires, so its size counts the sequences started.
    std::vector<float> diedAt;
};

TEST_F(PlayerDieManagerTest, TheSequenceRunsItsStepsInOrderThenClearsTheGameAndLoadsTheSceneAgain) {
    Put("Glock", "true");
    Frames(1);
    const double start = engine::Time::time();
    deaths->OnPlayerDie();
    EXPECT_TRUE(deaths->DeadEventTriggered());
    ASSERT_EQ(diedAt.size(), 1u);
    EXPECT_FLOAT_EQ(diedAt.front(), static_cast<float>(start));
    EXPECT_EQ(panels->GetCurrentPanel(), deaths->Links.DeadPanel) << "the dead panel opens at once";
    EXPECT_TRUE(deaths->Links.DeadPanel->gameObject().activeSelf());

    deaths->OnPlayerDie();
    EXPECT_EQ(diedAt.size(), 1u) << "a second death during the sequence starts nothing";

    const auto black = deaths->Links.BlackScreen;
    const auto text = deaths->Links.DeadMessageText;
    const auto black2 = deaths->Links.BlackScreen2;
    // No frame has run since OnPlayerDie, so the first fade step is taken inside that call: 0 +
    // 0.25. The next frame brings 0.5, which is the level, well within the two frames allowed
    // below.
    EXPECT_FLOAT_EQ(Alpha(black), 0.25f) << "the first fade adds FadeSpeed a frame";
    const double faded = RunUntil([&] { return Alpha(black) >= 0.5f; });
    EXPECT_FLOAT_EQ(Alpha(black), 0.5f);
    EXPECT_LE(faded - start, 2.0 / 60.0 + 1e-6);
    EXPECT_EQ(text->text(), "A") << "typing starts when the fade is done";
    const double second = RunUntil([&] { return text->text() == "AB"; });
    EXPECT_NEAR(second - faded, 0.2, 1.0 / 60.0 + 1e-6);
    EXPECT_FLOAT_EQ(Alpha(black2), 0.0f);
    // RunUntil stops at the first frame with any alpha, so the value read below is exactly one
    // step of the second fade: 2 * 0.25 = 0.5.
    const double fading = RunUntil([&] { return Alpha(black2) > 0.0f; });
    EXPECT_NEAR(fading - second, 0.2 + 1.0, 2.0 / 60.0 + 1e-6) << "the last wait of the typing, then WaitingTime";
    EXPECT_FLOAT_EQ(Alpha(black2), 0.5f) << "the second fade runs at twice the speed";
    // Checked while the second fade is still under way, which shows that the clearing and the
    // reload both wait for a later step.
    EXPECT_TRUE(Has("Glock"));
    EXPECT_FALSE(Reloaded());

    RunUntil([&] { return Reloaded(); });
    EXPECT_TRUE(Reloaded()) << "the scene is loaded again";
    EXPECT_FALSE(Has("Glock")) << "the per-game save is cleared first";
}

TEST_F(PlayerDieManagerTest, FadesEndWhateverTheirSettings) {
    struct Case {
        float speed;
        float level;
    };
    // A speed of 0 or -1 could never reach the level by adding, a level of 2 lies beyond full
    // alpha, and steps of 0.3 pass 1.0 on the fourth (1.2), so the end value has to be capped.
    for (const Case c : {Case{0.0f, 0.8f}, Case{-1.0f, 0.8f}, Case{0.1f, 2.0f}, Case{0.3f, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.level));
        deaths->Links.BlackScreen->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        deaths->Links.BlackScreen2->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        deaths->FadeSpeed = c.speed;
        deaths->BlackScreenLevel = c.level;
        // Without a loader the scene stays, so the same manager can run the next case once its
        // flag has dropped.
        deaths->LoadSceneController = nullptr;
        deaths->OnPlayerDie();
        RunUntil([&] { return !deaths->DeadEventTriggered(); }, 600);
        EXPECT_FALSE(deaths->DeadEventTriggered()) << "the sequence reaches its end";
        EXPECT_FLOAT_EQ(Alpha(deaths->Links.BlackScreen), std::min(c.level, 1.0f));
        EXPECT_FLOAT_EQ(Alpha(deaths->Links.BlackScreen2), 1.0f);
    }
}

TEST_F(PlayerDieManagerTest, AnEmptyMessageGoesFromTheFirstFadeToTheWait) {
    deaths->DeadMessage.clear();
    // One step of 1.0 passes the level of 0.5 at once, so nearly all the time measured is
    // WaitingTime. A single typing delay of 0.2 s would already break the two-frame tolerance.
    deaths->FadeSpeed = 1.0f;
    deaths->LoadSceneController = nullptr;
    const double start = engine::Time::time();
    deaths->OnPlayerDie();
    const double fading = RunUntil([&] { return Alpha(deaths->Links.BlackScreen2) > 0.0f; });
    EXPECT_NEAR(fading - start, 1.0, 2.0 / 60.0 + 1e-6);
}

TEST(PlayerDieManagerCause, TheDeathCauseFollowsTheLastHitAndAVehicleOverridesIt) {
    struct Case {
        DamageType last;
        bool inCar;
        DethType cause;
    };
    // The last two rows repeat Water and Bullet with inCar set, so only the vehicle can account
    // for their different cause.
    const Case cases[] = {
        {DamageType::Water, false, DethType::Drowing},      {DamageType::Explosion, false, DethType::Explosion},
        {DamageType::Collision, false, DethType::Falling},  {DamageType::Bullet, false, DethType::Shooting},
        {DamageType::MeleeHit, false, DethType::None},      {DamageType::Instant, false, DethType::None},
        {DamageType::Water, true, DethType::CarAccident},   {DamageType::Bullet, true, DethType::CarAccident},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerDieManager::DeathCause(c.last, c.inCar), c.cause) << static_cast<int>(c.last);
}

TEST_F(PlayerDieManagerTest, ADeathInAVehicleIsACarAccidentAndLeavesTheBodyToTheExit) {
    const Ref<Player> body = AddPlayer(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f});
    AddGround(0.0f);
    Frames(2);
    deaths->LoadSceneController = nullptr;
    // Only the flag is set and no vehicle exists, which is enough to send the death down the
    // vehicle path.
    interactions->inVehicle = true;
    body->OnHit(DamageType::Water, nullptr, 2.0f * body->Health.Max, {}, {}, 0.0f);
    EXPECT_TRUE(body->IsDead());
    EXPECT_TRUE(deaths->DeadEventTriggered());
    EXPECT_FALSE(deaths->dieInCar) << "the sequence has taken the flag as the cause";
    // On this path the body must not make a ragdoll itself, or the exit from the vehicle would add
    // a second one.
    EXPECT_FALSE(body->CurrentRagdoll());
}

}  // namespace
}  // namespace game_test
