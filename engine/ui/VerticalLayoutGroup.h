#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in a column from the top.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)

public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    VerticalLayoutGroup(const VerticalLayoutGroup& other) = default;
};

}  // namespace engine::ui
