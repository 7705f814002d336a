#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/modes/Type.h"
#include "game/vehicles/VehicleType.h"

namespace Game::Character::CharacterController {
class Player;
}

namespace Game::Vehicle {

class DrivableVehicle;
class VehicleSpecific;

// The base of the driving controllers. A vehicle takes one from the pool whenever the player takes the
// wheel, and it switches the control panel, points the camera at the vehicle, applies the centre of mass,
// starts the engine sound, ticks the player's stats and handles drowning. The vehicle alone initialises
// and de-initialises it (the pool does not): a controller is never de-initialised twice.
class VehicleController : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleController)

public:
    using DeInitCallback = std::function<void()>;

    static constexpr const char* DrowningMessage = "You are drowning.";

    VehicleController() = default;
    // Designer values; the drive's links belong to each instance.
    VehicleController(const VehicleController& other);

    Character::Modes::Type CameraModeType = Character::Modes::Type::ThirdPersonVehicle;
    std::string ConfigName = "Default";
    Vehicle::VehicleType VehicleType = Vehicle::VehicleType::None;
    engine::Ref<engine::audio::AudioSource> EngineAudioSource;
    engine::Ref<engine::audio::AudioSource> BrakeAudioSource;

    engine::Ref<Character::CharacterController::Player> player;
    bool IsInitialized = false;
    engine::Ref<engine::physics::Rigidbody> MainRigidbody;
    engine::Ref<Vehicle::DrivableVehicle> DrivableVehicle;
    engine::Vector3 primordialCenterOfMass;
    engine::Ref<Vehicle::VehicleSpecific> VehicleSpecific;
    bool engineEnabled = true;

    virtual Vehicle::VehicleType GetVehicleType() const { return VehicleType; }
    // Takes the model's own part (the cabin with its seat) unless it has one: false when that part's pool
    // has all its instances out. The vehicle takes it before it changes anything, so that a drive at a full
    // pool is refused whole.
    bool TakeSpecific(const engine::Ref<Vehicle::VehicleSpecific>& prefab);
    // Takes the model's part first when it has none yet, and drives without it at a full pool.
    virtual void Init(const engine::Ref<Vehicle::DrivableVehicle>& drivableVehicle);
    // Plays the door or cabin animation of getting in.
    virtual void Animate(const engine::Ref<Vehicle::DrivableVehicle>& /*drivableVehicle*/) {}
    void DeInit() { DeInit(nullptr); }
    // Ends by invoking the callback exactly once, at once or later.
    virtual void DeInit(DeInitCallback callbackAfterDeInit);
    // A de-initialisation that was left to finish later finishes now.
    virtual void FinishDeInit() {}
    virtual void StopVehicle(bool /*inMoment*/) {}
    // Sparks of a contact.
    virtual void Particles(const engine::physics::Collision& /*collision*/) {}
    virtual void EnableEngine() { engineEnabled = true; }
    virtual void DisableEngine() { engineEnabled = false; }
    virtual bool EnabledToExit() { return true; }
    virtual void DropFrom() {}
    virtual void Drowning() { DisableEngine(); }
    virtual void SetCameraFollowTarget(const engine::Ref<Vehicle::DrivableVehicle>& drivableVehicle);

    void FixedUpdate() override;
    void OnDisable() override;

private:
    void ShowDrowning(bool drowning);

    // The danger message this controller put up, so that it takes it down again.
    bool drowningShown = false;
};

}  // namespace Game::Vehicle
