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
          CheckingRayLenght(other.CheckingRayLenght),
          FootRadius(other.FootRadius) {}

    // The layers the ray sees: ground and water.
    int SurfaceLayerMask = 0;
    // Ray origin relative to the sensor, in world axes.
    engine::Vector3 TransformPositionOffset;
    float CheckingRayLenght = 3.0f;
    // When above zero and the ray finds no ground, a ball of this radius swept down to the ray's depth
    // looks for ground under the rest of the body's foot: a body whose capsule rests on a ledge's edge
    // with its middle past the edge stands there instead of hanging on the edge, neither up nor falling.
    float FootRadius = 0.0f;

    bool AboveGround() const { return currSurfaceStatePack.AboveGround; }
    // Cleared by writers until the next check.
    void SetAboveGround(bool value) { currSurfaceStatePack.AboveGround = value; }
    SurfaceStatePack CurrSurfaceStatePack() const { return currSurfaceStatePack; }
    float CurrGroundSurfaceHeight() const { return groundHeight; }

    void Awake() override;
    void FixedUpdate() override;
    void CheckSurface() override;

private:
    void FindGroundUnderTheFoot(const engine::Vector3& rayOrigin);

    std::vector<engine::physics::RaycastHit> surfaceRaycastHits;
    std::vector<engine::physics::RaycastHit> currentHits;
    float groundHeight = defaultSurfaceHeight;
};

}  // namespace Game::Character
