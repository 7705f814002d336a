/*
 * Drives a camera zone by calling its enter and exit handlers directly, then lets the engine run
 * so that blends, countdowns and the check for a vanished collider get their frames. Each test
 * fills in the zone's public fields before the first contact, because the entry acts on what they
 * hold at that moment. Results are read back from the current mode's configuration, from the
 * collider the zone remembers, or from the effect it plays. The zone holds one marked collider at
 * a time, so the order of entries and exits decides what each check means.
 */
#include "game/camera/events/CameraEvent.h"

#include <gtest/gtest.h>

#include "content/camera/GameCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/camera/config/Config.h"
#include "game/camera/effects/Earthquake.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/events/CameraTrigger.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/camera/utilities/Interpolation.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Character::Events::CameraTrigger;
using Game::Character::Events::EventType;
using Game::Character::Utils::Interpolation;
using ConfigValue = Game::Character::Config::Config::ConfigValue;
using Zone = Game::Character::Events::CameraEvent;

// The game camera in its third-person mode (preset "Default"), a zone, and colliders with and without the
// trigger mark; the contacts are handed to the zone as the physics step would.
class CameraEvent : public testing::Test {
protected:
    CameraEvent() {
        const auto player = GameObject::Create("Player");
        content::BuildGameCamera(engine::MakeRef(player->transform()), &content::AddThirdPersonModes);
        zone = GameObject::Create("Zone")->AddComponent<Zone>();
        marked = Collider("Marked", true);
        secondMarked = Collider("SecondMarked", true);
        plain = Collider("Plain", false);
        // The step comes last so that camera, zone and colliders have all been through a frame
        // before a test sends its first contact.
        engine.Step();
    }

    // The mark is a component on the same object as the collider, which is how the zone can tell a
    // marked collider from a plain one.
    static Ref<engine::physics::Collider> Collider(const char* name, bool mark) {
        const auto object = GameObject::Create(name);
        if (mark)
            object->AddComponent<CameraTrigger>();
        // Handed back as the base collider type, so that tests can compare it directly with what
        // the zone remembers.
        return Ref<engine::physics::Collider>(object->AddComponent<engine::physics::BoxCollider>().Get());
    }

    // Looks the mode up anew on each call and dereferences it unchecked, so a current mode with a
    // configuration must exist.
    static Game::Character::Config::Config& Config() {
        return *Game::Character::CameraManager::Instance().GetCurrentCameraMode()->Configuration();
    }
    static float Distance() { return Config().GetFloat("Default", "Distance"); }
    void Seconds(float seconds) { engine.RunFor(seconds); }

    // Declared first, so the engine exists before the constructor body creates objects and is
    // destroyed after the references below.
    engine::Engine engine;
    Ref<Zone> zone;
    Ref<engine::physics::Collider> marked;
    Ref<engine::physics::Collider> secondMarked;
    Ref<engine::physics::Collider> plain;
};

// The blend takes 2 s. The checks fall at 0.5 s (a quarter), 1.0 s (half) and 2.1 s (finished);
// the way back repeats the half and the end.
TEST_F(CameraEvent, ASmoothRangeParameterBlendsInOnEntryAndBackFromWhereItIsOnExit) {
    zone->Type = EventType::ConfigParam;
    zone->StringParam0 = "Distance";
    zone->ConfigParamValueType = ConfigValue::Range;
    zone->ConfigParamFloat = 6.0f;
    zone->SmoothFloatParams = true;
    zone->SmoothTimeout = 2.0f;
    zone->RestoreOnExit = true;
    const float old = Distance();
    // If the preset already held 6, the checks below would pass without the zone doing anything.
    ASSERT_NE(old, 6.0f);

    zone->OnTriggerEnter(*plain);
    EXPECT_FALSE(zone->CameraTriggerCollider()) << "an unmarked collider sets nothing off";
    zone->OnTriggerEnter(*marked);
    EXPECT_EQ(zone->CameraTriggerCollider(), marked);
    EXPECT_FLOAT_EQ(Distance(), old) << "the change starts with the next frame";
    Seconds(0.5f);
    EXPECT_NEAR(Distance(), Interpolation::LerpS(old, 6.0f, 0.25f), 0.05f) << "eased in over the time";
    Seconds(0.5f);
    EXPECT_NEAR(Distance(), Interpolation::LerpS(old, 6.0f, 0.5f), 0.05f);
    zone->OnTriggerEnter(*secondMarked);
    EXPECT_EQ(zone->CameraTriggerCollider(), marked) << "a second trigger object is ignored";
    Seconds(0.5f);
    zone->OnTriggerExit(*secondMarked);
    EXPECT_EQ(zone->CameraTriggerCollider(), marked) << "nor does its leaving restore anything";
    // 0.5 + 0.5 + 0.5 + 0.6 = 2.1 s since the entry, just past the 2 s blend, so the value must be
    // exact and no tween may be left.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Distance(), 6.0f);
    EXPECT_EQ(zone->RunningTweens(), 0u);

    Seconds(0.2f);
    zone->OnTriggerExit(*marked);
    EXPECT_FALSE(zone->CameraTriggerCollider());
    // Half of the 2 s way back, measured from 6 towards the old value.
    Seconds(1.0f);
    EXPECT_NEAR(Distance(), Interpolation::LerpS(6.0f, old, 0.5f), 0.05f);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Distance(), old) << "the saved value, back";
}

