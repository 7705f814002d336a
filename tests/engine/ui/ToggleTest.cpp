/*
 * Checks when toggles notify their listeners and how a ToggleGroup keeps its members consistent.
 * Both tests append each callback to a list and compare it after setters, clicks or group changes.
 * State carries over from one step to the next, so the order of the steps matters.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {
namespace {

using test::Click;
using test::TransformOf;

TEST(Toggle, NotifiesOnlyOnRealChanges) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Toggle> toggle = DefaultControls::CreateToggle(TransformOf(canvas), "Toggle", "sound");
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    toggle->SetIsOn(true);
    EXPECT_TRUE(heard.empty()) << "it starts on";
    toggle->SetIsOn(false);
    toggle->SetIsOn(false);
    // Turned on silently, so the list holds just the one change to off, and the click below has
    // something to turn off.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->graphic->enabled()) << "the checkmark shows the state, notified or not";

    Click(static_cast<Vector2>(toggle->transform().position()));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->graphic->enabled());
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));

    toggle->SetInteractable(false);
    Click(static_cast<Vector2>(toggle->transform().position()));
    EXPECT_FALSE(toggle->isOn()) << "a toggle that is not interactable ignores clicks";
}

TEST(Toggle, AGroupKeepsOneOnAndTellsEveryChange) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<ToggleGroup> group = canvas->gameObject().AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> toggles;
    std::vector<std::string> heard;
    for (const char* name : {"A", "B", "C"}) {
        Ref<Toggle> toggle = DefaultControls::CreateToggle(TransformOf(canvas), name, name);
        // Only A starts on. This comes before joining the group and adding the listener, so the
        // initial state is not recorded.
        toggle->SetIsOnWithoutNotify(std::string(name) == "A");
        toggle->SetGroup(group);
        // name is captured by value because the loop variable changes; it points to a string
        // literal, which outlives the loop.
        toggle->onValueChanged.AddListener(
            [&heard, name](bool on) { heard.push_back(std::string(name) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }

    toggles[1]->SetIsOn(true);
    // The toggle being switched off reports before the one switched on.
    EXPECT_EQ(heard, (std::vector<std::string>{"A-", "B+"}));
    EXPECT_EQ(group->ActiveToggles().size(), 1u);

    heard.clear();
    toggles[1]->SetIsOn(false);
    EXPECT_TRUE(toggles[1]->isOn()) << "the last toggle on stays on";
    EXPECT_TRUE(heard.empty());

    group->allowSwitchOff = true;
    toggles[1]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(heard, std::vector<std::string>{"B-"});

    toggles[2]->SetIsOnWithoutNotify(true);
    // Turning A on turns C off without an event, so B- is still the only entry.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[2]->isOn()) << "setting without notifying still keeps the group valid";
    EXPECT_EQ(heard, std::vector<std::string>{"B-"});
}

}  // namespace
}  // namespace engine::ui
