#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/weapons/areas/EffectArea.h"
#include "game/weapons/projectiles/BallisticProjectile.h"

namespace Game::Weapons {

// A ballistic projectile that, where it strikes, sets off its explosion with its own damage (no player
// multipliers) and leaves an area taken from the pool, activated for the shooter; the area goes back to
// its pool ReturnToPoolDelay seconds after its activation has run out.
class EffectAreaProjectile : public BallisticProjectile {
    ENGINE_COMPONENT(EffectAreaProjectile)

public:
    EffectAreaProjectile() = default;
    // Designer values only: the area in use belongs to each shot.
    EffectAreaProjectile(const EffectAreaProjectile& other)
        : BallisticProjectile(other), AreaEffectPrefab(other.AreaEffectPrefab),
          ReturnToPoolDelay(other.ReturnToPoolDelay) {}

    // Must carry an EffectArea.
    engine::Ref<engine::GameObject> AreaEffectPrefab;
    // Seconds.
    float ReturnToPoolDelay = 5.0f;

    const engine::Ref<::EffectArea>& EffectAreaScript() const { return effectAreaScript; }

    void onHit() override;
    void DeInit() override;

private:
    void LeaveArea();

    engine::Ref<engine::GameObject> effectArea;
    engine::Ref<::EffectArea> effectAreaScript;
};

}  // namespace Game::Weapons
