#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"

namespace Game::Character::Utils {

// Finds the camera root object "GameCamera", under which the camera singletons live.
class CameraInstance {
public:
    static constexpr const char* RootName = "GameCamera";

    // The cached root while it lives; else the object of that name; else a new empty one.
    static engine::Ref<engine::GameObject> GetCameraRoot();

    // The first T on the root or its active descendants; when there is none, a T on a new child `name`.
    template <class T>
    static engine::Ref<T> CreateInstance(const std::string& name);

private:
    static void ResetStatics();

    static engine::Ref<engine::GameObject> cameraRoot;
    static const engine::StaticResetRegistrar s_reset;
};

template <class T>
engine::Ref<T> CameraInstance::CreateInstance(const std::string& name) {
    const engine::Ref<engine::GameObject> root = GetCameraRoot();
    if (engine::Ref<T> found = root->GetComponentInChildren<T>())
        return found;
    const engine::Ref<engine::GameObject> holder =
        engine::GameObject::Create(name, engine::MakeRef(root->transform()));
    return holder->AddComponent<T>();
}

}  // namespace Game::Character::Utils
