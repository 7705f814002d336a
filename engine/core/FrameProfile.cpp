/*
 * Sums seconds per stage name in a list searched from the front, where the first Add of a name
 * appends its entry and later ones add to it.
 */
#include "engine/core/FrameProfile.h"

#include <algorithm>

namespace engine {

void FrameProfile::Add(std::string_view stage, double seconds) {
    const auto found =
        std::find_if(m_stages.begin(), m_stages.end(), [&](const Stage& s) { return s.name == stage; });
    if (found != m_stages.end()) {
        found->seconds += seconds;
        return;
    }
    m_stages.push_back({std::string(stage), seconds});
}

double FrameProfile::Seconds(std::string_view stage) const {
    const auto found =
        std::find_if(m_stages.begin(), m_stages.end(), [&](const Stage& s) { return s.name == stage; });
    return found != m_stages.end() ? found->seconds : 0.0;
}

}  // namespace engine
