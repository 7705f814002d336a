/*
 * Keeps the list of camera effects and runs the playing ones each time PostUpdate is called.
 * Create maps a type number to the effect's class, and Register and Delete maintain the list.
 * PostUpdate also remembers how far the effects moved the camera, so that a position nobody has
 * rewritten is restored before they move it again.
 */
#include "game/camera/effects/EffectManager.h"

#include <algorithm>

#include "game/camera/effects/Earthquake.h"
#include "game/camera/effects/ExplosionCFX.h"
#include "game/camera/effects/FireKick.h"
#include "game/camera/effects/No.h"
#include "game/camera/effects/SprintShake.h"
#include "game/camera/effects/Stomp.h"
#include "game/camera/effects/Yes.h"
#include "game/camera/modes/CameraManager.h"

namespace Game::Character::CameraEffects {

using engine::Ref;

Ref<EffectManager> EffectManager::instance;
const engine::StaticResetRegistrar EffectManager::s_reset{&EffectManager::ResetStatics};

void EffectManager::ResetStatics() {
    instance = nullptr;
}

EffectManager* EffectManager::Instance() {
    return instance.Get();
}

void EffectManager::Awake() {
    // The manager that woke last becomes the shared instance.
    instance = Ref<EffectManager>(this);
    effects.clear();
}

void EffectManager::OnDestroy() {
    // Clears the pointer only if it still names this manager, so destroying an older one leaves
    // its successor in place.
    if (instance == Ref<EffectManager>(this))
        instance = nullptr;
}

Ref<CameraEffect> EffectManager::Create(Type type) {
    switch (type) {
        case Type::Explosion:
            return Ref<CameraEffect>(Create<ExplosionCFX>().Get());
        case Type::Stomp:
            return Ref<CameraEffect>(Create<Stomp>().Get());
        case Type::Earthquake:
            return Ref<CameraEffect>(Create<Earthquake>().Get());
        case Type::Yes:
            return Ref<CameraEffect>(Create<Yes>().Get());
        case Type::No:
            return Ref<CameraEffect>(Create<No>().Get());
        case Type::FireKick:
            return Ref<CameraEffect>(Create<FireKick>().Get());
        case Type::SprintShake:
            return Ref<CameraEffect>(Create<SprintShake>().Get());
    }
    return nullptr;
}

void EffectManager::Register(const Ref<CameraEffect>& effect) {
    if (effect)
        effects.push_back(effect);
}

bool EffectManager::Delete(const Ref<CameraEffect>& effect) {
    const auto it = std::find(effects.begin(), effects.end(), effect);
    if (it == effects.end())
        return false;
    effects.erase(it);
    return true;
}

void EffectManager::StopAll() {
    // OnStop also runs for effects that were not playing. It must not register or delete effects,
    // since changing the vector would invalidate this loop.
    for (const Ref<CameraEffect>& effect : effects) {
        if (!effect)
            continue;
        effect->SetPlaying(false);
        effect->OnStop();
    }
}

void EffectManager::PostUpdate() {
    const Ref<engine::render::Camera> camera = CameraManager::Instance().SceneCamera;
    if (!camera)
        return;
    engine::Transform& pose = camera->transform();
    // A paused frame or a mode that leaves the camera alone would otherwise pile the offsets up.
    if (offsetApplied && pose.position() == lastPosition)
        pose.SetPosition(pose.position() - lastOffset);
    // Read after the old offset is taken back, so the difference below is this frame's offset
    // alone. From 5, a push of 2 stores position 7 and offset 2; if the camera is still at 7 next
    // frame, it returns to 5 first.
    const engine::Vector3 before = pose.position();
    // By index: an effect may register another while it runs.
    for (size_t i = 0; i < effects.size(); ++i) {
        // A copy, because registering an effect during the update may reallocate the vector and
        // leave a reference dangling.
        const Ref<CameraEffect> effect = effects[i];
        if (effect && effect->Playing())
            effect->PostUpdate();
    }
    lastPosition = pose.position();
    lastOffset = lastPosition - before;
    offsetApplied = true;
}

}  // namespace Game::Character::CameraEffects
