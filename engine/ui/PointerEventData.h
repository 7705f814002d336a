#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

class Graphic;

// One element under the pointer: the graphic hit, its object, and its place in the top-down order.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    // 0 for the top-most element under the point, growing downwards.
    int index = 0;
    Vector2 screenPosition;
};

// What a pointer event tells its handlers. One record lives per pointer for as long as it is down
// (or, for the mouse, as long as it moves over the UI), so handlers that keep it see it change.
// Positions are screen pixels, origin bottom left.
class PointerEventData {
public:
    // Fingers count from 0; the mouse is -1.
    int pointerId = 0;
    Vector2 position;
    // The movement since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object under the pointer that got the enter event.
    Ref<GameObject> pointerEnter;
    // The object that handled the press, the object first hit by it, and the one being dragged.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    // A handler of the potential drag may clear it so the drag starts with the first movement.
    bool useDragThreshold = true;
    bool dragging = false;
    int clickCount = 0;
    // Set by a handler that has dealt with the event.
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine::ui
