/*
 * Turns the blades on each physics step and starts their sound again whenever it has stopped.
 */
#include "game/weapons/ambient/PlaneBlades.h"

#include "engine/core/Time.h"
#include "engine/core/Vector3.h"

void PlaneBlades::Start() {
    bladesAudioSource = GetComponent<engine::audio::AudioSource>();
}

void PlaneBlades::FixedUpdate() {
    // The speed is per step, not per second: 10 at time scale 0.5 turns 5 degrees.
    const float degrees = BladesRotateSpeed * engine::Time::timeScale();
    for (const engine::Ref<engine::GameObject>& blade : Blades) {
        if (blade)
            blade->transform().Rotate(engine::Vector3(degrees, 0.0f, 0.0f), engine::Space::Self);
    }
    if (bladesAudioSource && !bladesAudioSource->isPlaying())
        bladesAudioSource->Play();
}
