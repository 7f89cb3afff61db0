// The shot list drawn: each night's sequence played on the real main scene, every camera step
// drawn by the GL renderer when the headless check looks at it. With RUDIRE_SHOTS_DIR set the
// last look at each shot, with its last line where it has lines, is written there (docs/ keeps
// them).
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "tests/app/GlPictures.hpp"
#include "tests/game/scenes/CutsceneShots.hpp"

namespace rudire::test {
namespace {

constexpr engine::Rect kWholeScreen{0, 0, 1280, 720};

// Intro, "the arm reaches in" -> "intro-the-arm-reaches-in"
std::string FileName(const char* night, const char* shot) {
    std::string name;
    for (const char c : std::string(night) + " " + shot) {
        const auto u = static_cast<unsigned char>(c);
        name += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '-';
    }
    return name;
}

class GlShotList : public CutsceneShots, public testing::WithParamInterface<Night> {
protected:
    void SetUp() override {
        CutsceneShots::SetUp();
        std::string why;
        pictures_ = std::make_unique<GlPictures>(why);
        if (!pictures_->open()) GTEST_SKIP() << "no GL window here: " << why;
    }

    void Looked(size_t row, const Look&) override {
        Picture p = pictures_->Draw(sim.scene(), sim.engine.qualityLevel());
        EXPECT_GT(p.Brightness(kWholeScreen), 0.03f) << Table()[row].name << ": a black picture";
        last_[row] = std::move(p);
    }

    void SaveTheLastLooks() const {
        for (const auto& [row, picture] : last_)
            pictures_->Save(FileName(NightName(GetParam()), Table()[row].name), picture);
    }

    std::unique_ptr<GlPictures> pictures_;
    std::map<size_t, Picture> last_;
};

TEST_P(GlShotList, EveryShotIsDrawn) {
    Play(GetParam());
    SaveTheLastLooks();
    for (size_t row = 0; row < Table().size(); ++row) {
        if (Table()[row].night != GetParam()) continue;
        EXPECT_FALSE(Looks(row).empty()) << Table()[row].name << ": never on screen";
    }
}

INSTANTIATE_TEST_SUITE_P(GlNights, GlShotList, testing::ValuesIn(kNights),
                         [](const testing::TestParamInfo<Night>& info) {
                             return std::string(NightName(info.param));
                         });

}  // namespace
}  // namespace rudire::test
