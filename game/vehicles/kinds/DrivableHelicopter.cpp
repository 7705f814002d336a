/*
 * Ties the rotor, its sound, the body's drag and the pooled gun set to the flight. The shared
 * state is bladesRotateSpeed, set from outside through its setter: each physics step first turns
 * the blades, then sets the sound, then the drag, so a wind-down in TurnBlades reaches the other
 * two in the same step. Drive takes a gun set once the base class has produced a controller.
 * GetOut and DeInit both hand it back through ReturnGunController, which does nothing when none is
 * held.
 */
#include "game/vehicles/kinds/DrivableHelicopter.h"

#include <algorithm>

#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/player/Player.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/controllers/HelicopterController.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/vehicles/guns/HelicopterGunController.h"

namespace Game::Vehicle {

using engine::Ref;
using GlobalComponent::PoolManager;

// One number for all helicopters. -1 means not looked up yet, and OnTriggerStay ignores every
// collider while it is negative.
int32_t DrivableHelicopter::waterLayerNumber = -1;
const engine::StaticResetRegistrar DrivableHelicopter::s_reset{&DrivableHelicopter::ResetStatics};

void DrivableHelicopter::ResetStatics() {
    waterLayerNumber = -1;
}

// The speeds, the sound source and gunControllerLocal keep their defaults: with a copied
// gunControllerLocal, two helicopters would return the same gun set. A new designer field has to
// be added to this list.
DrivableHelicopter::DrivableHelicopter(const DrivableHelicopter& other)
    : DrivableVehicle(other),
      GunController(other.GunController),
      MinigunPoint(other.MinigunPoint),
      RocketsPoints(other.RocketsPoints),
      BigBlade(other.BigBlade),
      SmallBlade(other.SmallBlade),
      AdditionalObstacles(other.AdditionalObstacles),
      RigidbodyMaxDrag(other.RigidbodyMaxDrag) {}

void DrivableHelicopter::Awake() {
    DrivableVehicle::Awake();
    if (waterLayerNumber == -1)
        waterLayerNumber = engine::LayerMask::NameToLayer(WaterLayerName);
    bladesAudioSource = gameObject().GetComponentInChildren<engine::audio::AudioSource>(true);
    if (bladesAudioSource)
        bladesAudioSource->Stop();
    // Read from the template, so the top speed is known before anyone flies. Without a helicopter
    // controller on it the value stays 0, which the drag and the pitch check before dividing.
    if (VehicleControllerPrefab) {
        if (const Ref<HelicopterController> pilot = VehicleControllerPrefab->GetComponent<HelicopterController>())
            maxBladeRotateSpeed = pilot->MaxBladesRotateSpeed;
    }
}

void DrivableHelicopter::Init() {
    DrivableVehicle::Init();
    // A helicopter used again starts with its rotor at rest, not at the speed left from its last
    // flight.
    bladesRotateSpeed = 0.0f;
}

// Pooled while flown (blown up with the pilot aboard): the gun set goes back with it.
void DrivableHelicopter::DeInit() {
    DrivableVehicle::DeInit();
    ReturnGunController();
}

bool DrivableHelicopter::IsGrounded() const {
    const Ref<HelicopterController> pilot = controller.As<HelicopterController>();
    return !pilot || pilot->IsGrounded();
}

void DrivableHelicopter::Drive(const Ref<Character::CharacterController::Player>& driver) {
    DrivableVehicle::Drive(driver);
    if (!controller)
        return;
    // Ends the water routine: the deep-water flag keeps its last value until the helicopter is next
    // activated.
    StopAllRoutines();
    // One gun set at a time: a second drive without a get-out between takes none.
    if (!GunController || gunControllerLocal)
        return;
    PoolManager& pool = PoolManager::Instance();
    // A pool at its limit leaves the helicopter unarmed for this flight.
    gunControllerLocal = pool.TryGetFromPool(GunController);
    if (!gunControllerLocal)
        return;
    // The callback needs its own handle: ReturnGunController clears the field before the pool
    // takes the set back.
    const Ref<HelicopterGunController> guns = gunControllerLocal;
    pool.AddBeforeReturnEvent(guns, GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
                                        guns, [guns](const Ref<engine::GameObject>&) { guns->DeInit(); }));
    engine::Transform& at = guns->transform();
    // The parent comes first because the local values are relative to it: the zeros then put the
    // set at the helicopter's origin, facing its way.
    at.SetParent(engine::MakeRef(transform()));
    at.SetLocalPosition(engine::Vector3::zero());
    at.SetLocalEulerAngles(engine::Vector3::zero());
    guns->Init(Ref<DrivableHelicopter>(this), driver);
}

