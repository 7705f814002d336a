#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/platform/JsonValue.h"

namespace Game::Character::Config {

// A camera mode's tuning numbers as named presets of typed parameters. Switching presets blends the current
// values from where they are to the new preset's over its transition time; the modes read the current values
// by name every frame. Built-in presets come from the subclass and can be overlaid by a JSON text.
class Config : public engine::Behaviour {
public:
    enum class ConfigValue : int32_t {
        Bool = 0,
        Range = 1,
        Vector3 = 2,
        Vector2 = 3,
        String = 4,
        Selection = 5,
    };
    // The kind names are what the JSON text holds.
    static constexpr std::array<std::pair<ConfigValue, std::string_view>, 6> ConfigValueNames{{
        {ConfigValue::Bool, "Bool"},
        {ConfigValue::Range, "Range"},
        {ConfigValue::Vector3, "Vector3"},
        {ConfigValue::Vector2, "Vector2"},
        {ConfigValue::String, "String"},
        {ConfigValue::Selection, "Selection"},
    }};
    static std::optional<ConfigValue> ConfigValueFromName(std::string_view name);
    static std::string_view NameOf(ConfigValue kind);

    class Param {
    public:
        virtual ~Param() = default;
        virtual ConfigValue Type() const = 0;
        // The kind's name followed by its values.
        virtual std::vector<engine::JsonValue> Serialize() const = 0;
        // False, leaving the parameter as it was, when the array does not hold this kind's values.
        virtual bool Deserialize(const std::vector<engine::JsonValue>& array) = 0;
        // Between p0 and p1 (of this kind) at the transition fraction t.
        virtual void Interpolate(const Param& p0, const Param& p1, float t) = 0;
        virtual void Set(const Param& p) = 0;
        virtual std::shared_ptr<Param> Clone() const = 0;
    };

    class BoolParam final : public Param {
    public:
        explicit BoolParam(bool value = false) : value(value) {}
        ConfigValue Type() const override { return ConfigValue::Bool; }
        std::vector<engine::JsonValue> Serialize() const override;
        bool Deserialize(const std::vector<engine::JsonValue>& array) override;
        void Interpolate(const Param& p0, const Param& p1, float t) override;
        void Set(const Param& p) override;
        std::shared_ptr<Param> Clone() const override { return std::make_shared<BoolParam>(*this); }
        bool value;
    };

    class RangeParam final : public Param {
    public:
        RangeParam(float value = 0.0f, float min = 0.0f, float max = 0.0f)
            : value(value), min(min), max(max) {}
        ConfigValue Type() const override { return ConfigValue::Range; }
        std::vector<engine::JsonValue> Serialize() const override;
        bool Deserialize(const std::vector<engine::JsonValue>& array) override;
        void Interpolate(const Param& p0, const Param& p1, float t) override;
        void Set(const Param& p) override;
        std::shared_ptr<Param> Clone() const override { return std::make_shared<RangeParam>(*this); }
        float value;
        float min;
        float max;
    };

    class Vector3Param final : public Param {
    public:
        explicit Vector3Param(const engine::Vector3& value = {}) : value(value) {}
        ConfigValue Type() const override { return ConfigValue::Vector3; }
        std::vector<engine::JsonValue> Serialize() const override;
        bool Deserialize(const std::vector<engine::JsonValue>& array) override;
        void Interpolate(const Param& p0, const Param& p1, float t) override;
        void Set(const Param& p) override;
        std::shared_ptr<Param> Clone() const override { return std::make_shared<Vector3Param>(*this); }
        engine::Vector3 value;
    };

    class Vector2Param final : public Param {
    public:
        explicit Vector2Param(const engine::Vector2& value = {}) : value(value) {}
        ConfigValue Type() const override { return ConfigValue::Vector2; }
        std::vector<engine::JsonValue> Serialize() const override;
        bool Deserialize(const std::vector<engine::JsonValue>& array) override;
        void Interpolate(const Param& p0, const Param& p1, float t) override;
        void Set(const Param& p) override;
        std::shared_ptr<Param> Clone() const override { return std::make_shared<Vector2Param>(*this); }
        engine::Vector2 value;
    };

