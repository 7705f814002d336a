#pragma once

#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class UiModule;

// Turns raw pointer input into UI events. The input module (or a test) reports each pointer's
// presses, moves and releases in screen pixels (origin bottom left); every pointer id is tracked on
// its own, so several fingers work at once. The top-most raycast target under a pointer receives the
// event, or the nearest parent that handles that kind. A press and release over the same handler is
// a click, unless the pointer moved `pixelDragThreshold` pixels and a drag began.
//
// Fingers (ids 0 and up) leave the elements they hovered when lifted; the mouse (-1) keeps hovering.
// Each pointer's record lives as long as the engine, so handlers may keep a reference to it.
class EventSystem {
public:
    static constexpr int kMousePointerId = -1;

    explicit EventSystem(UiModule& module);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The running engine's event system (its UI module is added when missing).
    static EventSystem& Instance();

    int pixelDragThreshold = 10;

    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    void Scroll(int pointerId, Vector2 position, Vector2 delta);
    // The Escape key or the device's back key: it counts for the next frame that starts.
    void Back();

    // Whether Back() was reported for the frame that is running.
    bool backPressedThisFrame() const { return m_backThisFrame; }
    // Raised at the start of a frame in which back was pressed.
    Event<void()> backPressed;

    // Every raycast target under the point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 position) const;
    bool IsPointerOverGameObject(int pointerId) const;
    bool IsPointerDown(int pointerId) const;
    // The record of a pointer seen before, or null.
    const PointerEventData* GetPointer(int pointerId) const;

    // Called by the UI module as a frame starts.
    void BeginFrame();

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
    };

    Pointer& GetOrCreate(int pointerId, Vector2 position);
    void UpdateHover(PointerEventData& data, GameObject* target);
    void ProcessMove(Pointer& pointer, Vector2 position);
    void ProcessDrag(Pointer& pointer);
    RaycastResult RaycastTop(Vector2 position) const;

    UiModule& m_module;
    std::map<int, Pointer> m_pointers;
    bool m_backPending = false;
    bool m_backThisFrame = false;
};

}  // namespace engine::ui
