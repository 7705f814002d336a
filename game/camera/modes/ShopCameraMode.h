#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/camera/modes/CameraMode.h"

namespace Game::Character::Modes {

// The weapon shop's preview: the camera glides to a viewpoint beside the shown weapon and looks at it. It has
// no configuration, and preset requests from the rest of the game are ignored while it is current.
class ShopCameraMode : public CameraMode {
    ENGINE_COMPONENT(ShopCameraMode)
public:
    Modes::Type Type() const override { return Modes::Type::Shop; }
    void Init() override;
    // A new target moves the viewpoint; the camera glides there from wherever it is.
    void SetCameraTarget(const engine::Ref<engine::Transform>& target) override;
    void SetCameraConfigMode(const std::string&) override {}
    void GameUpdate() override;

    // Fraction of the remaining way the camera covers each frame.
    float CameraSpeed = 0.01f;
    // "Position Finder": kept between openings of the shop.
    engine::Ref<engine::GameObject> positionFinder;

private:
    void PlaceViewpoint();
};

}  // namespace Game::Character::Modes
