/*
 * Sends the first start to the training room and asks for a hard reset; the stored
 * NotFirstStarting flag makes later calls return at once.
 */
#include "game/core/TrainingRoomSceneController.h"

#include "game/core/BaseProfile.h"
#include "game/core/LoadSceneController.h"

void TrainingRoomSceneController::Load() {
    if (BaseProfile::ResolveValue<bool>("NotFirstStarting", false))
        return;
    BaseProfile::StoreValue(true, "NotFirstStarting");
    GetComponent<LoadSceneController>()->SceneToLoad = Constants::Scenes::TrainingRoom;
    BaseProfile::StoreValue(true, "HardReset");
}
