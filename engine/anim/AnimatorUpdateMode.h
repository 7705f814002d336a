#pragma once

namespace engine::anim {

// Normal: once a frame on scaled time. AnimatePhysics: in each physics step. UnscaledTime: once a
// frame on unscaled time, for panels that animate while the game is paused.
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

}  // namespace engine::anim