    class StringParam final : public Param {
    public:
        explicit StringParam(std::optional<std::string> value = std::nullopt) : value(std::move(value)) {}
        ConfigValue Type() const override { return ConfigValue::String; }
        std::vector<engine::JsonValue> Serialize() const override;
        bool Deserialize(const std::vector<engine::JsonValue>& array) override;
        void Interpolate(const Param& p0, const Param& p1, float t) override;
        void Set(const Param& p) override;
        std::shared_ptr<Param> Clone() const override { return std::make_shared<StringParam>(*this); }
        std::optional<std::string> value;
    };

    class SelectionParam final : public Param {
    public:
        SelectionParam(int32_t index = 0, std::vector<std::string> value = {})
            : index(index), value(std::move(value)) {}
        ConfigValue Type() const override { return ConfigValue::Selection; }
        std::vector<engine::JsonValue> Serialize() const override;
        bool Deserialize(const std::vector<engine::JsonValue>& array) override;
        void Interpolate(const Param& p0, const Param& p1, float t) override;
        // Copies the index only; the options stay.
        void Set(const Param& p) override;
        std::shared_ptr<Param> Clone() const override { return std::make_shared<SelectionParam>(*this); }
        // The first option equal to the text, -1 when none.
        int32_t Find(std::string_view text) const;
        // The selected option; none when the index names no option.
        std::optional<std::string> Selected() const;
        int32_t index;
        std::vector<std::string> value;
    };

    // Named entries kept in insertion order: the order of the JSON text and of the live window. Found by
    // hash, so a lookup by name costs the same however many entries a text adds. The modes ask for the
    // same few names every frame, mostly from the same text in memory: a small memo keyed by where the
    // asked text lies remembers the entry's place, and a place is taken only when the entry there has the
    // asked name, so the memo answers as the hash does whatever text or entries changed.
    template <class V>
    class Ordered {
    public:
        using Entry = std::pair<std::string, V>;

        V* Find(std::string_view key) { return FindIn(*this, key); }
        const V* Find(std::string_view key) const { return FindIn(*this, key); }
        bool Contains(std::string_view key) const { return Find(key) != nullptr; }
        // The entry, added at the end when missing.
        V& operator[](std::string_view key) {
            if (V* found = Find(key))
                return *found;
            ++changes;
            index.emplace(std::string(key), entries.size());
            return entries.emplace_back(std::string(key), V{}).second;
        }
        bool Erase(std::string_view key) {
            const auto found = index.find(key);
            if (found == index.end())
                return false;
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(found->second));
            ++changes;
            Reindex();
            return true;
        }
        size_t size() const { return entries.size(); }
        bool empty() const { return entries.empty(); }
        auto begin() { return entries.begin(); }
        auto end() { return entries.end(); }
        auto begin() const { return entries.begin(); }
        auto end() const { return entries.end(); }
        const Entry& front() const { return entries.front(); }
        void clear() {
            entries.clear();
            index.clear();
            ++changes;
        }
        // Counts the additions and removals of entries: a pointer to an entry holds while it is unchanged.
        uint64_t Changes() const { return changes; }

    private:
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
        };

