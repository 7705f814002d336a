#pragma once

#include "engine/render/Texture.h"

namespace engine::render {

// A texture that cameras draw into (the minimap, screen filters). Its pixels live on the GPU only;
// ScreenCapture::ReadPixels copies them back.
class RenderTexture final : public Texture {
public:
    // depth: bits of the depth buffer, 0 for none.
    RenderTexture(int width, int height, int depth = 24);

    int depth() const { return m_depth; }
    // A new size drops the old contents.
    void SetSize(int width, int height) { SetDimensions(width, height); }

private:
    int m_depth = 24;
};

}  // namespace engine::render
