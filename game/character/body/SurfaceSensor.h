#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "game/character/body/WaterSensor.h"

namespace Game::Character {

// A water sensor that also casts a ray straight down each physics step for the ground and the water
// surface below the body.
class SurfaceSensor : public WaterSensor {
    ENGINE_COMPONENT(SurfaceSensor)

public:
    static constexpr int MaxHits = 10;

    SurfaceSensor() = default;
    // The hit buffers belong to each copy.
    SurfaceSensor(const SurfaceSensor& other)
        : WaterSensor(other),
          SurfaceLayerMask(other.SurfaceLayerMask),
          TransformPositionOffset(other.TransformPositionOffset),
          CheckingRayLenght(other.CheckingRayLenght) {}

    // The layers the ray sees: ground and water.
    int SurfaceLayerMask = 0;
    // Ray origin relative to the sensor, in world axes.
    engine::Vector3 TransformPositionOffset;
    float CheckingRayLenght = 3.0f;

    bool AboveGround() const { return currSurfaceStatePack.AboveGround; }
    // Cleared by writers until the next check.
    void SetAboveGround(bool value) { currSurfaceStatePack.AboveGround = value; }
    SurfaceStatePack CurrSurfaceStatePack() const { return currSurfaceStatePack; }
    float CurrGroundSurfaceHeight() const { return groundHeight; }

    void Awake() override;
    void FixedUpdate() override;
    void CheckSurface() override;

private:
    std::vector<engine::physics::RaycastHit> surfaceRaycastHits;
    std::vector<engine::physics::RaycastHit> currentHits;
    float groundHeight = defaultSurfaceHeight;
};

}  // namespace Game::Character
