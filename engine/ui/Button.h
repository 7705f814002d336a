#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A selectable that raises its click list when clicked while interactable. Code may raise the list
// itself (a back key pressing the button): `onClick.Invoke()`.
class Button final : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)

public:
    Button() = default;
    Button(const Button& other) = default;

    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine::ui
