/*
 * Finds which components can take an event and calls them. GetEventHandler() climbs from an object
 * to the nearest one with a live handler, the object form of Execute() calls that object's
 * handlers in turn, and the component form casts to the matching interface and makes the call
 * through World::SafeCall. ExecuteHierarchy() joins the search and the call. CanHandle() and the
 * component form of Execute() must agree on each kind, or an object could be chosen as handler and
 * then receive nothing.
 */
#include "engine/ui/ExecuteEvents.h"

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/PointerButton.h"

namespace engine::ui {
namespace {

// Indexed by the value of PointerEventKind, so the order here must follow the enum.
constexpr std::array<std::string_view, 10> kNames = {
    "Down",  "Up", "Click", "Enter", "Exit", "BeginDrag", "Drag", "EndDrag", "InitializePotentialDrag",
    "Scroll"};

// A component that is not a Behaviour has no enabled flag, so an active object is enough for it.
bool IsLive(const Component& component) {
    if (!component.gameObject().activeInHierarchy()) {
        return false;
    }
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return behaviour == nullptr || behaviour->enabled();
}

template <class Handler, class Call>
bool Dispatch(Component& component, Call&& call) {
    // The interfaces are unrelated to Component, so this is a cast across the object's full type;
    // it works because Component is polymorphic.
    auto* handler = dynamic_cast<Handler*>(&component);
    if (handler == nullptr) {
        return false;
    }
    World::SafeCall(component, "a UI event handler", [&] { call(*handler); });
    // True means a handler was found and called, even if it threw and SafeCall ended the call.
    return true;
}

// The input module's on-screen button takes presses and releases in the input module's own form.
bool PressPointerButton(Component& component, const PointerEventData& e, PointerEventKind kind) {
    auto* button = dynamic_cast<input::PointerButton*>(&component);
    if (button == nullptr) {
        return false;
    }
    // Anything other than Down becomes a release, so callers must pass just Down or Up.
    const bool down = kind == PointerEventKind::Down;
    const input::PointerEvent event{down ? input::PointerEventType::Down : input::PointerEventType::Up, e.pointerId,
                                    e.position, e.delta};
    World::SafeCall(component, "a UI event handler",
                    [&] { down ? button->OnPointerDown(event) : button->OnPointerUp(event); });
    return true;
}

bool IsPointerButton(const Component& component) {
    return dynamic_cast<const input::PointerButton*>(&component) != nullptr;
}

}  // namespace

// The kind is used as an index without a range check, so it must be one of the enumerators.
std::string_view ToString(PointerEventKind kind) {
    return kNames[static_cast<size_t>(kind)];
}

std::optional<PointerEventKind> PointerEventKindFromString(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        // The position of the match is the enum value: "Click" is at index 2 and gives Click,
        // while "click" matches nothing.
        if (kNames[i] == name) {
            return static_cast<PointerEventKind>(i);
        }
    }
    return std::nullopt;
}

// Looks at the component's type alone. Whether it is enabled and active is left to GetHandlers(),
// so a disabled handler still gives true here.
bool ExecuteEvents::CanHandle(const Component& component, PointerEventKind kind) {
    const Component* c = &component;
    switch (kind) {
        case PointerEventKind::Down:
            return dynamic_cast<const IPointerDownHandler*>(c) != nullptr || IsPointerButton(*c);
        case PointerEventKind::Up:
            return dynamic_cast<const IPointerUpHandler*>(c) != nullptr || IsPointerButton(*c);
        case PointerEventKind::Click:
            return dynamic_cast<const IPointerClickHandler*>(c) != nullptr;
        case PointerEventKind::Enter:
            return dynamic_cast<const IPointerEnterHandler*>(c) != nullptr;
        case PointerEventKind::Exit:
            return dynamic_cast<const IPointerExitHandler*>(c) != nullptr;
        case PointerEventKind::BeginDrag:
            return dynamic_cast<const IBeginDragHandler*>(c) != nullptr;
        case PointerEventKind::Drag:
            return dynamic_cast<const IDragHandler*>(c) != nullptr;
        case PointerEventKind::EndDrag:
            return dynamic_cast<const IEndDragHandler*>(c) != nullptr;
        case PointerEventKind::InitializePotentialDrag:
            return dynamic_cast<const IInitializePotentialDragHandler*>(c) != nullptr;
        case PointerEventKind::Scroll:
            return dynamic_cast<const IScrollHandler*>(c) != nullptr;
    }
    // Reached for a value outside the enumerators, which no component handles.
    return false;
}

