// Where the game screen's panels stand against each other, as a player sees them: the in-game log's lines
// come below the car radio's panel, not over its station's name, and the weapons button and the ammunition
// counter cover none of the control panels' buttons nor the panels of the top of the screen, and the
// radio's panel shows each station's own logo beside its name rather than a blank square.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/sound/RadioManager.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace content::ui {
namespace {

engine::Ref<engine::ui::RectTransform> Panel(const char* name) {
    const engine::Ref<engine::GameObject> object = engine::GameObject::Find(name);
    return object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
}

TEST(GameScreen, TheLogsLinesStartBelowTheCarRadiosPanel) {
    game_test::GameSceneRun run;
    // Hidden until the player sits in a car: found through its manager.
    const auto manager = engine::Object::FindObjectOfType<Game::GlobalComponent::RadioManager>();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->RadioPanel);
    const auto radio = manager->RadioPanel->GetComponent<engine::ui::RectTransform>();
    const auto log = Panel("InGameLog");
    ASSERT_TRUE(radio);
    ASSERT_TRUE(log);
    // Corners: bottom left, top left, top right, bottom right; y grows upwards.
    const float radioBottom = radio->GetWorldCorners()[0].y;
    const float logTop = log->GetWorldCorners()[1].y;
    EXPECT_LE(logTop, radioBottom);
}

struct Box {
    std::string name;
    float left, bottom, right, top;
};

Box BoxOf(const engine::ui::RectTransform& rect, std::string name) {
    const auto corners = rect.GetWorldCorners();
    return {std::move(name), corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// Edges may touch.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

TEST(GameScreen, TheWeaponsButtonAndTheAmmoCounterCoverNoButtonNorPanel) {
    game_test::GameSceneRun run;
    // The control panel's opening has grown it to its whole size.
    run.RunUntil(2.0);
    const auto weapons = Panel("WeaponsButton");
    const auto ammo = Panel("AmmoText");
    ASSERT_TRUE(weapons);
    ASSERT_TRUE(ammo);
    const Box mine[] = {BoxOf(*weapons, "WeaponsButton"), BoxOf(*ammo, "AmmoText")};
    EXPECT_FALSE(Overlap(mine[0], mine[1]));

    // Every button of every control panel, shown or hidden: each panel's corner holds the form, get-in,
    // get-out, scan and robot buttons, which come and go with the body and the vehicle.
    std::vector<Box> others;
    const engine::Ref<engine::GameObject> controls = engine::GameObject::Find("Controls");
    ASSERT_TRUE(controls);
    for (const auto& button : controls->GetComponentsInChildren<engine::ui::Button>(true)) {
        const auto rect = button->GetComponent<engine::ui::RectTransform>();
        const auto parent = button->transform().parent();
        others.push_back(BoxOf(*rect, (parent ? parent->gameObject().name() + "/" : "") + button->gameObject().name()));
    }
    EXPECT_GT(others.size(), 20u);
    const auto manager = engine::Object::FindObjectOfType<Game::GlobalComponent::RadioManager>();
    ASSERT_TRUE(manager && manager->RadioPanel);
    others.push_back(BoxOf(*manager->RadioPanel->GetComponent<engine::ui::RectTransform>(), "RadioPanel"));
    const auto log = Panel("InGameLog");
    ASSERT_TRUE(log);
    others.push_back(BoxOf(*log, "InGameLog"));
    // The police warning's panel, hidden until the police come.
    const engine::Ref<engine::GameObject> danger = engine::GameObject::Find("DangerIndicator");
    const auto warning = danger ? danger->transform().Find("Panel") : nullptr;
    ASSERT_TRUE(warning);
    others.push_back(BoxOf(*warning->GetComponent<engine::ui::RectTransform>(), "DangerIndicator/Panel"));
    for (const Box& box : mine) {
        for (const Box& other : others)
            EXPECT_FALSE(Overlap(box, other)) << box.name << " covers " << other.name;
    }
}

TEST(GameScreen, TheRadioPanelShowsEachStationsOwnLogo) {
    game_test::GameSceneRun run;
    const auto radio = engine::Object::FindObjectOfType<Game::GlobalComponent::RadioManager>();
    ASSERT_TRUE(radio);
    ASSERT_TRUE(radio->RadioLogoImage);
    ASSERT_FALSE(radio->RadioStations.empty());
    std::set<const engine::ui::Sprite*> logos;
    for (const auto& station : radio->RadioStations) {
        EXPECT_TRUE(station.LogoSprite) << station.Name;
        logos.insert(station.LogoSprite.get());
    }
    EXPECT_EQ(logos.size(), radio->RadioStations.size()) << "one logo for each station";
    radio->EnableRadio();
    run.engine.Step();
    ASSERT_TRUE(radio->IsPlaying());
    const auto& tuned = radio->RadioStations[static_cast<size_t>(radio->CurrentRadioIndex())];
    EXPECT_EQ(radio->RadioLogoImage->sprite, tuned.LogoSprite);
    radio->DisableRadio();
}

}  // namespace
}  // namespace content::ui
