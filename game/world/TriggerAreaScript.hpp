#pragma once
#include <vector>

#include "engine/core/Component.hpp"

namespace rudire {

class ControllerMK;

// A trigger volume in a room that records whether Rudire is inside it, during free play only;
// the room sorts its areas by the two kind flags.
class TriggerAreaScript : public engine::Cloneable<TriggerAreaScript> {
public:
    std::vector<engine::Ref<ControllerMK>> InArea;
    bool EnterTrigger = false;
    int EventID = -1;
    bool Activated = false;
    bool BathroomTAS = false;
    bool DaduzoHideTAS = false;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool Recording() const;
};

}  // namespace rudire
