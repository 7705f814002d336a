/*
 * Drives the save inspector as its command line would, on a temporary folder, and compares the
 * exact text and exit code. Commands go through the fixture's Run, which collects output and
 * errors in string streams; Decode is also called directly. State passes from one command to the
 * next only through the folder, so the order of the commands within a test matters.
 */
#include "game/core/save/SaveInspector.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "game/core/save/BaseProfile.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace {

using Inspector = Game::Tools::SaveInspector;

// Named after the class under test, which the tests reach as Inspector.
class SaveInspector : public testing::Test {
protected:
    // The command's output, or its errors when it failed.
    std::string Run(std::vector<std::string> arguments, int expectedCode = 0) {
        // The folder is the tool's first argument, ahead of the command, so the tests leave it
        // out.
        arguments.insert(arguments.begin(), folder.path().string());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(Inspector::Run(arguments, out, err), expectedCode) << err.str();
        return expectedCode == 0 ? out.str() : err.str();
    }

    engine::Engine engine;
    game_test::TempFolder folder;
};
TEST_F(SaveInspector, DecodesTaggedTexts) {
    EXPECT_EQ(Inspector::Decode(R"({"$content":42,"$type":"System.Int32"})"), "System.Int32 42");
    // An object has no "$content": its own members are shown, with the tag taken out.
    EXPECT_EQ(Inspector::Decode(R"({"isDone":true,"$type":"Achievement+SaveLoadAchievmentStruct"})"),
              R"(Achievement+SaveLoadAchievmentStruct {"isDone":true})");
    EXPECT_EQ(Inspector::Decode(R"({"$content":"a\0b","$type":"System.String"})"),
              R"(System.String "a\u0000b")");
    EXPECT_EQ(Inspector::Decode("[1]"), "(untagged) [1]");
    EXPECT_EQ(Inspector::Decode(""), "(not JSON: No input) ");
}

TEST_F(SaveInspector, WritesListsReadsAndClearsASaveFolder) {
    // "store" adds the v1_3_ prefix and a type tag, while "set" and "set-int" write the key and
    // value just as given.
    Run({"store", "MusicVolume", "float", "0.25"});
    Run({"store", "SkipTraining", "bool", "true"});
    Run({"set-int", "PrivacyPolicyAcceptedKey", "1"});
    Run({"set", "v1_3_Raw", "{oops"});
    // Entries come sorted by stored key, not in the order written, and text that fails to parse is
    // listed with its error instead of stopping the list.
    EXPECT_EQ(Run({"list"}),
              "PrivacyPolicyAcceptedKey\tinteger\t1\n"
              "v1_3_MusicVolume\tSystem.Single 0.25\n"
              "v1_3_Raw\t(not JSON: Expected a member name at line 1, column 2) {oops\n"
              "v1_3_SkipTraining\tSystem.Boolean true\n");
    EXPECT_EQ(Run({"get", "v1_3_MusicVolume"}),
              "{\"$content\":0.25,\"$type\":\"System.Single\"}\nv1_3_MusicVolume\tSystem.Single 0.25\n");

    // What the tool stored, the game reads.
    engine::Preferences::Open(folder.path());
    EXPECT_EQ(BaseProfile::MusicVolume(), 0.25f);
    EXPECT_TRUE(BaseProfile::SkipTraining());
    // The test's own hold on the store ends here, before the tool works on the same folder again.
    engine::Preferences::Close();

    Run({"delete", "v1_3_Raw"});
    EXPECT_EQ(Run({"get", "v1_3_Raw"}, 1), "No entry v1_3_Raw\n");
    Run({"clear"});
    EXPECT_EQ(Run({"list"}), "");
    // Code 2 marks a command that cannot be carried out as written, such as a fraction given as an
    // int; code 1 above marks a missing entry.
    EXPECT_EQ(Run({"store", "Level", "int", "3.5"}, 2), "Cannot store '3.5' as int\n");
    EXPECT_EQ(Run({"frobnicate"}, 2), Inspector::Usage());
}

TEST_F(SaveInspector, GetAndDeleteTakeTheLogicalKeyOrAnUnambiguousStoredKey) {
    Run({"store", "MusicVolume", "float", "0.5"});
    Run({"set-int", "PrivacyPolicyAcceptedKey", "1"});
    const std::string music = "v1_3_MusicVolume\tSystem.Single 0.5\n";
    // Only the end is compared, because get prints the stored text on a line before the decoded
    // one.
    EXPECT_TRUE(Run({"get", "MusicVolume"}).ends_with(music));
    EXPECT_TRUE(Run({"get", "v1_3_MusicVolume"}).ends_with(music));
    EXPECT_EQ(Run({"get", "PrivacyPolicyAcceptedKey"}), "PrivacyPolicyAcceptedKey\tinteger\t1\n");

    // A raw entry whose key is also a value's logical key: the short key could mean either.
    Run({"set", "MusicVolume", "raw"});
    EXPECT_EQ(
        Run({"get", "MusicVolume"}, 1),
        "Key MusicVolume names two entries, v1_3_MusicVolume and MusicVolume; give v1_3_MusicVolume for "
        "the save-store value\n");
    // An ambiguous delete removes nothing: both deletes that follow still find their entries and
    // succeed.
    Run({"delete", "MusicVolume"}, 1);
    Run({"delete", "v1_3_MusicVolume"});
    // With the prefixed entry gone, the short key names one entry again and is accepted.
    Run({"delete", "MusicVolume"});
    Run({"delete", "PrivacyPolicyAcceptedKey"});
    EXPECT_EQ(Run({"list"}), "");
    EXPECT_EQ(Run({"delete", "MusicVolume"}, 1), "No entry MusicVolume\n");
}

}  // namespace
