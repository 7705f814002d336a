/*
 * Ties a pooled controller to one vehicle for the length of a drive. Init stores the vehicle, its
 * rigidbody and the current player, and FixedUpdate works from those links, testing them on each
 * step, so a step after DeInit finds no vehicle and counts as not drowning. DeInit undoes the
 * links in turn and runs its callback last. Init, DeInit, FixedUpdate and OnDisable share the
 * drowningShown flag through ShowDrowning or the state it depends on.
 */
#include "game/vehicles/controllers/VehicleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/body/WaterSensor.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/controls/Controls.h"
#include "game/core/pool/PoolManager.h"
#include "game/ui/indicators/DangerIndicator.h"
#include "game/vehicles/CarSpecific.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSound.h"
#include "game/vehicles/VehicleSpecific.h"

namespace Game::Vehicle {

using engine::Ref;
using GlobalComponent::PoolManager;

VehicleController::VehicleController(const VehicleController& other)
    : Behaviour(other),
      CameraModeType(other.CameraModeType),
      ConfigName(other.ConfigName),
      VehicleType(other.VehicleType),
      EngineAudioSource(other.EngineAudioSource),
      BrakeAudioSource(other.BrakeAudioSource) {}

bool VehicleController::TakeSpecific(const Ref<Vehicle::VehicleSpecific>& prefab) {
    // Having no part to take, or holding one already, counts as success, so Init can call this
    // again after the vehicle has done so.
    if (!prefab || VehicleSpecific)
        return true;
    VehicleSpecific = PoolManager::Instance().TryGetFromPool(prefab);
    if (!VehicleSpecific)
        return false;
    engine::Transform& part = VehicleSpecific->transform();
    // The parent comes first, because the local position and rotation below are relative to it.
    part.SetParent(engine::MakeRef(transform()));
    part.SetLocalPosition(engine::Vector3::zero());
    part.SetLocalRotation(engine::Quaternion::identity());
    return true;
}

void VehicleController::Init(const Ref<Vehicle::DrivableVehicle>& drivableVehicle) {
    TakeSpecific(drivableVehicle->VehicleSpecificPrefab);
    MainRigidbody = drivableVehicle->MainRigidbody();
    // Read before ApplyCenterOfMass below, which would otherwise leave the vehicle's driving value
    // here.
    if (MainRigidbody)
        primordialCenterOfMass = MainRigidbody->centerOfMass();
    DrivableVehicle = drivableVehicle;
    GlobalComponent::Controls::SetControlsByVehicle(GetVehicleType());
    SetCameraFollowTarget(drivableVehicle);
    player = Character::PlayerInteractionsManager::CurrentPlayer().As<Character::CharacterController::Player>();
    drivableVehicle->ApplyCenterOfMass(drivableVehicle->VehiclePoints.CenterOfMass);
    // The idle clip is the model's own first engine clip; a model without one starts on its sound set's.
    const Ref<VehicleSound> sounds = drivableVehicle->SoundsPrefab;
    if (EngineAudioSource && sounds && !sounds->EngineSounds.empty()) {
        const auto car = drivableVehicle->VehicleSpecificPrefab.As<CarSpecific>();
        const bool ownClip = car && !car->EngineSounds.empty();
        EngineAudioSource->SetClip(ownClip ? car->EngineSounds.front() : sounds->EngineSounds.front());
        EngineAudioSource->Play();
    }
    IsInitialized = true;
}

void VehicleController::SetCameraFollowTarget(const Ref<Vehicle::DrivableVehicle>& drivableVehicle) {
    Character::CameraManager& camera = Character::CameraManager::Instance();
    camera.SetCameraTarget(engine::MakeRef(drivableVehicle->transform()));
    // The mode is switched before it is asked for, so that the config name goes to the new mode
    // and not to the previous one.
    camera.SetMode(CameraModeType, false);
    if (const auto mode = camera.GetCurrentCameraMode())
        mode->SetCameraConfigMode(ConfigName);
}

void VehicleController::DeInit(DeInitCallback callbackAfterDeInit) {
    IsInitialized = false;
    if (EngineAudioSource) {
        EngineAudioSource->Stop();
        EngineAudioSource->SetClip(nullptr);
    }
    ShowDrowning(false);
    MainRigidbody = nullptr;
    DrivableVehicle = nullptr;
    // Clearing the link as well lets the next TakeSpecific take a part for the next vehicle.
    if (VehicleSpecific) {
        PoolManager::Instance().ReturnToPool(VehicleSpecific);
        VehicleSpecific = nullptr;
    }
    // Last, so that the callback finds the links already cleared.
    if (callbackAfterDeInit)
        callbackAfterDeInit();
}

void VehicleController::FixedUpdate() {
    if (player) {
        player->stats.stamina.DoFixedUpdate();
        player->Health.DoFixedUpdate();
    }
    // Touching water is not enough: the vehicle must also report DeepInWater. One of the two
    // branches below runs on every fixed step, so overrides of Drowning and EnableEngine must bear
    // repeated calls.
    const bool drowning = DrivableVehicle && DrivableVehicle->WaterSensor && DrivableVehicle->WaterSensor->InWater() &&
                          DrivableVehicle->DeepInWater;
    if (drowning)
        Drowning();
    else
        EnableEngine();
    ShowDrowning(drowning && player);
}

void VehicleController::OnDisable() {
    ShowDrowning(false);
}

// The message goes when the danger ends, and when the player leaves the car in the water.
void VehicleController::ShowDrowning(bool drowning) {
    UI::DangerIndicator* indicator = UI::DangerIndicator::Instance();
    // The flag follows the request: calls with true, true, false, false activate twice, deactivate
    // once and then do nothing.
    if (drowning && indicator != nullptr)
        indicator->Activate(DrowningMessage);
    else if (!drowning && drowningShown && indicator != nullptr)
        indicator->Deactivate();
    drowningShown = drowning;
}

}  // namespace Game::Vehicle
