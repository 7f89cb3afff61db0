// The night's moments on the real main scene, drawn by the GL renderer and checked against what
// the game reports: the title, a line of the intro, the hallway, a guest room as its light comes
// on, and lights out with the candle. With RUDIRE_SHOTS_DIR set the frames are drawn at 1280x720
// and written there as PNG files at half that size (the README's pictures come from this run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Screenshot.hpp"
#include "content/House.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/platform/TouchButton.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/LightScript.hpp"
#include "tests/engine/render/GlTestWindow.hpp"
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

// A read-back frame; regions are in the 1280x720 pointer space.
struct Picture {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;

    // Mean over the region of the channels' mean, or of their difference to another picture.
    float Brightness(const Rect& r, const Picture* other = nullptr) const {
        double sum = 0;
        long n = 0;
        const int x0 = static_cast<int>(r.x / 1280 * width);
        const int x1 = static_cast<int>((r.x + r.width) / 1280 * width);
        const int y0 = static_cast<int>(r.y / 720 * height);
        const int y1 = static_cast<int>((r.y + r.height) / 720 * height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t at = (static_cast<size_t>(y) * width + x) * 4 + c;
                    sum += other ? std::abs(rgba[at] - other->rgba[at]) : rgba[at];
                    ++n;
                }
        return n ? static_cast<float>(sum / n / 255) : 0;
    }
    float Difference(const Picture& other, const Rect& r) const { return Brightness(r, &other); }
};

class GlNightShots : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        std::string why;
        window_ = OpenTestWindow(why);
        if (!window_) GTEST_SKIP() << "no GL window here: " << why;
        renderer_ = std::make_unique<engine::GlRenderer>();
        if (const char* dir = std::getenv("RUDIRE_SHOTS_DIR")) {
            out_ = dir;
            width_ = 1280;
            height_ = 720;
        }
    }

    // The next frame drawn, kept under the name if it has one; only shots are drawn, so the
    // night runs at headless speed between.
    Picture Shoot(const std::string& name = {},
                  const std::vector<engine::TouchShape>& touchControls = {}) {
        sim.engine.render = [&](engine::Scene& s) {
            renderer_->Render(s, width_, height_, sim.engine.qualityLevel(), touchControls);
        };
        Step();
        sim.engine.render = nullptr;
        Picture p{renderer_->ReadPixels(), width_, height_};
        if (!out_.empty() && !name.empty()) Save(name, p);
        return p;
    }

    // At half size, each pixel the mean of four: the PNG writer does not compress, and these go
    // into the repository.
    void Save(const std::string& name, const Picture& p) {
        const int w = p.width / 2, h = p.height / 2;
        std::vector<unsigned char> half(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum +=
                                p.rgba[((static_cast<size_t>(y) * 2 + dy) * p.width + x * 2 + dx) *
                                           4 +
                                       c];
                    half[(static_cast<size_t>(y) * w + x) * 4 + c] =
                        static_cast<unsigned char>(sum / 4);
                }
        std::string error;
        EXPECT_TRUE(app::SaveScreenshot(out_ / (name + ".png"), half, w, h, error)) << error;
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

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::filesystem::path out_;
    int width_ = 320;
    int height_ = 180;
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
    touch.SetAspect(static_cast<float>(width_) / static_cast<float>(height_));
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
