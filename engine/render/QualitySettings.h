#pragma once

#include <string>
#include <vector>

namespace engine::render {

// One quality preset.
struct QualityLevel {
    std::string name;
    // Renderers farther from the camera than this are not drawn (the camera's far clip still holds).
    float drawDistance = 1000.0f;
    bool shadows = true;
    float shadowDistance = 50.0f;
    // 0: no screen filters; 1: filters; 2: filters and full particle counts of effects that read it.
    int effectDetail = 2;
};

// The quality presets by number. 0 to 5 run from "Fastest" to "Fantastic"; 6 to 9 are the game's
// "Low", "Mid", "High" and "Ultra".
class QualitySettings {
public:
    static int GetQualityLevel() { return s_level; }
    // Out-of-range numbers are clamped to the presets there are.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const QualityLevel& current();
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();

    static float drawDistance() { return current().drawDistance; }
    static bool shadows() { return current().shadows; }
    static int effectDetail() { return current().effectDetail; }

    static void Reset();

private:
    // Defined beside the reset's registrar, so that every user of the level links that in.
    static int s_level;
};

}  // namespace engine::render
