/*
 * Reads input scripts, plays them back and writes them as text. Parsing turns each frame or time
 * line into a block, attaches the event lines below it, and keeps the frame lengths in a separate
 * list. During play, TakeEvents moves a cursor through the blocks and hands out those that are
 * due, while FrameStep looks up lengths without touching that cursor. FormatEvent produces the
 * syntax that ParseEvent accepts, so a change to a statement must be made in both.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/File.h"
#include "engine/input/GamepadAxis.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"

namespace engine::input {
namespace {

using Type = InputEventType;

// The words are views into the line, not copies, so they are valid only as long as the text behind
// it. A blank line gives an empty list.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// What follows the first `count` words, trimmed: names may hold spaces ("Mouse X").
std::string_view RestAfter(std::string_view line, size_t count) {
    // For "axis 0.5 Mouse X" and a count of 2, the loop stops at index 8, just after "0.5".
    // Trimming the remaining " Mouse X" gives "Mouse X"; spaces inside the name stay as written.
    size_t i = 0;
    for (size_t word = 0; word < count; ++word) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
    }
    line.remove_prefix(i);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

// Reads the whole word as a number. Unlike stream input, from_chars ignores the locale and accepts
// neither leading spaces nor a plus sign.
template <class T>
bool Number(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads words such as "inf" and "nan". Refusing them here lets callers check
    // ranges with a plain comparison, which a NaN would slip through.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(out)) {
            return false;
        }
    }
    // The end check refuses trailing characters: "12px" stops after "12", and "1.5" read as an
    // integer stops at the point.
    return ec == std::errc() && ptr == end;
}

// to_chars without a precision writes the shortest text that reads back as the same value, so
// replayed numbers are exact. That text fits well within 32 characters.
std::string Format(double value) {
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

// A separate overload, because widening to double would lengthen the text: 0.1f gives "0.1" here,
// but 0.10000000149011612 as a double.
std::string Format(float value) {
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

bool OnOff(std::string_view word, float& value) {
    if (word == "on" || word == "off") {
        value = word == "on" ? 1.0f : 0.0f;
        return true;
    }
    return false;
}

// One event statement; false with the reason in `error` when it is not one.
bool ParseEvent(std::string_view line, const std::vector<std::string_view>& w, InputEvent& e, std::string& error) {
    // Expects at least one word, which Parse ensures by skipping blank lines. Most statements work
    // on the split words; the raw line is needed only for names that hold spaces. A known verb
    // with the wrong number of words matches no branch and ends as an unknown statement.
    const std::string_view verb = w[0];
    const size_t n = w.size();
    // Returns false so that it can end a condition: "Number(...) || fail(...)" sets the error only
    // when the number is bad.
    auto fail = [&](std::string text) {
        error = std::move(text);
        return false;
    };
    if (verb == "key" && n == 3 && (w[1] == "down" || w[1] == "up")) {
        const auto key = KeyCodeFromName(w[2]);
        // None is a key code but no key, so it is refused like an unknown name.
        if (!key || *key == KeyCode::None) {
            return fail("unknown key '" + std::string(w[2]) + "'");
        }
        e.type = w[1] == "down" ? Type::KeyDown : Type::KeyUp;
        e.code = static_cast<int32_t>(*key);
        return true;
    }
    if (verb == "mouse" && w.size() >= 2 && w[1] == "move" && (n == 4 || n == 6)) {
        e.type = Type::MouseMove;
        // Four words give a position only, as in "mouse move 100 200"; six add the motion, as in
        // "mouse move 100 200 5 -3". The flag tells the receiver which form it got.
        e.hasDelta = n == 6;
        if (!Number(w[2], e.position.x) || !Number(w[3], e.position.y) ||
            (e.hasDelta && (!Number(w[4], e.delta.x) || !Number(w[5], e.delta.y)))) {
            return fail("mouse move needs numbers");
        }
        return true;
    }
    if (verb == "wheel" && n == 2) {
        e.type = Type::MouseWheel;
        return Number(w[1], e.delta.y) || fail("wheel needs a number");
    }
    if (verb == "touch" && n == 5) {
        if (w[1] == "down") {
            e.type = Type::TouchDown;
        } else if (w[1] == "move") {
            e.type = Type::TouchMove;
        } else if (w[1] == "up") {
            e.type = Type::TouchUp;
        } else if (w[1] == "cancel") {
            e.type = Type::TouchCancel;
        } else {
            return fail("touch needs down, move, up or cancel");
        }
        // The id is read into an integer, so "1.5" fails as well as a negative one.
        if (!Number(w[2], e.code) || e.code < 0 || !Number(w[3], e.position.x) || !Number(w[4], e.position.y)) {
            return fail("touch needs an id of 0 or more and a position");
        }
        return true;
    }
    if (verb == "pad" && n == 3 && (w[1] == "down" || w[1] == "up")) {
        const auto button = GamepadButtonFromName(w[2]);
        if (!button) {
            return fail("unknown gamepad button '" + std::string(w[2]) + "'");
        }
        e.type = w[1] == "down" ? Type::PadButtonDown : Type::PadButtonUp;
        e.code = static_cast<int32_t>(*button);
        return true;
    }
    if (verb == "pad" && n == 4 && w[1] == "axis") {
        const auto axis = GamepadAxisFromName(w[2]);
        if (!axis || !Number(w[3], e.value)) {
            return fail("pad axis needs an axis name and a number");
        }
        e.type = Type::PadAxis;
        e.code = static_cast<int32_t>(*axis);
        return true;
    }
    if (verb == "axis" && n >= 3) {
        e.type = Type::AxisValue;
        // The value stands before the name because the name takes the rest of the line: "axis 0.5
        // Mouse X" sets the axis "Mouse X" to 0.5.
        e.name = std::string(RestAfter(line, 2));
        return Number(w[1], e.value) || fail("axis needs a value before the name");
    }
    if (verb == "button" && n >= 3 && (w[1] == "down" || w[1] == "up")) {
        e.type = w[1] == "down" ? Type::ButtonDown : Type::ButtonUp;
        e.name = std::string(RestAfter(line, 2));
        return true;
    }
    if ((verb == "focus" || verb == "pause") && n == 2) {
        e.type = verb == "focus" ? Type::Focus : Type::Pause;
        return OnOff(w[1], e.value) || fail(std::string(verb) + " needs on or off");
    }
    if (verb == "quit" && n == 1) {
        e.type = Type::Quit;
        return true;
    }
    return fail("unknown statement");
}

// A `frame` or `time` line; false with the reason in `error` when it is malformed.
bool ParseBlockStart(const std::vector<std::string_view>& w, InputScript::Block& block, std::string& error) {
    // The caller passes only lines that begin with "frame" or "time", so whatever is not a time is
    // read as a frame. On failure the block may be partly filled and must be dropped.
    if (w[0] == "time") {
        double time = 0.0;
        if (w.size() != 2 || !Number(w[1], time) || time < 0.0) {
            error = "time needs a number of seconds of 0 or more";
            return false;
        }
        block.time = time;
        return true;
    }
    int frame = 0;
    // Two words are a bare "frame 12", four are "frame 12 step 0.02"; three can't be complete.
    if ((w.size() != 2 && w.size() != 4) || !Number(w[1], frame) || frame < 1) {
        error = "frame needs a frame number of 1 or more";
        return false;
    }
    block.frame = frame;
    if (w.size() == 4) {
        float step = 0.0f;
        if (w[2] != "step" || !Number(w[3], step) || step < 0.0f) {
            error = "a frame's step needs a number of seconds of 0 or more";
            return false;
        }
        block.step = step;
    }
    return true;
}

// Blocks of each kind must not go back in time: they play in the order written.
bool InOrder(const InputScript::Block& block, int& lastFrame, double& lastTime, std::string& error) {
    // Each kind is compared only with the last block of its own kind, and equal values pass. After
    // "frame 10" and "time 2", another "frame 10" is accepted but "frame 9" is not. Rising frame
    // numbers also keep the step list sorted, as FrameStep's binary search needs.
    if (block.frame && *block.frame < lastFrame) {
        error = "frames must not go back";
        return false;
    }
    if (block.time && *block.time < lastTime) {
        error = "times must not go back";
        return false;
    }
    // A block without a frame leaves the last frame as it was, and likewise for the time.
    lastFrame = block.frame.value_or(lastFrame);
    lastTime = block.time.value_or(lastTime);
    return true;
}

}  // namespace

// Stops at the first bad line and returns nothing, with the line number and reason in the error;
// there is no partly parsed result.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    int lastFrame = 0;
    double lastTime = 0.0;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the file.
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes all that remains, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A '#' starts a comment anywhere in the line. The carriage return of a Windows line
        // ending is removed afterwards, when the comment has not already taken it, because Split
        // would count it as part of a word.
        line = line.substr(0, line.find('#'));
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::vector<std::string_view> words = Split(line);
        if (words.empty()) {
            continue;
        }
        std::string reason;
        if (words[0] == "frame" || words[0] == "time") {
            Block block;
            // The order check runs only on a well-formed block, and it advances the last frame and
            // time only when it passes.
            if (ParseBlockStart(words, block, reason) && InOrder(block, lastFrame, lastTime, reason)) {
                if (block.frame && block.step) {
                    // Only frame blocks can carry a step. It is stored with its frame number so
                    // that lookups don't have to search the blocks.
                    script.m_steps.emplace_back(*block.frame, *block.step);
                }
                script.m_blocks.push_back(std::move(block));
                continue;
            }
        } else if (script.m_blocks.empty()) {
            // An event belongs to the block above it, so without one there is nothing to say when
            // it happens.
            reason = "an event before the first frame or time line";
        } else {
            InputEvent event;
            if (ParseEvent(line, words, event, reason)) {
                script.m_blocks.back().events.push_back(std::move(event));
                continue;
            }
        }
        // Reached only on failure, since each accepted line has already continued the loop.
        error = "line " + std::to_string(lineNumber) + ": " + reason;
        return std::nullopt;
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::string reason;
    // The size limit applies before parsing, so an oversized file is reported as a read failure.
    const std::optional<std::string> text = File::ReadRegularFile(path, kMaxFileBytes, reason);
    if (!text) {
        error = path + ": " + reason;
        return std::nullopt;
    }
    auto script = Parse(*text, error);
    if (!script) {
        error = path + ": " + error;
    }
    return script;
}

// Gives one statement without indentation or newline; ToText and the recorder add both.
std::string InputScript::FormatEvent(const InputEvent& e) {
    auto position = [&] { return Format(e.position.x) + " " + Format(e.position.y); };
    switch (e.type) {
        case Type::KeyDown:
            return "key down " + std::string(KeyCodeName(static_cast<KeyCode>(e.code)));
        case Type::KeyUp:
            return "key up " + std::string(KeyCodeName(static_cast<KeyCode>(e.code)));
        case Type::MouseMove:
            // The motion is written only when the event has one, which yields the four-word or
            // six-word form that ParseEvent tells apart by counting.
            return "mouse move " + position() + (e.hasDelta ? " " + Format(e.delta.x) + " " + Format(e.delta.y) : "");
        case Type::MouseWheel:
            return "wheel " + Format(e.delta.y);
        case Type::TouchDown:
            return "touch down " + std::to_string(e.code) + " " + position();
        case Type::TouchMove:
            return "touch move " + std::to_string(e.code) + " " + position();
        case Type::TouchUp:
            return "touch up " + std::to_string(e.code) + " " + position();
        case Type::TouchCancel:
            return "touch cancel " + std::to_string(e.code) + " " + position();
        case Type::PadButtonDown:
            return "pad down " + std::string(GamepadButtonName(static_cast<GamepadButton>(e.code)));
        case Type::PadButtonUp:
            return "pad up " + std::string(GamepadButtonName(static_cast<GamepadButton>(e.code)));
        case Type::PadAxis:
            return "pad axis " + std::string(GamepadAxisName(static_cast<GamepadAxis>(e.code))) + " " + Format(e.value);
        case Type::AxisValue:
            return "axis " + Format(e.value) + " " + e.name;
        case Type::ButtonDown:
            return "button down " + e.name;
        case Type::ButtonUp:
            return "button up " + e.name;
        case Type::Focus:
            return std::string("focus ") + (e.value != 0.0f ? "on" : "off");
        case Type::Pause:
            return std::string("pause ") + (e.value != 0.0f ? "on" : "off");
        case Type::Quit:
            return "quit";
    }
    // The switch has a case for each event type and no default, so compilers that check this can
    // warn when a new type is added. This line serves only values outside the enum.
    return "";
}

// Writes the whole script however far it has played, since the cursor is not consulted. Comments
// and original spacing are gone, as parsing does not keep them.
std::string InputScript::ToText() const {
    std::string text;
    for (const Block& block : m_blocks) {
        // A parsed block has either a frame or a time, and the frame decides which line is
        // written.
        if (block.frame) {
            text += "frame " + std::to_string(*block.frame);
            if (block.step) {
                text += " step " + Format(*block.step);
            }
        } else {
            text += "time " + Format(block.time.value_or(0.0));
        }
        text += "\n";
        for (const InputEvent& event : block.events) {
            text += "  " + FormatEvent(event) + "\n";
        }
    }
    return text;
}

void InputScript::TakeEvents(int frame, double time, std::vector<InputEvent>& out) {
    // A time that the frame clock reaches up to rounding counts as reached.
    constexpr double kTolerance = 1e-9;
    // The cursor is a member and moves past each block as it is delivered, so no block comes
    // twice. Several blocks can fall due in one call, and their events are appended in script
    // order.
    for (; m_next < m_blocks.size(); ++m_next) {
        const Block& block = m_blocks[m_next];
        // "At or before" rather than "equal" lets blocks catch up when frames are skipped. With
        // blocks "frame 5", "time 2" and "frame 6", a call at frame 6 and 1.0 seconds delivers the
        // first only; "frame 6" waits until 2 seconds have passed.
        const bool due = block.frame ? *block.frame <= frame : block.time.value_or(0.0) <= time + kTolerance;
        if (!due) {
            // Blocks play in the order written; a later one waits for this one.
            return;
        }
        out.insert(out.end(), block.events.begin(), block.events.end());
    }
}

std::optional<float> InputScript::FrameStep(int frame) const {
    // Finds the first step that starts after the frame; the entry before it is the one in force.
    // With steps 0.02 from frame 1 and 0.05 from frame 10, frame 9 gets 0.02 and frame 10 gets
    // 0.05. If a frame is listed twice, the later entry wins.
    const auto after = std::upper_bound(m_steps.begin(), m_steps.end(), frame,
                                        [](int f, const std::pair<int, float>& entry) { return f < entry.first; });
    // No step starts at or before this frame, so the script leaves its length open.
    if (after == m_steps.begin()) {
        return std::nullopt;
    }
    return std::prev(after)->second;
}

// True once each block has been handed out, and at once for an empty script. FrameStep still
// returns the last step after that.
bool InputScript::finished() const { return m_next >= m_blocks.size(); }

}  // namespace engine::input
