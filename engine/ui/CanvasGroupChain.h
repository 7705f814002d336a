#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup;

// The canvas groups on one object and its parents, in the order CanvasGroup's static queries visit
// them. Which groups those are changes only with the hierarchy or with what the objects hold, so the
// list is looked for again only then; the groups' own flags are read at every question.
class CanvasGroupChain {
public:
    // The same answer as CanvasGroup::AllowsInteraction(object).
    bool AllowsInteraction(const GameObject& object);

private:
    void Refresh(const GameObject& object, uint64_t hierarchy, uint64_t components);

    std::vector<Ref<const CanvasGroup>> m_groups;
    ObjectId m_object;
    uint64_t m_hierarchy = 0;
    uint64_t m_components = 0;
    bool m_known = false;
};

}  // namespace engine::ui
