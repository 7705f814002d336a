/*
 * Poses the rider from the handlebar alone. Each frame its roll becomes a share from -1 to 1,
 * which blends every arm bone from its middle pose towards a side pose, and bends the spine and
 * chest by how far the bar is turned. The authoring calls record the bones' present angles into
 * the same pose data, or put the bones and the bar back into a recorded pose. Bones that are not
 * bound are skipped.
 */
#include "game/vehicles/controllers/MotorcicleHandsPositionController.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace Game::Vehicle {

using engine::Mathf;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

MotorcicleHandsPositionController::MotorcicleHandsPositionController(const MotorcicleHandsPositionController& other)
    : Behaviour(other),
      spine(other.spine),
      LeftArm(other.LeftArm),
      RightArm(other.RightArm),
      SteeringWheel(other.SteeringWheel),
      MaxSteeringAngle(other.MaxSteeringAngle),
      ZeroSteeringAngle(other.ZeroSteeringAngle) {}

// The sign of t picks the side pose and its size the blend: t = -0.25 gives a quarter of the way
// from the middle pose to the left one. At 0 the right pose has no weight, which leaves the middle
// pose.
void MotorcicleHandsPositionController::BoneHandler::Apply(float t) {
    if (!bone)
        return;
    curState = t < 0.0f ? -1 : 1;
    const BoneState& side = curState < 0 ? TurnLeftState : TurnRightState;
    bone->SetLocalRotation(Quaternion::Lerp(MiddleState.QRotation(), side.QRotation(), std::abs(t)));
}

float MotorcicleHandsPositionController::SteeringShare() const {
    // A full angle of zero would divide by zero below, so it reads as straight.
    if (!SteeringWheel || MaxSteeringAngle == 0.0f)
        return 0.0f;
    const float roll = SteeringWheel->localEulerAngles().z;
    // With a straight roll of 350 and a full turn of 40, a roll of 10 is 20 degrees away and gives
    // 0.5. A bar turned past the full angle stays at 1 or -1.
    return Mathf::Clamp(Mathf::DeltaAngle(ZeroSteeringAngle, roll) / MaxSteeringAngle, -1.0f, 1.0f);
}

void MotorcicleHandsPositionController::SetArms(const Ref<engine::Transform>& lUpperArm,
                                                const Ref<engine::Transform>& lForeArm,
                                                const Ref<engine::Transform>& rUpperArm,
                                                const Ref<engine::Transform>& rForeArm) {
    // Only the bones change; the recorded poses stay, so another rider's arms take the same
    // angles.
    LeftArm.Upperarm.bone = lUpperArm;
    LeftArm.Forearm.bone = lForeArm;
    RightArm.Upperarm.bone = rUpperArm;
    RightArm.Forearm.bone = rForeArm;
}

void MotorcicleHandsPositionController::LateUpdate() {
    const float t = SteeringShare();
    for (Arm* arm : {&LeftArm, &RightArm}) {
        arm->Upperarm.Apply(t);
        arm->Forearm.Apply(t);
    }
    // Spine and chest have one turned pose for both sides, so -0.5 and 0.5 bend them alike. A
    // straight pose of all zeros counts as not recorded and leaves that bone alone.
    const float share = std::abs(t);
    if (spine.spineTransform && spine.zeroSpinePosition != Vector3::zero())
        spine.spineTransform->SetLocalRotation(Quaternion::Lerp(Quaternion::Euler(spine.zeroSpinePosition),
                                                                Quaternion::Euler(spine.maxSpinePosition), share));
    if (spine.chestTransform && spine.zeroChestPosition != Vector3::zero())
        spine.chestTransform->SetLocalRotation(Quaternion::Lerp(Quaternion::Euler(spine.zeroChestPosition),
                                                                Quaternion::Euler(spine.maxChestPosition), share));
}

void MotorcicleHandsPositionController::StorePose(Pose pose) {
    for (Arm* arm : {&LeftArm, &RightArm}) {
        for (BoneHandler* handler : {&arm->Upperarm, &arm->Forearm}) {
            if (!handler->bone)
                continue;
            BoneState& state = pose == Pose::Left    ? handler->TurnLeftState
                               : pose == Pose::Right ? handler->TurnRightState
                                                     : handler->MiddleState;
            // Set also drops the cached quaternion; writing the rotation alone would leave Apply
            // blending towards the old pose.
            state.Set(handler->bone->localEulerAngles());
        }
    }
    // Left and right share the one turned spine pose, so whichever is stored last wins.
    const bool straight = pose == Pose::Middle;
    if (spine.spineTransform)
        (straight ? spine.zeroSpinePosition : spine.maxSpinePosition) = spine.spineTransform->localEulerAngles();
    if (spine.chestTransform)
        (straight ? spine.zeroChestPosition : spine.maxChestPosition) = spine.chestTransform->localEulerAngles();
}

void MotorcicleHandsPositionController::ShowPose(Pose pose) {
    for (Arm* arm : {&LeftArm, &RightArm}) {
        for (BoneHandler* handler : {&arm->Upperarm, &arm->Forearm}) {
            if (!handler->bone)
                continue;
            const BoneState& state = pose == Pose::Left    ? handler->TurnLeftState
                                     : pose == Pose::Right ? handler->TurnRightState
                                                           : handler->MiddleState;
            handler->bone->SetLocalRotation(state.QRotation());
        }
    }
    // Puts the bar where SteeringShare reads the same pose back: with straight at 0 and a full
    // turn of 40, the right pose gives a share of 1.
    const float roll = pose == Pose::Right  ? ZeroSteeringAngle + MaxSteeringAngle
                       : pose == Pose::Left ? ZeroSteeringAngle - MaxSteeringAngle
                                            : ZeroSteeringAngle;
    if (SteeringWheel) {
        const Vector3 euler = SteeringWheel->localEulerAngles();
        SteeringWheel->SetLocalEulerAngles(Vector3(euler.x, euler.y, roll));
    }
    const bool straight = pose == Pose::Middle;
    if (spine.spineTransform)
        spine.spineTransform->SetLocalEulerAngles(straight ? spine.zeroSpinePosition : spine.maxSpinePosition);
    if (spine.chestTransform)
        spine.chestTransform->SetLocalEulerAngles(straight ? spine.zeroChestPosition : spine.maxChestPosition);
}

void MotorcicleHandsPositionController::SetMiddlePosition() { StorePose(Pose::Middle); }
void MotorcicleHandsPositionController::SetRightPosition() { StorePose(Pose::Right); }
void MotorcicleHandsPositionController::SetLeftPosition() { StorePose(Pose::Left); }
void MotorcicleHandsPositionController::SetCharacterMiddlePosition() { ShowPose(Pose::Middle); }
void MotorcicleHandsPositionController::SetCharacterRightPosition() { ShowPose(Pose::Right); }
void MotorcicleHandsPositionController::SetCharacterLeftPosition() { ShowPose(Pose::Left); }

}  // namespace Game::Vehicle
