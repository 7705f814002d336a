/*
 * Follows pooled NPCs through controller changes, alarms, water, distance and death. Controllers
 * are pooled objects of their own, so the tests check both that the NPC has the right one and that
 * the old one went back. An NPC from the fixture starts with a Simple controller; a switch to
 * Smart is the visible sign that an alarm reached it. Time matters in several tests, which run the
 * engine to either side of a limit.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/anim/Ragdoll.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "game/character/body/WaterSensor.h"
#include "game/npc/EntityManager.h"
#include "game/npc/controllers/BaseControllerNPC.h"
#include "tests/game/npc/NpcFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Enemy::BaseControllerNPC;
using Game::Enemy::HumanoidNPC;
using Type = Game::Enemy::BaseNPC::NPCControllerType;

// Remembers what its NPC reported while it was being initialised.
class RecordingController : public BaseControllerNPC {
    ENGINE_COMPONENT(RecordingController)

public:
    void Init(const Ref<Game::Enemy::BaseNPC>& controlledNPC) override {
        BaseControllerNPC::Init(controlledNPC);
        // Read during Init, because the NPC's type has changed by the time ChangeController
        // returns.
        typeSeenAtInit = controlledNPC->CurrentControllerType();
        ++inits;
    }
    void DeInit() override {
        ++deInits;
        BaseControllerNPC::DeInit();
    }

    // Starts as a type that the test does not expect, so the check for None cannot pass unless
    // Init has run.
    Type typeSeenAtInit = Type::Bot;
    int inits = 0;
    int deInits = 0;
};

// The fixture takes the name BaseNPC for the test suite, so the class under test is written with
// its namespace inside it.
class BaseNPC : public game_test::NpcFixture {
protected:
    static Ref<BaseControllerNPC> ControllerTemplate(const std::string& name) {
        if (!engine::Templates::IsRegistered(name)) {
            // The name is captured by value because the registered function outlives this call.
            // The check above keeps a name from being registered twice when several tests or links
            // ask for it.
            engine::Templates::Register(name, [name] {
                const auto root = GameObject::Create(name);
                root->AddComponent<RecordingController>();
                return root;
            });
        }
        return engine::Templates::Get(name)->GetComponent<BaseControllerNPC>();
    }

    static bool ControllerInUse(const Ref<BaseControllerNPC>& controller) {
        // The pool knows a prefab for an object that is handed out and none for one that has been
        // returned.
        return static_cast<bool>(Pool().PrefabOf(Ref<GameObject>(controller->gameObject())));
    }
};

TEST_F(BaseNPC, TheRunningTypeKeepsItsInstanceAndAnotherTypeGivesItBackForAFreshOne) {
    const auto npc = TakeNpc(Vector3::zero());
    // This controller was made before the links are replaced below, so it has to be given back
    // without help from the new list.
    const Ref<BaseControllerNPC> quiet = npc->CurrentController();
    ASSERT_TRUE(quiet);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
    npc->Controllers = {{Type::Simple, ControllerTemplate("Calm")},
                        {Type::Smart, ControllerTemplate("FirstFighter")},
                        {Type::Smart, ControllerTemplate("SecondFighter")}};

    Ref<BaseControllerNPC> fighter;
    // Two links are of type Smart; the name check below shows that the first in the list wins.
    npc->ChangeController(Type::Smart, fighter);
    const auto recorded = fighter.As<RecordingController>();
    ASSERT_TRUE(recorded);
    // The first link of the type serves, and its Init still sees the NPC without a type.
    EXPECT_EQ(fighter->gameObject().name(), "FirstFighter(Clone)");
    EXPECT_EQ(recorded->typeSeenAtInit, Type::None);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
    // The new controller hangs under its NPC and so moves with it.
    EXPECT_EQ(fighter->transform().parent().Get(), &npc->transform());
    EXPECT_TRUE(fighter->IsInited());
    EXPECT_FALSE(quiet->IsInited());
    EXPECT_FALSE(ControllerInUse(quiet));

    Ref<BaseControllerNPC> again;
    // Asking for the running type hands back the same instance through the second argument, with
    // neither a new Init nor a DeInit, so a controller's state survives a repeated request.
    npc->ChangeController(Type::Smart, again);
    EXPECT_EQ(again, fighter);
    EXPECT_EQ(recorded->inits, 1);
    EXPECT_EQ(recorded->deInits, 0);

    npc->ChangeController(Type::Simple);
    EXPECT_EQ(recorded->deInits, 1);
    EXPECT_FALSE(ControllerInUse(fighter));
    // Back to Simple does not revive the first controller: the new one is cloned from the link in
    // the current list.
    EXPECT_EQ(npc->CurrentController()->gameObject().name(), "Calm(Clone)");
}

TEST_F(BaseNPC, AMissingLinkRaisesTheErrorAndLeavesTheNpcWithoutController) {
    struct Case {
        const char* name;
        Type type;
        const char* message;
    };
    // A link of the right type with an empty template and no link at all give the same message.
    // None fails as well while a controller is running.
    const Case cases[] = {
        {"no link of the type", Type::Bot, "Controller type 'Bot' for NPC 'GangNPC(Clone)' not assigned!"},
        {"a link without template", Type::Pedestrian,
         "Controller type 'Pedestrian' for NPC 'GangNPC(Clone)' not assigned!"},
        {"no link is of type None", Type::None,
         "Controller type 'None' for NPC 'GangNPC(Clone)' not assigned!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh NPC for each case, since the failed change leaves the last one without a
        // controller.
        const auto npc = TakeNpc(Vector3::zero());
        npc->Controllers.push_back({Type::Pedestrian, nullptr});
        const Ref<BaseControllerNPC> quiet = npc->CurrentController();
        try {
            npc->ChangeController(c.type);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // The old controller is released before the search for the new one fails, so a caller that
        // catches the error holds an NPC with no controller and type None, not its former state.
        EXPECT_FALSE(npc->CurrentController());
        EXPECT_EQ(npc->CurrentControllerType(), Type::None);
        EXPECT_FALSE(ControllerInUse(quiet));
        // Without a controller, None is the running type: nothing happens.
        Ref<BaseControllerNPC> none = quiet;
        // The variable starts out as the old controller, so an empty result shows that the call
        // wrote the current, missing controller into it.
        npc->ChangeController(Type::None, none);
        EXPECT_FALSE(none);
    }
}

TEST_F(BaseNPC, AHitAlarmsTheVictimsFriendsInSightOnceEveryTwoSecondsPerAttacker) {
    const auto victim = TakeNpc({0.0f, 0.0f, 5.0f});
    const auto friendNearby = TakeNpc({3.0f, 0.0f, 5.0f});
    const auto friendFarAway = TakeNpc({30.0f, 0.0f, 5.0f});
    const auto otherSide = TakeNpc({-3.0f, 0.0f, 5.0f}, content::kMafiaNpcTemplate);
    // Each hit does 1 damage, so the victim lives through the whole test and the NPCs' types
    // change through alarms alone.
    const auto hit = [&](const Ref<HitEntity>& attacker) {
        StatusOf(victim)->OnHit(DamageType::Bullet, attacker, 1.0f, Vector3::zero(), Vector3::forward(),
                                0.0f);
    };

    hit(nullptr);
    EXPECT_EQ(friendNearby->CurrentControllerType(), Type::Simple) << "an ownerless hit alarms nobody";
    hit(player);
    EXPECT_EQ(friendNearby->CurrentControllerType(), Type::Smart);
    // The hit itself does not turn the victim; its friend within range is turned, while the friend
    // 30 m away and the NPC of the other side stay as they were.
    EXPECT_EQ(victim->CurrentControllerType(), Type::Simple);
    EXPECT_EQ(friendFarAway->CurrentControllerType(), Type::Simple);
    EXPECT_EQ(otherSide->CurrentControllerType(), Type::Simple);

    // Calmed by hand, so that a second alarm would show as a change back to Smart.
    friendNearby->ChangeController(Type::Simple);
    engine.RunFor(1.5f);
    hit(player);
    EXPECT_EQ(friendNearby->CurrentControllerType(), Type::Simple)
        << "within 2 s of the attacker's last alarm";
    // 1.5 s and 0.6 s make 2.1 s since the alarm, just past the limit of 2 s.
    engine.RunFor(0.6f);
    hit(player);
    EXPECT_EQ(friendNearby->CurrentControllerType(), Type::Smart);
}

TEST_F(BaseNPC, AnAlarmByAFriendChangesNothing) {
    const auto npc = TakeNpc(Vector3::zero());
    const auto comrade = TakeNpc({2.0f, 0.0f, 0.0f});
    const auto enemy = TakeNpc({4.0f, 0.0f, 0.0f}, content::kMafiaNpcTemplate);
    // Called on the status directly, so neither sight nor the limit between alarms plays a part;
    // what differs between the two calls is the side of the disturber.
    StatusOf(npc)->OnStatusAlarm(StatusOf(comrade));
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
    StatusOf(npc)->OnStatusAlarm(StatusOf(enemy));
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
}

TEST_F(BaseNPC, AnNpcLeftOutsideTheActiveSectorsGoesBackToItsPoolAfterItsGrace) {
    AddGround();
    // A second patch of ground for the far NPC.
    AddGround(400.0f, 0.0f);
    const auto near = TakeNpc(Vector3::zero());
    const auto far = TakeNpc({400.0f, 0.0f, 0.0f});
    const Ref<BaseControllerNPC> farController = far->CurrentController();
    engine.RunFor(0.9f);
    EXPECT_TRUE(InUse(far));
    // The NPC is still out at 0.9 s and back in its pool by 2.1 s, and its controller has to go
    // back with it.
    engine.RunFor(1.2f);
    EXPECT_FALSE(InUse(far));
    EXPECT_FALSE(Pool().PrefabOf(Ref<GameObject>(farController->gameObject())));
    EXPECT_EQ(far->CurrentControllerType(), Type::None);
    EXPECT_TRUE(InUse(near));
}

TEST_F(BaseNPC, ADeathGivesTheNpcBackToItsPoolAndTheNextTakeIsAFreshBody) {
    const auto npc = TakeNpc(Vector3::zero());
    const auto status = StatusOf(npc);
    status->Die(player);

    // No step has run since the death, so the return to the pool happens within Die.
    EXPECT_FALSE(InUse(npc));
    EXPECT_EQ(npc->CurrentControllerType(), Type::None);
    EXPECT_TRUE(::EntityManager::Instance().EntityWasKilled(status));
    // The status has let go of the ragdoll, which lies on in the scene by itself; reusing the NPC
    // therefore cannot disturb its old body.
    EXPECT_FALSE(status->CurrentRagdoll());
    // The body lies as its ragdoll until the ragdoll's time is up.
    const auto lying = [] {
        int count = 0;
        for (const auto& ragdoll : engine::Object::FindObjectsOfType<engine::anim::Ragdoll>())
            count += ragdoll->gameObject().name() == "GangNPCRagdoll(Clone)" ? 1 : 0;
        return count;
    };
    EXPECT_EQ(lying(), 1);

    const auto again = TakeNpc({5.0f, 0.0f, 0.0f});
    // The pool hands out the same object again, so whatever death left behind has to be undone on
    // the way: the dead flag, the lost health, the entry among the killed and the missing
    // controller.
    EXPECT_EQ(again, npc);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_FALSE(status->IsDead());
    EXPECT_FLOAT_EQ(status->Health.Current, status->Health.Max);
    EXPECT_FALSE(::EntityManager::Instance().EntityWasKilled(status));
    EXPECT_EQ(again->CurrentControllerType(), Type::Simple);

    engine.RunFor(15.1f);
    EXPECT_EQ(lying(), 0);
}

TEST_F(BaseNPC, AnNpcBackInItsPoolLeavesItsWaterBehind) {
    const auto npc = TakeNpc(Vector3::zero());
    ASSERT_TRUE(npc->WaterSensor);
    const auto water = GameObject::Create("Water");
    water->SetLayer(engine::LayerMask::NameToLayer("Water"));
    const auto volume = water->AddComponent<engine::physics::BoxCollider>();
    volume->isTrigger = true;
    // The contact is reported by hand, and the sensor shows it after the next step.
    npc->WaterSensor->OnTriggerEnter(*volume);
    engine.Step();
    ASSERT_TRUE(npc->WaterSensor->InWater());

    // The NPC goes back while still in the water and no exit is reported, so the sensor has to
    // forget the volume by itself. Taking it again 20 m away keeps it from touching the volume
    // anew.
    Pool().ReturnToPool(Ref<GameObject>(npc->gameObject()));
    const auto again = TakeNpc({20.0f, 0.0f, 0.0f});
    ASSERT_EQ(again, npc);
    EXPECT_FALSE(again->WaterSensor->InWater());
}

}  // namespace
