#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/vehicles/mechs/MechController.h"

namespace PalmoraGames::Mech {

// The mech that clings to the ground's slope and turns its upper part toward where the camera looks.
class MechSpiderController : public MechController {
    ENGINE_COMPONENT(MechSpiderController)

public:
    // Metres.
    static constexpr float RayDistance = 2.0f;
    static constexpr float CameraOffset = -100.0f;
    // Per second, of the blend toward the slope.
    static constexpr float SlopeBlendRate = 5.0f;

    MechSpiderController() = default;
    MechSpiderController(const MechSpiderController& other) : MechController(other) {}

    engine::Ref<engine::Transform> cameraTransform;
    engine::Quaternion targetRotation = engine::Quaternion::identity();

    void Init(const engine::Ref<Game::Vehicle::DrivableVehicle>& drivableVehicle) override;
    void FixedUpdate() override;
    void Update() override;

private:
    void ProbeSurface();
};

}  // namespace PalmoraGames::Mech
