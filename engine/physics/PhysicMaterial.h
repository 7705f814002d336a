#pragma once

#include <algorithm>
#include <string>

namespace engine::physics {

// How two touching surfaces rub and bounce. Colliders share a material through std::shared_ptr;
// changes take effect at the next physics step.
class PhysicMaterial {
public:
    enum class Combine { Average = 0, Minimum = 2, Multiply = 1, Maximum = 3 };

    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string name) : name(std::move(name)) {}

    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    // 0 keeps no energy on impact, 1 all of it.
    float bounciness = 0.0f;
    Combine frictionCombine = Combine::Average;
    Combine bounceCombine = Combine::Average;

    // Inline: Bullet asks for it at every new contact point.
    static float CombineValues(Combine mode, float a, float b) {
        switch (mode) {
            case Combine::Minimum:
                return std::min(a, b);
            case Combine::Multiply:
                return a * b;
            case Combine::Maximum:
                return std::max(a, b);
            case Combine::Average:
                break;
        }
        return (a + b) * 0.5f;
    }
};

}  // namespace engine::physics
