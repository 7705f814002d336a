#pragma once

namespace engine::render {

class ScreenDrawList;

// Something that draws over the scene after every camera and before the immediate-mode GUI.
class IOverlayRenderer {
public:
    virtual ~IOverlayRenderer() = default;
    virtual void RenderOverlay(ScreenDrawList& drawList, int screenWidth, int screenHeight) = 0;
};

}  // namespace engine::render
