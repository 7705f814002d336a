#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in a row from the left.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)

public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    HorizontalLayoutGroup(const HorizontalLayoutGroup& other) = default;
};

}  // namespace engine::ui
