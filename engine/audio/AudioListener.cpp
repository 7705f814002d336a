/*
 * Keeps the listener on the module's list while it is enabled, with a flag that lets OnDisable and
 * the destructor run in turn.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioModule.h"

namespace engine::audio {

AudioListener::~AudioListener() {
    OnDisable();
}

void AudioListener::Awake() {
    m_module = &AudioModule::Get();
}

void AudioListener::OnEnable() {
    m_module->Register(*this);
    m_registered = true;
}

void AudioListener::OnDisable() {
    if (m_registered) {
        m_module->Unregister(*this);
        m_registered = false;
    }
}

}  // namespace engine::audio
