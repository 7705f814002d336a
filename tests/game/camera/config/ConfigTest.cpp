/*
 * Exercises the camera's presets: named sets of typed parameters, of which one is current, with
 * timed blends from one to the next. Configs are made as components, changed through setters or
 * JSON text, and advanced by stepping the engine. A getter with only a parameter name reads the
 * current, possibly blended value, while one with a preset name in front reads that preset's
 * stored value. Loading is checked through the values kept and the warnings logged. The last tests
 * take the parameter types and the ordered container by themselves, without an engine.
 */
#include "game/camera/config/Config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <memory>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonValue.h"
#include "game/camera/config/ConfigDocument.h"
#include "game/core/save/PalmoraSerializier.h"
#include "game/camera/config/CarConfig.h"
#include "game/camera/config/CollisionConfig.h"
#include "game/camera/config/EmptyConfig.h"
#include "game/camera/config/ThirdPersonConfig.h"
#include "game/camera/config/ThirdPersonConfigGIANT.h"

namespace {

using engine::GameObject;
using engine::Ref;
using namespace Game::Character::Config;

// The fixture's name hides the config class inside its tests, so that class is written with its
// full namespace there.
class Config : public testing::Test {
protected:
    template <class C>
    Ref<C> Make() {
        // Each call creates a new object, so two configs in one test share nothing through their
        // owner.
        return GameObject::Create("Mode")->AddComponent<C>();
    }

    static std::vector<std::string> PresetNames(const Game::Character::Config::Config& config) {
        std::vector<std::string> names;
        // Taken in the container's own order, so comparing the lists also checks the order in
        // which presets were added.
        for (const auto& [name, unused] : config.Params)
            names.push_back(name);
        return names;
    }

    std::string TempFile(const std::string& name) const {
        const auto folder = std::filesystem::path(testing::TempDir()) / "camera-config";
        // Does nothing if the folder is already there. Files from an earlier run may still exist,
        // so a test should write a file before reading it.
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }

