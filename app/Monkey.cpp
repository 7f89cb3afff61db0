#include "app/Monkey.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/core/MainControl.hpp"
#include "game/ui/MainMenuButton.hpp"

namespace rudire::app {

namespace {

// The menus' exit button (on the title, and once confirmed in the pause) quits the game, which
// would end the soak; everything else on the menus is fair game.
constexpr int kExitButton = 4;

bool Quits(const engine::ClickableWidget& widget) {
    const auto* button = widget.object->GetComponent<MainMenuButton>();
    return button && button->ButtonIndexNumber == kExitButton;
}

}  // namespace

Monkey::Monkey(engine::Engine& engine, std::uint32_t seed) : engine_(engine), random_(seed) {}

void Monkey::Poll(engine::InputSystem& input) {
    if (--steady_ <= 0) Steer();
    // As a player does, it clicks sooner once the dot turns red over something it can use.
    const MainControl* hub = MainControl::MCtrl.get();
    if (Chance(hub && hub->OnInteractable ? 4 : 20)) hands_.Tap(engine::KeyCode::Mouse0);
    // In play the cursor is locked; a free one means a menu, which a player leaves sooner.
    const bool inMenus = input.lockState != engine::CursorLockMode::Locked;
    if (Chance(inMenus ? 300 : 1800)) hands_.Tap(engine::KeyCode::Escape);
    if (Chance(600)) hands_.Tap(engine::KeyCode::X);
    if (inMenus && Chance(15)) ClickAMenu();
    hands_.Poll(input);
}

// A new heading held for a third of a second to three seconds: mostly forward, sometimes
// backward or still, with a sideways drift, a look around, a run or a crouch.
void Monkey::Steer() {
    steady_ = std::uniform_int_distribution<int>(20, 180)(random_);
    const float forward[] = {1, 1, 1, 0.5f, 0, -1};
    hands_.SetAxis(engine::Axis::Vertical,
                   forward[std::uniform_int_distribution<int>(0, 5)(random_)]);
    hands_.SetAxis(engine::Axis::Horizontal, Chance(2) ? 0 : Between(-1, 1));
    hands_.SetAxis(engine::Axis::MouseX, Chance(2) ? 0 : Between(-10, 10));
    hands_.SetAxis(engine::Axis::MouseY, Chance(2) ? 0 : Between(-4, 4));
    HoldOrRelease(engine::KeyCode::LeftShift, 3);
    HoldOrRelease(engine::KeyCode::LeftControl, 6);
}

void Monkey::HoldOrRelease(engine::KeyCode key, int oneIn) {
    if (Chance(oneIn)) {
        hands_.Hold(key);
    } else {
        hands_.Release(key);
    }
}

// A click somewhere on one of the shown widgets, as a player pokes at the menus.
void Monkey::ClickAMenu() {
    std::vector<engine::ClickableWidget> widgets;
    for (const engine::ClickableWidget& widget : engine::ShownClickables(engine_.scene()))
        if (!Quits(widget)) widgets.push_back(widget);
    if (widgets.empty()) return;
    const engine::Rect& r =
        widgets[std::uniform_int_distribution<size_t>(0, widgets.size() - 1)(random_)].rect;
    hands_.Click({Between(r.x, r.x + r.width), Between(r.y, r.y + r.height)});
}

}  // namespace rudire::app
