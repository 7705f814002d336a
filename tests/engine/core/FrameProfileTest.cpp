#include "engine/core/FrameProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The plain reading of a profile: each stage's sum, stages in the order they first ran.
struct Plain {
    std::vector<FrameProfile::Stage> stages;
    void Add(std::string_view name, double seconds) {
        for (FrameProfile::Stage& stage : stages) {
            if (stage.name == name) {
                stage.seconds += seconds;
                return;
            }
        }
        stages.push_back({std::string(name), seconds});
    }
};

void ExpectSame(const FrameProfile& profile, const Plain& plain) {
    ASSERT_EQ(profile.stages().size(), plain.stages.size());
    for (size_t i = 0; i < plain.stages.size(); ++i) {
        EXPECT_EQ(profile.stages()[i].name, plain.stages[i].name) << i;
        // Bit for bit: the same additions in the same order.
        EXPECT_EQ(profile.stages()[i].seconds, plain.stages[i].seconds) << plain.stages[i].name;
        EXPECT_EQ(profile.Seconds(plain.stages[i].name), plain.stages[i].seconds);
    }
}

TEST(FrameProfile, SumsLikeThePlainListWhateverTheOrderOfStages) {
    // Frames that repeat their order, frames with an extra fixed step, names that share a prefix or a
    // length, a stage that first runs late, and a name that comes twice in a row.
    const std::vector<std::vector<std::string>> frames = {
        {"Input", "Physics", "Scripts", "Input", "Gui"},
        {"Input", "Physics", "Scripts", "Input", "Gui"},
        {"Input", "Scripts", "Physics", "Bullet", "Physics", "Scripts", "Input", "Gui"},
        {"Input", "Physics", "Scripts", "Scripts", "Input", "Gui", "Ui"},
        {"Ui", "Input", "Inpu", "Physic", "Physics", "Gui", "Scripts"},
        {"Input", "Physics", "Scripts", "Input", "Gui"},
    };
    FrameProfile profile;
    Plain plain;
    double seconds = 0.001;
    for (const auto& frame : frames) {
        for (const std::string& stage : frame) {
            // A temporary copy of the name: the lookup must go by the text, not by where it is held.
            const std::string copy = stage;
            profile.Add(copy, seconds);
            plain.Add(stage, seconds);
            seconds = seconds * 1.37 + 1e-5;
        }
        ExpectSame(profile, plain);
    }
    EXPECT_EQ(profile.Seconds("Audio"), 0.0);
}

TEST(FrameProfile, ResetForgetsStagesAndTheirOrder) {
    FrameProfile profile;
    profile.Add("Scripts", 1.0);
    profile.Add("Input", 2.0);
    profile.Reset();
    EXPECT_TRUE(profile.stages().empty());
    EXPECT_EQ(profile.Seconds("Scripts"), 0.0);
    // After a reset the old order must not point past the list.
    profile.Add("Scripts", 0.5);
    profile.Add("Gui", 0.25);
    profile.Add("Scripts", 0.5);
    Plain plain;
    plain.Add("Scripts", 0.5);
    plain.Add("Gui", 0.25);
    plain.Add("Scripts", 0.5);
    ExpectSame(profile, plain);
}

}  // namespace
}  // namespace engine
