/*
 * Turns a graphic's local rectangles into world-space quads for the draw list, and gives graphics
 * a default hit test and named colour channels for animation. A subclass's Populate receives a
 * GraphicDrawContext and calls Add or AddRect, which put the context's clip on each quad. Awake
 * has to run before rectTransform() is used, since it adds the component that rectTransform()
 * dereferences.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void GraphicDrawContext::Add(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                             uint32_t textureId, Color quadColor) const {
    DrawQuad quad;
    for (size_t i = 0; i < 4; ++i) {
        quad.corners[i] = static_cast<Vector2>(localToWorld.MultiplyPoint3x4(Vector3(corners[i])));
    }
    quad.uvs = uvs;
    quad.color = quadColor;
    quad.textureId = textureId;
    quad.clip = clip;
    quad.clipped = clipped;
    list.Add(quad);
}

void GraphicDrawContext::AddRect(const Rect& local, const Rect& uv, uint32_t textureId) const {
    // Corner i takes UV i, so both lists must keep the same order.
    Add({Vector2(local.xMin(), local.yMin()), Vector2(local.xMin(), local.yMax()),
         Vector2(local.xMax(), local.yMax()), Vector2(local.xMax(), local.yMin())},
        {Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMin(), uv.yMax()), Vector2(uv.xMax(), uv.yMax()),
         Vector2(uv.xMax(), uv.yMin())},
        textureId, color);
}

// The tint is left out, so a copy starts with a white tint whatever state the original was
// showing.
Graphic::Graphic(const Graphic& other)
    : Behaviour(other), raycastTarget(other.raycastTarget), m_color(other.m_color) {}

RectTransform& Graphic::rectTransform() const {
    return *GetComponent<RectTransform>();
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) {
        gameObject().AddComponent<RectTransform>();
    }
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    // Without a RectTransform there is no shape to hit, so the answer is false.
    return rect && rect->ContainsScreenPoint(screenPoint);
}

void Graphic::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "color.r") {
        m_color.r = value;
    } else if (property == "color.g") {
        m_color.g = value;
    } else if (property == "color.b") {
        m_color.b = value;
    } else if (property == "color.a" || property == "alpha") {
        m_color.a = value;
    }
}

bool Graphic::GetAnimatedFloat(std::string_view property, float& value) const {
    if (property == "color.r") {
        value = m_color.r;
    } else if (property == "color.g") {
        value = m_color.g;
    } else if (property == "color.b") {
        value = m_color.b;
    } else if (property == "color.a" || property == "alpha") {
        value = m_color.a;
    } else {
        // An unknown name leaves value untouched and returns false, whereas SetAnimatedFloat
        // ignores it silently.
        return false;
    }
    return true;
}

}  // namespace engine::ui
