#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

// A 2D affine map from GUI space to the screen (top-left origin, y down):
// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct GuiMatrix {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static GuiMatrix Rotation(float degrees, Vector2 pivot);
    GuiMatrix operator*(const GuiMatrix& other) const;
    Vector2 Apply(Vector2 point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    GuiMatrix Inverse() const;
    bool IsIdentity() const {
        return a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f && tx == 0.0f && ty == 0.0f;
    }
    // The turn it applies, clockwise on screen in degrees, in [0, 360).
    float rotation() const;
};

enum class GuiCallKind {
    Label,
    Box,
    Texture,
    Button,
    Toggle,
    Slider,
    TextField,
    NumberField,
    DropDown,
    DropDownItem,
    Window,
    BeginGroup,
    EndGroup,
    BeginScrollView,
    EndScrollView,
};

// One immediate-mode call as the facade resolved it: its rectangle in screen pixels (top-left origin)
// with the groups' offsets applied, the matrix that turns it about a pivot, and what it shows.
struct GuiCall {
    GuiCallKind kind = GuiCallKind::Label;
    Rect rect;
    GuiMatrix matrix;
    std::string text;
    // Text colour for texts, tint for textures, background for boxes.
    Color color = Color::white();
    Color background = Color::clear();
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::shared_ptr<Texture> texture;
    // The part of the texture shown (texture coordinates, origin bottom left).
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Slider and number values, toggle state, window id.
    float value = 0.0f;
    // A slider's value as a fraction of its range.
    float fraction = 0.0f;
    bool on = false;
    int id = 0;
    // The visible area (the enclosing groups'), in screen pixels.
    Rect clip;
};

// Where resolved GUI calls go: a recorder in headless runs, Dear ImGui's draw lists with a window.
class GuiBackend {
public:
    virtual ~GuiBackend() = default;
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void Submit(const GuiCall& call) = 0;
    virtual void EndFrame() = 0;
};

}  // namespace engine::ui
