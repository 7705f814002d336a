/*
 * Writes the same value into two equal input slots, once through the overload for its own type and
 * once wrapped in a std::any, and compares what the slots hold afterwards. Every starting state is
 * paired with every written value, so an overload that skips a check the other one makes shows up
 * as a difference. The test asks only that both ways agree, not which result is right.
 */
#include "game/core/input/GameInput.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <typeinfo>

namespace {

using engine::Vector2;
using Game::Character::Input::GameInput;
using Game::Character::Input::Inputs;
using Game::Character::Input::InputType;

// A slot written by value ends as the slot written through a std::any: the same kind, value and
// validity, from an empty slot, one holding that kind, one holding another, and a disabled one.
TEST(GameInput, AValueWrittenByKindEndsAsTheSameValueWrittenAsAny) {
    struct Case {
        std::string what;
        bool enabled;
        std::any before;
    };
    // The disabled slot holds a value that is never written here, so a write that gets through on
    // one side only is noticed.
    const Case cases[] = {
        {"empty", true, {}},
        {"holding a stick value", true, Vector2(0.25f, -1.0f)},
        {"holding a flag", true, true},
        {"holding a number", true, 2.0f},
        {"disabled", false, Vector2(3.0f, 4.0f)},
    };
    for (const Case& c : cases) {
        for (const std::any& written : {std::any(Vector2(-0.5f, 0.75f)), std::any(false), std::any(true)}) {
            Inputs byKind;
            Inputs byAny;
            for (Inputs* inputs : {&byKind, &byAny}) {
                (*inputs)[0].Enabled = c.enabled;
                (*inputs)[0].Value = c.before;
            }
            const InputType slot = static_cast<InputType>(0);
            // The pointer form of any_cast gives null for another type, which picks the overload
            // without an exception.
            if (const Vector2* stick = std::any_cast<Vector2>(&written))
                GameInput::SetInput(byKind, slot, *stick);
            else
                GameInput::SetInput(byKind, slot, std::any_cast<bool>(written));
            GameInput::SetInput(byAny, slot, written);
            const std::string what = c.what + " <- " + written.type().name();
            // Must stop the test on a mismatch, as the casts below would throw. Two empty slots
            // also compare equal, both having type void.
            ASSERT_EQ(byKind[0].Value.type(), byAny[0].Value.type()) << what;
            EXPECT_EQ(byKind[0].Valid, byAny[0].Valid) << what;
            if (const Vector2* stick = std::any_cast<Vector2>(&byAny[0].Value)) {
                EXPECT_EQ(std::any_cast<Vector2>(byKind[0].Value), *stick) << what;
            }
            if (const bool* flag = std::any_cast<bool>(&byAny[0].Value)) {
                EXPECT_EQ(std::any_cast<bool>(byKind[0].Value), *flag) << what;
            }
            // No number is ever written, so one found here is the old value left in place.
            if (const float* number = std::any_cast<float>(&byAny[0].Value)) {
                EXPECT_EQ(std::any_cast<float>(byKind[0].Value), *number) << what;
            }
        }
    }
}

}  // namespace
