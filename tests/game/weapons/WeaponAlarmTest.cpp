/*
 * Checks how far a player's attacks alarm civilians, and that an NPC's attacks alarm nobody. Each
 * test places a listening NPC, attacks through the weapon controller and looks at the alarms the
 * NPC recorded. Shoot and Swing act through the shared controller member, so pointing it at
 * another body changes who attacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/camera/GameCamera.h"
#include "content/settings/Layers.h"
#include "engine/core/GameObject.h"
#include "game/character/player/PlayerManager.h"
#include "game/npc/EntityManager.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "tests/game/weapons/WeaponFixture.h"
#include "tests/support/CentredTargeting.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Swing = Game::Character::CharacterController::MeleeAttackState;

// Records who it was turned against.
class ListeningNpc : public Game::Enemy::BaseStatusNPC {
    ENGINE_COMPONENT(ListeningNpc)

public:
    // Only stores the disturber and does not call the base class, so the list holds one entry for
    // each alarm received.
    void OnStatusAlarm(const Ref<HitEntity>& disturber) override { alarms.push_back(disturber); }
    std::vector<Ref<HitEntity>> alarms;
};

// The player at the origin with a pistol in slot 3 and the fists, seen from the camera at the origin
// looking along +Z; coward civilians stand where each case puts them.
class Weapon : public game_test::WeaponFixture {
protected:
    Weapon() {
        content::layers::SetUpLayers();
        content::BuildGameCamera(engine::MakeRef(player->transform()));
        test_support::MakeCentredTargeting(engine);
        GameObject::Create("PlayerManager")->AddComponent<Game::Character::CharacterController::PlayerManager>();
        controller = Arm(*player);
        engine.RunFrames(1);
    }

    static Ref<ListeningNpc> Coward(const Vector3& position) {
        const auto npc = GameObject::Create("Coward")->AddComponent<ListeningNpc>();
        npc->transform().SetPosition(position);
        npc->Faction = Faction::Civilian;
        // The links and the faction are in place before Initialization, so the NPC sets itself up
        // as a coward civilian.
        npc->gameObject().AddComponent<Game::Enemy::SpecificNPCLinks>()->SmartActionType =
            Game::Enemy::ActionType::Coward;
        npc->Initialization(true);
        return npc;
    }

    void Shoot() {
        // The first shot finds the fists in hand, the second the previous pistol in slot 3; in
        // both cases EquipWeapon takes the new gun in hand.
        controller->EquipWeapon(*GunItem("Pistol", 20,
                                         [](Ranged& gun) {
                                             gun.AmmoCartridgeCapacity = 12;
                                             gun.ammoInCartridgeCount = 12;
                                         }),
                                3, true);
        // Attack only records the request; AttackWithWeapon, normally the animation's callback,
        // carries it out.
        controller->Attack();
        controller->AttackWithWeapon();
    }

    void Swing() {
        // A shot leaves the pistol in hand, so the fists must be taken out before a punch.
        controller->ActivateFists();
        // Swing:: still means the enum alias here, because name lookup before :: ignores
        // functions, including this method.
        controller->MeleeWeaponAttack(static_cast<int32_t>(Swing::PunchRight1));
    }

    Ref<Controller> controller;
};

TEST_F(Weapon, APlayersShotAlarmsTheNpcsWithinTenMetresAndItsSwingThoseWithinFive) {
    struct Case {
        const char* name;
        bool shot;
        float distance;
        bool alarmed;
    };
    // The distances lie on either side of the two limits, 10 m and 5 m. The swing at 6 m also
    // tells the two apart, since a shot from there would be heard.
    const Case cases[] = {
        {"a shot, 9 m off", true, 9.0f, true},
        {"a shot, 11 m off", true, 11.0f, false},
        {"a swing, 4 m off", false, 4.0f, true},
        {"a swing, 6 m off", false, 6.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Beside the line of fire, level with the muzzle and the fists.
        const Ref<ListeningNpc> npc = Coward(Vector3(-c.distance, 0.0f, 0.0f));
        if (c.shot)
            Shoot();
        else
            Swing();
        EXPECT_EQ(npc->alarms.size(), c.alarmed ? 1u : 0u);
        if (!npc->alarms.empty()) {
            EXPECT_EQ(npc->alarms.front(), Ref<HitEntity>(player));
        }
        // Takes this NPC out of the scene, so the next case has only its own listener.
        npc->gameObject().SetActive(false);
        // A disturber raises the alarm once in each of the entity manager's call-back periods.
        engine.RunFor(::EntityManager::CallOverallReloadTime + 0.1f);
    }
}

TEST_F(Weapon, AnNpcsShotAndSwingRaiseNoAlarmOfTheirOwn) {
    const Ref<HitEntity> gangster = MakeBody("Gangster", Faction::Gang);
    // From here Shoot and Swing attack as the gangster.
    controller = Arm(*gangster);
    // Three metres from the origin is within both of the player's alarm ranges.
    const Ref<ListeningNpc> npc = Coward(Vector3(-3.0f, 0.0f, 0.0f));
    Shoot();
    // The wait gives the swing a call-back period of its own, so the shot cannot have used up its
    // chance of an alarm.
    engine.RunFor(::EntityManager::CallOverallReloadTime + 0.1f);
    Swing();
    EXPECT_TRUE(npc->alarms.empty());
}

}  // namespace
