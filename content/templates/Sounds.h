#pragma once

#include <string_view>

namespace content {

// The templates of the game's sound objects:
// - "PointSound" and "PointSound3D": the pooled one-shot sound objects (a source that does not play on
//   its own; the 3D one fades out within a street's length);
// - "PointSoundManager": the scene's point-sound player with a clip for every kind of sound;
// - "BackgroundMusic": the music player with the menu tracks and the quest-timer track.
// Scenes instantiate the last two; the pool instantiates the first two.
void RegisterSoundTemplates();

inline constexpr std::string_view kPointSoundTemplate = "PointSound";
inline constexpr std::string_view kPointSound3DTemplate = "PointSound3D";
inline constexpr std::string_view kPointSoundManagerTemplate = "PointSoundManager";
inline constexpr std::string_view kBackgroundMusicTemplate = "BackgroundMusic";

}  // namespace content