// Returns Ref handles rather than raw pointers because callers run handlers while holding the
// list, and a handler may destroy a component in it.
std::vector<Ref<Component>> ExecuteEvents::GetHandlers(const GameObject& object, PointerEventKind kind) {
    std::vector<Ref<Component>> handlers;
    for (const auto& component : object.components()) {
        if (CanHandle(*component, kind) && IsLive(*component)) {
            handlers.emplace_back(component.get());
        }
    }
    return handlers;
}

// Does not test whether the component is live; the object form below does that before each call.
bool ExecuteEvents::Execute(Component& component, PointerEventData& e, PointerEventKind kind) {
    switch (kind) {
        case PointerEventKind::Down:
            // The interface is tried first, and the || stops there when it is found. A
            // PointerButton that also implements IPointerDownHandler therefore gets one call per
            // press, not two.
            return Dispatch<IPointerDownHandler>(component, [&](auto& h) { h.OnPointerDown(e); }) ||
                   PressPointerButton(component, e, kind);
        case PointerEventKind::Up:
            return Dispatch<IPointerUpHandler>(component, [&](auto& h) { h.OnPointerUp(e); }) ||
                   PressPointerButton(component, e, kind);
        case PointerEventKind::Click:
            return Dispatch<IPointerClickHandler>(component, [&](auto& h) { h.OnPointerClick(e); });
        case PointerEventKind::Enter:
            return Dispatch<IPointerEnterHandler>(component, [&](auto& h) { h.OnPointerEnter(e); });
        case PointerEventKind::Exit:
            return Dispatch<IPointerExitHandler>(component, [&](auto& h) { h.OnPointerExit(e); });
        case PointerEventKind::BeginDrag:
            return Dispatch<IBeginDragHandler>(component, [&](auto& h) { h.OnBeginDrag(e); });
        case PointerEventKind::Drag:
            return Dispatch<IDragHandler>(component, [&](auto& h) { h.OnDrag(e); });
        case PointerEventKind::EndDrag:
            return Dispatch<IEndDragHandler>(component, [&](auto& h) { h.OnEndDrag(e); });
        case PointerEventKind::InitializePotentialDrag:
            return Dispatch<IInitializePotentialDragHandler>(
                component, [&](auto& h) { h.OnInitializePotentialDrag(e); });
        case PointerEventKind::Scroll:
            return Dispatch<IScrollHandler>(component, [&](auto& h) { h.OnScroll(e); });
    }
    return false;
}

bool ExecuteEvents::Execute(GameObject& object, PointerEventData& eventData, PointerEventKind kind) {
    // Handlers may destroy or deactivate things, so the list is taken first and rechecked per call.
    const std::vector<Ref<Component>> handlers = GetHandlers(object, kind);
    for (const Ref<Component>& handler : handlers) {
        if (Component* component = handler.Get(); component != nullptr && IsLive(*component)) {
            Execute(*component, eventData, kind);
        }
    }
    // Reports that handlers existed when the list was taken, even if an earlier one disabled or
    // destroyed the rest before their turn.
    return !handlers.empty();
}

Ref<GameObject> ExecuteEvents::GetEventHandler(GameObject& object, PointerEventKind kind) {
    for (GameObject* o = &object; o != nullptr; o = o->parent()) {
        // An object whose handlers are all disabled counts as having none, so the search goes on
        // to its parent.
        if (!GetHandlers(*o, kind).empty()) {
            return Ref<GameObject>(o);
        }
    }
    return nullptr;
}

// The event stops at the first object with a handler; parents further up do not get it, whatever
// the handler does with the event data. A handler may destroy its own object, so callers must
// check the returned Ref before using it.
Ref<GameObject> ExecuteEvents::ExecuteHierarchy(GameObject& object, PointerEventData& eventData,
                                                PointerEventKind kind) {
    Ref<GameObject> handler = GetEventHandler(object, kind);
    if (handler) {
        Execute(*handler, eventData, kind);
    }
    return handler;
}

}  // namespace engine::ui
