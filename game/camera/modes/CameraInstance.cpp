/*
 * Finds or creates the camera root and caches it in a static that the reset empties.
 */
#include "game/camera/modes/CameraInstance.h"

namespace Game::Character::Utils {

engine::Ref<engine::GameObject> CameraInstance::cameraRoot;
const engine::StaticResetRegistrar CameraInstance::s_reset{&CameraInstance::ResetStatics};

void CameraInstance::ResetStatics() {
    cameraRoot = nullptr;
}

engine::Ref<engine::GameObject> CameraInstance::GetCameraRoot() {
    if (cameraRoot)
        return cameraRoot;
    // A root already in the scene is reused; another is created just when none is found.
    cameraRoot = engine::GameObject::Find(RootName);
    if (!cameraRoot)
        cameraRoot = engine::GameObject::Create(RootName);
    return cameraRoot;
}

}  // namespace Game::Character::Utils
