#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// One answer button of a dialogue choice.
class DialogOptionButton final : public engine::Cloneable<DialogOptionButton> {
public:
    int CorrespondingButton = -1;

    void OptionSelected();
};

}  // namespace rudire
