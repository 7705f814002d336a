#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Cloth.h"

// Switches a cloak's cloth off when its object is enabled and back on a few frames later, so that the cloth
// does not fly after a body that jumped to a new place.
class CloakResetter : public engine::Behaviour {
    ENGINE_COMPONENT(CloakResetter)

public:
    CloakResetter() = default;
    CloakResetter(const CloakResetter&) = default;

    bool DebugLog = false;
    // The object's own when unset.
    engine::Ref<engine::render::Cloth> cloak;
    // Frames to wait.
    int32_t Frames = 1;

    bool Reseted() const { return reseted; }

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    int32_t framesToWait = 0;
    bool reseted = false;
};
