#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/TrailRenderer.h"
#include "game/weapons/effects/BaseComboVFX.h"

// A combo buff's particles with trails whose objects are on while it runs.
class TrailedComboVFX : public BaseComboVFX {
    ENGINE_COMPONENT(TrailedComboVFX)

public:
    TrailedComboVFX() = default;
    TrailedComboVFX(const TrailedComboVFX&) = default;

    bool DebugLog_TrailedComboVFX = false;
    std::vector<engine::Ref<engine::render::TrailRenderer>> Trails;

    void ActivateFX() override;
    void DeactivateFX() override;

private:
    void SetTrailsActive(bool active) const;
};
