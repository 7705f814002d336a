/*
 * Checks how control panels are switched and what each switch does to the buttons, sticks and
 * virtual axes. One group of tests builds the game's real panels and drives them through the
 * static Controls calls, then looks at the manager's active panel, at which objects are shown and
 * at the axis values. The other group assembles a small manager from panels that count their
 * openings and closings, to test the switching rules and the search for the start panel. Several
 * fixtures bear the name of the class they test and hide it here, so the real classes are written
 * with their full scope.
 */
#include "game/core/controls/ControlsPanelManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "ControlsFixture.h"
#include "content/ui/ControlPanels.h"
#include "engine/anim/AnimatorController.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/RectTransform.h"
#include "game/core/controls/Controls.h"
#include "game/core/controls/MechControlPanel.h"
#include "game/core/controls/ParachuteControlPanel.h"
#include "game/core/controls/SubPanelsController.h"
#include "game/core/controls/TankControlPanel.h"
#include "tests/support/LoggedExceptions.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::input::VirtualInput;
using Game::GlobalComponent::ControlsType;
using Game::Vehicle::VehicleType;

// The game scene's panels at "UI/Canvas/Game/Controls", after their first frame.
class GamePanels : public controls_test::ControlsFixture {
protected:
    // The base fixture has already made the "Game" element by now, and the panels are built
    // beneath it.
    GamePanels() {
        content::ui::BuildControlPanels(game);
        // Past the start panel's fade-in, which scales it.
        engine.RunFor(0.5f);
    }
    static Game::GlobalComponent::ControlsPanelManager& Manager() {
        return Game::GlobalComponent::ControlsPanelManager::Instance();
    }
    // Needs an active panel; the reference is not checked.
    static ControlsType Open() { return Manager().activePanel->GetPanelType(); }
    // The path starts at the manager's own object. A hidden parent makes its children count as not
    // shown, and so does a path that leads nowhere, so a mistyped path would satisfy an
    // EXPECT_FALSE.
    static bool Shown(const std::string& path) {
        const Ref<engine::Transform> found = engine::MakeRef(Manager().transform()).Get()->Find(path);
        return found && found->gameObject().activeInHierarchy();
    }
};

class Controls : public GamePanels {};

