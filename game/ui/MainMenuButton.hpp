#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Widgets.hpp"

namespace rudire {

// A button of the title or pause menus; its number chooses what a press does.
class MainMenuButton final : public engine::Cloneable<MainMenuButton> {
public:
    engine::Ref<engine::Button> ThisButton;
    engine::Ref<engine::Text> ButtonText;
    int ButtonIndexNumber = 0;
    engine::Color DisabledTextColor;

    // Bound to the button's click.
    void OptionSelected();

    void Start() override;
};

}  // namespace rudire