    engine::Engine engine;
};

TEST_F(Config, BuiltInTablesWithoutAnyText) {
    const auto third = Make<ThirdPersonConfig>();
    EXPECT_EQ(PresetNames(*third),
              (std::vector<std::string>{"Default", "Crouch", "Aim", "Sprint", "Ragdoll", "MeleeAim",
                                        "WallClimb", "BigFoot", "MechSpider", "SuperFly", "SuperFlySprint",
                                        "SuperFlyNearWalls"}));
    EXPECT_EQ(third->GetCurrentMode(), "Default");
    EXPECT_EQ(third->GetFloat("Distance"), 2.0f);
    // Reads a preset that is not current, which works without switching to it.
    EXPECT_EQ(third->GetFloat("SuperFlyNearWalls", "RotationYMin"), -50.0f);
    EXPECT_EQ(Make<ThirdPersonConfigGIANT>()->GetFloat("Distance"), 10.0f);

    const auto collision = Make<CollisionConfig>();
    EXPECT_EQ(collision->GetSelection("CollisionAlgorithm"), "Simple");
    EXPECT_EQ(collision->GetString("IgnoreCollisionTag"), "Player");
    collision->SetSelection("Default", "CollisionAlgorithm", std::string_view("Spherical"));
    EXPECT_EQ(collision->GetSelection("Default", "CollisionAlgorithm"), "Spherical");
    // "Cubic" is not among the options, so the call changes nothing and the earlier choice stays.
    collision->SetSelection("Default", "CollisionAlgorithm", std::string_view("Cubic"));
    EXPECT_EQ(collision->GetSelection("Default", "CollisionAlgorithm"), "Spherical");

    // Missing names give neutral values.
    EXPECT_EQ(third->GetFloat("Nope", "FOV"), -1.0f);
    EXPECT_EQ(third->GetFloatMax("Default", "Nope"), -1.0f);
    EXPECT_EQ(third->GetVector2("Default", "Nope").x, 0.0f);
    EXPECT_FALSE(collision->GetSelection("Default", "Nope"));
    // The getter for current values is stricter: a name held as another kind throws here, while
    // the same mistake with a preset name gives -1.
    EXPECT_THROW(third->GetFloat("Orthographic"), std::logic_error);
    // A name held as another kind reads as missing.
    EXPECT_EQ(third->GetFloat("Default", "Orthographic"), -1.0f);
    EXPECT_TRUE(third->IsBool("Orthographic"));
    EXPECT_FALSE(third->IsBool("Distance"));
}

TEST_F(Config, PresetsOwnTheirParameters) {
    const auto config = Make<ThirdPersonConfig>();
    // "Aim" and "MeleeAim" start with the same 40, so a parameter object shared between them would
    // show up as 30 in both. The current value stays at that of "Default".
    config->SetFloat("Aim", "FOV", 30.0f);
    EXPECT_EQ(config->GetFloat("MeleeAim", "FOV"), 40.0f);
    EXPECT_EQ(config->GetFloat("Aim", "FOV"), 30.0f);
    EXPECT_EQ(config->GetFloat("FOV"), 60.0f);
}

TEST_F(Config, ASwitchBlendsOverItsTimeAndASecondSwitchStartsFromTheBlend) {
    const auto config = Make<ThirdPersonConfig>();
    // An unknown name and the preset that is already current are both refused with false, so the
    // callback has nothing to count yet.
    EXPECT_FALSE(config->SetCameraMode("Defaul"));
    EXPECT_FALSE(config->SetCameraMode("Default"));
    int transits = 0;
    config->TransitCallback.Add([&transits](const std::string&, float) { ++transits; });
    ASSERT_TRUE(config->SetCameraMode("Aim"));
    engine.Step(0.125f);
    // Half of the 0.25 s has passed, yet the blend stands at 0.625 of the way and not at a half:
    // 60 - 20 * 0.625 = 47.5.
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 47.5f);
    EXPECT_EQ(transits, 1);
    // The owning mode asks again in the same frame: the blend advances once.
    config->UpdateTransition();
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 47.5f);

    ASSERT_TRUE(config->SetCameraMode("Default"));
    engine.Step(0.125f);
    // The second switch starts from 47.5 and not from 40. The way back to 60 is 12.5, of which
    // 0.625 is done, giving 55.3125.
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 47.5f + 12.5f * 0.625f);
    engine.Step(0.125f);
    EXPECT_EQ(config->GetFloat("FOV"), 60.0f);
    // Two switches give two calls in all, however many steps each blend took.
    EXPECT_EQ(transits, 2);

    // Once arrived, a change to the current preset shows in the next step.
    config->SetFloat("Default", "FOV", 70.0f);
    // No switch is running any more, yet the step still carries the preset's new value over into
    // the current one.
    engine.Step();
    EXPECT_EQ(config->GetFloat("FOV"), 70.0f);
}

TEST_F(Config, TheBlendIsBoundOnceASwitchAndANameMissingFromTheGoalIsReportedThen) {
    const auto config = Make<ThirdPersonConfig>();
    // Leaves the goal preset without a parameter that the current values have, so the blend has
    // nothing to move it towards.
    ASSERT_TRUE(config->Params.Find("Aim")->Erase("Distance"));
    const float distance = config->GetFloat("Distance");
    const auto log = std::make_shared<engine::MemoryLogSink>();
    // Added just before the switch and removed after the last step, so the count covers the whole
    // blend and nothing else.
    engine::Log::AddSink(log);
    ASSERT_TRUE(config->SetCameraMode("Aim"));
    // Three steps make 0.375 s, more than the 0.25 s of the blend. A report repeated in each step
    // would give three warnings instead of one.
    engine.Step(0.125f);
    engine.Step(0.125f);
    engine.Step(0.125f);
    engine::Log::RemoveSink(log);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains("'Distance' is missing from the preset 'Aim'"));
    EXPECT_EQ(config->GetFloat("Distance"), distance) << "the missing name keeps its current value";
    EXPECT_EQ(config->GetFloat("FOV"), 40.0f) << "the others arrive";

    // Values replaced in the goal after the bind, and a name added to it, show in the next steps.
    config->SetVector3("Aim", "TargetOffset", engine::Vector3(1.0f, 2.0f, 3.0f));
    config->SetFloat("Aim", "FOV", 35.0f);
    (*config->Params.Find("Aim"))["Distance"] = std::make_shared<Game::Character::Config::Config::RangeParam>(5.0f, 0.0f, 10.0f);
    // The blend is over, so the replaced values and the returned name arrive whole in one step.
    engine.Step(0.125f);
    EXPECT_EQ(config->GetFloat("FOV"), 35.0f);
    EXPECT_EQ(config->GetVector3("TargetOffset"), engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(config->GetFloat("Distance"), 5.0f);
}

