/*
 * Turns typed messages into coloured text lines and moves each through a waiting queue, the screen
 * and back to the pool. RegisterNewMessage takes a pooled line, fills it and queues it inactive;
 * Update shows the front one through ShowNext, which starts a routine that removes it later. When
 * too many are shown, Update cancels the oldest line's routine and removes it early. Both removals
 * end in RemoveMessageImmediate, which keeps showedMessage, removals and the pool in step.
 */
#include "game/ui/log/InGameLogManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/pool/PoolManager.h"

namespace Game::GlobalComponent {

using engine::Ref;
using engine::ui::Text;

Ref<InGameLogManager> InGameLogManager::instance;
const engine::StaticResetRegistrar InGameLogManager::s_reset{&InGameLogManager::ResetStatics};

namespace {

struct Preset {
    MessageType type;
    std::string_view format;
    engine::Color color;
};

// One placeholder, {0}, for the sender's text.
constexpr Preset kPresets[] = {
    {MessageType::Money, "{0}$", {0.8f, 1.0f, 0.8f}},
    {MessageType::HealthPack, "+{0}HP", {1.0f, 0.8f, 0.8f}},
    {MessageType::Item, "{0}", {0.7f, 0.4f, 0.7f}},
    {MessageType::Bullets, "{0} ammo", {0.8f, 0.8f, 0.8f}},
    {MessageType::QuestItem, "{0}", {0.8f, 0.8f, 1.0f}},
    {MessageType::QuestStart, "'{0}' starting.", {1.0f, 1.0f, 0.8f}},
    {MessageType::QuestFinished, "'{0}' complete!", {1.0f, 1.0f, 0.8f}},
    {MessageType::QuestFailed, "'{0}' failed!", {1.0f, 0.0f, 0.0f}},
    {MessageType::SitInCar, "{0}", {1.0f, 0.8f, 0.1f}},
    {MessageType::AddQuestTime, "+{0} seconds", {1.0f, 0.5f, 0.5f}},
    {MessageType::RadioName, "{0}", {0.0f, 0.5f, 1.0f}},
    {MessageType::Energy, "+{0} stamina", {1.0f, 0.5f, 1.0f}},
    {MessageType::Experience, "+{0} EXP", {0.0f, 0.8f, 0.0f}},
    {MessageType::Gems, "+{0} Gems", {1.0f, 1.0f, 1.0f}},
    {MessageType::Collect, "+{0}", {1.0f, 1.0f, 1.0f}},
};

// Scans the table in order; a kind without a row throws, so a new MessageType needs a row here
// before it can be used.
const Preset& PresetOf(MessageType type) {
    for (const Preset& preset : kPresets) {
        if (preset.type == type)
            return preset;
    }
    throw std::out_of_range("No message preset for kind " + std::to_string(static_cast<int32_t>(type)));
}

// The sender's text stands as it is: braces in it are not read as further placeholders.
std::string Fill(std::string_view format, std::string_view text) {
    std::string line;
    // The format must contain {0}, as each row of the table does. For "+{0}HP" and "25", `at` is
    // 1: "+" is copied, then "25", then the rest from index 4, giving "+25HP".
    const size_t at = format.find("{0}");
    line.append(format.substr(0, at));
    line.append(text);
    line.append(format.substr(at + 3));
    return line;
}

}  // namespace

void InGameLogManager::ResetStatics() {
    instance = nullptr;
}

InGameLogManager& InGameLogManager::Instance() {
    if (!instance)
        throw std::runtime_error("InGameLogManager is not initialized");
    return *instance;
}

std::string_view InGameLogManager::Format(MessageType type) {
    return PresetOf(type).format;
}

engine::Color InGameLogManager::ColorOf(MessageType type) {
    return PresetOf(type).color;
}

InGameLogManager::InGameLogManager() {
    for (const Preset& preset : kPresets) {
        messagePresets.emplace(preset.type, std::string(preset.format));
        colorPresets.emplace(preset.type, preset.color);
    }
}

// Delegating to the default constructor fills the preset maps. The queues, the pending removals
// and the last show time start fresh, so the two logs never share lines.
InGameLogManager::InGameLogManager(const InGameLogManager& other)
    : InGameLogManager() {
    TextSample = other.TextSample;
    InGameLogPanel = other.InGameLogPanel;
    StartTextPosition = other.StartTextPosition;
    MaxMessageCount = other.MaxMessageCount;
    StartedShowTime = other.StartedShowTime;
    MessageLifeTime = other.MessageLifeTime;
}

void InGameLogManager::Awake() {
    // The last log set up wins.
    instance = Ref<InGameLogManager>(this);
}

void InGameLogManager::OnDestroy() {
    // A later log may have taken the slot in its Awake, so an older one that goes away must leave
    // it alone.
    if (instance == Ref<InGameLogManager>(this))
        instance = nullptr;
}

void InGameLogManager::RegisterNewMessage(MessageType messageType, std::string_view specificString) {
    // Both lookups throw for a kind without a preset, and they come before a line is taken from
    // the pool, so a failure leaves no line stranded.
    const std::string& format = messagePresets.at(messageType);
    const engine::Color color = colorPresets.at(messageType);
    Ref<Text> line = PoolManager::Instance().TryGetFromPool(TextSample);
    if (!line) {
        // Every line of the pool waits its turn: the oldest waiting message gives its line to the newest.
        if (messageStack.empty())
            return;
        line = messageStack.front();
        messageStack.erase(messageStack.begin());
    }
    engine::Transform& lineTransform = line->transform();
    if (line->gameObject().GetComponent<engine::ui::RectTransform>())
        lineTransform.SetParent(InGameLogPanel, false);
    else
        lineTransform.SetParent(InGameLogPanel);
    // Set after parenting, so a scale changed by the new parent or left from earlier use is
    // overwritten.
    lineTransform.SetLocalScale(engine::Vector3::one());
    line->SetText(Fill(format, specificString));
    line->SetColor(color);
    // Stays inactive while it waits; ShowNext activates it.
    line->gameObject().SetActive(false);
    messageStack.push_back(line);
}

void InGameLogManager::Update() {
    // The comparison is strict: after a line shown at 10.0 with a gap of 0.5, the next one needs a
    // time above 10.5. At most one line is shown per frame.
    if (!messageStack.empty() && engine::Time::time() > lastMessageShowedTime + StartedShowTime)
        ShowNext();
    if (!showedMessage.empty() && static_cast<int32_t>(showedMessage.size()) >= MaxMessageCount) {
        // Copied rather than referenced, because RemoveMessageImmediate erases this element from
        // showedMessage while still using its argument. The pending routine is stopped first;
        // otherwise it would fire later and return a line that may already carry another message.
        const Ref<Text> oldest = showedMessage.front();
        if (const auto removal = removals.find(oldest); removal != removals.end())
            StopRoutine(removal->second);
        RemoveMessageImmediate(oldest);
    }
}

void InGameLogManager::ShowNext() {
    const Ref<Text> line = messageStack.front();
    messageStack.erase(messageStack.begin());
    // An empty reference is dropped without touching lastMessageShowedTime, so the next waiting
    // line can follow on the next Update.
    if (!line)
        return;
    if (StartTextPosition) {
        if (const auto rect = line->gameObject().GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition(StartTextPosition->anchoredPosition());
    }
    line->gameObject().SetActive(true);
    // Must come before StartRoutine, since the routine ends without removing the line when it does
    // not find it in showedMessage.
    showedMessage.push_back(line);
    const engine::RoutineHandle removal = StartRoutine(RemoveMessageFromLog(line, MessageLifeTime));
    if (removals.contains(line)) {
        engine::Log::Warning("InGameLogManager: Unexpected logic, skipping message: " + line->text());
        return;
    }
    removals.emplace(line, removal);
    lastMessageShowedTime = engine::Time::time();
}

// The line is taken by value so that the coroutine holds its own reference across the wait.
engine::Routine InGameLogManager::RemoveMessageFromLog(Ref<Text> line, float delay) {
    if (std::find(showedMessage.begin(), showedMessage.end(), line) == showedMessage.end())
        co_return;
    co_await engine::WaitForSeconds(delay);
    RemoveMessageImmediate(line);
}

// The line leaves both containers before it returns to the pool, so a line handed out again is not
// taken for one still on screen.
void InGameLogManager::RemoveMessageImmediate(const Ref<Text>& line) {
    std::erase(showedMessage, line);
    removals.erase(line);
    PoolManager::Instance().ReturnToPool(line);
}

}  // namespace Game::GlobalComponent
