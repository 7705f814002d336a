#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventSystem.h"
#include "game/core/controls/Controls.h"

namespace controls_test {

// Counts the frames in which a reader of a named button sees it went down, held and went up.
class ButtonReader : public engine::Behaviour {
    ENGINE_COMPONENT(ButtonReader)

public:
    static engine::Ref<ButtonReader> Add(const std::string& name) {
        engine::Ref<ButtonReader> reader = engine::GameObject::Create("Reader")->AddComponent<ButtonReader>();
        reader->name = name;
        return reader;
    }

    std::string name;
    int downFrames = 0;
    int heldFrames = 0;
    int upFrames = 0;

    void Update() override {
        downFrames += Game::GlobalComponent::Controls::GetButtonDown(name) ? 1 : 0;
        heldFrames += Game::GlobalComponent::Controls::GetButton(name) ? 1 : 0;
        upFrames += Game::GlobalComponent::Controls::GetButtonUp(name) ? 1 : 0;
    }
};

// A fresh engine with a canvas at "UI/Canvas" and an element "Game" covering it, as in the game scene,
// and a log sink to read warnings from.
class ControlsFixture : public testing::Test {
protected:
    ControlsFixture() {
        engine::Log::AddSink(log);
        ui = engine::GameObject::Create("UI");
        canvas = engine::ui::DefaultControls::CreateCanvas("Canvas");
        canvas->transform().SetParent(engine::MakeRef(ui->transform()));
        engine::Ref<engine::ui::RectTransform> game =
            engine::ui::RectTransform::Create("Game", engine::MakeRef(canvas->transform()));
        game->Stretch();
        this->game = engine::MakeRef(game->transform());
    }
    ~ControlsFixture() override { engine::Log::RemoveSink(log); }

    static engine::ui::EventSystem& Pointers() { return engine::ui::EventSystem::Instance(); }

    // Presses at `from` and moves to `to` in steps small enough to start a drag on the first one.
    static void Drag(int pointerId, engine::Vector2 from, engine::Vector2 to, int steps = 4) {
        Pointers().PointerDown(pointerId, from);
        for (int step = 1; step <= steps; ++step)
            Pointers().PointerMove(pointerId, from + (to - from) * (static_cast<float>(step) / steps));
    }

    int WarningsContaining(const std::string& text) const {
        int count = 0;
        for (const engine::LogEntry& entry : log->entries)
            count += entry.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    engine::Engine engine;
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    engine::Ref<engine::GameObject> ui;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::Transform> game;
};

}  // namespace controls_test
