#pragma once
// The easing that the world objects apply once per frame or physics step, as a reference to
// compare their poses with.
#include "engine/core/Math.hpp"

namespace rudire::test {

// `steps` times: the remaining turn shrinks by the factor.
inline engine::Quaternion Eased(engine::Quaternion from, const engine::Quaternion& to, float factor,
                                int steps) {
    for (int i = 0; i < steps; ++i)
        from = engine::Nlerp(from, to, factor);
    return from;
}

// `steps` times: the remaining way shrinks by the factor.
inline engine::Vector3 Eased(engine::Vector3 from, const engine::Vector3& to, float factor,
                             int steps) {
    for (int i = 0; i < steps; ++i)
        from = engine::Lerp(from, to, factor);
    return from;
}

}  // namespace rudire::test
