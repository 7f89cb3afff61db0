// The night's moments on the real main scene, drawn by the GL renderer and checked against what
// the game reports: the title, a line of the intro, the hallway, a guest room as its light comes
// on, and lights out with the candle. With RUDIRE_SHOTS_DIR set the frames are drawn at 1280x720
// and written there as PNG files at half that size (the README's pictures come from this run).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/House.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/platform/TouchButton.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/LightScript.hpp"
#include "tests/app/GlPictures.hpp"
#include "tests/game/scenes/NightFixture.hpp"

namespace rudire::test {
namespace {

using engine::Rect;

constexpr Rect kWholeScreen{0, 0, 1280, 720};
// The dialogue box's line panel, as the main scene lays it out.
constexpr Rect kLinePanel{140, 540, 1000, 160};
// Standing inside a room's entrance, looking in, in room space.
constexpr engine::Vector3 kInsideTheDoor{-1.2f, 0, 1.2f};
constexpr int kRoom = 2;
constexpr float kRoomLightSeconds = 2;
constexpr float kHallwayPitch = 12;
constexpr float kCandlePitch = 50;
constexpr float kLightsOutSeconds = 1.75f;

class GlNightShots : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        std::string why;
        pictures_ = std::make_unique<GlPictures>(why);
        if (!pictures_->open()) GTEST_SKIP() << "no GL window here: " << why;
    }

    // The next frame drawn, kept under the name if it has one; only shots are drawn, so the
    // night runs at headless speed between.
    Picture Shoot(const std::string& name = {},
                  const std::vector<engine::TouchShape>& touchControls = {}) {
        sim.engine.render = [&](engine::Scene& s) {
            pictures_->Render(s, sim.engine.qualityLevel(), touchControls);
        };
        Step();
        sim.engine.render = nullptr;
        return pictures_->Take(name);
    }

    // Puts her in through her character body, turned to the yaw given.
    static void Place(const engine::Vector3& feet, float yaw, float pitch) {
        engine::Transform& body = Rudire().CC->transform();
        body.SetPosition(feet + engine::Vector3{0, 1, 0});
        body.SetEulerAngles({0, yaw, 0});
        Rudire().xValue = pitch;
    }

    bool LineShown() const {
        return DC().DialogActive && !DC().Typing && !ShownLine().empty() &&
               DC().DialogBoxMainAC->transform().localPosition.y == 0;
    }

    std::unique_ptr<GlPictures> pictures_;
};

TEST_F(GlNightShots, EachMomentShowsWhatTheGameReports) {
    // The title: the main menu over the hallway once the fade has gone.
    ASSERT_TRUE(RunUntil([] { return DC().MainMenuOptions->activeInHierarchy(); }, 60 * 30));
    RunSeconds(1);
    const Picture title = Shoot("title");
    EXPECT_TRUE(DC().MainMenuOptions->activeInHierarchy());
    EXPECT_GT(title.Brightness(kWholeScreen), 0.1f) << "blank title";

    // The intro's first line, the box slid fully in.
    PressPlay();
    ASSERT_TRUE(RunUntil([this] { return LineShown(); }, 60 * 30));
    const Picture intro = Shoot("intro-dialogue");
    EXPECT_TRUE(LineShown()) << ShownLine();

    // Play, with the box gone.
    ASSERT_TRUE(ClickUntil([] { return Hub().PlayerControl && !Hub().Cutscene; }));
    Place(house::kFootOfHallway, 0, kHallwayPitch);
    RunSeconds(1);
    const Picture hallway = Shoot("hallway");
    EXPECT_TRUE(Hub().PlayerControl);
    EXPECT_FALSE(DC().DialogActive);
    EXPECT_GT(hallway.Brightness(kWholeScreen), 0.1f) << "blank hallway";
    EXPECT_GT(intro.Difference(hallway, kLinePanel), 0.05f) << "the box's region as in play";

    // The touch controls over the same view, as a touch screen shows them once touched: each
    // stands out of the walls and floor behind it.
    engine::TouchControls touch;
    touch.SetAspect(1280.0f / 720.0f);
    touch.FingerDown(1, {0.7f, 0.3f});
    touch.FingerUp(1);
    engine::TouchButton::OfferAll(sim.engine.scene(), touch);
    const std::vector<engine::TouchShape> controls = touch.Shapes();
    const Picture touched = Shoot("touch", controls);
    for (const engine::TouchShape& shape : controls) {
        const Rect r{shape.rect.x * 1280, shape.rect.y * 720, shape.rect.width * 1280,
                     shape.rect.height * 720};
        // The middle half of the shape, and the skip, which play does not offer.
        const Rect middle{r.x + r.width / 4, r.y + r.height / 4, r.width / 2, r.height / 2};
        EXPECT_GT(touched.Difference(hallway, middle), 0.15f) << static_cast<int>(shape.role);
        EXPECT_NE(shape.role, engine::TouchRole::Skip);
    }

    // A guest room: dark as she steps in, lit once its trigger area has her.
    RoomScript& room = *Puzzle().AllRooms.at(kRoom);
    engine::Light& roomLight = *room.RoomLight->thisLight;
    Place(room.transform().TransformPoint(kInsideTheDoor), room.transform().eulerAngles().y, 8);
    const Picture unlit = Shoot();
    EXPECT_LT(roomLight.intensity, 0.5f * room.RoomLight->DefaultIntensity);
    RunSeconds(kRoomLightSeconds);
    const Picture lit = Shoot("room-light");
    EXPECT_TRUE(roomLight.enabled());
    EXPECT_GT(roomLight.intensity, 0.9f * room.RoomLight->DefaultIntensity);
    EXPECT_GT(lit.Brightness(kWholeScreen), unlit.Brightness(kWholeScreen) * 1.3f);

    // Back in the hallway, looking down at her hand, then the lights go out: dark, but for the
    // candle in it. The event levels her view; she looks down again.
    Place(house::kFootOfHallway, 0, kCandlePitch);
    RunSeconds(1);
    const Picture before = Shoot();
    Director().StartSequence("LightsOut");
    RunSeconds(kLightsOutSeconds);
    Rudire().xValue = kCandlePitch;
    const Picture dark = Shoot("lights-out");
    EXPECT_TRUE(Hub().LightsOut);
    EXPECT_TRUE(Hub().PlayerControl);
    EXPECT_TRUE(Rudire().HeldCandle->activeInHierarchy());
    EXPECT_TRUE(Rudire().CandleLight->enabled());
    EXPECT_LT(dark.Brightness(kWholeScreen), before.Brightness(kWholeScreen) * 0.7f);
    EXPECT_GT(dark.Brightness(kWholeScreen), 0.05f) << "black";
}

}  // namespace
}  // namespace rudire::test
