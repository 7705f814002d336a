/*
 * Builds the one built-in preset of the camera collision settings. Preset makes a fresh table, and
 * LoadDefault hands it to Load under the name "Default", the preset that the base class looks up
 * for its starting values.
 */
#include "game/camera/config/CollisionConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Character::Config {

Config::ParamMap CollisionConfig::Preset() {
    ParamMap preset;
    preset["MinDistance"] = Range(0.5f, 0.0f, 10.0f);
    preset["ReturnSpeed"] = Range(0.4f, 0.0f, 1.0f);
    preset["ClipSpeed"] = Range(0.05f, 0.0f, 1.0f);
    preset["IgnoreCollisionTag"] = String("Player");
    preset["TransparentCollisionTag"] = String("CameraTransparent");
    preset["TargetSphereRadius"] = Range(0.5f, 0.0f, 1.0f);
    preset["RaycastTolerance"] = Range(0.5f, 0.0f, 1.0f);
    preset["TargetClipSpeed"] = Range(0.1f, 0.0f, 1.0f);
    preset["ReturnTargetSpeed"] = Range(0.1f, 0.0f, 1.0f);
    preset["SphereCastRadius"] = Range(0.1f, 0.0f, 1.0f);
    preset["SphereCastTolerance"] = Range(0.5f, 0.0f, 1.0f);
    // The number is an index into the list, so 0 selects "Simple"; reordering the options changes
    // what a stored index means.
    preset["CollisionAlgorithm"] = Selection(0, {"Simple", "Spherical", "Volumetric"});
    preset["ConeRadius"] = Vector2(engine::Vector2(0.5f, 1.0f));
    preset["ConeSegments"] = Range(3.0f, 3.0f, 10.0f);
    preset["HeadOffset"] = Range(1.6f, 0.0f, 10.0f);
    preset["NearClipPlane"] = Range(0.01f, 0.0f, 1.0f);
    return preset;
}

// Load replaces the whole preset table, so presets added at run time are gone after this call.
void CollisionConfig::LoadDefault() {
    std::vector<std::pair<std::string, ParamMap>> presets;
    presets.emplace_back("Default", Preset());
    Load(std::move(presets));
}

}  // namespace Game::Character::Config
