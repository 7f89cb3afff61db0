/*
 * Holds a light's settings as plain data; by default it is a white point light of intensity 1.
 */
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Light final : public Cloneable<Light> {
public:
    enum class Type { Point, Spot, Directional };
    Type type = Type::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 60;
};

}  // namespace engine
