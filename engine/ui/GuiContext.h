#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/GuiBackend.h"
#include "engine/ui/GuiRecorder.h"
#include "engine/ui/GuiStyle.h"

namespace engine::ui {

class ImGuiBackend;

// The state of the immediate-mode GUI between and during OnGui passes: the pointer and typed text
// since the last pass, the groups and matrix of the pass that runs, which control holds the pointer
// or the keyboard, and where the calls go. Every pass is recorded; with Dear ImGui enabled (windowed
// runs) it is also drawn into ImGui's draw lists, which the renderer draws.
class GuiContext {
public:
    GuiContext();
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    void BeginFrame();
    void EndFrame();
    bool inPass() const { return m_inPass; }
    // A module made during a frame's GUI pass (by the first OnGui that uses the GUI) missed the pass's
    // start: this starts it then, once. True when a pass is running.
    bool EnsurePass();

    // The primary pointer, in screen pixels with the origin at the bottom left, as the event system
    // receives it. The GUI turns it into its own top-left coordinates.
    void PointerDown(Vector2 screenPosition);
    void PointerMove(Vector2 screenPosition);
    void PointerUp(Vector2 screenPosition);
    // Text typed since the last pass goes to the focused field; "\b" erases a character.
    void TypeText(std::string_view utf8);

    const GuiRecorder& recorder() const { return m_recorder; }
    void SetImGuiEnabled(bool enabled);
    // The Dear ImGui backend while it is enabled, else null.
    ImGuiBackend* imgui() const { return m_imgui.get(); }

    const std::shared_ptr<GuiSkin>& defaultSkin() const { return m_defaultSkin; }

private:
    friend class Gui;
    friend class GuiAccess;
    friend class GuiLayout;
    friend class GuiLayoutAccess;

    struct LayoutArea {
        Rect rect;
        float cursorY = 0.0f;
        float cursorX = 0.0f;
        float rowHeight = 0.0f;
        bool horizontal = false;
    };

    struct Group {
        // From the group's coordinates to unclipped GUI coordinates.
        Vector2 offset;
        // The visible area, in unclipped GUI coordinates.
        Rect clip;
    };

    void Submit(GuiCall call);
    int NextControlId() { return ++m_controlCounter; }
    // The pointer in the current group's coordinates, undoing the matrix.
    Vector2 ToLocal(Vector2 guiPoint) const;
    bool InsideVisible(const Rect& localRect, Vector2 guiPoint) const;
    Vector2 ToGui(Vector2 screenPosition) const;

    GuiRecorder m_recorder;
    std::unique_ptr<ImGuiBackend> m_imgui;
    std::shared_ptr<GuiSkin> m_defaultSkin;
    std::shared_ptr<GuiSkin> m_skin;

    bool m_inPass = false;
    bool m_hadPass = false;
    int m_createdFrame = 0;
    std::vector<Group> m_groups;
    std::vector<LayoutArea> m_layoutAreas;
    GuiMatrix m_matrix;
    Color m_color = Color::white();
    Color m_contentColor = Color::white();
    Color m_backgroundColor = Color::white();
    bool m_enabled = true;

    // Pointer edges since the last pass, in GUI coordinates.
    Vector2 m_pointer;
    Vector2 m_previousPointer;
    Vector2 m_pressPosition;
    Vector2 m_releasePosition;
    bool m_held = false;
    bool m_downEdge = false;
    bool m_upEdge = false;
    std::string m_typed;

    int m_controlCounter = 0;
    int m_activeControl = 0;
    int m_focusedControl = 0;
    std::string m_editBuffer;
};

}  // namespace engine::ui
