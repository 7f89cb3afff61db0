#pragma once
#include "engine/core/Math.hpp"

namespace rudire {

// The motion components' "no target set" value; cutscenes write it to stop a motion.
inline constexpr engine::Vector3 kUnsetMarker{-999, -999, -999};

inline bool IsUnset(const engine::Vector3& v) {
    return v == kUnsetMarker;
}

}  // namespace rudire
