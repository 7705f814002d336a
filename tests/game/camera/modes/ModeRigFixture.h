#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "content/camera/GameCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputModule.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/camera/utilities/Math.h"

namespace game_test {

// Moves its object at a set velocity each physics step, as a driven or gliding body would.
class ScriptedBody : public engine::Behaviour {
    ENGINE_COMPONENT(ScriptedBody)
public:
    void FixedUpdate() override {
        transform().SetPosition(transform().position() + velocity * engine::Time::deltaTime());
    }

    engine::Vector3 velocity;
};

// The game camera with the vehicle, fly, dead, shop and empty modes, following a scripted body; no mode is
// current until the test sets one.
class ModeRig : public testing::Test {
protected:
    ModeRig() {
        const engine::Ref<engine::GameObject> object = engine::GameObject::Create("Player");
        // As the player's bodies are: the camera collision passes through what carries this tag.
        object->SetTag("Player");
        body = object->AddComponent<ScriptedBody>();
        content::BuildGameCamera(engine::MakeRef(object->transform()),
                                 [](const engine::Ref<engine::Transform>& root) {
                                     content::AddGameCameraModes(root);
                                     return engine::Ref<Game::Character::Modes::CameraMode>();
                                 });
        manager = &Game::Character::CameraManager::Instance();
    }

    engine::Transform& camera() const { return manager->SceneCamera->transform(); }
    engine::Vector3 bodyPosition() const { return body->transform().position(); }

    // Yaw and pitch of the camera's view in degrees, pitch positive looking up.
    float yaw() const { return Angles().x; }
    float pitch() const { return Angles().y; }

    engine::Engine engine;
    engine::input::InputModule& input = engine.AddModule<engine::input::InputModule>();
    engine::Ref<ScriptedBody> body;
    Game::Character::CameraManager* manager = nullptr;

private:
    engine::Vector3 Angles() const {
        float rotX = 0.0f;
        float rotY = 0.0f;
        Game::Character::Utils::Math::ToSpherical(camera().forward(), rotX, rotY);
        return engine::Vector3(rotX, rotY, 0.0f) * engine::Mathf::Rad2Deg;
    }
};

}  // namespace game_test
