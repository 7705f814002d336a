#pragma once

#include <cstdint>

// Which body a transformer is in now.
enum class TransformerForm : int32_t {
    Robot = 0,
    Car = 1,
};
