/*
 * Three fixed quality steps looked up by level, clamped: -1 gives the first and 7 the last.
 */
#include "engine/render/gl/GlQuality.hpp"

#include <algorithm>
#include <array>

namespace engine {

namespace {
constexpr std::array<GlQuality, 3> kLevels{{
    {0.5f, 2, 4},
    {0.75f, 4, 2},
    {1.0f, 8, 1},
}};
}  // namespace

GlQuality QualityFor(int level) {
    return kLevels[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1))];
}

}  // namespace engine
