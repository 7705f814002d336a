#pragma once

#include <functional>

namespace engine {

// Process-wide state (statics of engine and game classes, the random seed) registers a reset here,
// so that every test and every engine start begins from the same state.
class StaticReset {
public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

// Registers a reset function from a static initialiser: `static StaticResetRegistrar r{&Reset};`
// It must sit in the .cpp that defines the state it resets (never state defined `inline` in a
// header): the linker leaves out a library's .cpp that nothing refers to, and its registrar with it.
struct StaticResetRegistrar {
    explicit StaticResetRegistrar(void (*reset)()) { StaticReset::Register(reset); }
};

}  // namespace engine
