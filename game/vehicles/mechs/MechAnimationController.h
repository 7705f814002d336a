#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/scheduling/SlowUpdateProc.h"
#include "game/vehicles/mechs/MechInputs.h"
#include "game/vehicles/mechs/RayHitComparer.h"

namespace Game::Mech {

class DrivableMech;

// Turns a mech's driving input into its animator's parameters; the animator's walking and turning states
// move the mech. Also probes the ground under the mech.
class MechAnimationController : public engine::Behaviour {
    ENGINE_COMPONENT(MechAnimationController)

public:
    // The forward input at or below which the walker turns around.
    static constexpr float turnBackInputValue = -0.9f;
    // Inputs below this count as none, for the shooting pose.
    static constexpr float StillInput = 0.1f;
    // Seconds.
    static constexpr float GroundProbeTime = 0.1f;
    static constexpr float DisableAnimatorDelay = 2.8f;
    // Metres: the probe starts this far above the origin and reaches this far down.
    static constexpr float GroundProbeRaise = 0.1f;
    static constexpr float GroundProbeLength = 0.5f;
    // Hits the probe keeps, nearest first.
    static constexpr size_t GroundProbeHits = 8;

    MechAnimationController();
    // Designer values; the links and the throttle belong to each instance.
    MechAnimationController(const MechAnimationController& other);

    bool isSpider = false;
    int32_t groundLayerMask = ~0;
    bool OnGround = true;
    engine::Ref<engine::anim::Animator> animator;
    RayHitComparer rayHitComparer;
    engine::Ref<DrivableMech> drivableMech;
    int32_t TurnHash = 0;
    int32_t ForwardHash = 0;
    int32_t UpHash = 0;
    int32_t DownHash = 0;
    int32_t Right90Hash = 0;
    int32_t Left90Hash = 0;
    int32_t Turn180Hash = 0;
    int32_t makeShootHash = 0;
    bool makeShoot = false;
    bool buttonsAvailableForUse = true;

    void Move(const MechInputs& inputs);
    void StandUp();
    void Down();
    // Upright, facing the world's forward axis.
    void ResetMechPosition();
    void DisableAnimator();

    void Awake() override;
    void FixedUpdate() override;

private:
    void TurnSteps(const MechInputs& inputs);
    bool ShootingPoseWanted(const MechInputs& inputs) const;
    void ProbeGround();

    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    // The probe's buffer, kept between probes.
    std::vector<engine::physics::RaycastHit> probeHits;
};

}  // namespace Game::Mech
