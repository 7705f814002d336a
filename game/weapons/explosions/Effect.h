#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Effects {

// Base of the pooled effects that their caller starts once placed.
class Effect : public engine::Behaviour {
public:
    virtual void Init() {}
    virtual void DeInit() {}

protected:
    Effect() = default;
    Effect(const Effect&) = default;
};

}  // namespace Game::Effects
