/*
 * Defines the event kinds and one small interface per kind, which a component inherits to opt in.
 * Dispatch finds the interfaces with dynamic_cast, so no registration is needed. Handlers of one
 * event share a mutable PointerEventData, so a change made by one is seen by the next.
 */
#pragma once

#include <optional>
#include <string_view>

#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// The kinds of UI event a component can handle, by implementing the matching interface below.
enum class PointerEventKind {
    // The values index the name table behind ToString(), so a new kind needs its name at the same
    // position.
    Down = 0,
    Up = 1,
    Click = 2,
    Enter = 3,
    Exit = 4,
    BeginDrag = 5,
    Drag = 6,
    EndDrag = 7,
    InitializePotentialDrag = 8,
    Scroll = 9,
};

std::string_view ToString(PointerEventKind kind);
// Matches exactly, including case; an unknown name gives an empty optional.
std::optional<PointerEventKind> PointerEventKindFromString(std::string_view name);

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Also called, without a click, when a drag by another object takes over the press.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// Called at press time, before it is known whether a drag will follow.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

// The event system picks the drag target by IDragHandler, so an object with this interface alone
// receives nothing from it.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// The wheel or a two-finger scroll; `delta` carries the amount.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
