/*
 * Remembers the groups that bear on one object, so repeated checks need no walk up the hierarchy.
 * The list is rebuilt when the object or either of the world's version counters differs from what
 * Refresh stored. One chain remembers a single object, so sharing it between several rebuilds it
 * at each switch.
 */
#include "engine/ui/CanvasGroupChain.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool CanvasGroupChain::AllowsInteraction(const GameObject& object) {
    // Without a world there are no versions to compare, so the uncached query answers.
    if (!World::Exists()) {
        return CanvasGroup::AllowsInteraction(object);
    }
    const World& world = World::Instance();
    const uint64_t hierarchy = world.hierarchyVersion();
    const uint64_t components = world.componentsVersion();
    if (!m_known || m_hierarchy != hierarchy || m_components != components || m_object != object.id()) {
        Refresh(object, hierarchy, components);
    }
    bool allowed = true;
    for (const Ref<const CanvasGroup>& ref : m_groups) {
        const CanvasGroup* group = ref.Get();
        if (group == nullptr || !group->enabled()) {
            continue;
        }
        allowed = group->interactable;
        if (!allowed || group->ignoreParentGroups) {
            break;
        }
    }
    return allowed;
}

void CanvasGroupChain::Refresh(const GameObject& object, uint64_t hierarchy, uint64_t components) {
    m_groups.clear();
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        o->VisitComponents<CanvasGroup>([&](const CanvasGroup& group) {
            // Disabled groups are stored too, so enabling one later counts without a rebuild.
            m_groups.emplace_back(&group);
            return true;
        });
    }
    m_object = object.id();
    m_hierarchy = hierarchy;
    m_components = components;
    m_known = true;
}

}  // namespace engine::ui
