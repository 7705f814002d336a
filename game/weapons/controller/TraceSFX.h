#pragma once

#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "game/weapons/controller/GunSFX.h"

namespace Game::Weapons {

// The bullet trace particles that every traced shot shares; the last one created serves.
class TraceSFX : public GunSFX {
    ENGINE_COMPONENT(TraceSFX)

public:
    // None before one exists.
    static TraceSFX* Instance();

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<TraceSFX> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Weapons
