/*
 * Converts between RGB and hue, saturation and value, with the hue as a fraction of a full turn.
 * One direction picks the channel order from the hue's sector; the other finds the sector from the
 * largest channel.
 */
#include "engine/core/Color.h"

namespace engine {

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    if (s == 0.0f) {
        const float grey = hdr ? v : Mathf::Clamp01(v);
        return {grey, grey, grey, 1.0f};
    }
    // Six sectors of 60 degrees round the colour wheel.
    const float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
    // A sector of exactly 6 stays in the last case with fraction 1, which gives the same colour as
    // hue 0.
    const int index = Mathf::Min(Mathf::FloorToInt(sector), 5);
    const float fraction = sector - static_cast<float>(index);
    // p is the lowest channel; q falls and t rises across a sector. Hue 0.25 with s and v at 1 is
    // sector 1.5, so q is 0.5 and the result (0.5, 1, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * fraction);
    const float t = v * (1.0f - s * (1.0f - fraction));
    Color result;
    switch (index) {
        case 0:
            result = {v, t, p};
            break;
        case 1:
            result = {q, v, p};
            break;
        case 2:
            result = {p, v, t};
            break;
        case 3:
            result = {p, q, v};
            break;
        case 4:
            result = {t, p, v};
            break;
        default:
            result = {v, p, q};
            break;
    }
    if (!hdr) {
        result = {Mathf::Clamp01(result.r), Mathf::Clamp01(result.g), Mathf::Clamp01(result.b), 1.0f};
    }
    return result;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = rgb.maxColorComponent();
    const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float range = max - min;
    v = max;
    s = max > 0.0f ? range / max : 0.0f;
    // A grey has no hue; 0 stands in, and the divisions by range are avoided.
    if (range <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths = 0.0f;
    if (max == rgb.r) {
        // Negative when blue exceeds green: (1, 0, 0.5) gives -0.5, which Repeat wraps to a hue of
        // about 0.917.
        sixths = (rgb.g - rgb.b) / range;
    } else if (max == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / range;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / range;
    }
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
}

}  // namespace engine
