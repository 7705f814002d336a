#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/log/MessageType.h"

namespace Game::GlobalComponent {

// The short feed of coloured one-line messages on the game screen. Senders queue a line of a kind; the log
// shows queued lines one after another at least StartedShowTime apart, keeps fewer than MaxMessageCount on
// screen and removes each MessageLifeTime after it was shown. All timing is in game time, so a paused game
// neither shows nor removes lines. Lines are pooled instances of TextSample.
class InGameLogManager : public engine::Behaviour {
    ENGINE_COMPONENT(InGameLogManager)

public:
    InGameLogManager();
    // Designer values; the queues are the new log's own.
    InGameLogManager(const InGameLogManager& other);

    // Throws "InGameLogManager is not initialized" when none is registered.
    static InGameLogManager& Instance();

    // Queues a line of the kind's format with `specificString` in it; it is shown later.
    void RegisterNewMessage(MessageType messageType, std::string_view specificString);

    // The line template.
    engine::Ref<engine::ui::Text> TextSample;
    engine::Ref<engine::Transform> InGameLogPanel;
    // Each line takes its anchored position when shown.
    engine::Ref<engine::ui::RectTransform> StartTextPosition;
    // Showing a line that brings the count to this removes the oldest at once.
    int32_t MaxMessageCount = 4;
    // Seconds between showing two lines.
    float StartedShowTime = 0.5f;
    // Seconds a shown line stays.
    float MessageLifeTime = 4.0f;

    // Oldest first.
    const std::vector<engine::Ref<engine::ui::Text>>& WaitingLines() const { return messageStack; }
    const std::vector<engine::Ref<engine::ui::Text>>& ShownLines() const { return showedMessage; }

    static std::string_view Format(MessageType type);
    static engine::Color ColorOf(MessageType type);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void ResetStatics();
    engine::Routine RemoveMessageFromLog(engine::Ref<engine::ui::Text> line, float delay);
    void RemoveMessageImmediate(const engine::Ref<engine::ui::Text>& line);
    void ShowNext();

    static engine::Ref<InGameLogManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    float lastMessageShowedTime = 0.0f;
    std::vector<engine::Ref<engine::ui::Text>> messageStack;
    std::vector<engine::Ref<engine::ui::Text>> showedMessage;
    std::unordered_map<engine::Ref<engine::ui::Text>, engine::RoutineHandle> removals;
    std::map<MessageType, std::string> messagePresets;
    std::map<MessageType, engine::Color> colorPresets;
};

}  // namespace Game::GlobalComponent