TEST_F(Config, FlagsTakeTheTargetAtOnceAndANameWithoutATimeArrivesAtOnce) {
    const auto collision = Make<CollisionConfig>();
    // A new preset gets a transition time of its own and parameters that can be set right away.
    collision->AddMode("Tight");
    EXPECT_EQ(collision->Transitions["Tight"], 0.25f);
    collision->SetString("Tight", "IgnoreCollisionTag", "Enemy");
    collision->SetFloat("Tight", "MinDistance", 2.0f);
    // With a step of zero as well, elapsed time divided by transition time would be 0 / 0, so this
    // case must be handled before any division.
    collision->Transitions["Tight"] = 0.0f;
    collision->SetCameraMode("Tight");
    // A zero time in a zero step: the target, not a division by zero.
    engine.Step(0.0f);
    EXPECT_EQ(collision->GetString("IgnoreCollisionTag"), "Enemy");
    EXPECT_EQ(collision->GetFloat("MinDistance"), 2.0f);

    // The preset is the current one at this moment; both its parameters and its transition time
    // are removed.
    collision->DeleteMode("Tight");
    EXPECT_FALSE(collision->Params.Contains("Tight"));
    EXPECT_FALSE(collision->Transitions.Contains("Tight"));
}

TEST_F(Config, TheTextRoundTripsWithItsKindTags) {
    const auto config = Make<CarConfig>();
    // One number, one flag and one transition time are moved away from their built-in values, so
    // finding them in the copy means they came through the file.
    config->SetFloat("Helicopter", "Distance", 6.5f);
    config->SetBool("Bike", "AutoReset", false);
    config->Transitions["Tank"] = 1.5f;
    const std::string file = TempFile("CarConfig.json");
    config->Serialize(file);
    const std::string text = engine::File::ReadAllText(file).value();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this piece.
    EXPECT_EQ(text.rfind(R"({"Default":{"FOV":{"$content":[{"$content":"Range","$type":"System.String"},)"
                         R"({"$content":60.0,"$type":"System.Single"},)",
                         0),
              0u);
    // The times are written in the order of the presets, and the type tag comes after the last
    // entry.
    EXPECT_NE(text.find(R"("Transitions":{"Default":0.25,"Bike":0.25,"Tank":1.5,"Helicopter":0.25,)"
                        R"("$type":"System.Collections.Generic.Dictionary`2[System.String,System.Single]"})"),
              std::string::npos);

    // A new config begins with the built-in values, so the changed ones can reach it only through
    // the text.
    const auto copy = Make<CarConfig>();
    copy->Deserialize(file);
    EXPECT_EQ(PresetNames(*copy), PresetNames(*config));
    EXPECT_EQ(copy->GetFloat("Helicopter", "Distance"), 6.5f);
    EXPECT_FALSE(copy->GetBool("Bike", "AutoReset"));
    EXPECT_EQ(copy->Transitions["Tank"], 1.5f);

    // One preset: no transition times.
    const auto empty = Make<EmptyConfig>();
    const std::string single = TempFile("EmptyConfig.json");
    empty->Serialize(single);
    // With a single preset there is nothing to switch to, and the whole section is left out of the
    // text.
    EXPECT_EQ(engine::File::ReadAllText(single).value().find("Transitions"), std::string::npos);
}

TEST_F(Config, ATextOnlyOverlaysAndNeedsItsTags) {
    const auto config = Make<ThirdPersonConfig>();
    const std::string untagged = TempFile("untagged.json");
    // Well-formed JSON, but without the type tags: the 10 in it must not reach the preset.
    engine::File::WriteAllText(untagged, R"({"Default":{"FOV":["Range",10.0,0.0,100.0]}})");
    config->Deserialize(untagged);
    EXPECT_EQ(config->GetFloat("Default", "FOV"), 60.0f);

    const std::string broken = TempFile("broken.json");
    // Cut off in the middle. A text that cannot be parsed leaves the built-in presets in place.
    engine::File::WriteAllText(broken, R"({"Default":)");
    config->Deserialize(broken);
    EXPECT_EQ(config->Params.size(), 12u);

    const std::string overlay = TempFile("overlay.json");
    // Names only one parameter of "Default" and one of a preset that is not built in, to show that
    // what the text leaves out is kept or filled in.
    engine::File::WriteAllText(
        overlay, R"({"Default":{"FOV":{"$content":[{"$content":"Range","$type":"System.String"},)"
                 R"({"$content":55.0,"$type":"System.Single"},{"$content":20.0,"$type":"System.Single"},)"
                 R"({"$content":100.0,"$type":"System.Single"}],"$type":"System.Object[]"},)"
                 R"("$type":"System.Collections.Generic.Dictionary`2[System.String,System.Object]"},)"
                 R"("Cinematic":{"Distance":{"$content":[{"$content":"Range","$type":"System.String"},)"
                 R"({"$content":8.0,"$type":"System.Single"},{"$content":0.0,"$type":"System.Single"},)"
                 R"({"$content":10.0,"$type":"System.Single"}],"$type":"System.Object[]"},)"
                 R"("$type":"System.Collections.Generic.Dictionary`2[System.String,System.Object]"},)"
                 R"("Transitions":{"Cinematic":0.5,)"
                 R"("$type":"System.Collections.Generic.Dictionary`2[System.String,System.Single]"},)"
                 R"("$type":"System.Collections.Generic.Dictionary`2[System.String,System.Object]"})");
    config->Deserialize(overlay);
    EXPECT_EQ(config->GetFloat("Default", "FOV"), 55.0f);
    EXPECT_EQ(config->GetFloat("Default", "Distance"), 2.0f);
    // A preset known only from the text is added behind the built-in ones.
    EXPECT_EQ(PresetNames(*config).back(), "Cinematic");
    EXPECT_EQ(config->Transitions["Cinematic"], 0.5f);
    // The added preset holds every parameter the blend reads, as "Default" has them.
    EXPECT_EQ(config->GetFloat("Cinematic", "FOV"), 55.0f);
    ASSERT_TRUE(config->SetCameraMode("Cinematic"));
    // Longer than the preset's 0.5 s, so the blend is over when the values are read.
    engine.RunFor(0.6f);
    EXPECT_EQ(config->GetFloat("Distance"), 8.0f);
    EXPECT_FALSE(config->GetBool("Orthographic"));
}

TEST_F(Config, FlagsAndTextsTakeTheTargetInTheFirstStepOfATimedTransition) {
    const auto third = Make<ThirdPersonConfig>();
    third->SetBool("Aim", "Orthographic", true);
    // A long blend: one step of 0.1 s leaves the numbers well short of the goal, while flags must
    // have arrived already.
    third->Transitions["Aim"] = 1.0f;
    // Looks at the stored current parameter itself, beside what GetBool reports. Find returns a
    // pointer to a smart pointer, hence the two dereferences, and the cast to a reference throws
    // if the parameter is of another kind.
    const auto currentFlag = [&] {
        return dynamic_cast<const Game::Character::Config::Config::BoolParam&>(**third->currParams.Find("Orthographic"))
            .value;
    };
    ASSERT_TRUE(third->SetCameraMode("Aim"));
    engine.Step(0.1f);
    EXPECT_TRUE(currentFlag());
    EXPECT_TRUE(third->GetBool("Orthographic"));
    EXPECT_GT(third->GetFloat("FOV"), 40.0f);  // the numbers are still on their way
    EXPECT_LT(third->GetFloat("FOV"), 60.0f);
    // Back before the blend is over: the flag returns at once as well.
    ASSERT_TRUE(third->SetCameraMode("Default"));
    engine.Step(0.1f);
    EXPECT_FALSE(currentFlag());

    const auto collision = Make<CollisionConfig>();
    collision->AddMode("Tight");
    collision->SetString("Tight", "IgnoreCollisionTag", "Enemy");
    collision->SetFloat("Tight", "MinDistance", 2.0f);
    collision->Transitions["Tight"] = 1.0f;
    ASSERT_TRUE(collision->SetCameraMode("Tight"));
    // Texts have no value in between, so they follow the same rule as flags: the tag is "Enemy"
    // after the first step while the distance is still below its goal of 2.
    engine.Step(0.1f);
    const auto& tag = dynamic_cast<const Game::Character::Config::Config::StringParam&>(
        **collision->currParams.Find("IgnoreCollisionTag"));
    EXPECT_EQ(tag.value, "Enemy");
    EXPECT_LT(collision->GetFloat("MinDistance"), 2.0f);
}

TEST_F(Config, ValuesAFloatCannotHoldOrOfAnotherKindAreRefusedAtLoadWithAReason) {
    using engine::JsonValue;
    ConfigDocument document;
    // Each entry is wrong in its own way: a number past the float limit of about 3.4e38, a kind
    // that does not fit the parameter, and a kind that does not exist.
    document.presets.push_back({"Default",
                                {{"FOV", {JsonValue("Range"), JsonValue(1e39), JsonValue(20.0), JsonValue(100.0)}},
                                 {"Distance", {JsonValue("Bool"), JsonValue(true)}},
                                 {"Orthographic", {JsonValue("Wobble"), JsonValue(true)}}}});
    // The value 30 would be fine, but its lower bound does not fit into a float, so the parameter
    // as a whole is refused.
    document.presets.push_back({"Aim", {{"FOV", {JsonValue("Range"), JsonValue(30.0), JsonValue(-1e39), JsonValue(100.0)}}}});
    // A float cannot hold 1e39, so a valid time is written first and then exchanged in the
    // finished text.
    document.transitions.emplace_back("Aim", 0.5f);
    document.hasTransitions = true;
    std::string text = PalmoraSerializier::JSONSerialize(document);
    // The transition past the float range, as a hand-edited file holds it.
    const std::string half = "\"Aim\":0.5";
    // If the text were ever written differently, find would give npos and replace would throw, so
    // the test cannot go on with an unchanged time.
    text.replace(text.find(half), half.size(), "\"Aim\":1e39");
    const std::string file = TempFile("refused.json");
    engine::File::WriteAllText(file, text);

    const auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(log);
    const auto config = Make<ThirdPersonConfig>();
    config->Deserialize(file);
    engine::Log::RemoveSink(log);
    EXPECT_EQ(config->GetFloat("Default", "FOV"), 60.0f);
    // Stays at the built-in 40, not the 30 from the file: a parameter is taken whole or not at
    // all.
    EXPECT_EQ(config->GetFloat("Aim", "FOV"), 40.0f);
    EXPECT_EQ(config->Transitions["Aim"], 0.25f);
    // Three refusals in "Default", one in "Aim" and one for the transition time make five.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 5u);
    EXPECT_TRUE(log->Contains("\"Default\": Distance is a Bool where a Range belongs"));
    EXPECT_TRUE(log->Contains("\"Aim\": its transition time"));

    // Every read keeps working, and a switch arrives.
    ASSERT_TRUE(config->SetCameraMode("Aim"));
    engine.RunFor(0.6f);
    EXPECT_EQ(config->GetFloat("FOV"), 40.0f);
    // The type mismatch in the file must not have damaged the parameter, so the blend can still
    // carry it to its goal.
    EXPECT_EQ(config->GetFloat("Distance"), config->GetFloat("Aim", "Distance"));
}

TEST_F(Config, ANumberThatCannotBeWrittenLeavesTheFileAsItWas) {
    const auto config = Make<CarConfig>();
    const std::string file = TempFile("CarConfigInf.json");
    // Gives the file a known content, so that even a truncated or half-written file would be
    // noticed.
    engine::File::WriteAllText(file, "before");
    // JSON has no way to write infinity, so the config cannot be turned into text.
    config->SetFloat("Default", "FOV", std::numeric_limits<float>::infinity());
    const auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(log);
    config->Serialize(file);
    engine::Log::RemoveSink(log);
    // The old content survives, so the failure has to be found before the file is opened for
    // writing.
    EXPECT_EQ(engine::File::ReadAllText(file).value(), "before");
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1u);
}

TEST_F(Config, NamesThatAreNotUtf8AreRefusedAtLoadSoTheFileCanBeWrittenBack) {
    using engine::JsonValue;
    ConfigDocument document;
    // The names carry a plain ASCII marker, which lets the document be written as valid text
    // first; the marker is then exchanged for the bad bytes.
    document.presets.push_back(
        {"Default", {{"OrthoMARK", {JsonValue("Bool"), JsonValue(true)}}, {"FOV", {JsonValue("Range"), JsonValue(55.0), JsonValue(20.0), JsonValue(100.0)}}}});
    document.presets.push_back({"AimMARK", {{"FOV", {JsonValue("Range"), JsonValue(30.0), JsonValue(20.0), JsonValue(100.0)}}}});
    document.transitions.emplace_back("AimMARK", 0.5f);
    document.hasTransitions = true;
    // The bytes 0xff and 0xfe occur nowhere in UTF-8. The replacement does not contain the marker,
    // so searching from the start each time comes to an end.
    std::string text = PalmoraSerializier::JSONSerialize(document);
    // A hand-edited file with bytes that begin no UTF-8 sequence inside its names.
    for (size_t at = text.find("MARK"); at != std::string::npos; at = text.find("MARK"))
        text.replace(at, 4, "\xff\xfe\t");
    const std::string file = TempFile("not-utf8.json");
    engine::File::WriteAllText(file, text);

    const auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(log);
    const auto config = Make<ThirdPersonConfig>();
    config->Deserialize(file);
    engine::Log::RemoveSink(log);
    // One warning for each bad name: the parameter, the preset and the entry among the transition
    // times.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(log->Contains("is not UTF-8 text"));
    // The good parameter beside the bad name is still taken, so one bad name does not cost the
    // whole preset.
    EXPECT_EQ(config->GetFloat("Default", "FOV"), 55.0f);
    EXPECT_EQ(PresetNames(*config).size(), 12u);

    // Had a bad name been kept, it would have to be written here. Reading the result into a fresh
    // config shows that the written text is complete.
    const std::string written = TempFile("written-back.json");
    config->Serialize(written);
    const auto copy = Make<ThirdPersonConfig>();
    copy->Deserialize(written);
    EXPECT_EQ(PresetNames(*copy), PresetNames(*config));
    EXPECT_EQ(copy->GetFloat("Default", "FOV"), 55.0f);
}

TEST_F(Config, ATextOfTheWrongShapeIsReportedWithWhatWasIgnored) {
    // The tag that makes an object count as a map. It is added as the last member of each map
    // built below, so that each case has only its one intended mistake.
    const std::string map = R"("$type":"System.Collections.Generic.Dictionary`2[System.String,System.Object]")";
    // Builds the body of a preset with a well-formed FOV range, so the two copies of "Default"
    // differ only in this number.
    const auto fov = [&](const char* value) {
        return std::string(R"({"FOV":{"$content":[{"$content":"Range","$type":"System.String"},{"$content":)") + value +
               R"(,"$type":"System.Single"},{"$content":20.0,"$type":"System.Single"},)"
               R"({"$content":100.0,"$type":"System.Single"}],"$type":"System.Object[]"},)" + map + "}";
    };
    struct Case {
        const char* name;
        std::string text;
        // A part of the warning that is expected, searched for in the log.
        const char* said;
        float fov;
    };
    const Case cases[] = {
        {"an array", "[]", "is not a tagged map of presets; it is ignored", 60.0f},
        {"null", "null", "is not a tagged map of presets; it is ignored", 60.0f},
        {"a number", "42", "is not a tagged map of presets; it is ignored", 60.0f},
        {"untagged", R"({"Default":{}})", "is not a tagged map of presets; it is ignored", 60.0f},
        {"empty", "", "is empty and is ignored", 60.0f},
        {"a preset as text", "{\"Aim\":\"wide\"," + map + "}", "\"Aim\" is not a preset", 60.0f},
        {"a parameter as text", "{\"Default\":{\"FOV\":\"wide\"," + map + "}," + map + "}",
         "\"Default\": FOV is not a tagged array of values and is ignored", 60.0f},
        {"a preset twice", "{\"Default\":" + fov("55.0") + ",\"Default\":" + fov("70.0") + "," + map + "}",
         "\"Default\" is given more than once; its later copy is ignored", 55.0f},
    };
    // The file is overwritten and the config made anew in each round, so no case sees the effects
    // of the one before.
    for (const Case& c : cases) {
        const std::string file = TempFile("shape.json");
        engine::File::WriteAllText(file, c.text);
        const auto log = std::make_shared<engine::MemoryLogSink>();
        engine::Log::AddSink(log);
        const auto config = Make<ThirdPersonConfig>();
        config->Deserialize(file);
        engine::Log::RemoveSink(log);
        // Exactly one: the mistake is reported, and no further warnings follow from it.
        EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1u) << c.name;
        EXPECT_TRUE(log->Contains(c.said)) << c.name;
        EXPECT_EQ(PresetNames(*config).size(), 12u) << c.name;
        // For the doubled preset this is 55, so the first copy counts and the 70 of the second is
        // dropped.
        EXPECT_EQ(config->GetFloat("Default", "FOV"), c.fov) << c.name;
    }
}

}  // namespace

