/*
 * Checks who is turned against a disturber by area alarms, single alarms and hits. The NPCs here
 * replace their reaction with a list, so the tests count how often each was alarmed and by whom.
 * For an area alarm, range, line of sight, temper, faction and the relation to the victim decide,
 * and a limit per disturber spaces the alarms out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/settings/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/character/body/Human.h"
#include "game/character/player/PlayerManager.h"
#include "game/npc/EntityManager.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "tests/game/character/damage/DamageFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Enemy::ActionType;
using Game::Enemy::BaseStatusNPC;

// Records who it was turned against.
class AlarmedNpc : public BaseStatusNPC {
    ENGINE_COMPONENT(AlarmedNpc)

public:
    // Does not call the base, so an alarm is recorded without setting off the usual reaction.
    void OnStatusAlarm(const Ref<HitEntity>& disturber) override { alarms.push_back(disturber); }
    std::vector<Ref<HitEntity>> alarms;
};

class EntityManagerAlarms : public game_test::DamageFixture {
protected:
    EntityManagerAlarms() {
        content::layers::SetUpLayers();
        // Gang and Civilian are made friends, which the friend rule needs; the Rednecks get no
        // such tie and so stand for outsiders.
        MakeFactions({{Faction::Civilian, Faction::Gang, Relations::Friendly}});
        const auto manager = GameObject::Create("PlayerManager")
                                 ->AddComponent<Game::Character::CharacterController::PlayerManager>();
        // The mask has one bit per layer, so shifting 1 by the layer number selects that single
        // layer: a wall there blocks sight, while bodies on other layers do not.
        manager->PlayerSignlineMask = 1 << content::layers::ComplexStaticObject;
        engine.RunFrames(1);
    }

    static Ref<AlarmedNpc> AddNpc(const std::string& name, const Vector3& position, Faction faction,
                                  ActionType temper = ActionType::Neutral) {
        const auto npc = GameObject::Create(name)->AddComponent<AlarmedNpc>();
        npc->transform().SetPosition(position);
        npc->Faction = faction;
        npc->gameObject().AddComponent<Game::Enemy::SpecificNPCLinks>()->SmartActionType = temper;
        // Comes after position, faction and temper are set, so the NPC is initialised with its
        // final values.
        npc->Initialization(true);
        return npc;
    }

    // The player is the disturber, and the alarm covers 20 m around the origin. The victim may be
    // null.
    void Alarm(const Ref<HitEntity>& victim) {
        ::EntityManager::Instance().OverallAlarm(player, victim, Vector3::zero(), 20.0f);
    }
};

TEST_F(EntityManagerAlarms, CowardsPoliceAndFriendsOfTheVictimInSightTurnAgainstTheDisturber) {
    struct Case {
        const char* name;
        Faction faction;
        ActionType temper;
        Vector3 position;
        size_t alarms;
    };
    // A wall on the sight-line layers hides what stands behind it at x > 5.
    const auto wall = GameObject::Create("Wall");
    wall->SetLayer(content::layers::ComplexStaticObject);
    wall->transform().SetPosition({5.0f, 1.0f, 0.0f});
    // Centred at x = 5 and 0.5 thick, the wall spans x from 4.75 to 5.25 and z from -20 to 20, so
    // the officer at x = 8 is in range but out of sight.
    wall->AddComponent<engine::physics::BoxCollider>()->size = {0.5f, 4.0f, 40.0f};
    const auto victim = AddNpc("Victim", {0.0f, 0.0f, 3.0f}, Faction::Gang);
    // The coward rule and the friend rule add up: a Civilian coward is alarmed once for its temper
    // and once for the Gang victim, which gives 2. The coward at x = -30 lies beyond the 20 m.
    const Case cases[] = {
        {"a coward in sight", Faction::Rednecks, ActionType::Coward, {-3.0f, 0.0f, 0.0f}, 1},
        {"a police officer in sight", Faction::Police, ActionType::Agressive, {-4.0f, 0.0f, 2.0f}, 1},
        {"a police officer behind the wall", Faction::Police, ActionType::Coward, {8.0f, 0.0f, 0.0f}, 0},
        {"a civilian friendly to the victim",
         Faction::Civilian,
         ActionType::Neutral,
         {-2.0f, 0.0f, -3.0f},
         1},
        {"a friendly coward counts twice", Faction::Civilian, ActionType::Coward, {-2.0f, 0.0f, 3.0f}, 2},
        {"a bystander of another side", Faction::Rednecks, ActionType::Neutral, {-1.0f, 0.0f, -2.0f}, 0},
        {"a coward out of range", Faction::Rednecks, ActionType::Coward, {-30.0f, 0.0f, 0.0f}, 0},
    };
    std::vector<Ref<AlarmedNpc>> npcs;
    for (const Case& c : cases)
        npcs.push_back(AddNpc(c.name, c.position, c.faction, c.temper));
    engine.RunFrames(2);
    Alarm(victim);
    for (size_t i = 0; i < npcs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(npcs[i]->alarms.size(), cases[i].alarms);
        for (const auto& disturber : npcs[i]->alarms)
            EXPECT_EQ(disturber, Ref<HitEntity>(player));
    }
    // The victim is 3 m from the centre and shares its own faction, so it has to be left out
    // explicitly.
    EXPECT_TRUE(victim->alarms.empty()) << "the victim is never alarmed by its own friends rule";
}

TEST_F(EntityManagerAlarms, OneDisturberRaisesAtMostOneAreaAlarmEveryTwoSeconds) {
    const auto coward = AddNpc("Coward", {-3.0f, 0.0f, 0.0f}, Faction::Rednecks, ActionType::Coward);
    // There is no victim here, so the friend rule has nothing to go by and the coward's temper
    // alone brings the alarms.
    Alarm(nullptr);
    engine.RunFor(1.9f);
    Alarm(nullptr);
    EXPECT_EQ(coward->alarms.size(), 1u);
    // 1.9 s and 0.15 s make 2.05 s since the first alarm. The refused one at 1.9 s did not restart
    // the wait, or this one would be refused too.
    engine.RunFor(0.15f);
    Alarm(nullptr);
    EXPECT_EQ(coward->alarms.size(), 2u);
    ::EntityManager::Instance().OverallAlarm(nullptr, nullptr, Vector3::zero(), 20.0f);
    EXPECT_EQ(coward->alarms.size(), 2u) << "no disturber, no alarm";
}

TEST_F(EntityManagerAlarms, AHitOnAHumanoidBodyAlarmsTheCowardsAroundAgainstTheHitter) {
    // A Redneck has no tie to the Gang body, so it answers out of cowardice and not friendship.
    const auto coward = AddNpc("Coward", {-3.0f, 0.0f, 0.0f}, Faction::Rednecks, ActionType::Coward);
    const auto body = GameObject::Create("Walker")->AddComponent<Game::Character::CharacterController::Human>();
    body->Faction = Faction::Gang;
    body->Initialization(true);
    engine.RunFrames(2);
    // The ownerless hit comes first and must not use up the wait: the player's hit right after it
    // still has to raise an alarm.
    body->OnHit(DamageType::Bullet, nullptr, 5.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    EXPECT_TRUE(coward->alarms.empty()) << "a hit from nobody alarms nobody";
    body->OnHit(DamageType::Bullet, player, 5.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    ASSERT_EQ(coward->alarms.size(), 1u);
    EXPECT_EQ(coward->alarms[0], Ref<HitEntity>(player));
}

TEST_F(EntityManagerAlarms, ASingleAlarmReachesOnlyAnNpcVictim) {
    const auto npc = AddNpc("Npc", {0.0f, 0.0f, 0.0f}, Faction::Gang);
    ::EntityManager::Instance().SingleAlarm(player, npc);
    ::EntityManager::Instance().SingleAlarm(player, MakeBody("Body", Faction::Gang));
    ::EntityManager::Instance().SingleAlarm(nullptr, npc);
    // Of the three calls the first counts: a body that is no NPC is passed over without error, and
    // without a disturber nothing is raised.
    EXPECT_EQ(npc->alarms.size(), 1u);
}

}  // namespace
