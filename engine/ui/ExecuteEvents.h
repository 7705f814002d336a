#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

// Finding and calling the handlers of UI events, for the event system and for game code that passes
// events on by hand. Only enabled behaviours on active objects handle events. An exception from a
// handler is logged with the component's path and ends that call only. The input module's
// PointerButton counts as a handler of presses and releases.
class ExecuteEvents {
public:
    ExecuteEvents() = delete;

    static bool CanHandle(const Component& component, PointerEventKind kind);
    // The components of the object that handle this kind, in component order.
    static std::vector<Ref<Component>> GetHandlers(const GameObject& object, PointerEventKind kind);
    // Calls one component's handler; false when it does not handle this kind.
    static bool Execute(Component& component, PointerEventData& eventData, PointerEventKind kind);
    // Calls every handler of the object; false when it has none.
    static bool Execute(GameObject& object, PointerEventData& eventData, PointerEventKind kind);
    // From the object up through its parents to the first one with a handler: calls its handlers and
    // returns it (null when none handles the kind).
    static Ref<GameObject> ExecuteHierarchy(GameObject& object, PointerEventData& eventData,
                                            PointerEventKind kind);
    // The object that ExecuteHierarchy would call, without calling it.
    static Ref<GameObject> GetEventHandler(GameObject& object, PointerEventKind kind);
};

}  // namespace engine::ui