        static constexpr size_t kMemoSlots = 64;
        static size_t MemoSlot(std::string_view key) {
            const uint64_t where = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key.data())) ^ key.size();
            return static_cast<size_t>((where * 0x9E3779B97F4A7C15ull) >> 58);
        }

        template <class Self>
        static auto FindIn(Self& self, std::string_view key) -> decltype(&self.entries.front().second) {
            uint32_t& place = self.memo[MemoSlot(key)];
            if (place < self.entries.size() && self.entries[place].first == key)
                return &self.entries[place].second;
            const auto found = self.index.find(key);
            if (found == self.index.end())
                return nullptr;
            place = static_cast<uint32_t>(found->second);
            return &self.entries[found->second].second;
        }
        void Reindex() {
            index.clear();
            for (size_t i = 0; i < entries.size(); ++i)
                index.emplace(entries[i].first, i);
        }

        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index;
        uint64_t changes = 0;
        // Places by MemoSlot; UINT32_MAX (or any place past the end) for none.
        mutable std::array<uint32_t, kMemoSlots> memo = EmptyMemo();
        static constexpr std::array<uint32_t, kMemoSlots> EmptyMemo() {
            std::array<uint32_t, kMemoSlots> empty{};
            empty.fill(UINT32_MAX);
            return empty;
        }
    };

    using ParamMap = Ordered<std::shared_ptr<Param>>;
    using OnTransitMode = engine::Event<void(const std::string& newMode, float t)>;
    using OnTransitionStart = engine::Event<void(const std::string& oldMode, const std::string& newMode)>;

    static constexpr float kDefaultTransition = 0.25f;

    void Awake() override;
    void Update() override;
    void OnGui() override;

    // Builds the presets; subclasses build their tables, overlay the text and end with this base step,
    // which makes "Default" current.
    virtual void LoadDefault();

    // The current, blended value; the name must be a Range.
    float GetFloat(std::string_view key) const;
    // -1 when the preset or the name is missing.
    float GetFloat(std::string_view mode, std::string_view key) const;
    float GetFloatMin(std::string_view mode, std::string_view key) const;
    float GetFloatMax(std::string_view mode, std::string_view key) const;
    float GetFloatMin(std::string_view key) const { return GetFloatMin(currentMode, key); }
    float GetFloatMax(std::string_view key) const { return GetFloatMax(currentMode, key); }
    void SetFloat(std::string_view mode, std::string_view key, float value);
    bool IsFloat(std::string_view key) const { return currParams.Contains(key); }
    bool IsVector3(std::string_view key) const { return currParams.Contains(key); }
    bool GetBool(std::string_view mode, std::string_view key) const;
    bool GetBool(std::string_view key) const { return GetBool(currentMode, key); }
    bool IsBool(std::string_view key) const;
    void SetBool(std::string_view mode, std::string_view key, bool value);
    engine::Vector3 GetVector3(std::string_view mode, std::string_view key) const;
    engine::Vector2 GetVector2(std::string_view mode, std::string_view key) const;
    engine::Vector3 GetVector3(std::string_view key) const;
    engine::Vector2 GetVector2(std::string_view key) const;
    engine::Vector3 GetVector3Direct(std::string_view key) const;
    void SetVector3(std::string_view mode, std::string_view key, const engine::Vector3& v);
    void SetVector2(std::string_view mode, std::string_view key, const engine::Vector2& v);
    std::optional<std::string> GetString(std::string_view mode, std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const { return GetString(currentMode, key); }
    void SetString(std::string_view mode, std::string_view key, std::string text);
    std::optional<std::string> GetSelection(std::string_view mode, std::string_view key) const;
    std::optional<std::string> GetSelection(std::string_view key) const {
        return GetSelection(currentMode, key);
    }
    // An index outside the options changes nothing.
    void SetSelection(std::string_view mode, std::string_view key, int32_t index);
    void SetSelection(std::string_view mode, std::string_view key, std::string_view text);

    // Switches to the preset; false when there is none of that name or it is current.
    bool SetCameraMode(const std::string& mode);
    const std::string& GetCurrentMode() const { return currentMode; }
    // The transition fraction towards the preset, capped at 1; 1 for a preset without a positive time.
    float GetTransitionTime(std::string_view key) const;
    void AddMode(const std::string& cfgName);
    void DeleteMode(std::string_view cfgName);
    static void CopyParams(const ParamMap& src, ParamMap& dst);
    // The per-frame blend; runs once per frame however many callers ask.
    void UpdateTransition();

    std::string ResourceDir() const;
    static std::string ResourceDirRel() { return "Config/"; }
    std::string DefaultConfigPath() const;
    void RefreshResourceAsset();
    void Deserialize(const std::string& file);
    void Serialize(const std::string& file) const;

    void EnableLiveGUI(bool status) { enableLiveGUI = status; }
    void GUIWindow(int id);

    Ordered<ParamMap> Params;
    Ordered<float> Transitions;
    std::optional<std::string> ResourceAsset;
    OnTransitMode TransitCallback;
    OnTransitionStart TransitionStartCallback;
    int ModeIndex = 0;

    std::string currentMode;
    float transitionTime = 0.0f;
    ParamMap currParams;
    ParamMap oldParams;
    bool enableLiveGUI = false;
    engine::Vector2 scrolling;
    engine::Vector2 WindowPos{10.0f, 10.0f};
    engine::Vector2 WindowSize{400.0f, 800.0f};
    int modeIndex = 0;
    bool showTransitions = false;

protected:
    Config() = default;
    Config(const Config&) = default;

    // Fresh parameters for the built-in tables.
    static std::shared_ptr<Param> Bool(bool value) { return std::make_shared<BoolParam>(value); }
    static std::shared_ptr<Param> Range(float value, float min, float max) {
        return std::make_shared<RangeParam>(value, min, max);
    }
    static std::shared_ptr<Param> Vector3(const engine::Vector3& value) {
        return std::make_shared<Vector3Param>(value);
    }
    static std::shared_ptr<Param> Vector2(const engine::Vector2& value) {
        return std::make_shared<Vector2Param>(value);
    }
    static std::shared_ptr<Param> String(std::string value) {
        return std::make_shared<StringParam>(std::move(value));
    }
    static std::shared_ptr<Param> Selection(int32_t index, std::vector<std::string> options) {
        return std::make_shared<SelectionParam>(index, std::move(options));
    }
    // Stores the presets in order, each with the default transition time, overlays the text and makes
    // "Default" current.
    void Load(std::vector<std::pair<std::string, ParamMap>> presets);

private:
    // The preset's parameter of that kind; null when the preset, the name or the kind does not match.
    template <class P>
    P* Typed(std::string_view mode, std::string_view key) const;
    template <class P>
    const P& Current(std::string_view key) const;
    void ReplaceIn(std::string_view mode, std::string_view key, std::shared_ptr<Param> param);
    void Overlay(const std::string& text);
    // Logs why a value of the text is not taken.
    void Refuse(std::string_view preset, std::string_view what, const std::string& reason) const;
    void DrawPreset(const std::string& name, ParamMap& preset);
    void DrawTransitions();

    // The blend's parameters by their slots in the current values, the start and the goal preset, and
    // the goal's transition time: found when the blend is bound, instead of by name each frame. It is
    // bound again after a switch of preset and after an entry is added to or removed from a map it
    // rests on; the slots' values are read each frame, so values replaced in place show at once.
    struct BlendSlot {
        std::shared_ptr<Param>* current;
        const std::shared_ptr<Param>* start;
        const std::shared_ptr<Param>* goal;
    };
    class Blend {
    public:
        Blend() = default;
        // A copy's slots would point into the original's maps: it binds anew.
        Blend(const Blend&) {}
        Blend& operator=(const Blend&) {
            bound = false;
            slots.clear();
            return *this;
        }

        bool bound = false;
        std::string mode;
        const ParamMap* goal = nullptr;
        const ParamMap* names = nullptr;
        const float* transition = nullptr;
        // Changes() of Params, currParams, oldParams, Transitions, the goal and the names' preset.
        std::array<uint64_t, 6> changes{};
        std::vector<BlendSlot> slots;
    };
    bool BlendIsBound() const;
    void BindBlend();
    // The fraction of a transition of that time, capped at 1; 1 without a positive time.
    float TransitionFraction(const float* time) const;

    Blend blend;
    int lastTransitionFrame = -1;
    bool showModesOpen = false;
};

}  // namespace Game::Character::Config