TEST_F(Controls, OnlyOneControlHoldsAnAxisNameAcrossPanelSwitches) {
    // A subPanel of -1 switches by type alone, while 0 or more asks for that sub-panel. lookAxes
    // tells whether "Horizontal_R" should exist once the panel is open.
    struct Step {
        ControlsType type;
        int subPanel;
        bool lookAxes;
    };
    // The order puts panels that share the look axes next to each other, as with Tank, Copter and
    // Mech, and also passes through panels without them. The last step names no sub-panel, so
    // Character comes back with index 0, chosen five steps earlier, and the move stick is there
    // for the drag below.
    const Step steps[] = {
        {ControlsType::Car, -1, false},      {ControlsType::Character, 1, true}, {ControlsType::Moto, -1, false},
        {ControlsType::Bike, -1, false},     {ControlsType::Tank, -1, true},     {ControlsType::Copter, -1, true},
        {ControlsType::Mech, -1, true},      {ControlsType::Character, 0, true}, {ControlsType::Mech, -1, true},
        {ControlsType::Parachute, -1, true}, {ControlsType::Car, -1, false},     {ControlsType::Parachute, -1, true},
        {ControlsType::Character, -1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(ToString(step.type)) + " " + std::to_string(step.subPanel));
        if (step.subPanel < 0)
            Game::GlobalComponent::Controls::SetControlsByType(step.type);
        else
            Game::GlobalComponent::Controls::SetControlsSubPanel(step.type, step.subPanel);
        engine.RunFrames(2);
        EXPECT_EQ(Open(), step.type);
        EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
        EXPECT_EQ(VirtualInput::AxisExists("Horizontal_R"), step.lookAxes);
    }
    // The log collects from the fixture's start, so this one check covers every switch made in the
    // loop.
    EXPECT_EQ(WarningsContaining("is held already"), 0);

    // Back on foot, once the panel has faded in, the move stick at the lower left writes the move axes.
    engine.RunFor(0.5f);
    ASSERT_TRUE(Shown("Character/OnGroundControls/MoveJoystick"));
    Drag(0, Vector2(300, 300), Vector2(360, 380));
    // The drag is (60, 80) and 100 pixels count as a full 1.0, which gives 0.6 and 0.8.
    EXPECT_NEAR(Game::GlobalComponent::Controls::GetAxis("Horizontal"), 0.6f, 1e-4f);
    EXPECT_NEAR(Game::GlobalComponent::Controls::GetAxis("Vertical"), 0.8f, 1e-4f);
    Pointers().PointerUp(0, Vector2(360, 380));
    EXPECT_EQ(Game::GlobalComponent::Controls::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Controls, AVehicleTypeOpensThePanelOfItsKind) {
    struct Case {
        VehicleType vehicle;
        ControlsType panel;
    };
    // The last four vehicles have no panel of their own and are expected to end on the Character
    // panel.
    const Case cases[] = {
        {VehicleType::Car, ControlsType::Car},          {VehicleType::Motorbike, ControlsType::Moto},
        {VehicleType::Bicycle, ControlsType::Bike},     {VehicleType::Tank, ControlsType::Tank},
        {VehicleType::Copter, ControlsType::Copter},    {VehicleType::Mech, ControlsType::Mech},
        {VehicleType::None, ControlsType::Character},   {VehicleType::Any, ControlsType::Character},
        {VehicleType::Boat, ControlsType::Character},   {VehicleType::Plane, ControlsType::Character},
    };
    for (const Case& c : cases) {
        // Starting each case on foot keeps its result independent of the vehicle before it.
        Game::GlobalComponent::Controls::SetControlsByType(ControlsType::Character);
        Game::GlobalComponent::Controls::SetControlsByVehicle(c.vehicle);
        EXPECT_EQ(Open(), c.panel) << static_cast<int>(c.vehicle);
    }
}

TEST_F(Controls, AButtonPressIsSeenAsWentDownOnceHeldWhilePressedAndWentUpOnce) {
    // The reader counts in its own Update, so it must exist before the press to see the frame in
    // which the button goes down.
    const engine::Ref<controls_test::ButtonReader> reader = controls_test::ButtonReader::Add("Jump");
    ASSERT_TRUE(Shown("Character/OnGroundControls/Jump"));
    const Vector2 jump = Manager().GetControlPanel(ControlsType::Character)->Find("OnGroundControls/Jump")->GetComponent<engine::ui::RectTransform>()->screenPosition();

    Pointers().PointerDown(0, jump);
    engine.RunFrames(5);
    EXPECT_EQ(reader->downFrames, 1);
    EXPECT_EQ(reader->heldFrames, 5);
    EXPECT_EQ(reader->upFrames, 0);

    Pointers().PointerUp(0, jump);
    // The held count stays at 5, because the frame that sees the button go up no longer counts as
    // held.
    engine.RunFrames(5);
    EXPECT_EQ(reader->downFrames, 1);
    EXPECT_EQ(reader->heldFrames, 5);
    EXPECT_EQ(reader->upFrames, 1);
}

TEST_F(Controls, TheDesktopMappingWritesTheSameNamesAsTheSticks) {
    engine::input::VirtualInput::SetDeviceAxis("Horizontal", -1.0f);
    EXPECT_EQ(Game::GlobalComponent::Controls::GetAxis("Horizontal"), -1.0f) << "a key held while the stick rests";
    // The key is let go first, so that the value read next can only come from the stick.
    engine::input::VirtualInput::SetDeviceAxis("Horizontal", 0.0f);
    // A drag of 60 pixels to the right, out of 100 for full deflection, gives 0.6.
    Drag(0, Vector2(300, 300), Vector2(360, 300));
    EXPECT_NEAR(Game::GlobalComponent::Controls::GetAxis("Horizontal"), 0.6f, 1e-4f) << "the stick while no key is held";
}

class SubPanelsController : public GamePanels {};

TEST_F(SubPanelsController, TheFlyingSubPanelOpensFromAVehicleAndStaysChosenAcrossAVisit) {
    Game::GlobalComponent::Controls::SetControlsByType(ControlsType::Car);
    // Asking for a sub-panel also switches to the panel that owns it, here from Car to Character.
    Game::GlobalComponent::Controls::SetControlsSubPanel(ControlsType::Character, 1);
    EXPECT_EQ(Open(), ControlsType::Character);
    EXPECT_TRUE(Shown("Character/Flying"));
    EXPECT_FALSE(Shown("Character/OnFoot"));

    // Character has sub-panels 0 and 1, so index 2 is out of range and Flying stays open.
    Game::GlobalComponent::Controls::SetControlsSubPanel(ControlsType::Character, 2);
    EXPECT_TRUE(Shown("Character/Flying")) << "an index past the sub-panels is ignored";

    // The chosen index lives in the panel itself and survives being closed: after Tank, a plain
    // switch by type brings back index 1.
    Game::GlobalComponent::Controls::SetControlsByType(ControlsType::Tank);
    Game::GlobalComponent::Controls::SetControlsByType(ControlsType::Character);
    EXPECT_TRUE(Shown("Character/Flying"));
    EXPECT_EQ(Manager().activePanel.As<Game::GlobalComponent::SubPanelsController>()->currentPanelIndex, 1);
}

class TankControlPanel : public GamePanels {};

TEST_F(TankControlPanel, TheGetOutButtonComesBackOnlyIfShownAsThePanelOpens) {
    Game::GlobalComponent::Controls::SetControlsByType(ControlsType::Tank);
    EXPECT_TRUE(Shown("Tank/GetOutButton"));
    EXPECT_EQ(&Game::GlobalComponent::TankControlPanel::Instance(), Manager().activePanel.Get());
    engine.RunFor(2.0f);
    EXPECT_TRUE(Shown("Tank/GetOutButton"));

    // Leaving the tank hides the button, and the panel looks at the button's state as it opens.
    // The second visit finds it hidden and so does not bring it back.
    Game::GlobalComponent::Controls::SetControlsByType(ControlsType::Character);
    Game::GlobalComponent::Controls::SetControlsByType(ControlsType::Tank);
    // Longer than the 2 s of the first visit, so a button that came back late would be noticed
    // too.
    engine.RunFor(5.0f);
    EXPECT_FALSE(Shown("Tank/GetOutButton")) << "hidden when the panel last closed, so not shown this visit";
}

class ParachuteControlPanel : public GamePanels {};

TEST_F(ParachuteControlPanel, OpensWithItsMoveStickAndLookPadAndRegistersAsItWakes) {
    Game::GlobalComponent::Controls::SetControlsByType(ControlsType::Parachute);
    EXPECT_EQ(Open(), ControlsType::Parachute);
    EXPECT_EQ(&::ParachuteControlPanel::Instance(), Manager().activePanel.Get());
    EXPECT_TRUE(Shown("Parachute/MoveJoystick"));
    EXPECT_TRUE(Shown("Parachute/RotatePad"));
    EXPECT_TRUE(::ParachuteControlPanel::Instance().MoveJoystick->enabled());
    // Closing switches the stick and the pad off, but the panel stays registered, so Instance()
    // still answers.
    Game::GlobalComponent::Controls::SetControlsByType(ControlsType::Character);
    EXPECT_FALSE(::ParachuteControlPanel::Instance().MoveJoystick->enabled());
    EXPECT_FALSE(::ParachuteControlPanel::Instance().RotatePad->enabled());
}

class BikeControlPanel : public GamePanels {};

TEST_F(BikeControlPanel, TheGetOutButtonShowsOnceTheGetInAnimationHasPlayed) {
    // The button has to appear between 1 s and 2 s after opening, and closing has to hide it
    // again.
    for (const ControlsType type : {ControlsType::Moto, ControlsType::Mech}) {
        const std::string panel(ToString(type));
        Game::GlobalComponent::Controls::SetControlsByType(type);
        engine.RunFor(1.0f);
        EXPECT_FALSE(Shown(panel + "/GetOutButton")) << panel;
        engine.RunFor(1.0f);
        EXPECT_TRUE(Shown(panel + "/GetOutButton")) << panel;
        Game::GlobalComponent::Controls::SetControlsByType(ControlsType::Character);
        // Reads the button's own flag. Under a closed panel Shown() would be false whatever that
        // flag says, and so would prove nothing.
        EXPECT_FALSE(Manager().GetControlPanel(type)->Find("GetOutButton")->gameObject().activeSelf()) << panel;
    }
}

// A panel that counts how often it opens and closes.
class RecordingPanel : public Game::GlobalComponent::ControlPanel {
    ENGINE_COMPONENT(RecordingPanel)

public:
    int opens = 0;
    int closes = 0;
    void OnOpen() override { ++opens; }
    void OnClose() override { ++closes; }
};

// Gives a panel's Animator just the "Open" flag, which a switch sets to true on the newly opened
// panel, and a single state with no transitions.
std::shared_ptr<engine::anim::AnimatorController> PanelAnimator() {
    auto controller = std::make_shared<engine::anim::AnimatorController>("Panel");
    controller->AddParameter("Open", engine::anim::AnimatorControllerParameterType::Bool);
    controller->AddLayer("Base Layer").stateMachine.AddState("Shown");
    return controller;
}

// A manager with panels of the given types, the first of them opened at start.
class ControlsPanelManager : public controls_test::ControlsFixture {
protected:
    // Needs at least one type, because the first child becomes FirstOpen. Child order follows the
    // order of the types, which is what Panel(index) relies on.
    Ref<GameObject> Build(std::initializer_list<ControlsType> types) {
        Ref<engine::ui::RectTransform> controls = engine::ui::RectTransform::Create("Controls", game);
        root = engine::MakeRef(controls->gameObject());
        // The root stays inactive while it is put together, so tests can still change FirstOpen or
        // add groups before Start() activates it.
        root->SetActive(false);
        for (const ControlsType type : types) {
            Ref<engine::ui::RectTransform> panel =
                engine::ui::RectTransform::Create(std::string(ToString(type)), engine::MakeRef(controls->transform()));
            panel->gameObject().AddComponent<engine::anim::Animator>()->SetRuntimeAnimatorController(PanelAnimator());
            panel->gameObject().AddComponent<RecordingPanel>()->ControlsType = type;
        }
        mpm = root->AddComponent<MenuPanelManager>();
        mpm->FirstOpen = root->transform().GetChild(0).GetComponent<engine::anim::Animator>();
        return root;
    }
    // Adds the manager last and then activates the root, so the manager finds all panels in place.
    // The one step lets the start panel open before the test looks.
    Ref<Game::GlobalComponent::ControlsPanelManager> Start() {
        Ref<Game::GlobalComponent::ControlsPanelManager> manager =
            root->AddComponent<Game::GlobalComponent::ControlsPanelManager>();
        root->SetActive(true);
        engine.Step();
        return manager;
    }
    RecordingPanel& Panel(int index) const { return *root->transform().GetChild(index).GetComponent<RecordingPanel>(); }

    Ref<GameObject> root;
    Ref<MenuPanelManager> mpm;
};

TEST_F(ControlsPanelManager, SwitchingToTheOpenPanelChangesNothing) {
    Build({ControlsType::Character, ControlsType::Car});
    Ref<Game::GlobalComponent::ControlsPanelManager> manager = Start();
    ASSERT_EQ(Panel(0).opens, 1);

    // Character is open already, so the counts must stay at one opening and no closing.
    manager->SwitchPanel(ControlsType::Character);
    EXPECT_EQ(Panel(0).opens, 1);
    EXPECT_EQ(Panel(0).closes, 0);
    EXPECT_EQ(mpm->GetCurrentPanel(), Panel(0).GetPanelAnimator());

    manager->SwitchPanel(ControlsType::Car);
    EXPECT_EQ(Panel(0).closes, 1);
    EXPECT_EQ(Panel(1).opens, 1);
    // The old panel is switched off within the call itself; no frame has run since.
    EXPECT_FALSE(Panel(0).gameObject().activeSelf());
    EXPECT_TRUE(Panel(1).GetPanelAnimator()->GetBool("Open"));
}

TEST_F(ControlsPanelManager, AMissingOrTwiceUsedTypeFailsAndChangesNothing) {
    Build({ControlsType::Character, ControlsType::Car});
    Ref<Game::GlobalComponent::ControlsPanelManager> manager = Start();
    // Switching to a type with no panel only logs a warning, as does asking for its sub-panel,
    // hence the two warnings. GetControlPanel has nothing to return and throws instead.
    manager->SwitchPanel(ControlsType::Parachute);
    Game::GlobalComponent::Controls::SetControlsSubPanel(ControlsType::Parachute, 1);
    EXPECT_EQ(WarningsContaining("No control panel of type Parachute under UI/Canvas/Game/Controls"), 2);
    EXPECT_THROW(manager->GetControlPanel(ControlsType::Parachute), std::out_of_range);
    EXPECT_EQ(manager->activePanel->GetPanelType(), ControlsType::Character);
    EXPECT_EQ(Panel(0).closes, 0);

    // Now both panels claim Character. SetUpPanels must refuse and keep the earlier two entries; a
    // map refilled up to the clash would hold just one.
    Panel(1).ControlsType = ControlsType::Character;
    EXPECT_THROW(manager->SetUpPanels(), std::invalid_argument);
    EXPECT_EQ(manager->panels.size(), 2u);
}

TEST_F(ControlsPanelManager, TheStartPanelIsFoundThroughNestedFirstPanels) {
    Build({ControlsType::Character});
    // The first panel is a group whose own first panel is the control panel.
    Ref<engine::ui::RectTransform> group = engine::ui::RectTransform::Create("Group", engine::MakeRef(root->transform()));
    group->gameObject().AddComponent<engine::anim::Animator>();
    // The group has to take over the old FirstOpen before the next line replaces it. The chain
    // then runs from the root's manager to Group and on to the Character panel, which is still
    // child 0.
    group->gameObject().AddComponent<MenuPanelManager>()->FirstOpen = mpm->FirstOpen;
    mpm->FirstOpen = group->GetComponent<engine::anim::Animator>();
    EXPECT_EQ(Start()->activePanel.Get(), &Panel(0));
}

TEST_F(ControlsPanelManager, AStartChainWithoutAPanelIsReportedEvenWhenItLoops) {
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    Build({ControlsType::Character});
    // Plain gets an Animator but neither a control panel nor a panel manager, so the search has
    // nowhere to go from it.
    Ref<engine::ui::RectTransform> plain = engine::ui::RectTransform::Create("Plain", engine::MakeRef(root->transform()));
    mpm->FirstOpen = plain->gameObject().AddComponent<engine::anim::Animator>();
    // The failed search does not throw out of Start(); it shows only in the empty activePanel and
    // the logged warnings.
    Ref<Game::GlobalComponent::ControlsPanelManager> manager = Start();
    EXPECT_FALSE(manager->activePanel);
    EXPECT_EQ(WarningsContaining("Can't find ControlPanel component or MenuPanelManager"), 1);
    EXPECT_EQ(WarningsContaining("Check UI/Canvas/Game/Controls/Plain"), 1);

    // A group whose first panel is the group itself.
    Ref<MenuPanelManager> loop = plain->gameObject().AddComponent<MenuPanelManager>();
    // mpm->FirstOpen is Plain's own Animator, so Plain now leads back to itself. A search that did
    // not notice the repeat would never end.
    loop->FirstOpen = mpm->FirstOpen;
    EXPECT_THROW(manager->GetControlPanel(mpm), std::runtime_error);
}

// Builds no panels, only a bare engine. Earlier tests in the same process may have made these
// singletons, so this also needs Instance() to forget a panel once its engine is gone.
TEST(ControlPanelSingletons, AskingBeforeOneExistsThrowsWithItsName) {
    engine::Engine engine;
    // Each call is wrapped in a function so that it runs inside the try block below and not while
    // the table is built.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { Game::GlobalComponent::TankControlPanel::Instance(); }, "TankControlPanel is not initialized"},
        {[] { Game::GlobalComponent::MechControlPanel::Instance(); }, "MechControlPanel is not initialized"},
        {[] { ::ParachuteControlPanel::Instance(); }, "Parachute Panel is not initialized"},
        {[] { Game::GlobalComponent::ControlsPanelManager::Instance(); }, "ControlsPanelManager is not initialized"},
    };
    for (const auto& [ask, message] : cases) {
        try {
            ask();
            // Reached only if Instance() returned normally. An exception of a type other than
            // runtime_error passes the catch and fails the test as well.
            ADD_FAILURE() << "no error for " << message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

}  // namespace
