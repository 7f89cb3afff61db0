#pragma once
// --record: what the game read from every device, written as an input script that replays it.
#include <array>
#include <ostream>
#include <string_view>

#include "engine/core/Input.hpp"

namespace rudire::app {

// The last source of the engine's input, so that it sees every other source's share of the
// frame: keys that went down or up, axes and the pointer when they changed, each at the start of
// its frame.
class InputRecorder final : public engine::InputSource {
public:
    // `header` goes first, as comment lines: what else a replay needs (the seed, the frame time).
    InputRecorder(std::ostream& out, std::string_view header);

    void Poll(engine::InputSystem& input) override;

private:
    void RecordKey(engine::InputSystem& input, engine::KeyCode key, double time);
    void RecordAxis(engine::InputSystem& input, engine::Axis axis, double time);
    void RecordPointer(engine::InputSystem& input, double time);

    std::ostream& out_;
    // Unscaled time at the previous poll, which is where the polled frame starts.
    double frameStart_ = 0;
    // What a replay's script holds so far, which starts as the engine's input does.
    std::array<bool, static_cast<size_t>(engine::KeyCode::Count)> held_{};
    std::array<float, static_cast<size_t>(engine::Axis::Count)> axes_{};
    engine::Vector2 pointer_{engine::kPointerWidth / 2, engine::kPointerHeight / 2};
};

}  // namespace rudire::app
