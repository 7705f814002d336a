#pragma once

#include "engine/core/Behaviour.h"

namespace engine::nav {

// Changes how the static geometry of its object and of its children (down to a child with a modifier
// of its own) goes into the navigation mesh: another area, such as "Water", or none of it at all.
class NavMeshModifier final : public Behaviour {
    ENGINE_COMPONENT(NavMeshModifier)

public:
    bool overrideArea = false;
    int area = 0;
    bool ignoreFromBuild = false;
};

}  // namespace engine::nav
