/*
 * Drives the panel manager through its two ways of changing panels, its click sound, the reset
 * buttons and quitting. The fixture starts the manager on a main panel, and each test then
 * compares the current panel with what is shown and with the "Open" flag. The two ways differ in
 * that flag: OpenPanel sets it, SwitchPanel leaves it false.
 */
#include "game/core/scenes/MenuPanelManager.h"

#include <gtest/gtest.h>

#include "game/core/save/BaseProfile.h"
#include "tests/game/core/scenes/MenuFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::anim::Animator;

// Hides the global class of the same name inside this namespace, so the component itself is
// reached as ::MenuPanelManager.
class MenuPanelManager : public MenuFixture {
protected:
    MenuPanelManager() {
        // The panels are member initialisers and exist already. The first one must be set before
        // the step below, in which the manager starts and opens it.
        panels->FirstOpen = main;
        engine.Step();
        // Silences anything the start may have played, so that a playing click later belongs to
        // the call under test.
        click->Stop();
    }

    Ref<Animator> main = MakePanel("Main");
    Ref<Animator> settings = MakePanel("Settings");
    Ref<Animator> levels = MakePanel("Levels");
};

TEST_F(MenuPanelManager, StartOpensTheFirstPanel) {
    EXPECT_EQ(panels->GetCurrentPanel(), main);
    EXPECT_TRUE(Shown(main));
    EXPECT_TRUE(Open(main));
    EXPECT_FALSE(Shown(settings));
}

TEST_F(MenuPanelManager, OpenPanelShowsOnePanelWithOpenSetAndClicks) {
    panels->OpenPanel(settings);
    EXPECT_EQ(panels->GetCurrentPanel(), settings);
    EXPECT_TRUE(Shown(settings));
    EXPECT_TRUE(Open(settings));
    EXPECT_FALSE(Shown(main));
    EXPECT_TRUE(click->isPlaying());

    // Half a second gives the animator time to get from the flag to its "Opened" state.
    engine.RunFor(0.5f);
    EXPECT_TRUE(settings->GetCurrentAnimatorStateInfo(0).IsName("Opened"));
}

TEST_F(MenuPanelManager, OpeningTheOpenPanelChangesNothingAndIsSilent) {
    panels->OpenPanel(main);
    EXPECT_EQ(panels->GetCurrentPanel(), main);
    EXPECT_TRUE(Shown(main));
    EXPECT_TRUE(Open(main));
    EXPECT_FALSE(click->isPlaying());
}

TEST_F(MenuPanelManager, SwitchPanelTogglesBetweenAPanelAndTheFirstOneWithOpenCleared) {
    panels->SwitchPanel(settings);
    EXPECT_EQ(panels->GetCurrentPanel(), settings);
    EXPECT_TRUE(Shown(settings));
    EXPECT_FALSE(Open(settings));
    EXPECT_FALSE(Shown(main));
    EXPECT_TRUE(click->isPlaying());

    // Asking for the panel that is already open goes back to the first one, so the same call both
    // opens and shuts it.
    panels->SwitchPanel(settings);
    EXPECT_EQ(panels->GetCurrentPanel(), main);
    EXPECT_TRUE(Shown(main));
    EXPECT_FALSE(Open(main));
    EXPECT_FALSE(Shown(settings));

    // From levels, a request for settings goes straight there; the first panel comes back only
    // when the request names the current panel.
    panels->SwitchPanel(levels);
    EXPECT_EQ(panels->GetCurrentPanel(), levels);
    panels->SwitchPanel(settings);
    EXPECT_EQ(panels->GetCurrentPanel(), settings);
    EXPECT_FALSE(Shown(levels));
}

TEST_F(MenuPanelManager, WithoutAnOpenPanelTheGivenOneIsOnlyOpened) {
    const Ref<Animator> other = MakePanel("Other");
    for (const bool viaSwitch : {false, true}) {
        SCOPED_TRACE(viaSwitch ? "SwitchPanel" : "OpenPanel");
        // Both passes share the panels, so the state is put back by hand: nothing current, main
        // shown, the other hidden.
        panels->_currentPanelAnimator = nullptr;
        main->gameObject().SetActive(true);
        other->gameObject().SetActive(false);
        viaSwitch ? panels->SwitchPanel(other) : panels->OpenPanel(other);
        EXPECT_EQ(panels->GetCurrentPanel(), other);
        EXPECT_TRUE(Shown(other));
        // With no current panel there is nothing to close, so main stays shown next to the new
        // one.
        EXPECT_TRUE(Shown(main));
    }
}

TEST_F(MenuPanelManager, AClickNeedsAnEnabledSourceOnAnActiveObject) {
    click->SetEnabled(false);
    panels->OpenPanel(settings);
    EXPECT_EQ(panels->GetCurrentPanel(), settings);
    EXPECT_FALSE(click->isPlaying());
}

TEST_F(MenuPanelManager, TheResetButtonsClearThePerGameOrAlsoThePlayersValues) {
    struct Case {
        bool hard;
        bool skipTrainingKept;
    };
    // Soft keeps SkipTraining and leaves no mark; hard clears it and stores "HardReset".
    // "NotFirstStarting" is present after both.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.hard ? "hard" : "soft");
        BaseProfile::SetSkipTraining(true);
        BaseProfile::StoreValue(true, "NotFirstStarting");
        c.hard ? panels->HardResetSaves() : panels->ResetSaves();
        EXPECT_EQ(Has("SkipTraining"), c.skipTrainingKept);
        EXPECT_TRUE(Has("NotFirstStarting"));
        EXPECT_EQ(Has("HardReset"), c.hard);
        // Removes the mark the hard reset leaves, so that no pass can inherit it from another.
        BaseProfile::ClearValue("HardReset");
    }
}

TEST_F(MenuPanelManager, ExitApplicationQuits) {
    panels->ExitApplication();
    engine.Step();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace game_test
