// The device benchmark's scene. The benchmark itself fills it; for now it holds its camera.

#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"

namespace content {

void BuildPerformanceDetecting(engine::Scene&) {
    parts::AddCamera("Main Camera", engine::Vector3(0.0f, 3.0f, -10.0f), engine::Quaternion::identity(),
                     engine::Color(0.1f, 0.1f, 0.12f, 1.0f));
    parts::AddSun();
}

}  // namespace content
