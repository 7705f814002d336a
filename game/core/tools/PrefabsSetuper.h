#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Game::Tools {

// An editing aid: puts a copy of a template under each of a list of holders, and takes the last batch
// away again. The world's respawners give their own templates once they are in.
class PrefabsSetuper : public engine::Behaviour {
    ENGINE_COMPONENT(PrefabsSetuper)

public:
    engine::Ref<engine::GameObject> Prefab;
    std::vector<engine::Ref<engine::Transform>> Holders;
    bool SetUp = false;
    bool Clear = false;
    std::vector<engine::Ref<engine::GameObject>> lastCreated;

    void SetMeUp();
    void DeleteLastCreated();
};

}  // namespace Game::Tools
