/*
 * Sets up the car radio: a hidden panel with a logo and a name, and a RadioManager that is given
 * the panel's parts and the list of stations. The stations come from a fixed table, whose track
 * names are turned into clips and whose initials and colour are turned into a logo tile. A music
 * player is created first if the scene has none.
 */
#include "content/ui/CarRadio.h"

#include <string>
#include <vector>

#include "content/templates/Sounds.h"
#include "content/ui/Placement.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector2.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/core/sound/RadioManager.h"

namespace content::ui {
namespace {

using engine::GameObject;
using engine::MakeRef;
using engine::Ref;
using engine::Vector2;
using Game::GlobalComponent::RadioManager;

struct Station {
    const char* name;
    // The logo, drawn at start-up for want of art: the station's initials on its colour.
    const char* initials;
    engine::Color colour;
    // Names to look up in ClipLibrary, so each must be one that the library knows.
    std::vector<const char*> tracks;
};

const Station kStations[] = {
    {"Boulevard FM", "BFM", engine::Color(0.85f, 0.45f, 0.1f, 1.0f), {"Neon Boulevard", "Midnight Traffic"}},
    {"Rust Radio", "RR", engine::Color(0.6f, 0.2f, 0.15f, 1.0f), {"Steel Heart", "Overdrive"}},
    {"Harbour Jazz", "HJ", engine::Color(0.1f, 0.35f, 0.6f, 1.0f), {"Slow Lane", "Harbour Lights"}},
};

}  // namespace

void BuildCarRadio(const Ref<engine::Transform>& game) {
    // The instance may not be set although a player exists, so the scene is searched as well,
    // inactive objects included. A second player is made only when both checks fail.
    if (!BackgroundMusic::instance && !engine::Object::FindObjectOfType<BackgroundMusic>(true))
        engine::Object::Instantiate(engine::Templates::Get(kBackgroundMusicTemplate));

    // Anchored to the middle of the top edge: the centre is 70 below it and the height is 90, so
    // the panel runs from 25 to 115 below the edge.
    const Ref<engine::ui::RectTransform> panel =
        Place(game, "RadioPanel", Vector2(0.0f, -70.0f), Vector2(420.0f, 90.0f), Vector2(0.5f, 1.0f));
    const Ref<engine::ui::Image> back = panel->gameObject().AddComponent<engine::ui::Image>();
    back->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.45f));
    back->raycastTarget = false;
    // The 70-unit logo centred at 45 leaves a margin of 10 in the 90-high panel and ends at x =
    // 80; the name then runs from x = 85 to 405 of 420.
    const Ref<engine::ui::RectTransform> logo =
        Place(MakeRef(panel->transform()), "Logo", Vector2(45.0f, 45.0f), Vector2(70.0f, 70.0f));
    const Ref<engine::ui::Image> logoImage = logo->gameObject().AddComponent<engine::ui::Image>();
    logoImage->raycastTarget = false;
    const Ref<engine::ui::RectTransform> name =
        Place(MakeRef(panel->transform()), "Name", Vector2(245.0f, 45.0f), Vector2(320.0f, 70.0f));
    const Ref<engine::ui::Text> nameText = name->gameObject().AddComponent<engine::ui::Text>();
    nameText->fontSize = 32;
    nameText->alignment = engine::ui::TextAnchor::MiddleLeft;
    nameText->raycastTarget = false;
    panel->gameObject().SetActive(false);

    // The manager lives on its own object, not under the panel, so hiding the panel does not
    // switch it off.
    const Ref<RadioManager> radio = GameObject::Create("RadioManager")->AddComponent<RadioManager>();
    radio->RadioPanel = MakeRef(panel->gameObject());
    radio->RadioLogoImage = logoImage;
    radio->RadioNameText = nameText;
    // The table's order becomes the order of the manager's stations.
    for (const Station& station : kStations) {
        RadioManager::RadioStation entry;
        entry.Name = station.name;
        entry.LogoSprite = engine::ui::UiModule::Instance().sprites().LabelledTile(station.initials, station.colour);
        for (const char* track : station.tracks)
            entry.AudioClips.push_back(engine::audio::ClipLibrary::Get(track));
        radio->RadioStations.push_back(std::move(entry));
    }
}

}  // namespace content::ui
