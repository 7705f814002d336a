// The training room for first-time players. The training fills it; for now it holds its camera and light.

#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"

namespace content {

void BuildTrainingRoom(engine::Scene&) {
    parts::AddCamera("Main Camera", engine::Vector3(0.0f, 3.0f, -10.0f),
                     engine::Quaternion::Euler(10.0f, 0.0f, 0.0f), engine::Color(0.2f, 0.22f, 0.26f, 1.0f));
    parts::AddSun();
}

}  // namespace content
