// Each night's sequence played on the real main scene, every camera step of it looked at as
// the player sees it (see CutsceneShots.hpp for the table and what a look checks).
#include <gtest/gtest.h>

#include <string>

#include "tests/game/scenes/CutsceneShots.hpp"

namespace rudire::test {
namespace {

class ShotList : public CutsceneShots, public testing::WithParamInterface<Night> {};

TEST_P(ShotList, EveryShotShowsWhatItsStepIsAbout) {
    Play(GetParam());
    for (size_t row = 0; row < Table().size(); ++row) {
        const Shot& shot = Table()[row];
        if (shot.night != GetParam()) continue;
        EXPECT_FALSE(Looks(row).empty()) << shot.name << ": never on screen";
        for (const Look& look : Looks(row))
            EXPECT_EQ(look.fault, "") << shot.name << ", frame " << look.frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Nights, ShotList, testing::ValuesIn(kNights),
                         [](const testing::TestParamInfo<Night>& info) {
                             return std::string(NightName(info.param));
                         });

}  // namespace
}  // namespace rudire::test