void DrivableHelicopter::GetOut() {
    DrivableVehicle::GetOut();
    ReturnGunController();
}

void DrivableHelicopter::ReturnGunController() {
    if (!gunControllerLocal)
        return;
    const Ref<HelicopterGunController> guns = gunControllerLocal;
    // Cleared before the return, so a call arriving while the pool works finds nothing left to
    // give back.
    gunControllerLocal = nullptr;
    PoolManager::Instance().ReturnToPool(guns);
}

bool DrivableHelicopter::AddObstacle() {
    const bool added = DrivableVehicle::AddObstacle();
    // The extra obstacles follow the base class: if it added none, they stay as they were.
    if (added && AdditionalObstacles)
        AdditionalObstacles->SetActive(true);
    return added;
}

void DrivableHelicopter::RemoveObstacle() {
    DrivableVehicle::RemoveObstacle();
    if (AdditionalObstacles && AdditionalObstacles->activeSelf())
        AdditionalObstacles->SetActive(false);
}

void DrivableHelicopter::FixedUpdate() {
    DrivableVehicle::FixedUpdate();
    const float step = engine::Time::fixedDeltaTime();
    TurnBlades(step);
    BladesSound();
    if (const Ref<engine::physics::Rigidbody> body = MainRigidbody()) {
        // Without a top speed a turning rotor counts as a full one; the drag never goes below none.
        const float share = maxBladeRotateSpeed > 0.0f ? bladesRotateSpeed / maxBladeRotateSpeed
                                                       : (bladesRotateSpeed > 0.0f ? 1.0f : 0.0f);
        // A speed of 15 with a top of 20 gives 0.75 of RigidbodyMaxDrag; a resting rotor gives no
        // drag.
        body->drag = std::clamp(share, 0.0f, 1.0f) * RigidbodyMaxDrag;
    }
}

// The rotor winds down once nobody flies it, and stops at rest rather than turning backwards.
void DrivableHelicopter::TurnBlades(float step) {
    if (bladesRotateSpeed <= 0.0f)
        return;
    // Loses one unit of speed per second: from 12, the rotor rests after about 12 seconds. With a
    // controller present the speed is left to it.
    if (!controller)
        bladesRotateSpeed = std::max(bladesRotateSpeed - step, 0.0f);
    // Not multiplied by the step, since the speed is already an angle per physics step; another
    // step length changes how fast the blades seem to turn.
    if (BigBlade)
        BigBlade->transform().Rotate(engine::Vector3::up() * bladesRotateSpeed);
    if (SmallBlade)
        SmallBlade->transform().Rotate(engine::Vector3::right() * bladesRotateSpeed);
}

void DrivableHelicopter::BladesSound() {
    if (!bladesAudioSource)
        return;
    if (bladesRotateSpeed > 0.0f) {
        // Play is called only when silent, so the loop is not restarted at every step.
        if (!bladesAudioSource->isPlaying())
            bladesAudioSource->Play();
        // Half the top speed gives a pitch of 0.5. Unlike the drag, this share is not clamped.
        if (maxBladeRotateSpeed > 0.0f)
            bladesAudioSource->SetPitch(bladesRotateSpeed / maxBladeRotateSpeed);
    } else if (bladesAudioSource->isPlaying()) {
        bladesAudioSource->Stop();
    }
}

void DrivableHelicopter::OnTriggerStay(engine::physics::Collider& other) {
    if (waterLayerNumber < 0 || other.gameObject().layer() != waterLayerNumber)
        return;
    // Comes again for as long as the contact is reported and a controller is present; an empty
    // helicopter ignores the water.
    if (controller)
        controller->StopVehicle(false);
}

}  // namespace Game::Vehicle
