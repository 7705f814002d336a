#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace content::ui {

// An element of `size` whose centre sits at `centre` from its anchor, a point of its parent given in
// fractions of it (the lower-left corner by default).
inline engine::Ref<engine::ui::RectTransform> Place(const engine::Ref<engine::Transform>& parent,
                                                    const std::string& name, engine::Vector2 centre,
                                                    engine::Vector2 size,
                                                    engine::Vector2 anchor = engine::Vector2(0.0f, 0.0f)) {
    engine::Ref<engine::ui::RectTransform> rect = engine::ui::RectTransform::Create(name, parent);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    return rect;
}

}  // namespace content::ui
