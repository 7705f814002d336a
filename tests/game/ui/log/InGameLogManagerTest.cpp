/*
 * Checks a log that turns game messages into coloured lines of text, queues them and shows each
 * for a limited time. Registering a message fills a line at once and puts it on the waiting list;
 * later frames move the lines one by one to the shown list and then off the screen. Lines come
 * from a pool of limited size, so the fixture makes the pool manager and the line's template
 * before the log. Waiting and showing both follow game time, which the tests advance in small
 * amounts around the expected moments.
 */
#include "game/ui/log/InGameLogManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/pool/PoolManager.h"

namespace {

using Game::GlobalComponent::MessageType;
using Log = Game::GlobalComponent::InGameLogManager;

class InGameLogManager : public testing::Test {
protected:
    InGameLogManager() {
        engine::GameObject::Create("PoolManager")->AddComponent<Game::GlobalComponent::PoolManager>();
        engine::Templates::Register("LogLine", [] {
            const auto line = engine::ui::RectTransform::Create("LogLine");
            line->gameObject().AddComponent<engine::ui::Text>();
            return engine::Ref<engine::GameObject>(line->gameObject());
        });
        const auto panel = engine::ui::RectTransform::Create("Log");
        log = panel->gameObject().AddComponent<Log>();
        log->TextSample = engine::Templates::Get("LogLine")->GetComponent<engine::ui::Text>();
        log->InGameLogPanel = engine::MakeRef(panel->transform());
        // Two lines appear at least 0.5 seconds apart and a line lives for 3 seconds. No frame
        // runs before these are set, and the times in the tests below are worked out from them.
        log->StartedShowTime = 0.5f;
        log->MessageLifeTime = 3.0f;
    }
    // Gives the texts from the oldest line to the newest. An inactive line is reported without
    // ending the loop, so the caller still gets the full list.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& line : log->ShownLines()) {
            EXPECT_TRUE(line->gameObject().activeSelf());
            texts.push_back(line->text());
        }
        return texts;
    }

    // Declared before the log reference, so it exists before the constructor body creates objects
    // and is destroyed after that reference.
    engine::Engine engine;
    engine::Ref<Log> log;
};

TEST_F(InGameLogManager, LinesTakeTheirKindsFormatAndColour) {
    struct Case {
        MessageType type;
        const char* text;
        const char* expected;
        engine::Color color;
    };
    // Every kind, its format filled with the sender's text, in its colour.
    const Case cases[] = {
        {MessageType::Money, "500", "500$", {0.8f, 1.0f, 0.8f}},
        {MessageType::HealthPack, "25% ", "+25% HP", {1.0f, 0.8f, 0.8f}},
        {MessageType::Item, "{1} braces", "{1} braces", {0.7f, 0.4f, 0.7f}},
        {MessageType::Bullets, "mm9", "mm9 ammo", {0.8f, 0.8f, 0.8f}},
        {MessageType::QuestItem, "Parcel", "Parcel", {0.8f, 0.8f, 1.0f}},
        {MessageType::QuestStart, "Escape", "'Escape' starting.", {1.0f, 1.0f, 0.8f}},
        {MessageType::QuestFinished, "Escape", "'Escape' complete!", {1.0f, 1.0f, 0.8f}},
        {MessageType::QuestFailed, "Escape", "'Escape' failed!", {1.0f, 0.0f, 0.0f}},
        {MessageType::SitInCar, "Taxi", "Taxi", {1.0f, 0.8f, 0.1f}},
        {MessageType::AddQuestTime, "30", "+30 seconds", {1.0f, 0.5f, 0.5f}},
        {MessageType::RadioName, "Rock FM", "Rock FM", {0.0f, 0.5f, 1.0f}},
        {MessageType::Energy, "20", "+20 stamina", {1.0f, 0.5f, 1.0f}},
        {MessageType::Experience, "100", "+100 EXP", {0.0f, 0.8f, 0.0f}},
        {MessageType::Gems, "3", "+3 Gems", {1.0f, 1.0f, 1.0f}},
        {MessageType::Collect, "2/10", "+2/10", {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // No frame runs in this loop, so every line stays on the waiting list and the last one
        // belongs to this row. The item row has braces in its text to show that a sender's text is
        // not read as a format itself.
        log->RegisterNewMessage(c.type, c.text);
        const auto& line = log->WaitingLines().back();
        EXPECT_EQ(line->text(), c.expected);
        EXPECT_EQ(line->color(), c.color) << c.expected;
        EXPECT_FALSE(line->gameObject().activeSelf());
        EXPECT_EQ(line->transform().parent(), log->InGameLogPanel);
    }
}

TEST_F(InGameLogManager, LinesShowOneBySpacingAtMostThreeAtOnceAndExpire) {
    // The spacing counts from the start of the game too.
    engine.RunFor(1.0f);
    for (const char* text : {"1", "2", "3", "4", "5"})
        log->RegisterNewMessage(MessageType::Gems, text);
    // A copy taken while all five lines wait, so that the loop at the end can still reach them
    // after they have left both lists.
    const std::vector<engine::Ref<engine::ui::Text>> lines = log->WaitingLines();
    engine.Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+1 Gems"}));
    engine.RunFor(0.45f);
    EXPECT_EQ(Shown().size(), 1u);
    engine.RunFor(0.1f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+1 Gems", "+2 Gems"}));
    engine.RunFor(1.0f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+2 Gems", "+3 Gems", "+4 Gems"}));
    EXPECT_EQ(log->WaitingLines().size(), 1u);

    // A paused game keeps its lines and shows no new one.
    engine::Time::SetTimeScale(0.0f);
    engine.RunFor(10.0f);
    EXPECT_EQ(Shown().size(), 3u);
    engine::Time::SetTimeScale(1.0f);

    engine.RunFor(0.6f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+3 Gems", "+4 Gems", "+5 Gems"}));
    // The last line shown stays its lifetime, then every line is gone.
    engine.RunFor(2.8f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+5 Gems"}));
    engine.RunFor(0.3f);
    EXPECT_TRUE(Shown().empty());
    for (const auto& line : lines)
        EXPECT_FALSE(line->gameObject().activeSelf()) << line->text() << " left the screen, back to its pool";
}

TEST_F(InGameLogManager, AFloodOfMessagesPastThePoolsLimitKeepsTheNewestWaiting) {
    // The line pool holds 100: the 150 messages of one frame wait on 100 lines, the oldest 50 given up.
    for (int i = 1; i <= 150; ++i)
        log->RegisterNewMessage(MessageType::Gems, std::to_string(i));
    const std::vector<engine::Ref<engine::ui::Text>> waiting = log->WaitingLines();
    ASSERT_EQ(waiting.size(), 100u);
    EXPECT_EQ(waiting.front()->text(), "+51 Gems");
    EXPECT_EQ(waiting.back()->text(), "+150 Gems");
    // The first line waits for the spacing from the start of the game, 0.5 seconds, and the second
    // is due at about 1.0, so exactly one line shows at 0.6.
    engine.RunFor(0.6f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+51 Gems"}));
}

TEST_F(InGameLogManager, AskingBeforeALogExistsThrows) {
    // Destroyed immediately, so the instance is gone before the call below without a frame in
    // between.
    engine::Object::DestroyImmediate(engine::Ref<engine::Object>(log->gameObject()));
    try {
        Log::Instance();
        // Reached when nothing was thrown; the failure is recorded and the test ends here.
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "InGameLogManager is not initialized");
    }
}

}  // namespace
