/*
 * Sets up the mech tests: registers the templates a mech needs, hands out pooled mechs either idle
 * or driven and risen, and feeds the virtual input that steers them. A test usually takes a mech,
 * sets the stick or a button, runs the engine and reads the result from the mech's transform or
 * controller.
 */
#pragma once

#include <cmath>
#include <string_view>

#include "content/animators/MechWalker.h"
#include "content/templates/Explosions.h"
#include "content/templates/Mechs.h"
#include "content/templates/Projectiles.h"
#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/input/VirtualInput.h"
#include "game/vehicles/mechs/DrivableMech.h"
#include "game/vehicles/mechs/MechAnimationController.h"
#include "game/vehicles/mechs/MechController.h"
#include "game/vehicles/mechs/MechGunController.h"
#include "tests/game/vehicles/VehicleFixture.h"

namespace game_test {

// The game's mech templates over the vehicles' flat ground, driven without a player (no seat), with the
// desktop's axes and buttons set directly.
class MechFixture : public VehicleFixture {
protected:
    MechFixture() {
        // The rocket template stands for both sets here: if it is registered, neither the
        // explosions nor the projectiles are registered again.
        if (!engine::Templates::IsRegistered(content::kRocketTemplate)) {
            content::RegisterExplosionTemplates();
            content::RegisterProjectileTemplates();
        }
        content::RegisterMechTemplates();
    }

    // Input is set through static calls, not on the fixture, so a button left down by a test that
    // stopped early is let go here.
    ~MechFixture() override {
        for (const char* button : {"Fire", "Fire2", "TurnLeft", "TurnRight"})
            engine::input::VirtualInput::SetButtonUp(button);
    }

    // A mech of the template from its pool, facing +Z, standing still for a moment.
    engine::Ref<Game::Mech::DrivableMech> TakeMech(const engine::Vector3& position,
                                                   std::string_view mech = content::kMechBigfootTemplate) {
        const auto taken = Pool()
                               .GetFromPool(engine::Templates::Get(mech), position, engine::Quaternion::identity())
                               ->GetComponent<Game::Mech::DrivableMech>();
        engine.RunFor(0.3f);
        return taken;
    }

    // Driven, and stood up.
    engine::Ref<Game::Mech::DrivableMech> DriveMech(const engine::Vector3& position,
                                                    std::string_view mech = content::kMechBigfootTemplate) {
        const auto taken = TakeMech(position, mech);
        taken->Drive(nullptr);
        // Outlasts the rise by 0.3 s, so a test's input meets a mech already on its feet.
        engine.RunFor(content::kMechRiseSeconds + 0.3f);
        return taken;
    }

    // Ask only while the mech is driven: getting out sends the controller back to its pool.
    static engine::Ref<PalmoraGames::Mech::MechController> ControllerOf(
        const engine::Ref<Game::Mech::DrivableMech>& mech) {
        return mech->controller.As<PalmoraGames::Mech::MechController>();
    }

    // Degrees about Y from +Z, -180 .. 180.
    static float Yaw(const engine::Ref<Game::Mech::DrivableMech>& mech) {
        const engine::Vector3 f = mech->transform().forward();
        // Facing +X gives 90; facing -Z can read as 180 or -180, so compare through a wrapped
        // difference. The mech walks towards -Z at yaw 0, against its transform's forward axis.
        return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
    }

    // The axes keep their values from frame to frame, so a test must centre the stick itself with
    // Stick(0, 0).
    static void Stick(float turn, float forward) {
        engine::input::VirtualInput::SetDeviceAxis("Horizontal", turn);
        engine::input::VirtualInput::SetDeviceAxis("Vertical", forward);
    }

    static void Button(const char* name, bool down) {
        if (down)
            engine::input::VirtualInput::SetButtonDown(name);
        else
            engine::input::VirtualInput::SetButtonUp(name);
    }
};

}  // namespace game_test
