#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/Widgets.hpp"

namespace rudire {

// A button of the settings screen that selects the quality level named by its label.
class QualityButton final : public engine::Cloneable<QualityButton> {
public:
    engine::Ref<engine::Text> thisTxt;
    std::string ButtonName;
    std::vector<std::string> SettingNames;

    // Bound to the button's click.
    void QualitySwitch();

    void Start() override;
};

}  // namespace rudire
