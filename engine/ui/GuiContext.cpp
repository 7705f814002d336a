/*
 * Keeps the state a GUI pass works on and sends its calls to the recorder and, when there is one,
 * the ImGui backend. Pointer and text input gathers between passes; BeginFrame resets groups,
 * layout, matrix, colours and control ids but leaves that input alone, and EndFrame drops the
 * edges and typed text once the pass could read them. Submit needs BeginFrame first, since it
 * reads the innermost group.
 */
#include "engine/ui/GuiContext.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/ImGuiBackend.h"

namespace engine::ui {

GuiContext::GuiContext()
    : m_defaultSkin(GuiSkin::CreateDefault()), m_skin(m_defaultSkin), m_createdFrame(Time::frameCount()) {}

GuiContext::~GuiContext() = default;

void GuiContext::SetImGuiEnabled(bool enabled) {
    if (enabled && !m_imgui) {
        m_imgui = std::make_unique<ImGuiBackend>();
    } else if (!enabled) {
        m_imgui.reset();
    }
}

bool GuiContext::EnsurePass() {
    if (!m_inPass && !m_hadPass && m_createdFrame == Time::frameCount()) {
        BeginFrame();
    }
    return m_inPass;
}

void GuiContext::BeginFrame() {
    m_inPass = true;
    m_hadPass = true;
    // The root group has no offset and clips to the whole screen, so m_groups.back() is valid from
    // here on.
    m_groups.assign(1, Group{Vector2::zero(), Rect(0.0f, 0.0f, static_cast<float>(Screen::width()),
                                                   static_cast<float>(Screen::height()))});
    m_layoutAreas.clear();
    m_matrix = GuiMatrix{};
    m_color = m_contentColor = m_backgroundColor = Color::white();
    m_enabled = true;
    m_skin = m_defaultSkin;
    // Ids restart at 1 each pass and 0 stands for no control, so m_activeControl finds its control
    // again only if the same id-taking calls come before it.
    m_controlCounter = 0;
    m_recorder.BeginFrame(Screen::width(), Screen::height());
    if (m_imgui) {
        m_imgui->BeginFrame(Screen::width(), Screen::height());
    }
}

void GuiContext::EndFrame() {
    m_recorder.EndFrame();
    if (m_imgui) {
        m_imgui->EndFrame();
    }
    m_inPass = false;
    m_downEdge = false;
    if (m_upEdge) {
        // Nothing holds the pointer once it is up, even a control that was not drawn this pass.
        m_activeControl = 0;
    }
    m_upEdge = false;
    m_typed.clear();
    m_previousPointer = m_pointer;
}

void GuiContext::Submit(GuiCall call) {
    call.matrix = m_matrix;
    const Group& group = m_groups.back();
    // A rect at x 10 in a group offset by 100 goes out at 110. The matrix is only passed along,
    // for the backend to apply.
    call.rect.x += group.offset.x;
    call.rect.y += group.offset.y;
    call.clip = group.clip;
    m_recorder.Submit(call);
    if (m_imgui) {
        m_imgui->Submit(call);
    }
}

Vector2 GuiContext::ToGui(Vector2 screenPosition) const {
    return {screenPosition.x, static_cast<float>(Screen::height()) - screenPosition.y};
}

Vector2 GuiContext::ToLocal(Vector2 guiPoint) const {
    return m_matrix.Inverse().Apply(guiPoint) - m_groups.back().offset;
}

bool GuiContext::InsideVisible(const Rect& localRect, Vector2 guiPoint) const {
    // The clip is kept in unclipped GUI coordinates, so it is tested against the point before the
    // group offset comes off.
    const Vector2 unclipped = m_matrix.Inverse().Apply(guiPoint);
    return localRect.Contains(ToLocal(guiPoint)) && m_groups.back().clip.Contains(unclipped);
}

void GuiContext::PointerDown(Vector2 screenPosition) {
    m_pointer = ToGui(screenPosition);
    m_pressPosition = m_pointer;
    m_held = true;
    m_downEdge = true;
}

void GuiContext::PointerMove(Vector2 screenPosition) {
    m_pointer = ToGui(screenPosition);
}

void GuiContext::PointerUp(Vector2 screenPosition) {
    m_pointer = ToGui(screenPosition);
    m_releasePosition = m_pointer;
    m_held = false;
    // A press and release between two passes leave both edges set, so the next pass can still see
    // the click although m_held is false again.
    m_upEdge = true;
}

void GuiContext::TypeText(std::string_view utf8) {
    m_typed.append(utf8);
}

}  // namespace engine::ui
