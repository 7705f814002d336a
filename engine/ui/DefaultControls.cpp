/*
 * Assembles each standard widget as a small tree of objects. The helpers create an element and
 * give it a built-in sprite; the public methods then add the widget's component and point its
 * references at the children. Sprites come from the UiModule instance. The returned reference is
 * to the main component, not to the object that holds it.
 */
#include "engine/ui/DefaultControls.h"

#include "engine/core/GameObject.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {
namespace {

const Color kPanelColor{1.0f, 1.0f, 1.0f, 0.392f};
const Color kTextColor{0.196f, 0.196f, 0.196f, 1.0f};

// The size is a size delta: it is the real size while the anchors coincide, and a difference from
// the anchored area once they are spread apart. Callers that move the anchors therefore choose or
// set it to match.
Ref<RectTransform> Element(const Ref<Transform>& parent, std::string name, Vector2 size) {
    Ref<RectTransform> rect = RectTransform::Create(std::move(name), parent);
    rect->SetSizeDelta(size);
    return rect;
}

Ref<Transform> TransformOf(const Ref<RectTransform>& rect) {
    return MakeRef(rect->transform());
}

Ref<Image> AddImage(const Ref<RectTransform>& rect, std::string_view sprite, Image::Type type) {
    Ref<Image> image = rect->gameObject().AddComponent<Image>();
    // Get throws std::out_of_range for an unknown name, so the names passed here must match those
    // BuiltinSprites adds.
    image->sprite = UiModule::Instance().sprites().Get(sprite);
    image->type = type;
    return image;
}

// The offsets move the lower-left and upper-right corners, so an inset is positive in the first
// and negative in the second.
void Stretch(RectTransform& rect, Vector2 offsetMin = Vector2::zero(), Vector2 offsetMax = Vector2::zero()) {
    rect.Stretch();
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
}

}  // namespace

Ref<Canvas> DefaultControls::CreateCanvas(std::string name, int sortingOrder) {
    Ref<GameObject> object = GameObject::Create(std::move(name));
    // Added before the canvas, so that Canvas::Awake finds a rectangle already there.
    object->AddComponent<RectTransform>();
    Ref<Canvas> canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Lays the canvas out at once, so children built right after this call find it at its screen
    // size.
    canvas->UpdateLayout();
    return canvas;
}

Ref<Image> DefaultControls::CreatePanel(const Ref<Transform>& parent, std::string name) {
    Ref<RectTransform> rect = Element(parent, std::move(name), Vector2::zero());
    rect->Stretch();
    Ref<Image> image = AddImage(rect, "Background", Image::Type::Sliced);
    image->SetColor(kPanelColor);
    return image;
}

Ref<Image> DefaultControls::CreateImage(const Ref<Transform>& parent, std::string name) {
    Ref<RectTransform> rect = Element(parent, std::move(name), Vector2(100.0f, 100.0f));
    // Does not go through AddImage, so the sprite and type keep their defaults until the caller
    // sets them.
    Ref<Image> image = rect->gameObject().AddComponent<Image>();
    return image;
}

Ref<Text> DefaultControls::CreateText(const Ref<Transform>& parent, std::string name, std::string text,
                                      int fontSize) {
    Ref<RectTransform> rect = Element(parent, std::move(name), Vector2(160.0f, 30.0f));
    Ref<Text> label = rect->gameObject().AddComponent<Text>();
    label->SetText(std::move(text));
    label->fontSize = fontSize;
    label->SetColor(kTextColor);
    return label;
}

Ref<Button> DefaultControls::CreateButton(const Ref<Transform>& parent, std::string name, std::string label) {
    Ref<RectTransform> rect = Element(parent, std::move(name), Vector2(160.0f, 30.0f));
    Ref<Image> background = AddImage(rect, "UISprite", Image::Type::Sliced);
    Ref<Button> button = rect->gameObject().AddComponent<Button>();
    button->targetGraphic = background;
    Ref<Text> text = CreateText(TransformOf(rect), "Text", std::move(label), 24);
    text->alignment = TextAnchor::MiddleCenter;
    // The label is stretched over the whole button, so it is kept out of raycasts and the
    // background image takes the pointer.
    text->raycastTarget = false;
    text->rectTransform().Stretch();
    return button;
}

Ref<Toggle> DefaultControls::CreateToggle(const Ref<Transform>& parent, std::string name, std::string label) {
    Ref<RectTransform> rect = Element(parent, std::move(name), Vector2(160.0f, 20.0f));
    Ref<Toggle> toggle = rect->gameObject().AddComponent<Toggle>();

    Ref<RectTransform> box = Element(TransformOf(rect), "Background", Vector2(20.0f, 20.0f));
    // Anchors and pivot all sit at the top left, so a position of zero puts the box exactly in
    // that corner.
    box->SetAnchorMin(Vector2(0.0f, 1.0f));
    box->SetAnchorMax(Vector2(0.0f, 1.0f));
    box->SetPivot(Vector2(0.0f, 1.0f));
    box->SetAnchoredPosition(Vector2::zero());
    Ref<Image> boxImage = AddImage(box, "UISprite", Image::Type::Sliced);

    // A child of the box and of the same size, so the mark covers it and moves with it.
    Ref<RectTransform> check = Element(MakeRef(box->transform()), "Checkmark", Vector2(20.0f, 20.0f));
    Ref<Image> checkImage = AddImage(check, "Checkmark", Image::Type::Simple);
    checkImage->SetColor(kTextColor);
    checkImage->raycastTarget = false;

    // The label takes the pointer too, so a press on it switches the toggle.
    Ref<Text> text = CreateText(TransformOf(rect), "Label", std::move(label), 14);
    text->alignment = TextAnchor::MiddleLeft;
    // Leaves 23 units on the left, the 20 of the box and a gap of 3, with 5 on the right, 1 below
    // and 2 above.
    Stretch(text->rectTransform(), Vector2(23.0f, 1.0f), Vector2(-5.0f, -2.0f));

    toggle->targetGraphic = boxImage;
    toggle->graphic = checkImage;
    return toggle;
}

