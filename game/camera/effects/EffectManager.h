#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/Type.h"

namespace Game::Character::CameraEffects {

// The scene's camera effects: one component per effect class on the manager's object, made on demand and
// reused, advanced late in each frame after the camera mode and the mode transition.
class EffectManager : public engine::Behaviour {
    ENGINE_COMPONENT(EffectManager)
public:
    // None before the manager exists.
    static EffectManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // The effect of class T on the manager's object, added, registered and initialised on first use.
    template <class T>
    engine::Ref<T> Create();
    // None for a number outside the list.
    engine::Ref<CameraEffect> Create(Type type);
    void Register(const engine::Ref<CameraEffect>& effect);
    // Unlists the effect; the component stays. False when it was not listed.
    bool Delete(const engine::Ref<CameraEffect>& effect);
    void StopAll();
    // Advances every playing effect once, in registration order.
    void PostUpdate();

    std::vector<engine::Ref<CameraEffect>> effects;

private:
    static void ResetStatics();

    static engine::Ref<EffectManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    // What the effects moved the camera by last frame, and where they left it: a camera that nobody placed
    // since still carries that offset, which is taken back before the effects move it again.
    engine::Vector3 lastOffset;
    engine::Vector3 lastPosition;
    bool offsetApplied = false;
};

template <class T>
engine::Ref<T> EffectManager::Create() {
    if (engine::Ref<T> existing = GetComponent<T>())
        return existing;
    engine::Ref<T> effect = gameObject().AddComponent<T>();
    Register(engine::Ref<CameraEffect>(effect.Get()));
    effect->Init();
    return effect;
}

}  // namespace Game::Character::CameraEffects
