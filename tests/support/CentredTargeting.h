/*
 * Builds a targeting component with the scene objects it refers to, for tests that need a
 * crosshair at a known place. The caller must already have a CameraManager instance with its
 * SceneCamera set, since the screen's middle is computed from that camera's pixel size.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/targeting/TargetManager.h"

namespace test_support {

// The targeting with its crosshair resting at the middle of the screen of the game camera, started by one
// step of `engine`.
inline engine::Ref<Game::Character::CharacterController::TargetManager> MakeCentredTargeting(
    engine::Engine& engine) {
    const auto camera = Game::Character::CameraManager::Instance().SceneCamera;
    const engine::Vector3 middle(camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f, 0.0f);
    const auto rest = engine::ui::RectTransform::Create("CrosshairStart");
    rest->transform().SetPosition(middle);
    const auto image = engine::ui::RectTransform::Create("Crosshair");
    image->transform().SetPosition(middle);
    const auto object = engine::GameObject::Create("TargetManager");
    // Kept inactive until the crosshair's rest, its image and the toggle are assigned, so that the
    // component does not start with those references still empty.
    object->SetActive(false);
    const auto targeting = object->AddComponent<Game::Character::CharacterController::TargetManager>();
    targeting->CrosshairStart = rest;
    targeting->CrosshairImage = image->gameObject().AddComponent<engine::ui::Image>();
    targeting->AutoAimToggle =
        engine::GameObject::Create("AutoAimToggle")->AddComponent<engine::ui::Toggle>();
    object->SetActive(true);
    // This advances the caller's whole engine, so other objects in the scene take a step too.
    engine.Step();
    return targeting;
}

}  // namespace test_support
