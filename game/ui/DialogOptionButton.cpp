/*
 * Stores the clicked answer's number in the hub's dialogue box and ends the pending choice.
 */
#include "game/ui/DialogOptionButton.hpp"

#include "game/core/MainControl.hpp"
#include "game/ui/DialogControl.hpp"

namespace rudire {

void DialogOptionButton::OptionSelected() {
    DialogControl& dc = *MainControl::MCtrl->DC;
    dc.DialogButtonPressed = CorrespondingButton;
    dc.DialogChoiceActive = false;
}

}  // namespace rudire