Ref<Slider> DefaultControls::CreateSlider(const Ref<Transform>& parent, std::string name) {
    Ref<RectTransform> rect = Element(parent, std::move(name), Vector2(160.0f, 20.0f));

    Ref<RectTransform> background = Element(TransformOf(rect), "Background", Vector2::zero());
    // Anchors at a quarter and three quarters of the height make the bar half as high as the
    // slider: 10 of its 20 units.
    background->SetAnchorMin(Vector2(0.0f, 0.25f));
    background->SetAnchorMax(Vector2(1.0f, 0.75f));
    background->SetSizeDelta(Vector2::zero());
    AddImage(background, "Background", Image::Type::Sliced)->SetColor(Color(0.55f, 0.55f, 0.55f, 1.0f));

    Ref<RectTransform> fillArea = Element(TransformOf(rect), "Fill Area", Vector2::zero());
    fillArea->SetAnchorMin(Vector2(0.0f, 0.25f));
    fillArea->SetAnchorMax(Vector2(1.0f, 0.75f));
    // The anchors span the full width, so -20 makes the area narrower than the slider: 140 of 160
    // units.
    fillArea->SetSizeDelta(Vector2(-20.0f, 0.0f));
    fillArea->SetAnchoredPosition(Vector2(-5.0f, 0.0f));
    Ref<RectTransform> fill = Element(TransformOf(fillArea), "Fill", Vector2(10.0f, 0.0f));
    Ref<Image> fillImage = AddImage(fill, "UISprite", Image::Type::Sliced);
    fillImage->SetColor(Color(0.3f, 0.6f, 1.0f, 1.0f));
    fillImage->raycastTarget = false;

    Ref<RectTransform> slideArea = Element(TransformOf(rect), "Handle Slide Area", Vector2::zero());
    // The inset of 10 is half the width of the 20-unit handle, so a handle centred on either end
    // of this area stays within the slider.
    Stretch(*slideArea, Vector2(10.0f, 0.0f), Vector2(-10.0f, 0.0f));
    Ref<RectTransform> handle = Element(TransformOf(slideArea), "Handle", Vector2(20.0f, 0.0f));
    Ref<Image> knob = AddImage(handle, "Knob", Image::Type::Simple);

    Ref<Slider> slider = rect->gameObject().AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->targetGraphic = knob;
    // The rectangles are assigned before the value is set, and listeners are not told of this
    // first value.
    slider->SetValueWithoutNotify(slider->minValue());
    // Sizes and positions are written last, so they hold whatever setting the value did to the two
    // rectangles.
    fill->SetSizeDelta(Vector2(10.0f, 0.0f));
    handle->SetSizeDelta(Vector2(20.0f, 0.0f));
    handle->SetAnchoredPosition(Vector2::zero());
    fill->SetAnchoredPosition(Vector2::zero());
    return slider;
}

Ref<ScrollRect> DefaultControls::CreateScrollView(const Ref<Transform>& parent, std::string name) {
    Ref<RectTransform> rect = Element(parent, std::move(name), Vector2(200.0f, 200.0f));
    Ref<Image> background = AddImage(rect, "Background", Image::Type::Sliced);
    background->SetColor(kPanelColor);

    Ref<RectTransform> viewport = Element(TransformOf(rect), "Viewport", Vector2::zero());
    viewport->SetPivot(Vector2(0.0f, 1.0f));
    viewport->Stretch();
    // The mask is on the viewport, the parent of the content, and not on the content that moves.
    viewport->gameObject().AddComponent<RectMask2D>();

    Ref<RectTransform> content = Element(MakeRef(viewport->transform()), "Content", Vector2(0.0f, 300.0f));
    // Anchored along the top edge of the viewport, the content follows its width and keeps its own
    // height. With the pivot at the top, a greater height extends it downwards.
    content->SetAnchorMin(Vector2(0.0f, 1.0f));
    content->SetAnchorMax(Vector2(1.0f, 1.0f));
    content->SetPivot(Vector2(0.0f, 1.0f));
    // Set again now that the anchors are spread: 0 means exactly as wide as the viewport. The
    // height of 300 is 100 more than the default view, so there is something to scroll.
    content->SetSizeDelta(Vector2(0.0f, 300.0f));
    content->SetAnchoredPosition(Vector2::zero());

    Ref<ScrollRect> scroll = rect->gameObject().AddComponent<ScrollRect>();
    scroll->viewport = viewport;
    scroll->content = content;
    return scroll;
}

}  // namespace engine::ui