// No frame runs between the calls, so both the write and the restore must happen inside the
// handlers themselves.
TEST_F(CameraEvent, UnsmoothedParametersAreWrittenAndRestoredAtOnce) {
    struct Case {
        ConfigValue kind;
        const char* key;
    };
    // All three value fields are filled each time and only the kind picks one. The rounds share
    // one zone, so each must end fully restored for the next to start from the original values.
    for (const Case& c : {Case{ConfigValue::Vector3, "TargetOffset"}, Case{ConfigValue::Bool, "Orthographic"},
                          Case{ConfigValue::Range, "FOV"}}) {
        SCOPED_TRACE(c.key);
        zone->Type = EventType::ConfigParam;
        zone->StringParam0 = c.key;
        zone->ConfigParamValueType = c.kind;
        zone->ConfigParamVector3 = Vector3(0.0f, 1.5f, -0.5f);
        zone->ConfigParamBool = true;
        zone->ConfigParamFloat = 30.0f;
        zone->RestoreOnExit = true;
        const Vector3 offset = Config().GetVector3("Default", "TargetOffset");
        const bool orthographic = Config().GetBool("Default", "Orthographic");
        const float fov = Config().GetFloat("Default", "FOV");
        zone->OnTriggerEnter(*marked);
        switch (c.kind) {
            case ConfigValue::Vector3:
                EXPECT_EQ(Config().GetVector3("Default", "TargetOffset"), Vector3(0.0f, 1.5f, -0.5f));
                break;
            case ConfigValue::Bool:
                EXPECT_TRUE(Config().GetBool("Default", "Orthographic"));
                break;
            // Range is the one remaining kind in the list.
            default:
                EXPECT_FLOAT_EQ(Config().GetFloat("Default", "FOV"), 30.0f);
                break;
        }
        zone->OnTriggerExit(*plain);
        EXPECT_TRUE(zone->CameraTriggerCollider()) << "another collider leaving restores nothing";
        zone->OnTriggerExit(*marked);
        EXPECT_EQ(Config().GetVector3("Default", "TargetOffset"), offset);
        EXPECT_EQ(Config().GetBool("Default", "Orthographic"), orthographic);
        EXPECT_FLOAT_EQ(Config().GetFloat("Default", "FOV"), fov);
    }
}

TEST_F(CameraEvent, APresetSwitchIsUndoneOnlyWhenTheEntryReallySwitched) {
    zone->Type = EventType::ConfigMode;
    zone->RestoreOnExit = true;
    zone->StringParam0 = "Default";
    zone->OnTriggerEnter(*marked);
    // Changes the preset while the collider is inside. A zone that restored regardless would put
    // "Default" back on exit and lose this.
    Config().SetCameraMode("Aim");
    zone->OnTriggerExit(*marked);
    EXPECT_EQ(Config().GetCurrentMode(), "Aim") << "the entry found its preset current: nothing to undo";

    // "Aim" is current now, so this entry does switch, and the exit must return to "Aim" rather
    // than to the preset the test began with.
    zone->StringParam0 = "Crouch";
    zone->OnTriggerEnter(*marked);
    EXPECT_EQ(Config().GetCurrentMode(), "Crouch");
    zone->OnTriggerExit(*marked);
    EXPECT_EQ(Config().GetCurrentMode(), "Aim");
}

