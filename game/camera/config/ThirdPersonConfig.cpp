/*
 * Builds the twelve third-person presets from one shared set of parameters. A row of the table
 * gives a name and the few values in which presets differ, and the caller supplies the three
 * distances. LoadDefault passes the result to Load; other configs call BuildPresets with their own
 * distances.
 */
#include "game/camera/config/ThirdPersonConfig.h"

namespace Game::Character::Config {

namespace {

// The defaults here are what a row written as {} gets. Rows fill the fields by position, so
// reordering the fields changes the meaning of every row that lists values.
struct Differences {
    float fov = 60.0f;
    float followCoef = 1.0f;
    float rotationYMax = 80.0f;
    float rotationYMin = -80.0f;
};

}  // namespace

std::vector<std::pair<std::string, Config::ParamMap>> ThirdPersonConfig::BuildPresets(float distance,
                                                                                      float sprintDistance,
                                                                                      float ragdollDistance) {
    struct Row {
        const char* name;
        Differences differences;
    };
    // Gives a field of view of 40 and a FollowCoef of 0; the two rotation limits stay at 80 and
    // -80.
    const Differences aim{40.0f, 0.0f};
    const Differences still{60.0f, 0.0f};
    const Row rows[] = {
        {"Default", {}},
        {"Crouch", {}},
        {"Aim", aim},
        {"Sprint", {}},
        {"Ragdoll", {}},
        {"MeleeAim", aim},
        {"WallClimb", still},
        {"BigFoot", still},
        {"MechSpider", still},
        {"SuperFly", still},
        {"SuperFlySprint", still},
        {"SuperFlyNearWalls", {60.0f, 0.0f, 50.0f, -50.0f}},
    };
    std::vector<std::pair<std::string, ParamMap>> presets;
    for (const Row& row : rows) {
        const std::string name = row.name;
        // The whole name is compared, so SuperFlySprint takes the general distance. With 10, 7.5
        // and 7, Sprint gets 7.5, Ragdoll 7 and the other ten presets 10, which is also the upper
        // bound of Distance below.
        const float presetDistance = name == "Sprint"    ? sprintDistance
                                     : name == "Ragdoll" ? ragdollDistance
                                                         : distance;
        const Differences& d = row.differences;
        ParamMap preset;
        preset["FOV"] = Range(d.fov, 20.0f, 100.0f);
        preset["Distance"] = Range(presetDistance, 0.0f, 10.0f);
        preset["RotationSpeedX"] = Range(8.0f, 0.0f, 10.0f);
        preset["RotationSpeedY"] = Range(5.0f, 0.0f, 10.0f);
        preset["RotationYMax"] = Range(d.rotationYMax, 0.0f, 80.0f);
        preset["RotationYMin"] = Range(d.rotationYMin, -80.0f, 0.0f);
        preset["TargetOffset"] = Vector3(engine::Vector3::zero());
        preset["FollowCoef"] = Range(d.followCoef, 0.0f, 10.0f);
        preset["Spring"] = Range(0.0f, 0.0f, 1.0f);
        preset["DefaultYRotation"] = Range(0.0f, -80.0f, 80.0f);
        preset["AutoYRotation"] = Range(0.0f, 0.0f, 1.0f);
        preset["DeadZone"] = Vector2(engine::Vector2::zero());
        preset["Orthographic"] = Bool(false);
        presets.emplace_back(name, std::move(preset));
    }
    return presets;
}

void ThirdPersonConfig::LoadDefault() {
    Load(BuildPresets(2.0f, 2.0f, 2.0f));
}

}  // namespace Game::Character::Config
