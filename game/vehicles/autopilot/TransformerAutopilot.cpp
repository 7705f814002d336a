/*
 * Swaps a halted transformer car for a robot taken from the object pool. The drop raises
 * DriverExit, stops the car, draws the robot, hooks up its return and death events, starts its
 * change out of car form and finally hands this autopilot's object back to the pool. The robot's
 * death comes back as DriverWasKilled for as long as the subscription behind robotDiedToken
 * stands.
 */
#include "game/vehicles/autopilot/TransformerAutopilot.h"

#include "game/character/body/WaterSensor.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/transformer/Transformer.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/CarTransformer.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/world/traffic/TrafficManager.h"

namespace Game::Vehicle {

using engine::GameObject;
using engine::Ref;
using GlobalComponent::PoolManager;
using GlobalComponent::PoolEventProcessor;

void TransformerAutopilot::DropPassangers() {
    if (DriverExit)
        return;
    // Raised before the steps that can fail, so a drop that gets no robot is not tried again while
    // the flag stays set.
    DriverExit = true;
    HaltVehicle();
    const Ref<DrivableVehicle> vehicle = drivableVehicle;
    const Ref<CarTransformer> carTransformer = vehicle ? vehicle->GetComponent<CarTransformer>() : nullptr;
    PoolManager& pool = PoolManager::Instance();
    // A car without its robot, or a robot pool at its limit, leaves the car standing where it stopped.
    transformer = carTransformer && carTransformer->NPCRobotPrefab ? pool.TryGetFromPool(carTransformer->NPCRobotPrefab)
                                                                   : Ref<GameObject>();
    if (!transformer || !vehicle)
        return;
    // Pairs with TakeTransformerVehicleSlot below: the robot holds its slot until it returns to
    // the pool, and its form is wound down at the same moment.
    pool.AddBeforeReturnEvent(transformer, PoolEventProcessor::PoolEvent::Lambda([](const Ref<GameObject>& robot) {
                                  if (const auto traffic = Traffic::TrafficManager::TryInstance())
                                      traffic->FreeTransformerVehicleSlot();
                                  if (const Ref<Transformer> form = robot->GetComponent<Transformer>())
                                      form->DeInit();
                              }));
    if (const Ref<engine::Transform> car = transform().parent())
        transformer->transform().SetPosition(car->position());
    robotStatus = transformer->GetComponent<HitEntity>();
    if (robotStatus) {
        const Ref<TransformerAutopilot> self(this);
        robotDiedToken = robotStatus->DiedEvent.AddOwned(Ref<engine::Object>(self), [self] {
            if (self)
                self->DropedCopKillEvent();
        });
    }
    if (const Ref<Character::WaterSensor> water = transformer->GetComponentInChildren<Character::WaterSensor>(true))
        water->Reset();
    if (const Ref<Transformer> form = transformer->GetComponent<Transformer>()) {
        // Set before Transform is called, so the change starts from the car form whatever form a
        // reused robot was left in.
        form->currentForm = TransformerForm::Car;
        form->Transform(Ref<GameObject>(vehicle->gameObject()), PlayerBody());
    }
    if (const auto traffic = Traffic::TrafficManager::TryInstance())
        traffic->TakeTransformerVehicleSlot();
    // The car may have gone back to its pool with this autopilot already: the robot took its place.
    pool.ReturnToPool(Ref<GameObject>(gameObject()));
}

void TransformerAutopilot::DropedCopKillEvent() {
    DriverWasKilled = true;
}

void TransformerAutopilot::ChangeDropedCopKillEvent() {
    // Token 0 means no subscription, so a repeated call, or one made before any robot exists,
    // removes nothing.
    if (robotStatus && robotDiedToken != 0)
        robotStatus->DiedEvent.Remove(robotDiedToken);
    robotDiedToken = 0;
    robotStatus = nullptr;
}

}  // namespace Game::Vehicle
