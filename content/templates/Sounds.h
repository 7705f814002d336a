#pragma once

#include <string_view>

namespace content {

// The templates of the game's sound objects:
// - "PointSound" and "PointSound3D": the pooled one-shot sound objects (a source that does not play on
//   its own; the 3D one fades out within a street's length);
// - "PointSoundManager": the scene's point-sound player with a clip for every kind of sound;
// - "BackgroundMusic": the music player with the menu tracks and the quest-timer track;
// - "AmbientSource": the pooled looping source of an ambient sound zone.
// Scenes instantiate the manager and the music player; the pool instantiates the sound objects.
void RegisterSoundTemplates();

inline constexpr std::string_view kPointSoundTemplate = "PointSound";
inline constexpr std::string_view kPointSound3DTemplate = "PointSound3D";
inline constexpr std::string_view kPointSoundManagerTemplate = "PointSoundManager";
inline constexpr std::string_view kBackgroundMusicTemplate = "BackgroundMusic";
inline constexpr std::string_view kAmbientSourceTemplate = "AmbientSource";

}  // namespace content
