#pragma once
// The audio play log filtered by clip, for tests that assert sounds.
#include <string_view>
#include <vector>

#include "engine/audio/Audio.hpp"

namespace rudire::test {

inline std::vector<engine::AudioPlay> PlaysOf(std::string_view clip) {
    std::vector<engine::AudioPlay> out;
    for (const engine::AudioPlay& p : engine::AudioLog::plays())
        if (p.clip == clip) out.push_back(p);
    return out;
}

}  // namespace rudire::test
