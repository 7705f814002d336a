#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::MiniMap {

class MarkForMiniMap;

// Put on a clickable icon: a tap on the full map reaches its mark.
class MarkButton : public engine::Behaviour {
    ENGINE_COMPONENT(MarkButton)

public:
    void Init(const engine::Ref<MarkForMiniMap>& owner) { mark = owner; }
    void OnMarkClick();

    engine::Ref<MarkForMiniMap> mark;
};

}  // namespace Game::MiniMap
