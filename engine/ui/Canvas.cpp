/*
 * Fits a root canvas to the screen: scaleFactor works out the pixels per unit, and UpdateLayout
 * writes the size, scale and position that follow from it. A nested canvas takes the factor of the
 * canvas above it and skips the layout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

Canvas::Canvas(const Canvas& other)
    : Behaviour(other),
      sortingOrder(other.sortingOrder),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight) {}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        return gameObject().parent()->GetComponentInParent<Canvas>(true)->scaleFactor();
    }
    const float widthRatio = static_cast<float>(Screen::width()) / std::max(referenceResolution.x, 1.0f);
    const float heightRatio = static_cast<float>(Screen::height()) / std::max(referenceResolution.y, 1.0f);
    // Mixing logarithms treats doubling and halving as equal steps. At 0.5, ratios of 2 and 0.5
    // give logs of 1 and -1, so the scale is 1, where a plain average would give 1.25.
    const float logScale =
        std::log2(widthRatio) + (std::log2(heightRatio) - std::log2(widthRatio)) * matchWidthOrHeight;
    return std::exp2(logScale);
}

bool Canvas::isRootCanvas() const {
    const GameObject* parent = gameObject().parent();
    return parent == nullptr || !parent->GetComponentInParent<Canvas>(true);
}

// Dereferences without a check and so relies on Awake having added the component.
RectTransform& Canvas::rectTransform() const {
    return *GetComponent<RectTransform>();
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) {
        gameObject().AddComponent<RectTransform>();
    }
    UpdateLayout();
}

void Canvas::OnEnable() {
    UiModule::Instance().RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    // A canvas may be disabled while the engine shuts down, so neither the engine nor the module
    // is taken for granted.
    if (Engine::Exists()) {
        if (UiModule* module = Engine::Instance().GetModule<UiModule>()) {
            module->UnregisterCanvas(*this);
        }
    }
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) {
        return;
    }
    RectTransform& rect = rectTransform();
    const float scale = scaleFactor();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const Vector2 size = screen / scale;
    // This runs each frame, so an unchanged canvas returns before any setter is called.
    if (rect.anchorMin() == Vector2::zero() && rect.anchorMax() == Vector2::zero() &&
        rect.pivot() == Vector2(0.5f, 0.5f) && rect.sizeDelta() == size &&
        transform().localScale() == Vector3(scale, scale, scale) &&
        static_cast<Vector2>(transform().position()) == screen * 0.5f) {
        return;
    }
    rect.ChangeLayout([&] {
        rect.SetAnchorMin(Vector2::zero());
        rect.SetAnchorMax(Vector2::zero());
        rect.SetPivot(Vector2(0.5f, 0.5f));
        rect.SetSizeDelta(size);
    });
    transform().SetLocalScale(Vector3(scale, scale, scale));
    transform().SetRotation(Quaternion::identity());
    const Vector3 position = transform().position();
    transform().SetPosition(Vector3(screen.x * 0.5f, screen.y * 0.5f, position.z));
}

}  // namespace engine::ui
