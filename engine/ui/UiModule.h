#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/DrawList.h"

namespace engine {
class Behaviour;
}

namespace engine::ui {

class BuiltinSprites;
class Canvas;
class EventSystem;
class Font;
class Graphic;
class GuiContext;
class ILayoutController;
class UiOverlay;

// The UI's turn in the frame loop: it lays the canvases out as the frame starts, hands the input
// module's pointer events, the scroll wheel and the back key to the event system, draws the canvases
// over the scene through the renderer's overlay pass, and runs the immediate-mode GUI pass around the
// behaviours' OnGui calls, drawing it over everything when there is a window. It owns the UI font, the
// built-in sprites, the event system and the GUI context.
//
// It makes sure the input module (and, with a window, the render module) exist before it, so that in
// each frame the input is polled before the UI hears it, and so that the renderer outlives it.
class UiModule final : public engine::EngineModule {
public:
    UiModule();
    ~UiModule() override;

    // The running engine's UI module, added when it is missing.
    static UiModule& Instance();

    std::string_view name() const override { return "ui"; }
    void BeginFrame() override;
    void BeginGui() override;
    void EndGui() override;

    EventSystem& eventSystem() { return *m_eventSystem; }
    Font& font() { return *m_font; }
    BuiltinSprites& sprites() { return *m_sprites; }
    GuiContext& gui() { return *m_gui; }

    // Places every canvas for the screen size and runs the layout controllers.
    void UpdateLayout();
    // A layout controller was enabled or disabled: the next layout pass finds them again.
    static void LayoutControllersChanged();
    // The draw list of what the canvases show now; the overlay builds it whenever the renderer draws.
    const DrawList& BuildDrawList();
    const DrawList& drawList() const { return m_drawList; }

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // The enabled root canvases in draw order (ascending sorting order, then order of enabling).
    std::vector<Canvas*> SortedCanvases() const;

    struct GraphicVisit {
        Graphic& graphic;
        const Canvas& canvas;
        // The alpha of the canvas groups above, and whether they let the pointer hit the graphic.
        float alpha;
        bool blocksRaycasts;
        // The intersection of the masks above, in screen pixels, when `clipped`.
        Rect clip;
        bool clipped;
    };
    // Every enabled graphic on an active object of a root canvas, in draw order.
    void VisitGraphics(const std::function<void(const GraphicVisit&)>& visit) const;

private:
    void DispatchPointerEvents(const std::vector<input::PointerEvent>& events);
    void DispatchScrollAndBack();
    void DrawGui();
    void FindLayoutControllers(const std::vector<Canvas*>& canvases);
    // Whether the hierarchy changes since the walk left the walked canvases' objects as they were.
    bool LayoutHierarchyHolds();

    std::unique_ptr<Font> m_font;
    std::unique_ptr<BuiltinSprites> m_sprites;
    std::unique_ptr<EventSystem> m_eventSystem;
    std::unique_ptr<GuiContext> m_gui;
    std::vector<Ref<Canvas>> m_canvases;

    // The layout controllers of each root canvas in the order the layout pass runs them, found by
    // a walk of the canvases only when a controller, a canvas or the hierarchy's order within one
    // of them changed.
    struct LayoutStep {
        Ref<Behaviour> behaviour;
        Ref<ILayoutController> controller;
    };
    struct CanvasLayout {
        Ref<Canvas> canvas;
        std::vector<LayoutStep> steps;
    };
    std::vector<CanvasLayout> m_layouts;
    std::vector<Canvas*> m_layoutCanvases;
    uint64_t m_layoutHierarchyVersion = 0;
    bool m_layoutStale = true;
    DrawList m_drawList;
    std::unique_ptr<UiOverlay> m_overlay;
    bool m_guiDrawFailed = false;
};

}  // namespace engine::ui
