// Each guest room's oddity drawn as the player sees it one step into its room; with
// RUDIRE_SHOTS_DIR set each picture is kept as oddity-NAME.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/app/GlPictures.hpp"
#include "tests/game/scenes/RoomOddities.hpp"

namespace rudire::test {
namespace {

constexpr engine::Rect kWholeScreen{0, 0, 1280, 720};

class GlRoomOddities : public RoomOddities {
protected:
    void SetUp() override {
        RoomOddities::SetUp();
        std::string why;
        pictures_ = std::make_unique<GlPictures>(why);
        if (!pictures_->open()) GTEST_SKIP() << "no GL window here: " << why;
    }

    void Looked(const Oddity& oddity) override {
        const Picture p = pictures_->Draw(sim.scene(), sim.engine.qualityLevel(),
                                          std::string("oddity-") + oddity.name);
        EXPECT_GT(p.Brightness(kWholeScreen), 0.1f) << oddity.name << ": a dark room";
    }

    std::unique_ptr<GlPictures> pictures_;
};

TEST_F(GlRoomOddities, EachIsDrawnOneStepIntoItsRoom) {
    for (const std::string& fault : VisitEveryRoom())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace rudire::test
