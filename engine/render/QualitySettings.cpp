/*
 * Holds a fixed table of quality presets and the index of the one in force, which current() looks
 * up on each call. The static registrar hooks Reset into the engine's static reset.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/StaticReset.h"

namespace engine::render {
namespace {
StaticResetRegistrar resetQuality{&QualitySettings::Reset};
}

// Index of "Low". Reset must restore the same value.
int QualitySettings::s_level = 6;

const std::vector<QualityLevel>& QualitySettings::levels() {
    static const std::vector<QualityLevel> presets = {
        {"Fastest", 150.0f, false, 0.0f, 0},   {"Fast", 250.0f, false, 0.0f, 0},
        {"Simple", 400.0f, true, 20.0f, 1},    {"Good", 600.0f, true, 40.0f, 1},
        {"Beautiful", 800.0f, true, 70.0f, 2}, {"Fantastic", 1000.0f, true, 150.0f, 2},
        {"Low", 1000.0f, false, 0.0f, 1},      {"Mid", 1000.0f, true, 30.0f, 1},
        {"High", 1000.0f, true, 60.0f, 2},     {"Ultra", 1000.0f, true, 120.0f, 2},
    };
    return presets;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    // Keeps the index valid for current(), which does not check it: 12 becomes 9 and -1 becomes 0.
    s_level = std::clamp(index, 0, static_cast<int>(levels().size()) - 1);
}

const QualityLevel& QualitySettings::current() { return levels()[static_cast<size_t>(s_level)]; }

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> result;
    for (const QualityLevel& level : levels()) {
        // Copies, in index order, so a position here can be passed to SetQualityLevel.
        result.push_back(level.name);
    }
    return result;
}

void QualitySettings::Reset() { s_level = 6; }

}  // namespace engine::render
