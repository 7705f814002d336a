#pragma once

namespace Game::Character {

// What is below and around a body.
struct SurfaceStatePack {
    bool AboveGround = false;
    bool AboveWater = false;
    bool InWater = false;
};

}  // namespace Game::Character
