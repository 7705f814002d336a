#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the frames' time goes, by stage: "Scripts" for the behaviours' calls, routines and delayed
// calls, "Gui" for the behaviours' immediate-mode GUI pass, and each module under its own name.
// The engine keeps one only while someone has asked for it (a benchmark, a debug panel): reading
// the clock around every stage costs time of its own.
class FrameProfile {
public:
    struct Stage {
        std::string name;
        double seconds = 0.0;
    };

    void Add(std::string_view stage, double seconds);
    // The time spent in a stage since the last Reset; 0 for a stage that never ran.
    double Seconds(std::string_view stage) const;
    const std::vector<Stage>& stages() const { return m_stages; }
    void Reset() { m_stages.clear(); }

private:
    // Few stages, in the order they first ran: a list beats a map.
    std::vector<Stage> m_stages;
};

}  // namespace engine
