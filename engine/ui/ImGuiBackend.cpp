/*
 * Turns GUI calls into ImGui geometry inside a context of its own. The constructor copies the font
 * atlas into an engine texture; each pass then runs BeginFrame, a Submit for each call and
 * EndFrame, after which drawData gives the result. Draw commands carry engine texture ids, which
 * FindTexture resolves against the font texture and the textures held since BeginFrame. Methods
 * that touch ImGui's state make this context current first, as another may have been current.
 */
#include "engine/ui/ImGuiBackend.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>

#include "engine/core/Color32.h"
#include "engine/core/Time.h"
#include "engine/ui/Font.h"
#include "engine/ui/ImGuiRenderer.h"

namespace engine::ui {
namespace {

constexpr float kFontBakeSize = 32.0f;

ImU32 ToImColor(const Color& color) {
    const Color32 c(color);
    return IM_COL32(c.r, c.g, c.b, c.a);
}

ImTextureID ToTextureId(uint32_t id) {
    return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(id));
}

// Splits the room left over around the text by the alignment's fraction. Text 40 wide in a rect
// 100 wide with padding 2 leaves 56, so a fraction of 0.5 starts it 2 + 28 = 30 from the left.
// Text too wide for the rect makes the rest negative and, when centred, spills out equally on both
// sides.
Vector2 Aligned(const Rect& rect, Vector2 textSize, TextAnchor alignment, float padding) {
    const float x =
        rect.x + padding + (rect.width - 2.0f * padding - textSize.x) * HorizontalFraction(alignment);
    // VerticalFraction runs upwards; GUI rectangles run downwards.
    const float y =
        rect.y + padding + (rect.height - 2.0f * padding - textSize.y) * (1.0f - VerticalFraction(alignment));
    return {x, y};
}

}  // namespace

// Keeps ImGui's types out of the header. The rendered flag stays false until the first EndFrame,
// and drawData returns null until then.
struct ImGuiBackend::State {
    ImGuiContext* context = nullptr;
    ImFont* font = nullptr;
    bool rendered = false;
};

ImGuiBackend::ImGuiBackend() : m_state(std::make_unique<State>()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_state->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_state->context);
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither loads nor saves window settings.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The GUI uses the same face as the retained UI; ImGui scales its baked size per call.
    m_state->font = io.Fonts->AddFontFromFileTTF(Font::kDefaultPath, kFontBakeSize);
    // Falls back to ImGui's built-in font when the file yields none.
    if (m_state->font == nullptr) {
        m_state->font = io.Fonts->AddFontDefault();
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // This builds the atlas and lends ImGui's own pixel memory, four bytes a pixel.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    m_fontTexture = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With a width of 512, pixel (3, 2) starts at byte (2 * 512 + 3) * 4 = 4108. The row
            // order is kept, so row 0 stays the top of the atlas.
            const unsigned char* p = pixels + (static_cast<ptrdiff_t>(y) * width + x) * 4;
            m_fontTexture->SetPixel(x, y, Color32(p[0], p[1], p[2], p[3]));
        }
    }
    // Text commands will carry this id, which FindTexture checks first.
    io.Fonts->SetTexID(ToTextureId(m_fontTexture->id()));
    // A context that was current before stays current; only when there was none does this one take
    // its place.
    ImGui::SetCurrentContext(previous != nullptr ? previous : m_state->context);
}

ImGuiBackend::~ImGuiBackend() {
    // The renderer's destructor shuts ImGui's OpenGL side down inside this context, so it has to
    // run while the context still exists.
    m_renderer.reset();
    if (ImGui::GetCurrentContext() == m_state->context) {
        ImGui::SetCurrentContext(nullptr);
    }
    ImGui::DestroyContext(m_state->context);
}

void ImGuiBackend::BeginFrame(int screenWidth, int screenHeight) {
    ImGui::SetCurrentContext(m_state->context);
    ImGuiIO& io = ImGui::GetIO();
    // The size is kept at 1 or more, even for a screen reported as 0 wide or high.
    io.DisplaySize =
        ImVec2(static_cast<float>(std::max(screenWidth, 1)), static_cast<float>(std::max(screenHeight, 1)));
    // ImGui refuses a zero frame time; a paused or first frame still moves it on a little.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    // The last pass's textures are held up to this point, so its draw data can still be resolved
    // until a new pass starts.
    m_frameTextures.clear();
    ImGui::NewFrame();
}

