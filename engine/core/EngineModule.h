#pragma once

#include <string_view>

namespace engine {

// A part of the engine that takes its turn in the frame loop: physics, animation, input, audio,
// rendering, the UI. Modules run in the order they were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual std::string_view name() const = 0;

    // Start of the frame: poll the platform (input edges, window events) and dispatch pointer events.
    virtual void BeginFrame() {}
    // In each physics step, after FixedUpdate: animators that run in the physics step.
    virtual void FixedAnimate(float /*step*/) {}
    // In each physics step: the simulation and its contact and trigger reports.
    virtual void Simulate(float /*step*/) {}
    // After Update, the frame's routines and delayed calls: animators, root motion and IK.
    virtual void Animate(float /*deltaTime*/) {}
    // After LateUpdate: draw the scene and the UI.
    virtual void Render() {}
    // Around the OnGui pass of behaviours, which runs also when headless.
    virtual void BeginGui() {}
    virtual void EndGui() {}
    // The very end of the frame, after deferred destruction and scene loads.
    virtual void EndFrame() {}
};

}  // namespace engine
