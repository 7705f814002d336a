#pragma once

#include "engine/core/Behaviour.h"

// Sends a first start to the training room: it retargets the LoadSceneController on its object, and
// leaves starting the load to whatever the scene binds after it.
class TrainingRoomSceneController : public engine::Behaviour {
    ENGINE_COMPONENT(TrainingRoomSceneController)

public:
    void Load();
};
