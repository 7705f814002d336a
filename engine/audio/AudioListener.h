#pragma once

#include "engine/core/Behaviour.h"

namespace engine::audio {

class AudioModule;

// The ears of the scene: 3D sources are panned and attenuated from this object's pose. With several
// enabled listeners the first one enabled hears; with none, the world origin does.
class AudioListener final : public Behaviour {
    ENGINE_COMPONENT(AudioListener)

public:
    AudioListener() = default;
    // A copy registers itself when it wakes; the original's registration stays with the original.
    AudioListener(const AudioListener& other) : Behaviour(other) {}
    ~AudioListener() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioModule;

    AudioModule* m_module = nullptr;
    bool m_registered = false;
};

}  // namespace engine::audio
