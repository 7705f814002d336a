#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/vehicles/autopilot/Autopilot.h"

namespace Game::Vehicle {

// The autopilot of an enemy transformer car: where a police car lets its driver out, this car turns into
// the hostile robot of its CarTransformer, which takes a transformer slot of its own until it goes back
// to its pool.
class TransformerAutopilot : public Autopilot {
    ENGINE_COMPONENT(TransformerAutopilot)

public:
    TransformerAutopilot() = default;
    TransformerAutopilot(const TransformerAutopilot& other) : Autopilot(other) {}

    void DropPassangers() override;
    void DropedCopKillEvent() override;
    void ChangeDropedCopKillEvent() override;

    // The robot the car turned into; none before.
    const engine::Ref<engine::GameObject>& Robot() const { return transformer; }

private:
    engine::Ref<engine::GameObject> transformer;
    engine::Ref<HitEntity> robotStatus;
    uint64_t robotDiedToken = 0;
};

}  // namespace Game::Vehicle
