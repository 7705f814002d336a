#include "engine/core/FrameProfile.h"

#include <algorithm>

namespace engine {

size_t FrameProfile::Find(std::string_view stage) const {
    if (m_last != kNone) {
        const size_t guess = m_stages[m_last].next;
        if (guess != kNone && m_stages[guess].name == stage) {
            return guess;
        }
    }
    const auto found =
        std::find_if(m_stages.begin(), m_stages.end(), [&](const Stage& s) { return s.name == stage; });
    return found != m_stages.end() ? static_cast<size_t>(found - m_stages.begin()) : kNone;
}

void FrameProfile::Add(std::string_view stage, double seconds) {
    size_t index = Find(stage);
    if (index != kNone) {
        m_stages[index].seconds += seconds;
    } else {
        index = m_stages.size();
        m_stages.push_back({std::string(stage), seconds});
    }
    if (m_last != kNone) {
        m_stages[m_last].next = index;
    }
    m_last = index;
}

double FrameProfile::Seconds(std::string_view stage) const {
    const auto found =
        std::find_if(m_stages.begin(), m_stages.end(), [&](const Stage& s) { return s.name == stage; });
    return found != m_stages.end() ? found->seconds : 0.0;
}

}  // namespace engine
