/*
 * Keeps the registered reset functions and runs them in order of registration.
 */
#include "engine/core/StaticReset.h"

#include <vector>

namespace engine {
namespace {

std::vector<std::function<void()>>& Resets() {
    // Built on first use, so registrars in other files may run before this file's statics.
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

void StaticReset::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void StaticReset::ResetAll() {
    for (const auto& reset : Resets()) {
        reset();
    }
}

}  // namespace engine
