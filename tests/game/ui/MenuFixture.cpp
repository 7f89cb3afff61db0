/*
 * Loads the main scene and drives its menus for the tests, recording each sequence that starts.
 * SetUp hooks the recorder in and then loads; RunTitle must bring up the menu before OpenPause can
 * press Play. Click goes through the same hit test as the pointer, so a covered widget fails the
 * test.
 */
#include "tests/game/ui/MenuFixture.hpp"

#include <algorithm>
#include <stdexcept>

#include "content/MainScene.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Widgets.hpp"

namespace rudire::test {

void MenuFixture::SetUp() {
    engine::Application::ResetQuit();
    engine::AudioLog::Clear();
    // Hooked in before Load, so sequences started during the build are recorded too.
    sim.engine.sequenceObserver = [this](const engine::Component&, std::string_view seq, bool on) {
        if (on) started_.emplace_back(seq);
    };
    Load();
}

void MenuFixture::TearDown() {
    engine::Application::ResetQuit();
}

void MenuFixture::Load() {
    // Emptied before the build, so a reload keeps nothing from the scene before it.
    started_.clear();
    sim.Build(content::BuildMainScene);
}

void MenuFixture::RunTitle() {
    ASSERT_TRUE(sim.RunUntil([this] { return dc().MainMenuOptions->activeInHierarchy(); }, 1200));
}

void MenuFixture::OpenPause() {
    RunTitle();
    Click("PlayButton");
    sim.Tap(engine::KeyCode::Escape);
    sim.Step();
    ASSERT_TRUE(hub().GamePaused);
}

void MenuFixture::Click(std::string_view name) {
    engine::GameObject& widget = Object(name);
    const engine::Rect rect = widget.GetComponent<engine::Graphic>()->rect;
    const engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    // Checked at the centre of the widget's rect, the very point pressed below.
    const auto taker = engine::WidgetAt(sim.scene(), centre);
    ASSERT_TRUE(taker && taker->object == &widget) << name << " does not take the press";
    sim.input.Click(centre);
    sim.Step(2);
}

engine::GameObject& MenuFixture::Object(std::string_view name) const {
    for (const auto& go : MainControl::MCtrl->gameObject().scene().objects())
        if (go->name == name) return *go;
    // Thrown because a reference cannot be null; a misspelt name fails with that name.
    throw std::invalid_argument("no object " + std::string(name));
}

int MenuFixture::Plays(std::string_view clip) const {
    const auto& plays = engine::AudioLog::plays();
    return static_cast<int>(std::count_if(
        plays.begin(), plays.end(), [&](const engine::AudioPlay& p) { return p.clip == clip; }));
}

}  // namespace rudire::test
