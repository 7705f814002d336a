#include "game/camera/effects/CameraEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/camera/effects/Spring.h"

namespace {

using Game::Character::CameraEffects::CameraEffect;
using Game::Character::CameraEffects::Spring;
using State = CameraEffect::FadeState;

// Opens the fade weight for a phase set by hand.
class Probe : public CameraEffect {
    ENGINE_COMPONENT(Probe)

public:
    float Weight(State state, float fadeIn, float fadeOut) {
        fadeState = state;
        fadeInNormalized = fadeIn;
        fadeOutNormalized = fadeOut;
        return Faded(2.0f) / 2.0f;
    }
};

TEST(CameraEffect, TheFadeInRisesAsFSquaredTimesTwoMinusFAndTheFadeOutIsItsMirror) {
    struct Case {
        State state;
        float progress;
        float weight;
    };
    engine::Engine engine;
    Probe& probe = *engine::GameObject::Create("Probe")->AddComponent<Probe>();
    for (const Case& c : {Case{State::FadeIn, 0.0f, 0.0f}, Case{State::FadeIn, 0.25f, 0.109375f},
                          Case{State::FadeIn, 0.5f, 0.375f}, Case{State::FadeIn, 1.0f, 1.0f},
                          Case{State::FadeOut, 0.0f, 1.0f}, Case{State::FadeOut, 0.25f, 0.703125f},
                          Case{State::FadeOut, 0.5f, 0.375f}, Case{State::FadeOut, 1.0f, 0.0f},
                          Case{State::Full, 0.3f, 1.0f}}) {
        const float weight = c.state == State::FadeIn ? probe.Weight(c.state, c.progress, 0.0f)
                                                      : probe.Weight(c.state, 1.0f, c.progress);
        EXPECT_NEAR(weight, c.weight, 1e-5f) << static_cast<int>(c.state) << " at " << c.progress;
    }
}

// The displacement after `seconds` of millisecond steps.
float After(Spring& spring, float seconds) {
    const int steps = static_cast<int>(std::lround(seconds / 0.001f));
    float d = spring.distance;
    for (int i = 0; i < steps; ++i)
        d = spring.Calculate(0.001f);
    return d;
}

TEST(Spring, SwingsAtItsOwnPeriodAndDampingShrinksEachSwing) {
    // Mass 1 and stiffness 100: 10 radians a second; half a period swings a released spring to the other side.
    Spring free;
    free.Setup(1.0f, 1.0f, 100.0f, 0.0f);
    EXPECT_NEAR(After(free, std::numbers::pi_v<float> / 10.0f), -1.0f, 0.02f);
    // Damping 2 takes e^(-t) of the swing: one damped period (2 pi / sqrt(99)) later, e^(-0.631) of it is left.
    Spring damped;
    damped.Setup(1.0f, 1.0f, 100.0f, 2.0f);
    EXPECT_NEAR(After(damped, 2.0f * std::numbers::pi_v<float> / std::sqrt(99.0f)), 0.532f, 0.02f);
    // A heavier body swings slower: mass 4 halves the rate, so the same half period finds it at rest at zero.
    Spring heavy;
    heavy.Setup(4.0f, 1.0f, 100.0f, 0.0f);
    EXPECT_NEAR(After(heavy, std::numbers::pi_v<float> / 10.0f), 0.0f, 0.02f);
}

}  // namespace
