#pragma once

#include "engine/core/Screen.h"

// The screen's scale against the reference layout, for elements that size themselves.
class ScreenUtils {
public:
    ScreenUtils() = delete;

    static constexpr float EthalonWidth = 1920.0f;
    static constexpr float EthalonHeight = 1080.0f;

    // 1 on a 1920×1080 screen.
    static float ScaleRatio() {
        return static_cast<float>(engine::Screen::width() + engine::Screen::height()) / (EthalonWidth + EthalonHeight);
    }
    // Dots per inch against 160, the density of a plain screen; 1 when the device reports none.
    static float DpxRatio() {
        const float dpi = engine::Screen::dpi();
        return dpi == 0.0f ? 1.0f : dpi / 160.0f;
    }
};
