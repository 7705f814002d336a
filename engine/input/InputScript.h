#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine::input {

// A timeline of input that drives tests and headless play, and what the recorder writes. One statement
// a line; `#` starts a comment. A block starts with `frame N [step SECONDS]` (at the start of frame N,
// counting from 1; `step` is the real length of that frame and of the following ones, until another
// step) or `time SECONDS` (at the start of the first frame that begins at or after that real time), and
// holds the events that happen then:
//
//   key down|up KEY              keys and mouse buttons by KeyCode name (W, Space, Mouse0)
//   mouse move X Y [DX DY]       pixels, origin bottom left; without DX DY the motion is the distance
//   wheel DY                     notches, up positive
//   touch down|move|up|cancel ID X Y
//   pad down|up BUTTON           gamepad buttons and axes by name
//   pad axis AXIS VALUE
//   axis VALUE NAME              a virtual axis, written as a device writes it (the name is the rest)
//   button down|up NAME          a virtual button
//   focus on|off, pause on|off, quit
class InputScript {
public:
    struct Block {
        // Exactly one of the two says when.
        std::optional<int> frame;
        std::optional<double> time;
        std::optional<float> step;
        std::vector<InputEvent> events;
    };

    // Far past a recording of many hours of play: a larger file is refused, not read into memory.
    static constexpr size_t kMaxFileBytes = size_t{256} << 20;

    // Nothing, with the line and reason in `error`, when the text is not a script.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    // Nothing, with the reason in `error`, also for what is not a regular file or is past kMaxFileBytes.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    // The statement for one event, as the recorder writes it.
    static std::string FormatEvent(const InputEvent& event);
    std::string ToText() const;

    // The events due at the start of `frame`, which begins at real time `time`, in the script's order;
    // each block is handed out once.
    void TakeEvents(int frame, double time, std::vector<InputEvent>& out);
    // The real length the script gives to `frame`, if any.
    std::optional<float> FrameStep(int frame) const;
    bool finished() const;

    const std::vector<Block>& blocks() const { return m_blocks; }

private:
    std::vector<Block> m_blocks;
    size_t m_next = 0;
    // (frame, step) of the blocks that give a step, in frame order.
    std::vector<std::pair<int, float>> m_steps;
};

}  // namespace engine::input