namespace {

using Param = Game::Character::Config::Config::Param;
using RangeParam = Game::Character::Config::Config::RangeParam;
using BoolParam = Game::Character::Config::Config::BoolParam;
using Vector2Param = Game::Character::Config::Config::Vector2Param;

// A value is set or blended only from values of its own kind; another kind is refused and the value
// stays as it was.
TEST(ConfigParam, TakesOnlyItsOwnKind) {
    RangeParam range(1.0f, 0.0f, 2.0f);
    const RangeParam goal(3.0f, 1.0f, 5.0f);
    const BoolParam flag(true);
    const Vector2Param pair(engine::Vector2(1.0f, 2.0f));
    // Neither one is a range, and they differ from each other, so the refusal does not hang on a
    // single wrong kind.
    const Param* others[] = {&flag, &pair};
    for (const Param* other : others) {
        EXPECT_THROW(range.Set(*other), std::bad_cast);
        // The wrong kind is tried as the start and as the goal, because each of the two is
        // converted separately.
        EXPECT_THROW(range.Interpolate(*other, goal, 0.5f), std::bad_cast);
        EXPECT_THROW(range.Interpolate(goal, *other, 0.5f), std::bad_cast);
        // The kinds have to be checked before anything is written, otherwise a failed call could
        // leave the value half changed.
        EXPECT_EQ(range.value, 1.0f);
    }
    range.Interpolate(RangeParam(1.0f, 0.0f, 2.0f), goal, 1.0f);
    EXPECT_EQ(range.value, 3.0f);
    // At 1 the goal is reached, and the bounds move along with the value: the upper one goes from
    // 2 to 5.
    EXPECT_EQ(range.max, 5.0f);
    BoolParam other(false);
    other.Set(flag);
    EXPECT_TRUE(other.value);
}

// Lookups by the same text in memory, by a buffer rewritten with other names and by fresh copies,
// between additions, removals that move the places and a clear: every lookup finds what a plain map of
// the same entries holds.
TEST(ConfigOrdered, FindsWhatAPlainMapHoldsWhateverTextIsAskedAndWhateverChanged) {
    using Ordered = Game::Character::Config::Config::Ordered<int>;
    // One step of the script that is played on both containers; the value matters only when
    // adding.
    struct Change {
        enum class Op { Add, Erase, Clear } op;
        std::string name;
        int value = 0;
    };
    using Op = Change::Op;
    // "Height" is erased from the middle, so later entries move up, and then comes back at the
    // end. The list also erases a name that is absent and adds names again after the clear, when
    // places found earlier no longer hold.
    const std::vector<Change> changes = {
        {Op::Add, "Distance", 1},  {Op::Add, "Height", 2},  {Op::Add, "FOV", 3},    {Op::Add, "Speed", 4},
        {Op::Erase, "Height"},     {Op::Add, "Height", 5},  {Op::Erase, "Distance"}, {Op::Erase, "Missing"},
        {Op::Clear, ""},           {Op::Add, "Speed", 6},   {Op::Add, "FOV", 7},    {Op::Add, "Pitch", 8},
        {Op::Erase, "Speed"},      {Op::Add, "Distance", 9},
    };
    static constexpr std::string_view kNames[] = {"Distance", "Height", "FOV", "Speed", "Pitch", "Missing"};
    Ordered ordered;
    // The transparent comparison lets the map be searched with a string_view directly, without
    // building a string.
    std::map<std::string, int, std::less<>> plain;
    // Long enough for the longest name, "Distance" with 8 characters. No terminator is written,
    // since each view carries its own length.
    char reused[16] = {};
    const auto expectSame = [&](std::string_view asked, const std::string& where) {
        const auto mirrored = plain.find(asked);
        // The const view selects the lookup that cannot change the container.
        const int* found = std::as_const(ordered).Find(asked);
        // Ends only this lambda when it fails, not the test, but it keeps the null pointer from
        // being dereferenced below.
        ASSERT_EQ(found != nullptr, mirrored != plain.end()) << where;
        if (found != nullptr) {
            EXPECT_EQ(*found, mirrored->second) << where;
        }
        EXPECT_EQ(ordered.Contains(asked), mirrored != plain.end()) << where;
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        switch (change.op) {
            case Op::Add:
                // Adds the name if it is new and otherwise overwrites its value, just as the map
                // does in the next line.
                ordered[change.name] = change.value;
                plain[change.name] = change.value;
                break;
            case Op::Erase:
                // Erase tells whether the name was there, which is compared with the number of
                // entries the map removed.
                EXPECT_EQ(ordered.Erase(change.name), plain.erase(change.name) == 1);
                break;
            case Op::Clear:
                ordered.clear();
                plain.clear();
                break;
        }
        for (const std::string_view name : kNames) {
            const std::string where = "change " + std::to_string(i) + " " + std::string(name);
            expectSame(name, where);
            // The same question again with the same text in memory, so an answer remembered from
            // the first lookup must still be right.
            expectSame(name, where);
            // The buffer keeps its address while the name in it changes, so a lookup that
            // recognised a text by its address alone would return the wrong entry.
            name.copy(reused, name.size());
            expectSame(std::string_view(reused, name.size()), where + " (reused buffer)");
            // The reverse case: the same name at another address must lead to the same entry.
            expectSame(std::string(name), where + " (copy)");
        }
    }
}

}  // namespace
