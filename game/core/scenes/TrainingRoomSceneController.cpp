/*
 * Acts only while NotFirstStarting is unset or false, and sets it on the way, so a repeated call
 * changes neither the target scene nor HardReset.
 */
#include "game/core/scenes/TrainingRoomSceneController.h"

#include "game/core/save/BaseProfile.h"
#include "game/core/scenes/LoadSceneController.h"

void TrainingRoomSceneController::Load() {
    if (BaseProfile::ResolveValue<bool>("NotFirstStarting", false))
        return;
    BaseProfile::StoreValue(true, "NotFirstStarting");
    GetComponent<LoadSceneController>()->SceneToLoad = Constants::Scenes::TrainingRoom;
    BaseProfile::StoreValue(true, "HardReset");
}
