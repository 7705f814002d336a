#include "engine/input/InputModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"

namespace engine::input {
namespace {

// What the engine itself answers, for comparison with the remembered answer.
InputModule* Plain() { return Engine::Exists() ? Engine::Instance().GetModule<InputModule>() : nullptr; }

// Asks for the input module while the engine takes it down.
class ProbeModule : public EngineModule {
public:
    explicit ProbeModule(std::optional<bool>& foundAtTeardown) : m_foundAtTeardown(foundAtTeardown) {}
    ~ProbeModule() override { m_foundAtTeardown = InputModule::Find() != nullptr; }
    std::string_view name() const override { return "Probe"; }

private:
    std::optional<bool>& m_foundAtTeardown;
};

TEST(InputModule, FindGivesWhatTheEngineHoldsThroughItsLife) {
    EXPECT_EQ(InputModule::Find(), nullptr);
    for (int run = 0; run < 3; ++run) {
        auto engine = std::make_unique<Engine>();
        // Not there yet: the miss must not be remembered.
        EXPECT_EQ(InputModule::Find(), nullptr);
        InputModule& input = engine->AddModule<InputModule>();
        EXPECT_EQ(InputModule::Find(), &input);
        // A second one added later is not the first found.
        engine->AddModule<InputModule>();
        EXPECT_EQ(InputModule::Find(), &input);
        EXPECT_EQ(InputModule::Find(), Plain());
        engine.reset();
        // A new engine may sit where the old one was; the old module must not be given.
        EXPECT_EQ(InputModule::Find(), nullptr);
    }
}

TEST(InputModule, FindGivesNothingOnceTheModuleIsGoneInTeardown) {
    std::optional<bool> earlierSawInput;
    std::optional<bool> laterSawInput;
    {
        Engine engine;
        engine.AddModule<ProbeModule>(earlierSawInput);
        engine.AddModule<InputModule>();
        engine.AddModule<ProbeModule>(laterSawInput);
        ASSERT_NE(InputModule::Find(), nullptr);
    }
    // Modules go in reverse order: the later probe still sees input, the earlier one no longer.
    ASSERT_TRUE(earlierSawInput.has_value() && laterSawInput.has_value());
    EXPECT_FALSE(*earlierSawInput);
    EXPECT_TRUE(*laterSawInput);
}

}  // namespace
}  // namespace engine::input