void ImGuiBackend::Submit(const GuiCall& call) {
    ImGui::SetCurrentContext(m_state->context);
    // The background list takes geometry without any ImGui window being open.
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // Marks where this call's vertices begin, so the matrix step at the end moves only those.
    const int firstVertex = list->VtxBuffer.Size;
    list->PushClipRect(ImVec2(call.clip.xMin(), call.clip.yMin()), ImVec2(call.clip.xMax(), call.clip.yMax()),
                       true);
    const ImVec2 min(call.rect.xMin(), call.rect.yMin());
    const ImVec2 max(call.rect.xMax(), call.rect.yMax());
    const float fontSize = static_cast<float>(call.fontSize > 0 ? call.fontSize : 14);
    auto text = [&](const Rect& area, std::string_view content, TextAnchor alignment) {
        if (content.empty()) {
            return;
        }
        const char* begin = content.data();
        // A string_view need not end in a zero byte, so ImGui is given the end explicitly.
        const char* end = begin + content.size();
        const ImVec2 size = m_state->font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, begin, end);
        const Vector2 at = Aligned(area, Vector2(size.x, size.y), alignment, 2.0f);
        list->AddText(m_state->font, fontSize, ImVec2(at.x, at.y), ToImColor(call.color), begin, end);
    };
    switch (call.kind) {
        case GuiCallKind::Texture:
            if (call.texture) {
                // Draw commands store only the id; this reference keeps the texture alive until
                // the pass has been drawn.
                m_frameTextures.push_back(call.texture);
                // Engine textures keep their rows bottom up, so the top edge takes the larger v.
                list->AddImage(ToTextureId(call.texture->id()), min, max,
                               ImVec2(call.uv.xMin(), call.uv.yMax()), ImVec2(call.uv.xMax(), call.uv.yMin()),
                               ToImColor(call.color));
            }
            break;
        case GuiCallKind::Toggle: {
            // In a rect 20 high the box is 16 on a side and starts 2 below the top, and the
            // caption begins 20 from the left edge.
            const float side = std::min(call.rect.height, 16.0f);
            const ImVec2 boxMin(min.x, min.y + (call.rect.height - side) * 0.5f);
            const ImVec2 boxMax(boxMin.x + side, boxMin.y + side);
            list->AddRectFilled(boxMin, boxMax, IM_COL32(60, 60, 60, 230));
            if (call.on) {
                list->AddRectFilled(ImVec2(boxMin.x + 3, boxMin.y + 3), ImVec2(boxMax.x - 3, boxMax.y - 3),
                                    ToImColor(call.color));
            }
            text(
                Rect(call.rect.x + side + 4.0f, call.rect.y, call.rect.width - side - 4.0f, call.rect.height),
                call.text, call.alignment);
            break;
        }
        case GuiCallKind::Slider: {
            list->AddRectFilled(min, max, ToImColor(call.background));
            const float thumb = std::min(call.rect.height, 12.0f);
            // The thumb travels the width less its own size: in a rect 200 by 20 it is 12 wide, so
            // a fraction of 0.5 puts it 94 from the left. The clamp keeps it inside the track.
            const float x = call.rect.x + (call.rect.width - thumb) * std::clamp(call.fraction, 0.0f, 1.0f);
            list->AddRectFilled(ImVec2(x, min.y), ImVec2(x + thumb, max.y), IM_COL32(190, 190, 190, 255));
            break;
        }
        // Groups and scroll views draw nothing themselves; GuiContext::Submit has already put the
        // offset and clip into each call.
        case GuiCallKind::BeginGroup:
        case GuiCallKind::EndGroup:
        case GuiCallKind::BeginScrollView:
        case GuiCallKind::EndScrollView:
            break;
        default:
            if (call.background.a > 0.0f) {
                list->AddRectFilled(min, max, ToImColor(call.background));
            }
            text(call.rect, call.text, call.alignment);
            break;
    }
    list->PopClipRect();
    // The draw list has no transform of its own, so the vertices already written are moved in
    // place.
    if (!call.matrix.IsIdentity()) {
        for (int i = firstVertex; i < list->VtxBuffer.Size; ++i) {
            ImDrawVert& vertex = list->VtxBuffer[i];
            const Vector2 turned = call.matrix.Apply(Vector2(vertex.pos.x, vertex.pos.y));
            vertex.pos = ImVec2(turned.x, turned.y);
        }
    }
}

void ImGuiBackend::EndFrame() {
    ImGui::SetCurrentContext(m_state->context);
    // Render closes the ImGui frame and gathers the draw data that drawData hands out.
    ImGui::Render();
    m_state->rendered = true;
}

void ImGuiBackend::MakeCurrent() const { ImGui::SetCurrentContext(m_state->context); }

void ImGuiBackend::SetRenderer(std::unique_ptr<ImGuiRenderer> renderer) { m_renderer = std::move(renderer); }

const void* ImGuiBackend::drawData() const {
    if (!m_state->rendered) {
        return nullptr;
    }
    ImGui::SetCurrentContext(m_state->context);
    return ImGui::GetDrawData();
}

int ImGuiBackend::vertexCount() const {
    const auto* data = static_cast<const ImDrawData*>(drawData());
    return data != nullptr ? data->TotalVtxCount : 0;
}

const Texture* ImGuiBackend::FindTexture(uint32_t id) const {
    if (id == m_fontTexture->id()) {
        return m_fontTexture.get();
    }
    for (const auto& texture : m_frameTextures) {
        if (texture->id() == id) {
            return texture.get();
        }
    }
    return nullptr;
}

}  // namespace engine::ui
