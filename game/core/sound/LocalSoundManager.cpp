/*
 * Holds no volume of its own: each call goes straight to SoundManager, and Start feeds the
 * manager's current values back through the same setters.
 */
#include "game/core/sound/LocalSoundManager.h"

#include "game/core/sound/SoundManager.h"

using Game::Managers::SoundManager;

void LocalSoundManager::SetSoundVolume(float volume) {
    SoundManager::instance().SetSoundValue(volume);
}

void LocalSoundManager::SetMusicVolume(float volume) {
    SoundManager::instance().SetMusicValue(volume);
}

void LocalSoundManager::Start() {
    SetSoundVolume(SoundManager::instance().GetSoundValue());
    SetMusicVolume(SoundManager::instance().GetMusicValue());
}
