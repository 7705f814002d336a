/*
 * Turns an image element into textured quads. Populate settles the drawing rectangle, the texture
 * id and the texture region, then hands them to the path for the image's type: one quad, up to
 * nine for sliced borders, or a part cut out by the fill amount. Radial fills become triangles
 * around a centre, cut in a unit square and stretched afterwards. The geometry is worked out
 * afresh from the fields on each call.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Where a ray from `center` (inside or on the edge of `rect`) at `degrees` leaves the rectangle.
Vector2 RayExit(const Rect& rect, Vector2 center, float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    Vector2 d(Mathf::Cos(radians), Mathf::Sin(radians));
    constexpr float kTiny = 1e-6f;
    float t = Mathf::Infinity;
    // A component this small counts as parallel to those two edges. The cosine of 90 degrees comes
    // out as a tiny non-zero number in float; with the centre on the left edge, dividing by it
    // could give distance 0 and collapse the ray onto its centre.
    if (d.x > kTiny) {
        t = std::min(t, (rect.xMax() - center.x) / d.x);
    } else if (d.x < -kTiny) {
        t = std::min(t, (rect.xMin() - center.x) / d.x);
    }
    if (d.y > kTiny) {
        t = std::min(t, (rect.yMax() - center.y) / d.y);
    } else if (d.y < -kTiny) {
        t = std::min(t, (rect.yMin() - center.y) / d.y);
    }
    if (t == Mathf::Infinity) {
        t = 0.0f;
    }
    return {Mathf::Clamp(center.x + d.x * t, rect.xMin(), rect.xMax()),
            Mathf::Clamp(center.y + d.y * t, rect.yMin(), rect.yMax())};
}

}  // namespace

// With the amount held within 0 to 1, a linear fill can't outgrow its rectangle nor a radial one
// its full sweep.
void Image::SetFillAmount(float amount) {
    m_fillAmount = Mathf::Clamp01(amount);
}

Vector2 Image::NativeSize() const {
    if (sprite) {
        return sprite->rect().size();
    }
    if (texture) {
        return {texture->width() * uvRect.width, texture->height() * uvRect.height};
    }
    return Vector2::zero();
}

void Image::SetNativeSize() {
    const Vector2 size = NativeSize();
    // A plain colour leaves the element as it is. Otherwise the anchors are brought together
    // first, because the size delta is added to the span between them; over a zero span it is the
    // size itself.
    if (size.x > 0.0f && size.y > 0.0f) {
        rectTransform().SetAnchorMax(rectTransform().anchorMin());
        rectTransform().SetSizeDelta(size);
    }
}

Rect Image::DrawingRect() const {
    Rect rect = rectTransform().rect();
    const Vector2 native = NativeSize();
    // Sliced images ignore `preserveAspect`. The size checks also keep the divisions below away
    // from zero.
    if (!preserveAspect || type == Type::Sliced || native.x <= 0.0f || native.y <= 0.0f ||
        rect.height <= 0.0f) {
        return rect;
    }
    const float spriteAspect = native.x / native.y;
    const float rectAspect = rect.width / rect.height;
    const Vector2 pivot = rectTransform().pivot();
    // The pivot shares out the space left over: a 200 by 100 sprite in a 100 by 100 rectangle
    // becomes 50 high and moves up by 25 with a pivot of 0.5, or stays at the bottom with 0.
    if (spriteAspect > rectAspect) {
        const float height = rect.width / spriteAspect;
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    } else {
        const float width = rect.height * spriteAspect;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    }
    return rect;
}

void Image::Populate(const GraphicDrawContext& context) const {
    const Rect rect = DrawingRect();
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    uint32_t textureId = 0;
    Rect uv = uvRect;
    if (sprite) {
        textureId = context.list.UseTexture(sprite->texture());
        uv = sprite->uv();
    } else if (texture) {
        textureId = context.list.UseTexture(texture);
    }
    switch (type) {
        case Type::Sliced:
            PopulateSliced(context, rect, uv, textureId);
            return;
        case Type::Filled:
            PopulateFilled(context, rect, uv, textureId);
            return;
        case Type::Simple:
            context.AddRect(rect, uv, textureId);
            return;
    }
}

void Image::PopulateSliced(const GraphicDrawContext& context, const Rect& rect, const Rect& uv,
                           uint32_t textureId) const {
    if (!sprite || (sprite->border().sqrMagnitude() == 0.0f)) {
        context.AddRect(rect, uv, textureId);
        return;
    }
    const Vector4 border = sprite->border();
    const Vector2 texSize(static_cast<float>(sprite->texture()->width()),
                          static_cast<float>(sprite->texture()->height()));
    // Borders shrink together when the rectangle is smaller than both of them.
    const float unit = pixelsPerUnitMultiplier > 0.0f ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
    // The border vector holds left, bottom, right and top in that order. A multiplier of 2 draws a
    // 10-pixel border 5 units wide; zero or less counts as 1.
    float left = border.x * unit, bottom = border.y * unit, right = border.z * unit, top = border.w * unit;
    // One factor per axis keeps opposite borders in proportion: 30 and 10 in a width of 20 become
    // 15 and 5, and the middle column, left without width, is skipped below.
    const float shrinkX = left + right > rect.width ? rect.width / (left + right) : 1.0f;
    const float shrinkY = bottom + top > rect.height ? rect.height / (bottom + top) : 1.0f;
    left *= shrinkX;
    right *= shrinkX;
    bottom *= shrinkY;
    top *= shrinkY;
    const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
    // The texture cuts use the unshrunk borders, so a squeezed border still shows its whole
    // artwork. They are fractions of the whole texture, hence the division by its size and not the
    // sprite's.
    const float us[4] = {uv.xMin(), uv.xMin() + border.x / texSize.x, uv.xMax() - border.z / texSize.x,
                         uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + border.y / texSize.y, uv.yMax() - border.w / texSize.y,
                         uv.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) {
                continue;
            }
            const Rect part = Rect::MinMaxRect(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            if (part.width <= 0.0f || part.height <= 0.0f) {
                continue;
            }
            context.AddRect(part, Rect::MinMaxRect(us[column], vs[row], us[column + 1], vs[row + 1]),
                            textureId);
        }
    }
}

void Image::PopulateFilled(const GraphicDrawContext& context, const Rect& rect, const Rect& uv,
                           uint32_t textureId) const {
    if (m_fillAmount <= 0.0f) {
        return;
    }
    if (fillMethod != FillMethod::Horizontal && fillMethod != FillMethod::Vertical) {
        PopulateRadial(context, rect, uv, textureId);
        return;
    }
    Rect part = rect;
    Rect partUv = uv;
    const bool fromEnd = fillOrigin == 1;
    // Rectangle and texture region are cut by the same fraction, which uncovers the picture
    // instead of squashing it. A width of 200 at 0.25 from the right gives a part 50 wide that
    // starts 150 in.
    if (fillMethod == FillMethod::Horizontal) {
        part.width = rect.width * m_fillAmount;
        partUv.width = uv.width * m_fillAmount;
        if (fromEnd) {
            part.x = rect.xMax() - part.width;
            partUv.x = uv.xMax() - partUv.width;
        }
    } else {
        part.height = rect.height * m_fillAmount;
        partUv.height = uv.height * m_fillAmount;
        if (fromEnd) {
            part.y = rect.yMax() - part.height;
            partUv.y = uv.yMax() - partUv.height;
        }
    }
    context.AddRect(part, partUv, textureId);
}

void Image::PopulateRadial(const GraphicDrawContext& context, const Rect& rect, const Rect& uv,
                           uint32_t textureId) const {
    // The wedge is cut in the unit square and then stretched over the rectangle, so a fill amount
    // means the same sweep whatever the rectangle's shape. Its centre, its clockwise start angle
    // (degrees, counter-clockwise from +x) and its full sweep:
    const Rect unit(0.0f, 0.0f, 1.0f, 1.0f);
    Vector2 center = unit.center();
    float start = 0.0f;
    float full = 360.0f;
    // Wraps any integer into 0 to 3 for the table lookups; -1 becomes 3.
    const int origin = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial360) {
        static constexpr float kStarts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        start = kStarts[origin];
    } else if (fillMethod == FillMethod::Radial180) {
        // The centre sits halfway along an edge and the half turn faces inwards: from the bottom
        // edge it starts at 180, pointing left, and runs through 90 to 0.
        full = 180.0f;
        static constexpr float kStarts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
        const Vector2 centers[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        start = kStarts[origin];
        center = centers[origin];
    } else {
        full = 90.0f;
        static constexpr float kStarts[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        const Vector2 centers[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        start = kStarts[origin];
        center = centers[origin];
    }
    // Clockwise sweeps run towards smaller angles; a counter-clockwise fill starts where a full
    // clockwise one would end.
    const float sweep = (fillClockwise ? -full : full) * m_fillAmount;
    // For Radial90 at the bottom left, half filled, clockwise covers 90 to 45 and
    // counter-clockwise 0 to 45.
    if (!fillClockwise) {
        start -= full;
    }
    const float end = start + sweep;

    std::vector<float> angles{start};
    const Vector2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    std::vector<float> inside;
    // A triangle between two rim points would cut off a corner lying between them, so each corner
    // within the sweep becomes an extra cut. Radial360 from the top, clockwise at 0.25, runs from
    // 90 to 0; the top-right corner at 45 lies inside, so the angles 90, 45, 0 give two triangles.
    for (const Vector2& corner : corners) {
        const Vector2 d = corner - center;
        if (d.sqrMagnitude() < 1e-8f) {
            continue;
        }
        float angle = Mathf::Atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Bring the corner's angle into the sweep's turn.
        if (sweep < 0.0f) {
            // Brings the angle into the full turn below the start: with a start of 90, the
            // top-left corner at 135 becomes -225 and is then left out if the sweep ends at 0.
            while (angle > start)
                angle -= 360.0f;
            while (angle <= start - 360.0f)
                angle += 360.0f;
            if (angle > end)
                inside.push_back(angle);
        } else {
            while (angle < start)
                angle += 360.0f;
            while (angle >= start + 360.0f)
                angle -= 360.0f;
            if (angle < end)
                inside.push_back(angle);
        }
    }
    // The triangles join neighbouring angles, so out of sweep order they would overlap.
    std::sort(inside.begin(), inside.end(), [&](float a, float b) { return sweep < 0.0f ? a > b : a < b; });
    angles.insert(angles.end(), inside.begin(), inside.end());
    angles.push_back(end);

    // Sending the same unit point through both mappings keeps the picture in place while the wedge
    // uncovers it.
    auto toRect = [&](Vector2 p) { return Vector2(rect.x + p.x * rect.width, rect.y + p.y * rect.height); };
    auto toUv = [&](Vector2 p) { return Vector2(uv.x + p.x * uv.width, uv.y + p.y * uv.height); };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vector2 a = RayExit(unit, center, angles[i]);
        const Vector2 b = RayExit(unit, center, angles[i + 1]);
        // A triangle as a quad whose last two corners coincide.
        context.Add({toRect(center), toRect(a), toRect(b), toRect(b)},
                    {toUv(center), toUv(a), toUv(b), toUv(b)}, textureId, context.color);
    }
}

}  // namespace engine::ui
