#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"

namespace Game::Character::Utils {

// Timed marker spheres for debugging the camera: up to 20 at a time, each shown for a number of frames.
class DebugDraw : public engine::Behaviour {
    ENGINE_COMPONENT(DebugDraw)
public:
    struct DbgObject {
        engine::Ref<engine::GameObject> obj;
        int timer = 0;  // frames left
    };

    // Made on first use as "DebugDraw" under the camera root.
    static DebugDraw& Instance();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Shows a sphere for `time` frames, reusing a hidden marker, else an empty slot, else the marker closest
    // to expiry.
    void Sphere(const engine::Vector3& pos, float scale, const engine::Color& color, int time);

    static bool Enabled;

    // Parent of the markers, shown exactly while Enabled. A child of this object, so that hiding the
    // markers never stops this component's own count-down.
    engine::Ref<engine::GameObject> debugRoot;
    std::array<DbgObject, 20> dbgObjects;

private:
    static void ResetStatics();
    static void Place(DbgObject& slot, const engine::Vector3& pos, float scale, const engine::Color& color,
                      int time);

    static engine::Ref<DebugDraw> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Utils