TEST_F(CameraEvent, ATimedZoneRestoresAfterItsTimeoutWhichAnyColliderEnteringRestarts) {
    zone->Type = EventType::ConfigParam;
    zone->StringParam0 = "FOV";
    zone->ConfigParamValueType = ConfigValue::Range;
    zone->ConfigParamFloat = 30.0f;
    zone->RestoreOnTimeout = true;
    zone->RestoreTimeout = 1.0f;
    const float fov = Config().GetFloat("Default", "FOV");
    zone->OnTriggerEnter(*marked);
    Seconds(0.7f);
    zone->OnTriggerEnter(*plain);
    // 1.4 s after the entry but 0.7 s after the plain collider came in. Without the restart the 1
    // s countdown would have run out by now.
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(Config().GetFloat("Default", "FOV"), 30.0f) << "the countdown started again";
    zone->OnTriggerExit(*marked);
    EXPECT_TRUE(zone->CameraTriggerCollider()) << "leaving does not restore a timed zone";
    // 0.7 + 0.4 = 1.1 s since the restart, so the countdown has ended and the zone lets go of its
    // collider too.
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Config().GetFloat("Default", "FOV"), fov);
    EXPECT_FALSE(zone->CameraTriggerCollider());
}

TEST_F(CameraEvent, AnEffectZonePlaysItsEffectAndFiresAgainOnceAnythingHasLeft) {
    zone->Type = EventType::Effect;
    zone->CameraEffect = Game::Character::CameraEffects::Type::Earthquake;
    // Created up front so that the test holds the very effect the zone will play.
    const auto quake =
        Game::Character::CameraEffects::EffectManager::Instance()->Create<Game::Character::CameraEffects::Earthquake>();
    zone->OnTriggerEnter(*marked);
    EXPECT_TRUE(quake->Playing());
    Seconds(quake->Length + 0.1f);
    EXPECT_FALSE(quake->Playing());
    zone->OnTriggerEnter(*secondMarked);
    EXPECT_FALSE(quake->Playing()) << "still active";
    // An effect zone is released by any exit, even of a collider it never held; a parameter zone
    // ignores such an exit.
    zone->OnTriggerExit(*plain);
    zone->OnTriggerEnter(*secondMarked);
    EXPECT_TRUE(quake->Playing());
}

// The physics sends no exit for a collider switched off or destroyed inside a zone, as a body's is when it
// sits down in a vehicle; the zone takes it for gone on its next frame, restores, and can fire again.
TEST_F(CameraEvent, ATriggerColliderSwitchedOffOrDestroyedInsideCountsAsLeaving) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        // Each round needs a body of its own, as the previous one ends up disabled or destroyed.
        const Ref<engine::physics::Collider> body = Collider("Body", true);
        zone->Type = EventType::ConfigParam;
        zone->StringParam0 = "FOV";
        zone->ConfigParamValueType = ConfigValue::Range;
        zone->ConfigParamFloat = 30.0f;
        zone->RestoreOnExit = true;
        const float fov = Config().GetFloat("Default", "FOV");
        zone->OnTriggerEnter(*body);
        // Runs frames with the body still live, so the zone's check for a vanished collider must
        // not fire too early.
        Seconds(0.1f);
        EXPECT_FLOAT_EQ(Config().GetFloat("Default", "FOV"), 30.0f) << "still inside";
        if (destroy)
            engine::Object::DestroyImmediate(engine::MakeRef(body->gameObject()));
        else
            body->SetEnabled(false);
        Seconds(0.1f);
        EXPECT_FLOAT_EQ(Config().GetFloat("Default", "FOV"), fov);
        EXPECT_FALSE(zone->CameraTriggerCollider());
        zone->OnTriggerEnter(*marked);
        EXPECT_EQ(zone->CameraTriggerCollider(), marked) << "the zone fires again";
        // Frees the zone and restores the field of view. Otherwise the second round would read 30
        // as the original value and its entry would be ignored.
        zone->OnTriggerExit(*marked);
    }
}

}  // namespace
