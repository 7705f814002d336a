/*
 * Drives component values through "Component.property" strings and checks them against the string
 * getter and, for several, the typed accessors. A name that resolves to nothing on the object is
 * refused by the setter and gives an empty result from the getter.
 */
#include "engine/ui/AnimatedProperties.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {
namespace {

using test::TransformOf;

TEST(AnimatedProperties, PanelPropertiesAreSetAndReadByName) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<Image> panel = DefaultControls::CreatePanel(TransformOf(canvas));
    GameObject& object = panel->gameObject();
    Ref<CanvasGroup> group = object.AddComponent<CanvasGroup>();

    struct Case {
        const char* property;
        float value;
    };
    // These values are exact in binary floating point, so they can be compared with EXPECT_EQ
    // after the round trip. Graphic and Image names both reach the panel's image.
    for (const Case& c :
         {Case{"CanvasGroup.alpha", 0.25f}, Case{"Graphic.color.g", 0.5f}, Case{"Image.alpha", 0.75f},
          Case{"RectTransform.anchoredPosition.x", 12.0f}, Case{"RectTransform.localScale.y", 0.5f}}) {
        EXPECT_TRUE(AnimatedProperties::SetFloat(object, c.property, c.value)) << c.property;
        EXPECT_EQ(AnimatedProperties::GetFloat(object, c.property), c.value) << c.property;
    }
    EXPECT_EQ(group->alpha(), 0.25f);
    EXPECT_EQ(panel->color().a, 0.75f);
    EXPECT_EQ(object.transform().localScale().y, 0.5f);

    // The names fail in different ways: a component the panel lacks, an unknown property, no
    // component part, an empty property part.
    for (const char* missing :
         {"Text.alpha", "CanvasGroup.beta", "alpha", "RectTransform.", "Slider.value"}) {
        EXPECT_FALSE(AnimatedProperties::SetFloat(object, missing, 1.0f)) << missing;
        EXPECT_FALSE(AnimatedProperties::GetFloat(object, missing).has_value()) << missing;
    }
    // True means the name was found, not that the value was kept as given: 3 is stored as 1.
    EXPECT_TRUE(AnimatedProperties::SetFloat(object, "CanvasGroup.alpha", 3.0f));
    EXPECT_EQ(group->alpha(), 1.0f) << "a group's alpha stays within 0..1";
}

}  // namespace
}  // namespace engine::ui
