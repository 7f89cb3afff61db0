#pragma once
#include <string_view>

#include "engine/core/Component.hpp"

namespace rudire {

// The broom closet at the end of the clue chain: clicked too early, Rudire remarks on it
// ("ClosetLookNormal"); the ending opens it for good.
class ClosetDoorScript : public engine::Cloneable<ClosetDoorScript> {
public:
    bool Open = false;

    void Start() override;
    void FixedUpdate() override;

protected:
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence ClosetLookNormal();
};

}  // namespace rudire
