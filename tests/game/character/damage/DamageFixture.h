/*
 * Sets up the scene that tests of hits and deaths share: the managers a body reports to, a player
 * body registered with them, and helpers to make bodies, hit them and step time. Bodies made here
 * write their hit effects into one trace, to which tests add their own event marks, so the order
 * of effects and events can be compared as a single list.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/modes/events/GameEventManager.h"
#include "game/progression/stats/LevelManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {

// A body that writes its hit effects into a shared trace.
class TracedBody : public HitEntity {
    ENGINE_COMPONENT(TracedBody)

public:
    void SpecifficEffect(const engine::Vector3& hitPos) override {
        // The effect position is stored either way; only the shared trace is optional, for bodies
        // made without MakeBody.
        if (trace != nullptr)
            trace->push_back("effect");
        effects.push_back(hitPos);
    }

    // Not owned. MakeBody points it at the fixture's list, which must outlive the body's last hit.
    std::vector<std::string>* trace = nullptr;
    std::vector<engine::Vector3> effects;
};

// The managers a game scene holds for its bodies' hits and deaths, with a player body of the Player side.
class DamageFixture : public SaveStoreFixture {
protected:
    DamageFixture() {
        engine::Log::SetConsoleEnabled(false);
        managers = engine::GameObject::Create("Managers");
        managers->AddComponent<Game::GlobalComponent::PoolManager>();
        managers->AddComponent<Game::Character::PlayerInfoManager>();
        managers->AddComponent<Game::GlobalComponent::Qwest::GameEventManager>();
        levels = managers->AddComponent<Game::Character::Stats::LevelManager>();
        interactions = managers->AddComponent<Game::Character::PlayerInteractionsManager>();
        // The managers are in place before the first body is made, and the player must exist
        // before it can be handed to the interactions manager.
        player = MakeBody("Player", Faction::Player);
        interactions->SetPlayer(player);
    }

    static engine::Ref<FactionsManager> MakeFactions(std::vector<NpcRelations> table = {},
                                                     std::vector<PlayerRelations> defaults = {}) {
        // Inactive while its designer values are set: the manager reads them when it wakes.
        const auto object = engine::GameObject::Create("Factions");
        object->SetActive(false);
        const auto factions = object->AddComponent<FactionsManager>();
        factions->NpcRelationsList = std::move(table);
        factions->PlayerDefaultRelations = std::move(defaults);
        object->SetActive(true);
        return factions;
    }

    engine::Ref<TracedBody> MakeBody(const std::string& name, Faction faction) {
        const auto body = engine::GameObject::Create(name)->AddComponent<TracedBody>();
        body->Faction = faction;
        body->trace = &trace;
        // Fills the health, and also drops subscribers to the body's death, so a test must
        // subscribe after this call.
        body->Initialization(true);
        return body;
    }

    // A null owner stands for a hit by nobody. The position and direction are fixed, as the tests
    // using this vary only who hits, how hard and with what.
    void Hit(const engine::Ref<TracedBody>& body, float damage, const engine::Ref<HitEntity>& owner = nullptr,
             DamageType type = DamageType::Bullet, float defenceReduction = 0.0f) {
        body->OnHit(type, owner, damage, engine::Vector3(1, 2, 3), engine::Vector3::forward(),
                    defenceReduction);
    }

    // Steps until the condition holds; false when `seconds` pass first.
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        const float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end) {
            if (condition())
                return true;
            engine.RunFrames(1);
        }
        // Asked once more because the condition may have come true on the last step; it also gives
        // an answer when `seconds` is 0.
        return condition();
    }

    std::vector<std::string> trace;
    engine::Ref<engine::GameObject> managers;
    engine::Ref<Game::Character::Stats::LevelManager> levels;
    engine::Ref<Game::Character::PlayerInteractionsManager> interactions;
    engine::Ref<TracedBody> player;
};

}  // namespace game_test
