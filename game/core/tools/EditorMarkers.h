#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Markers the designers put in scenes while setting them up; the game does nothing with them.

// Remembers the last one created.
class VisualiseCheckBox : public engine::Behaviour {
    ENGINE_COMPONENT(VisualiseCheckBox)

public:
    static engine::Ref<VisualiseCheckBox> instance;
    engine::Ref<engine::GameObject> prefab;

    void Awake() override { instance = engine::Ref<VisualiseCheckBox>(this); }
};

class PrimitiveWithGizmo : public engine::Behaviour {
    ENGINE_COMPONENT(PrimitiveWithGizmo)
};

class EnableTest : public engine::Behaviour {
    ENGINE_COMPONENT(EnableTest)
};

class WhatEnableYou : public engine::Behaviour {
    ENGINE_COMPONENT(WhatEnableYou)
};
