/*
 * Declares an effect that switches objects on and off. StartEffect and StopEffect go through the
 * virtual ActivateFX and DeactivateFX, so a derived kind can change what is switched and keep the
 * timing from BaseFX.
 */
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/weapons/effects/BaseFX.h"

// Whole objects that are active while the effect runs.
class BaseGameObjectsVFX : public BaseFX {
    ENGINE_COMPONENT(BaseGameObjectsVFX)

public:
    BaseGameObjectsVFX() = default;
    BaseGameObjectsVFX(const BaseGameObjectsVFX&) = default;

    bool DebugLog_BaseGameObjectsVFX = false;
    std::vector<engine::Ref<engine::GameObject>> GameObjects;

    void StartEffect() override;
    void StopEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;

private:
    void SetObjectsActive(bool active) const;
};
