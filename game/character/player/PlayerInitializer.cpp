/*
 * Fills in whichever parts of a player body were not assigned and then initialises them in a fixed
 * order, skipping those the body lacks.
 */
#include "game/character/player/PlayerInitializer.h"

#include "game/character/animation/AnimationController.h"
#include "game/character/body/SurfaceSensor.h"
#include "game/character/player/Player.h"
#include "game/weapons/controller/WeaponController.h"

namespace Game::Character {

void PlayerInitializer::Initialaize() {
    if (!PlayerAm)
        PlayerAm = GetComponent<CharacterController::AnimationController>();
    if (!PlayerWc)
        PlayerWc = GetComponent<Weapons::WeaponController>();
    if (!PlayerStatus)
        PlayerStatus = GetComponent<CharacterController::Player>();
    // The sensor is looked for among the children too, inactive ones included.
    if (!WaterSensor)
        WaterSensor = GetComponentInChildren<SurfaceSensor>(true);
    if (PlayerAm)
        PlayerAm->Initialization();
    if (PlayerWc)
        PlayerWc->Initialization();
    if (PlayerStatus)
        PlayerStatus->Initialization(true);
    if (WaterSensor)
        WaterSensor->Init();
}

}  // namespace Game::Character
