#pragma once

#include <any>
#include <map>
#include <string>

#include "content/templates/Players.h"
#include "content/templates/Weapons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/input/GameInput.h"
#include "game/core/input/InputManager.h"
#include "game/progression/shop/PlayerStoreProfile.h"
#include "tests/game/character/body/BodyFixture.h"

namespace game_test {

// An input preset that writes what the test holds into the hub's slots every frame.
class ScriptedInput : public Game::Character::Input::GameInput {
    ENGINE_COMPONENT(ScriptedInput)

public:
    Game::Character::Input::InputPreset PresetType() const override {
        return Game::Character::Input::InputPreset::ThirdPerson;
    }

    void UpdateInput(Game::Character::Input::Inputs& inputs) override {
        for (const auto& [type, value] : held) {
            auto& slot = inputs[static_cast<size_t>(type)];
            slot.Value = value;
            slot.Valid = true;
        }
    }

    std::map<Game::Character::Input::InputType, std::any> held;
};

// A player body made from its template on flat ground, made current by a player manager, and driven
// through the input hub by a scripted preset.
class PlayerFixture : public BodyFixture {
protected:
    using Player = Game::Character::CharacterController::Player;
    using PlayerManager = Game::Character::CharacterController::PlayerManager;
    using InputType = Game::Character::Input::InputType;

    PlayerFixture() {
        Game::Shop::PlayerStoreProfile::CurrentLoadout = {};
        content::RegisterWeaponTemplates();
        content::RegisterPlayerTemplates();
        const auto holder = engine::GameObject::Create("CameraInput");
        script = holder->AddComponent<ScriptedInput>();
        hub = holder->AddComponent<Game::Character::Input::InputManager>();
    }
    // The loadout in memory outlives the scene: the next test starts without this one's weapons.
    ~PlayerFixture() override { Game::Shop::PlayerStoreProfile::CurrentLoadout = {}; }

    static engine::Ref<engine::GameObject> MakeBody(std::string_view templateName,
                                                    const engine::Vector3& position) {
        return engine::Object::Instantiate(engine::Templates::Get(templateName), position,
                                           engine::Quaternion::identity());
    }

    // The manager finds the body when it is created and makes it the default, current one.
    engine::Ref<Player> AddPlayer(std::string_view templateName, const engine::Vector3& position) {
        const auto body = MakeBody(templateName, position)->GetComponent<Player>();
        manager = engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        return body;
    }

public:
    void Hold(InputType type, std::any value) { script->held[type] = std::move(value); }
    void Release(InputType type) { script->held.erase(type); }
    void ReleaseAll() { script->held.clear(); }

protected:
    // The hub is refreshed before each frame, as the camera manager does at the end of the one before.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            hub->GameUpdate();
            engine.Step();
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    engine::Ref<ScriptedInput> script;
    engine::Ref<Game::Character::Input::InputManager> hub;
    engine::Ref<PlayerManager> manager;
};

}  // namespace game_test
