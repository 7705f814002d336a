#include "engine/nav/Navigation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Engine.h"

namespace engine::nav {
namespace {

// The module is remembered after the first lookup; an engine that ends takes its module with it, and the
// next engine, built in the same place, has a module of its own with its own settings.
TEST(Navigation, EachEngineFindsItsOwnModuleAfterAnEarlierOneEnded) {
    std::optional<Engine> engine;
    engine.emplace();
    EXPECT_EQ(Navigation::Find(), nullptr);
    Navigation& first = Navigation::Instance();
    EXPECT_EQ(&Navigation::Instance(), &first);
    EXPECT_EQ(Navigation::Find(), &first);
    first.SetAreaCost(3, 7.0f);
    engine.reset();
    EXPECT_EQ(Navigation::Find(), nullptr);

    engine.emplace();
    EXPECT_EQ(Navigation::Find(), nullptr);
    Navigation& second = Navigation::Instance();
    EXPECT_EQ(engine->GetModule<Navigation>(), &second);
    EXPECT_FLOAT_EQ(second.GetAreaCost(3), 1.0f);
    EXPECT_EQ(Navigation::Find(), &second);
}

// A module added by hand is the one every lookup finds.
TEST(Navigation, AModuleAddedToTheEngineIsTheOneLookedUp) {
    Engine engine;
    Navigation& added = engine.AddModule<Navigation>();
    EXPECT_EQ(&Navigation::Instance(), &added);
    EXPECT_EQ(Navigation::Find(), &added);
}

}  // namespace
}  // namespace engine::nav
