/*
 * Checks how keys, mouse and pad become named axes and buttons, and how the table behind that is
 * read, written and replaced. The play tests queue raw events, step the engine once and then read
 * the result through the static VirtualInput calls, so events must be queued before the step that
 * should see them. The parsing tests need no engine: they hand text to DesktopMapping and inspect
 * the bindings or the error. The file tests work in temporary folders and catch the log to see
 * what was reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/File.h"
#include "engine/input/DesktopMapping.h"
#include "engine/input/VirtualInput.h"
#include "HostileFiles.h"
#include "InputTestSupport.h"

namespace engine::input {
namespace {

using testing::InputFixture;
using testing::Key;
using testing::Pad;
using Type = InputEventType;

class DesktopMappingTest : public ::testing::Test, public InputFixture {
protected:
    // Runs one engine step with the given events. Called without events it still advances a frame,
    // which is how the tests see a one-frame edge end or a held button stay down.
    void Frame(std::vector<InputEvent> events = {}) {
        input.Queue(events);
        engine.Step();
    }
};

TEST_F(DesktopMappingTest, KeysAndSticksWriteTheVirtualAxes) {
    Frame({Key(Type::KeyDown, KeyCode::D)});
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 1.0f);
    Frame({Key(Type::KeyDown, KeyCode::A)});
    // Both held: the first source of the largest size wins.
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 1.0f);
    Frame({Key(Type::KeyUp, KeyCode::D)});
    // With D up, A is the only key still held and its -1 comes through. While both were held the
    // values were not added, which would have given 0.
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), -1.0f);
    Frame({Key(Type::KeyUp, KeyCode::A)});
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);

    struct Case {
        float stick;
        float expected;
    };
    // The default dead zone is 0.2; the rest of the range is rescaled to 0..1.
    for (const Case c : {Case{0.1f, 0.0f}, Case{0.6f, 0.5f}, Case{1.0f, 1.0f}, Case{-0.6f, -0.5f}}) {
        // Beyond the dead zone the size is (|stick| - 0.2) / 0.8 with the sign kept: 0.6 gives 0.4
        // / 0.8 = 0.5 and -0.6 gives -0.5. The value 0.1 lies inside the zone and gives 0. The
        // keys were released above, so the stick alone decides the axis.
        Frame({Pad(Type::PadAxis, static_cast<int>(GamepadAxis::LeftY), c.stick)});
        EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), c.expected, 1e-6f) << c.stick;
    }
}

TEST_F(DesktopMappingTest, TheMouseMotionWritesTheMouseAxesIntoTheRegistry) {
    InputEvent move;
    move.type = Type::MouseMove;
    move.position = {10, 10};
    // The default table scales motion by 0.1, so 20 and -10 read as 2 and -1.
    move.delta = {20, -10};
    Frame({move});
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse Y"), -1.0f);
    // Motion belongs to the frame it arrived in; a frame without a move event must read 0 rather
    // than repeat the last delta.
    Frame();
    EXPECT_EQ(VirtualInput::GetAxis("Mouse X"), 0.0f);
}

TEST_F(DesktopMappingTest, ButtonsArePressedAndReleasedOnTheirEdges) {
    Frame({Key(Type::KeyDown, KeyCode::Space)});
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    // A second source of the same button held and released does not release it.
    Frame({Pad(Type::PadButtonDown, static_cast<int>(GamepadButton::A))});
    Frame({Pad(Type::PadButtonUp, static_cast<int>(GamepadButton::A))});
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    EXPECT_FALSE(VirtualInput::GetButtonUp("Jump"));
    // Space is the last source still held, so its release is the edge that lets the button go. In
    // that frame GetButtonUp is already true and GetButton already false.
    Frame({Key(Type::KeyUp, KeyCode::Space)});
    EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));

    // A tap within one frame still reaches the game as went down.
    Frame({Key(Type::KeyDown, KeyCode::B), Key(Type::KeyUp, KeyCode::B)});
    // Both edges are reported in the same frame. Looking only at the key's state at the end of the
    // step would miss the tap, since the key is up again by then.
    EXPECT_TRUE(VirtualInput::GetButtonDown("SuperKick"));
    EXPECT_TRUE(VirtualInput::GetButtonUp("SuperKick"));
    Frame();
    EXPECT_FALSE(VirtualInput::GetButtonDown("SuperKick"));

    // A trigger is a button when pressed past half.
    Frame({Pad(Type::PadAxis, static_cast<int>(GamepadAxis::RightTrigger), 0.9f)});
    EXPECT_TRUE(VirtualInput::GetButtonDown("Fire"));
}

TEST_F(DesktopMappingTest, WhereThePointerIsLockedToPlayOnlyItsLockedPressesFire) {
    const auto down = Key(Type::KeyDown, KeyCode::Mouse0);
    const auto up = Key(Type::KeyUp, KeyCode::Mouse0);
    input.mapping().mouseButtonsNeedLockedPointer = true;

    // A click of the free pointer, and the same press held on after the pointer locks, are not play.
    Frame({down});
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    input.SetCursorLocked(true);
    // Two frames pass after locking, so a late pickup of the held button would show as well as an
    // immediate one.
    Frame();
    Frame();
    EXPECT_FALSE(VirtualInput::GetButton("Fire")) << "the click that locked the pointer";
    Frame({up});
    // The press never reached the game, so its release must not either: an up edge without a down
    // edge would be unpaired.
    EXPECT_FALSE(VirtualInput::GetButtonUp("Fire"));

    // A press with the pointer locked fires, and lets go when the pointer goes free under it.
    Frame({down});
    EXPECT_TRUE(VirtualInput::GetButtonDown("Fire"));
    Frame();
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    // No mouse release is queued here. Unlocking alone has to end the press, or the button would
    // stay down while the pointer is free.
    input.SetCursorLocked(false);
    Frame();
    EXPECT_TRUE(VirtualInput::GetButtonUp("Fire"));
    input.SetCursorLocked(true);
    Frame();
    EXPECT_FALSE(VirtualInput::GetButton("Fire")) << "locking again does not pick the held button up";
    // Lets the physical button go, so the next down event counts as a new press and not as the one
    // blocked above.
    Frame({up});

    // A click made and let go within one locked frame is still a shot; keys are not held back.
    Frame({down, up});
    // By the end of this step the button is no longer held, so the shot has to come from the press
    // event and the lock at that time, not from the held state.
    EXPECT_TRUE(VirtualInput::GetButtonDown("Fire"));
    EXPECT_TRUE(VirtualInput::GetButtonUp("Fire"));
    input.SetCursorLocked(false);
    Frame({Key(Type::KeyDown, KeyCode::F)});
    EXPECT_TRUE(VirtualInput::GetButtonDown("Fire")) << "F fires whatever the pointer does";
}

TEST_F(DesktopMappingTest, WithoutThatRuleTheFreePointersButtonsPlay) {
    // A scene that does not lock the pointer aims with the right button as ever.
    Frame({Key(Type::KeyDown, KeyCode::Mouse1)});
    // The flag is untouched in this fixture so far, which shows that it is off by default.
    EXPECT_TRUE(VirtualInput::GetButtonDown("Aim"));
    Frame({Key(Type::KeyUp, KeyCode::Mouse1)});
    EXPECT_TRUE(VirtualInput::GetButtonUp("Aim"));

    // The rule is the scene's, not the table's: a new table keeps it.
    input.mapping().mouseButtonsNeedLockedPointer = true;
    // Default() carries the flag as off, yet SetMapping has to carry over the value already in
    // force. Code that swaps tables therefore need not set the rule again.
    input.SetMapping(DesktopMapping::Default());
    EXPECT_TRUE(input.mapping().mouseButtonsNeedLockedPointer);
    Frame({Key(Type::KeyDown, KeyCode::Mouse1)});
    EXPECT_FALSE(VirtualInput::GetButton("Aim"));
}

TEST_F(DesktopMappingTest, TheDefaultTableWritesEveryNameTheGameReads) {
    const DesktopMapping mapping = DesktopMapping::Default();
    // Looks for an exact name in one section, so a name listed under axes does not count as a
    // button.
    auto has = [](const std::vector<DesktopMapping::Binding>& bindings, const std::string& name) {
        for (const auto& binding : bindings) {
            if (binding.name == name) {
                return true;
            }
        }
        return false;
    };
    for (const char* axis : {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R", "Lean", "Vertical_Heli", "Radio",
                             "Mouse X", "Mouse Y", "Horizontal_Map", "Vertical_Map", "MapZoom"}) {
        EXPECT_TRUE(has(mapping.axes, axis)) << axis;
    }
    for (const char* button : {"Reset", "Aim", "Fire", "Fire2", "Crouch", "Walk", "Jump", "Sprint", "Jab", "Cross",
                               "ShootRope", "Fly", "Action", "TurnLeft", "TurnRight", "SuperKick", "Reload",
                               "Weapon1", "Weapon2", "Weapon3", "Weapon4", "Weapon5", "Weapon6", "Weapon7", "Weapon8",
                               "Weapon9", "Weapon10", "Weapon11"}) {
        EXPECT_TRUE(has(mapping.buttons, button)) << button;
    }
}

TEST_F(DesktopMappingTest, TheWeaponKeysAndButtonsShareNoInputWithAnyOtherName) {
    const DesktopMapping mapping = DesktopMapping::Default();
    // A name counts as a weapon line by its prefix, so a new binding whose name starts with Weapon
    // falls under this check without a change here.
    const auto isWeaponLine = [](const std::string& name) { return name == "Reload" || name.starts_with("Weapon"); };
    // Both sections are searched because a weapon key that also moved an axis would clash just as
    // much as one shared with another button.
    for (const auto* section : {&mapping.axes, &mapping.buttons}) {
        for (const auto& other : *section) {
            // Weapon lines are skipped on this side, otherwise each would be compared with itself
            // and fail. Sharing among the weapon lines is therefore not tested.
            if (isWeaponLine(other.name)) {
                continue;
            }
            for (const auto& weapon : mapping.buttons) {
                if (!isWeaponLine(weapon.name)) {
                    continue;
                }
                for (const auto& mine : weapon.sources) {
                    for (const auto& theirs : other.sources) {
                        // An input is identified by kind and code together; the same code under a
                        // different kind is a different input.
                        EXPECT_FALSE(mine.kind == theirs.kind && mine.code == theirs.code)
                            << weapon.name << " and " << other.name << " share " << mine.text;
                    }
                }
            }
        }
    }

    // The number keys pick the slots from the first; R and the pad's Start reload.
    Frame({Key(Type::KeyDown, KeyCode::Alpha3)});
    EXPECT_TRUE(VirtualInput::GetButtonDown("Weapon3"));
    Frame({Key(Type::KeyUp, KeyCode::Alpha3), Pad(Type::PadButtonDown, static_cast<int>(GamepadButton::Start))});
    EXPECT_TRUE(VirtualInput::GetButtonDown("Reload"));
}

TEST(DesktopMapping, ParsesTheTableAndRejectsWhatIsNotOne) {
    std::string error;
    // The leading minus and the *50 combine into one scale of -50, and the name between them may
    // contain a space. The second source has neither.
    const auto mapping = DesktopMapping::Parse(R"({"axes": {"Zoom": ["-Mouse ScrollWheel*50", "PadRightX"]}})", error);
    ASSERT_TRUE(mapping) << error;
    const DesktopMapping defaults = DesktopMapping::Default();
    ASSERT_EQ(mapping->axes.size(), defaults.axes.size() + 1) << "a new name joins the defaults";
    // New names are added after the defaults, so the last entry is the one from the text.
    const DesktopMapping::Binding& zoom = mapping->axes.back();
    EXPECT_EQ(zoom.name, "Zoom");
    EXPECT_EQ(zoom.sources[0].kind, DesktopMapping::Source::Kind::MouseAxis);
    EXPECT_FLOAT_EQ(zoom.sources[0].scale, -50.0f);
    EXPECT_EQ(zoom.sources[1].kind, DesktopMapping::Source::Kind::PadAxis);
    // The section the file leaves out keeps the default.
    EXPECT_EQ(mapping->buttons.size(), defaults.buttons.size());

    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text is paired with a part of the message it must produce, so a refusal for the wrong
    // reason fails too. A multiplier that is not a number makes the whole input unknown, and text
    // cut off midway is reported like text that is no object.
    for (const Case c : {Case{"[1, 2]", "not a JSON object"}, Case{"{\"axes\": {\"H\": [\"Nope\"]}}", "unknown input"},
                         Case{"{\"axes\": {\"H\": \"D\"}}", "must be a list"},
                         Case{"{\"buttons\": {\"J\": [\"Space*x\"]}}", "unknown input"},
                         Case{"{\"deadZone\": 1.5}", "deadZone"}, Case{"{\"axes\": {", "not a JSON object"},
                         Case{"{\"axes\": {\"Zoom\xff\": [\"J\"]}}", "not UTF-8"}}) {
        // Cleared for each case so that a message left by the one before cannot satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(DesktopMapping::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

TEST(DesktopMapping, RefusesDeepNestingAndKeepsTheLastListOfANameGivenTwice) {
    for (const size_t depth : {size_t{40}, size_t{3000}, size_t{50000}}) {
        SCOPED_TRACE(depth);
        const std::string deep = R"({"axes": {"H": )" + std::string(depth, '[') + std::string(depth, ']') + "}}";
        std::string error;
        EXPECT_FALSE(DesktopMapping::Parse(deep, error));
        // Each depth must be refused by the nesting limit itself. A reader that called itself once
        // per bracket could run out of stack on the deepest text before it reported anything.
        EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    }
    // Brackets inside names and inputs are text, not nesting.
    std::string error;
    // The name is 100 opening brackets followed by an escaped quote. A depth count that took that
    // quote for the end of the name would lose track of what is text and what is structure.
    const std::string brackets = "{\"axes\": {\"" + std::string(100, '[') + "\\\"\": [\"D\"]}}";
    ASSERT_TRUE(DesktopMapping::Parse(brackets, error)) << error;

    const auto twice = DesktopMapping::Parse(R"({"buttons": {"Dash": ["Space"], "Fire": ["F"], "Dash": ["J", "K"]}})", error);
    ASSERT_TRUE(twice) << error;
    // Only Dash is new, and its two lists make one entry. Fire is a default name and replaces its
    // own entry, so the count grows by exactly one.
    ASSERT_EQ(twice->buttons.size(), DesktopMapping::Default().buttons.size() + 1);
    EXPECT_EQ(twice->buttons.back().name, "Dash");
    ASSERT_EQ(twice->buttons.back().sources.size(), 2u);
    EXPECT_EQ(twice->buttons.back().sources[0].text, "J");
}

// A file written before a name existed lacks it: the name plays its default. A name the file gives keeps
// only the file's inputs, and an empty list takes the name off every input.
TEST(DesktopMapping, NamesAFileLeavesOutKeepTheirDefaults) {
    std::string error;
    const auto mapping = DesktopMapping::Parse(R"({"buttons": {"Jump": ["J"], "Fire": []}})", error);
    ASSERT_TRUE(mapping) << error;
    // Returns a pointer into the parsed table, or null when the name is absent. Each lookup is
    // asserted first because the lines after it dereference the result.
    const auto find = [&](std::string_view name) -> const DesktopMapping::Binding* {
        for (const auto& binding : mapping->buttons) {
            if (binding.name == name) return &binding;
        }
        return nullptr;
    };
    ASSERT_TRUE(find("Reload"));
    EXPECT_EQ(find("Reload")->sources[0].text, "R");
    ASSERT_TRUE(find("Jump"));
    ASSERT_EQ(find("Jump")->sources.size(), 1u);
    EXPECT_EQ(find("Jump")->sources[0].text, "J");
    ASSERT_TRUE(find("Fire"));
    // An empty list keeps the binding with no sources. Dropping the entry would make it look like
    // a name the file left out, which gets its default back.
    EXPECT_TRUE(find("Fire")->sources.empty());
    // Jump and Fire replace their default entries instead of being added beside them, so the count
    // does not change.
    EXPECT_EQ(mapping->buttons.size(), DesktopMapping::Default().buttons.size());
}

TEST(DesktopMapping, ItsTextReadsBackAsTheSameTable) {
    const DesktopMapping mapping = DesktopMapping::Default();
    std::string error;
    const auto again = DesktopMapping::Parse(mapping.ToJson(), error);
    ASSERT_TRUE(again) << error;
    // Asserted, not just expected, because the loop below indexes both lists with the same
    // counter. Comparing by position also checks that the order survives.
    ASSERT_EQ(again->axes.size(), mapping.axes.size());
    for (size_t i = 0; i < mapping.axes.size(); ++i) {
        EXPECT_EQ(again->axes[i].name, mapping.axes[i].name);
        EXPECT_EQ(again->axes[i].sources.size(), mapping.axes[i].sources.size());
    }
    EXPECT_EQ(again->buttons.size(), mapping.buttons.size());
}

// Gives each test an empty folder for the player's file and a sink that keeps log lines in memory.
// The destructor detaches the sink and deletes the folder, so neither reaches the next test.
class DesktopMappingFile : public ::testing::Test {
protected:
    DesktopMappingFile() {
        // The running test's name is part of the path, so tests of this fixture do not share a
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("input_mapping_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; an old mapping file would defeat
        // the test that starts without one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Log::SetConsoleEnabled(false);
        Log::AddSink(log);
    }
    ~DesktopMappingFile() override {
        Log::RemoveSink(log);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    // Created by its initialiser before the constructor body runs, where it is already handed to
    // the log.
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
};

TEST_F(DesktopMappingFile, APlayerWithoutAFileGetsTheDefaultOneToEdit) {
    EngineSettings settings;
    // Set before the engine is built from these settings; this folder is where the input module
    // looks for InputMapping.json.
    settings.persistentDataPath = folder.string();
    Engine engine(settings);
    auto& input = engine.AddModule<InputModule>();
    // No file exists yet, so this call writes one, and the text must match DefaultText exactly.
    input.LoadPlayerMapping();
    const auto written = File::ReadAllText((folder / "InputMapping.json").string());
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, DesktopMapping::DefaultText());

    // The player moves jumping to J.
    ASSERT_TRUE(File::WriteAllText((folder / "InputMapping.json").string(), R"({"buttons": {"Jump": ["J"]}})"));
    // The edited file takes effect through this second load.
    input.LoadPlayerMapping();
    input.Queue(testing::Key(InputEventType::KeyDown, KeyCode::J));
    engine.Step();
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    // The axes kept their defaults.
    input.Queue(testing::Key(InputEventType::KeyDown, KeyCode::W));
    engine.Step();
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 1.0f);
}

TEST_F(DesktopMappingFile, ABrokenFileIsLoggedAndTheDefaultsPlay) {
    // Text that cannot be parsed must not cost the player their controls or their file: the load
    // warns, returns the defaults and does not write over it.
    ASSERT_TRUE(File::WriteAllText((folder / "InputMapping.json").string(), "{ not json"));
    const DesktopMapping mapping = DesktopMapping::LoadOrCreate((folder / "InputMapping.json").string());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "InputMapping.json"));
    EXPECT_EQ(mapping.axes.size(), DesktopMapping::Default().axes.size());
    // The player's file is left as it was.
    EXPECT_EQ(*File::ReadAllText((folder / "InputMapping.json").string()), "{ not json");
}

TEST_F(DesktopMappingFile, WhatIsNoRegularFileOrPastTheSizeIsLoggedLeftAloneAndTheDefaultsPlay) {
    // A second folder holds the awkward files, apart from the fixture's own. The size limit is
    // passed along so that the set can include a file larger than the loader accepts.
    const test_support::TempFolder hostile("input-mapping");
    for (const testing::HostileFile& file : testing::HostileFiles(hostile, DesktopMapping::kMaxFileBytes)) {
        // Emptied for each file, so that a warning about an earlier one cannot pass for this one.
        log->Clear();
        const DesktopMapping mapping = DesktopMapping::LoadOrCreate(file.path);
        // The warning must give the path followed by the specific reason, which tells a refusal
        // for the file's kind from one for its size.
        EXPECT_TRUE(log->Contains(LogLevel::Warning, file.path + " " + file.reason)) << file.name;
        EXPECT_EQ(mapping.axes.size(), DesktopMapping::Default().axes.size()) << file.name;
    }
    // Both entries must still be what they were. Writing the default table in their place, as
    // happens for a missing file, would have turned them into regular files.
    EXPECT_TRUE(std::filesystem::is_symlink(hostile.path() / "zero"));
    EXPECT_TRUE(std::filesystem::is_fifo(hostile.path() / "fifo"));
}

}  // namespace
}  // namespace engine::input
