#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/anim/IAnimatable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

class RectTransform;

// What a graphic needs to add its quads to the frame's draw list.
struct GraphicDrawContext {
    DrawList& list;
    Matrix4x4 localToWorld;
    // The graphic's colour with its tint and its groups' alpha applied.
    Color color;
    Rect clip;
    bool clipped = false;
    // Canvas pixels per local unit, for crisp text.
    float pixelsPerUnit = 1.0f;

    // A quad given by local corners (bottom left, top left, top right, bottom right) and their UVs.
    void Add(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, uint32_t textureId,
             Color quadColor) const;
    void AddRect(const Rect& local, const Rect& uv, uint32_t textureId) const;
};

// Something visible on a canvas: a colour (with alpha) multiplied by a tint that selectables drive,
// and whether the pointer can hit it.
class Graphic : public Behaviour, public anim::IAnimatable {
public:
    const Color& color() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    // Changes only the alpha of the colour.
    void SetAlpha(float alpha) { m_color.a = alpha; }
    // The selectable's state colour, multiplied into the colour when drawn.
    const Color& tint() const { return m_tint; }
    void SetTint(const Color& tint) { m_tint = tint; }
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // Whether a screen point falls on this graphic (its own shape only; masks and groups are the
    // raycaster's business).
    virtual bool Raycast(Vector2 screenPoint) const;
    virtual void Populate(const GraphicDrawContext& context) const = 0;

    void Awake() override;

    // Animated properties by name: color.r, color.g, color.b, color.a (alpha also as "alpha"). A clip's
    // track names the graphic's own type ("Image", "Text").
    void SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

protected:
    Graphic() = default;
    Graphic(const Graphic& other);

private:
    Color m_color = Color::white();
    Color m_tint = Color::white();
};

}  // namespace engine::ui
