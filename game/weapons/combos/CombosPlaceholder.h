#pragma once

#include "engine/core/Behaviour.h"

// Moves its object under the scene's combo manager when the scene starts, so that combo buff objects placed
// elsewhere live under the manager.
class CombosPlaceholder : public engine::Behaviour {
    ENGINE_COMPONENT(CombosPlaceholder)

public:
    CombosPlaceholder() = default;
    CombosPlaceholder(const CombosPlaceholder&) = default;

    void Start() override;
};
