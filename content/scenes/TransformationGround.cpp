/*
 * Provides a narrow alley for trying a transformation where space is tight, and connects a body's
 * transformer to the game screen. The wiring finds controls by their path under the given root,
 * creates the two refusal texts there, and makes both transformation buttons call the same
 * transformer. A control that is not found is skipped and the rest is still wired.
 */
#include "content/scenes/TransformationGround.h"

#include <string>

#include "content/scenes/SceneParts.h"
#include "content/settings/Layers.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/transformer/Transformer.h"
#include "game/ui/screen/FadeOutText.h"

namespace content::transformation {

using engine::GameObject;
using engine::MakeRef;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr float kWallHeight = 4.0f;
constexpr float kWallLength = 6.0f;
constexpr float kWallThickness = 0.5f;
// Metres of free space between the walls.
constexpr float kAlleyWidth = 1.5f;
// Centre of the free strip at ground level; the walls run along X on either side of it.
const Vector3 kAlleyCentre(10.0f, 0.0f, -52.0f);

// The anchors are fractions of the parent: the text spans the middle 40 percent of the width, in a
// band from 0.6 to 0.68 of the height. It is left inactive, so it stays hidden until something
// activates it.
Ref<FadeOutText> AddRefusalText(const Ref<engine::Transform>& game, const char* name, const char* message) {
    const Ref<engine::ui::Text> text = engine::ui::DefaultControls::CreateText(game, name, message, 40);
    const Ref<engine::ui::RectTransform> rect = text->gameObject().GetComponent<engine::ui::RectTransform>();
    rect->SetAnchorMin(engine::Vector2(0.3f, 0.6f));
    rect->SetAnchorMax(engine::Vector2(0.7f, 0.68f));
    const Ref<FadeOutText> fade = text->gameObject().AddComponent<FadeOutText>();
    text->gameObject().SetActive(false);
    return fade;
}

// Adds a listener beside those the button already has, so calling this twice for one button makes
// a click transform twice. The reference is checked again at each click, since the body may be
// gone by then.
void OnClickTransform(const Ref<engine::Transform>& game, const char* path, const Ref<Transformer>& transformer) {
    const Ref<engine::Transform> found = game->Find(path);
    if (!found)
        return;
    if (const Ref<engine::ui::Button> button = found->gameObject().GetComponent<engine::ui::Button>())
        button->onClick.AddListener([transformer] {
            if (transformer)
                transformer->Transform();
        });
}

}  // namespace

Ref<GameObject> AddAlley() {
    const Ref<GameObject> alley = GameObject::Create("Alley");
    // Half the gap plus half a wall: (1.5 + 0.5) / 2 = 1. The wall centres lie at z = -53 and -51,
    // their inner faces at -52.75 and -51.25, which leaves exactly 1.5 m free.
    const float offset = (kAlleyWidth + kWallThickness) * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        const Ref<GameObject> wall = parts::AddBox(
            side < 0.0f ? "Alley Wall South" : "Alley Wall North", MakeRef(alley->transform()),
            kAlleyCentre + Vector3(0.0f, kWallHeight * 0.5f, side * offset),
            Vector3(kWallLength, kWallHeight, kWallThickness), engine::Color(0.6f, 0.55f, 0.5f, 1.0f));
        // Replaces the layer the box was created with, on each wall separately; the parent object
        // keeps its own.
        wall->SetLayer(layers::ComplexStaticObject);
    }
    return alley;
}

// The body must not be null, as it is used straight away; a body without a Transformer is left
// unwired. Each call creates a new pair of texts, so call it once per game screen.
void WireTransformation(const Ref<engine::Transform>& game, const Ref<GameObject>& body) {
    const Ref<Transformer> transformer = body->GetComponent<Transformer>();
    if (!transformer)
        return;
    // When the stick is missing, MoveJoystick keeps the value it had.
    if (const Ref<engine::Transform> stick = game->Find("Controls/Character/OnGroundControls/MoveJoystick"))
        transformer->MoveJoystick = MakeRef(stick->gameObject());
    transformer->NotEnoughSpaceText = AddRefusalText(game, "NotEnoughSpaceText", "Not enough space");
    transformer->NoFreeCarText = AddRefusalText(game, "NoFreeCarText", "No car to turn into");
    OnClickTransform(game, "Controls/Character/OnGroundControls/Transformation", transformer);
    OnClickTransform(game, "Controls/Car/Transformation", transformer);
}

}  // namespace content::transformation
