#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioModule.h"

namespace engine::audio {

void AudioListener::Awake() { m_module = &AudioModule::Get(); }

void AudioListener::OnEnable() { m_module->Register(*this); }

void AudioListener::OnDisable() { m_module->Unregister(*this); }

}  // namespace engine::audio
