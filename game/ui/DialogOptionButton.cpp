#include "game/ui/DialogOptionButton.hpp"

namespace rudire {
void DialogOptionButton::OptionSelected() {}
}  // namespace rudire
