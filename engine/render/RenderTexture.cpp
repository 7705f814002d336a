/*
 * Sets up a draw target that samples bilinearly and clamps, so filtering at an edge does not wrap
 * to the opposite one.
 */
#include "engine/render/RenderTexture.h"

namespace engine::render {

RenderTexture::RenderTexture(int width, int height, int depth) : Texture(width, height), m_depth(depth) {
    filterMode = FilterMode::Bilinear;
    wrapMode = TextureWrapMode::Clamp;
}

}  // namespace engine::render
