// The shop's preview room, loaded on top of the running scene. It lies far below the city so that only
// its own camera sees it; the shop fills it with what it shows.

#include "content/scenes/SceneParts.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Color.h"

namespace content {
namespace {
const engine::Vector3 kRoomCentre(0.0f, -500.0f, 0.0f);
}  // namespace

void BuildShopRoom(engine::Scene&) {
    const auto camera = parts::AddCamera("Shop Camera", kRoomCentre + engine::Vector3(0.0f, 1.5f, -4.0f),
                                         engine::Quaternion::Euler(8.0f, 0.0f, 0.0f),
                                         engine::Color(0.16f, 0.16f, 0.2f, 1.0f));
    // Over the running scene's camera, and not the main camera itself.
    camera->gameObject().SetTag("Untagged");
    camera->depth = 1.0f;
    parts::AddBox("Podium", nullptr, kRoomCentre + engine::Vector3(0.0f, 0.1f, 0.0f),
                  engine::Vector3(3.0f, 0.2f, 3.0f), engine::Color(0.3f, 0.3f, 0.34f, 1.0f));
}

}  // namespace content
