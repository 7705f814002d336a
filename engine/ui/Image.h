#pragma once

#include <memory>

#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// A picture: a sprite, or a region (`uvRect`) of a texture when no sprite is set, or a plain colour
// when neither is. Simple stretches it over the rectangle (keeping its aspect with `preserveAspect`),
// Sliced keeps the sprite's borders at their pixel size, Filled shows the part `fillAmount` gives.
class Image final : public Graphic {
    ENGINE_COMPONENT(Image)

public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins by method: Horizontal left 0, right 1; Vertical bottom 0, top 1; Radial90 the
    // corners bottom-left 0, top-left 1, top-right 2, bottom-right 3; Radial180 the edges bottom 0,
    // left 1, top 2, right 3; Radial360 bottom 0, right 1, top 2, left 3.

    Image() = default;
    Image(const Image& other) = default;

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Canvas units per sprite pixel for sliced borders.
    float pixelsPerUnitMultiplier = 1.0f;

    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);

    // The rectangle the picture covers inside the element (smaller than it with preserveAspect).
    Rect DrawingRect() const;
    void Populate(const GraphicDrawContext& context) const override;
    // The sprite's size in pixels, or the texture region's; zero for a plain colour.
    Vector2 NativeSize() const;
    void SetNativeSize();

private:
    void PopulateSliced(const GraphicDrawContext& context, const Rect& rect, const Rect& uv,
                        uint32_t textureId) const;
    void PopulateFilled(const GraphicDrawContext& context, const Rect& rect, const Rect& uv,
                        uint32_t textureId) const;
    void PopulateRadial(const GraphicDrawContext& context, const Rect& rect, const Rect& uv,
                        uint32_t textureId) const;

    float m_fillAmount = 1.0f;
};

}  // namespace engine::ui
