/*
 * Checks how a propeller's blades and sound behave as physics time passes. A test builds a plane
 * with two blades, advances it by whole physics steps, and compares either the blades' local
 * rotations or the audio source's playing state with what it saw before. The time scale is shared
 * by the whole process, so the helper restores it when a test ends.
 */
#include "game/weapons/ambient/PlaneBlades.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

struct Propeller {
    Propeller() {
        const Ref<GameObject> plane = GameObject::Create("Plane");
        sound = plane->AddComponent<engine::audio::AudioSource>();
        sound->SetClip(engine::audio::ClipLibrary::Get("plane_propeller"));
        sound->playOnAwake = false;
        blades = plane->AddComponent<PlaneBlades>();
        blades->BladesRotateSpeed = 10.0f;
        for (const char* name : {"Front", "Rear"}) {
            const Ref<GameObject> blade = GameObject::Create(name, engine::MakeRef(plane->transform()));
            blades->Blades.push_back(blade);
        }
        // The rear one is mounted turned: it spins about its own X axis, not the plane's.
        blades->Blades[1]->transform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    }
    ~Propeller() { engine::Time::SetTimeScale(1.0f); }

    // Runs whole physics steps.
    void Steps(int count) {
        // Counts physics time, not engine steps, so the number of engine steps that one physics
        // step takes does not matter.
        const double until = engine::Time::fixedTime() + count * engine::Time::fixedDeltaTime();
        // The small margin absorbs rounding in the summed time, which could otherwise let one
        // extra step through.
        while (engine::Time::fixedTime() < until - 1e-6)
            engine.Step();
    }

    // Declared first, so it exists before the constructor's body creates objects and is destroyed
    // after the two references below.
    engine::Engine engine;
    Ref<engine::audio::AudioSource> sound;
    Ref<PlaneBlades> blades;
};

// How far the blade is from its mounted rotation turned by `degrees` about its own X axis.
float OffOwnXTurn(const Ref<GameObject>& blade, const Quaternion& mounted, float degrees) {
    // Multiplying on the right turns the blade in its own frame. On the left it would turn about
    // the parent's X axis, which differs for the rear blade.
    return Quaternion::Angle(blade->transform().localRotation(),
                             mounted * Quaternion::AngleAxis(degrees, Vector3::right()));
}

TEST(PlaneBlades, EachBladeTurnsAboutItsOwnXAxisBySpeedTimesTimeScaleAStep) {
    Propeller propeller;
    // The poses are read after this step, so a turn made during it is not measured.
    propeller.engine.Step();
    const Quaternion front = propeller.blades->Blades[0]->transform().localRotation();
    const Quaternion rear = propeller.blades->Blades[1]->transform().localRotation();
    propeller.Steps(3);
    // 10 degrees a step at time scale 1, over 3 steps, makes 30.
    EXPECT_LT(OffOwnXTurn(propeller.blades->Blades[0], front, 30.0f), 0.01f);
    EXPECT_LT(OffOwnXTurn(propeller.blades->Blades[1], rear, 30.0f), 0.01f);

    const Quaternion slowed = propeller.blades->Blades[0]->transform().localRotation();
    engine::Time::SetTimeScale(0.5f);
    propeller.Steps(1);
    // Half the time scale halves the turn: 10 * 0.5 * 1 step = 5 degrees.
    EXPECT_LT(OffOwnXTurn(propeller.blades->Blades[0], slowed, 5.0f), 0.01f);
}

TEST(PlaneBlades, TheSoundStartsAgainWheneverItIsNotPlaying) {
    Propeller propeller;
    EXPECT_FALSE(propeller.sound->isPlaying());
    propeller.Steps(1);
    EXPECT_TRUE(propeller.sound->isPlaying());
    propeller.sound->Stop();
    propeller.Steps(1);
    EXPECT_TRUE(propeller.sound->isPlaying());
}

}  // namespace
