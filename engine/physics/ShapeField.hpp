#pragma once
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

// Counts the writes to every collider's shape fields, so the physics world looks at the shapes
// again only after one was written; a house at rest costs it nothing.
class ShapeEdits {
public:
    static uint64_t count() { return count_; }
    static void Note() { ++count_; }

private:
    static inline uint64_t count_ = 0;
};

// A collider field that the shape is made from. Write whole values (a component written alone,
// `size.x = 1`, goes unheard).
template <class T>
class ShapeField : public T {
public:
    ShapeField(const T& value) : T(value) {}
    ShapeField(const ShapeField&) = default;
    ShapeField& operator=(const ShapeField& other) { return *this = static_cast<const T&>(other); }
    ShapeField& operator=(const T& value) {
        T::operator=(value);
        ShapeEdits::Note();
        return *this;
    }
};

template <>
class ShapeField<float> {
public:
    ShapeField(float value) : value_(value) {}
    ShapeField(const ShapeField&) = default;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(float value) {
        value_ = value;
        ShapeEdits::Note();
        return *this;
    }
    operator float() const { return value_; }

private:
    float value_;
};

}  // namespace engine
