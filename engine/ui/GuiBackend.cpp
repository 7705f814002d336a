/*
 * Builds, combines and inverts the affine maps that turn GUI calls on screen; in a product the
 * right-hand map is applied first.
 */
#include "engine/ui/GuiBackend.h"

#include "engine/core/Mathf.h"

namespace engine::ui {

GuiMatrix GuiMatrix::Rotation(float degrees, Vector2 pivot) {
    // With y pointing down, a positive angle turns clockwise on screen.
    const float radians = degrees * Mathf::Deg2Rad;
    const float cs = Mathf::Cos(radians);
    const float sn = Mathf::Sin(radians);
    GuiMatrix m;
    m.a = cs;
    m.b = sn;
    m.c = -sn;
    m.d = cs;
    // The translation makes the pivot map to itself: 90 degrees about (10, 0) gives tx 10 and ty
    // -10, so (20, 0) lands on (10, 10).
    m.tx = pivot.x - (cs * pivot.x - sn * pivot.y);
    m.ty = pivot.y - (sn * pivot.x + cs * pivot.y);
    return m;
}

GuiMatrix GuiMatrix::operator*(const GuiMatrix& o) const {
    GuiMatrix m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
}

GuiMatrix GuiMatrix::Inverse() const {
    const float det = a * d - b * c;
    // A map that flattens the plane has no inverse, so the identity is returned.
    if (det == 0.0f) {
        return {};
    }
    GuiMatrix m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

float GuiMatrix::rotation() const {
    // Atan2 can be negative, so Repeat wraps -90 to 270.
    return Mathf::Repeat(Mathf::Atan2(b, a) * Mathf::Rad2Deg, 360.0f);
}

}  // namespace engine::ui
