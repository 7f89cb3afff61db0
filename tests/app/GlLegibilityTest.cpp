// What a player reads in the house, read back from the GL renderer's pictures by OCR (the
// tesseract command): the first note as she stands before the opened gift, at 1280x720 and on a
// wide 2400x1080 screen, the longest note, the flashing clock of the frozen-clocks room from
// inside the room, and a microwave's display.
// Needs a GL window and tesseract; skips without either. With RUDIRE_SHOTS_DIR set the pictures
// are kept there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Screenshot.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/TimeScript.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/ui/DialogControl.hpp"
#include "tests/engine/render/GlTestWindow.hpp"
#include "tests/game/scenes/NightFixture.hpp"
#include "tests/support/TempFolder.hpp"

namespace rudire::test {
namespace {

namespace fs = std::filesystem;

// The wide screen a note is also read on; the window is that large, the other pictures drawn in
// its corner.
constexpr engine::Vector2 kWideScreen{2400, 1080};
// The effect whose room's clocks flash a frozen "12:00 PM".
constexpr int kFlashingClocks = 4;
// Where a standing player opens a gift from: this far in front of it, within the click's reach.
constexpr float kBeforeTheGift = 1.6f;
// How much nearer she steps where something stands in her place, and how near she may come;
// below this height the body stands on the floor.
constexpr float kNearer = 0.1f;
constexpr float kNearest = 0.8f;
constexpr float kOnTheFloor = 0.1f;
// Where she looks, this far down the card from the note's origin, below its last line, so that
// the whole note stands in the upper half of her view.
constexpr float kBelowTheNote = 0.1f;
// Where she stands in the room: this far in front of the clock's face.
constexpr float kBeforeTheClock = 2.0f;
// Where she stands before a microwave on its counter.
constexpr float kBeforeTheMicrowave = 1.5f;
// What OCR is shown about the note's card and about the clock's display, in metres.
constexpr engine::Vector2 kNoteSize{0.8f, 0.8f};
constexpr engine::Vector2 kClockSize{0.45f, 0.25f};
constexpr engine::Vector2 kMicrowaveSize{0.19f, 0.07f};
// OCR is handed the part of the screen where the text stands, enlarged and in grey, dark on
// light: its page analysis is made for pages, not for a room around the text.
constexpr int kEnlarge = 3;
// A display's lone line of text is read on a blank margin of this many pixels, without which
// OCR misses it; a note keeps the dark box around its card.
constexpr int kMargin = 24;

// A region of the frame in pixels.
struct Region {
    int x, y, width, height;
};

// How the text stands on its ground.
enum class Ink { DarkOnAPage, LitOnADarkFace };

// The pixels' region enlarged with bilinear filtering, as a PGM file of ink dark on a light
// ground: on a page (a note) both its inks, the brown and the clue's red, are dark in green, under
// a lamp or a candle alike; on a dark face (a clock) lit digits are bright in their brightest
// channel, which is turned over.
void SaveForOcr(const fs::path& path, const std::vector<unsigned char>& rgba, int width,
                const Region& r, Ink ink) {
    std::vector<float> grey(static_cast<size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const unsigned char* p = &rgba[(static_cast<size_t>(r.y + y) * width + r.x + x) * 4];
            grey[static_cast<size_t>(y) * r.width + x] =
                ink == Ink::DarkOnAPage ? p[1] : 255 - std::max({p[0], p[1], p[2]});
        }
    const int w = r.width * kEnlarge, h = r.height * kEnlarge;
    const int margin = ink == Ink::LitOnADarkFace ? kMargin : 0;
    const int pageWidth = w + 2 * margin, pageHeight = h + 2 * margin;
    std::string pgm =
        "P5 " + std::to_string(pageWidth) + " " + std::to_string(pageHeight) + " 255\n";
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, r.width - 1);
        y = std::clamp(y, 0, r.height - 1);
        return grey[static_cast<size_t>(y) * r.width + x];
    };
    for (int y = -margin; y < h + margin; ++y)
        for (int x = -margin; x < w + margin; ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) {
                pgm += static_cast<char>(255);
                continue;
            }
            const float fx = (x + 0.5f) / kEnlarge - 0.5f, fy = (y + 0.5f) / kEnlarge - 0.5f;
            const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
            const float tx = fx - x0, ty = fy - y0;
            const float top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
            const float bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
            const float v = top * (1 - ty) + bottom * ty;
            pgm += static_cast<char>(std::lround(v));
        }
    std::ofstream(path, std::ios::binary) << pgm;
}

// Letters and digits only, lower case, in one run: what OCR reads and what the note says are
// compared without its spacing, line breaks and punctuation. A bar is OCR's reading of a capital
// I without serifs.
std::string Letters(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c == '|')
            out += 'i';
        else if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The note's words, without its colour tags.
std::string Words(const std::string& note) {
    std::string out;
    for (size_t i = 0; i < note.size(); ++i) {
        if (note[i] == '<') {
            i = note.find('>', i);
            if (i == std::string::npos) break;
            continue;
        }
        out += note[i];
    }
    return out;
}

class GlLegibility : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        if (std::system("tesseract --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no tesseract here";
        std::string why;
        window_ =
            OpenTestWindow(why, static_cast<int>(kWideScreen.x), static_cast<int>(kWideScreen.y));
        if (!window_) GTEST_SKIP() << "no GL window here: " << why;
        renderer_ = std::make_unique<engine::GlRenderer>();
        if (const char* dir = std::getenv("RUDIRE_SHOTS_DIR")) kept_ = dir;
    }

    // Where a box of that size (metres) about the point, facing the main camera, is on a frame
    // of that size.
    static Region OnScreen(const engine::Vector3& point, const engine::Vector2& size, int width,
                           int height) {
        const engine::Camera& camera = *engine::Camera::main();
        const engine::Matrix4 m =
            camera.projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
            camera.worldToCameraMatrix();
        const engine::Transform& eye = camera.transform();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) {
                const engine::Vector3 corner =
                    point + eye.right() * (sx * size.x) + eye.up() * (sy * size.y);
                const engine::Vector4 clip = m * engine::Vector4(corner, 1);
                const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
                const float y = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height);
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        const int left = std::clamp(static_cast<int>(x0), 0, width - 1);
        const int top = std::clamp(static_cast<int>(y0), 0, height - 1);
        return {left, top, std::clamp(static_cast<int>(x1), left + 1, width) - left,
                std::clamp(static_cast<int>(y1), top + 1, height) - top};
    }

    // The next frame at that size, as OCR reads a box of that size (metres) about the point.
    std::string Read(const std::string& name, int width, int height, const engine::Vector3& point,
                     const engine::Vector2& size, Ink ink) {
        // The aiming dot off for the shot: wherever she looks it would stand in a line of text.
        engine::GameObject& dot = DC().ScreenMiddleDot->gameObject();
        dot.SetActive(false);
        sim.engine.render = [&](engine::Scene& s) {
            renderer_->Render(s, width, height, sim.engine.qualityLevel());
        };
        Step();
        sim.engine.render = nullptr;
        dot.SetActive(true);
        const std::vector<unsigned char> rgba = renderer_->ReadPixels();
        if (!kept_.empty()) {
            std::string error;
            EXPECT_TRUE(app::SaveScreenshot(kept_ / (name + ".png"), rgba, width, height, error))
                << error;
        }
        const fs::path part = work_ / (name + ".pgm");
        SaveForOcr(part, rgba, width, OnScreen(point, size, width, height), ink);
        if (!kept_.empty())
            fs::copy_file(part, kept_ / part.filename(), fs::copy_options::overwrite_existing);
        return Ocr(part);
    }

    // Read as one block of text.
    static std::string Ocr(const fs::path& image) {
        const std::string command = "tesseract '" + image.string() + "' stdout --psm 6 2>/dev/null";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::array<char, 256> buffer{};
            while (fgets(buffer.data(), buffer.size(), pipe))
                text += buffer.data();
            pclose(pipe);
        }
        return text;
    }

    // The middle of the card the note is written on, its part's one shape.
    static engine::Vector3 CardMiddle(const GiftScript& gift) {
        return gift.NoteTransform->GetChild(0)->position();
    }

    static engine::Vector3 BelowTheNote(const GiftScript& gift) {
        const engine::Transform& note = gift.NoteTxt->transform();
        return note.position() - note.up() * kBelowTheNote;
    }

    // Stands her on the floor this far in front of the object's face, or nearer where furniture
    // stands there, looking at the point.
    void StandBefore(const engine::Transform& object, float distance,
                     const engine::Vector3& lookAt) {
        for (float d = distance; d > kNearest && !StandsOnTheFloor(object, d); d -= kNearer) {
        }
        const engine::Vector3 eye = Rudire().PlayerCam->transform().position();
        const float across = std::hypot(lookAt.x - eye.x, lookAt.z - eye.z);
        Rudire().xValue = glm::degrees(std::atan2(eye.y - lookAt.y, across));
        Rudire().xValueCutsceneValue = Rudire().xValue;
        Step(2);
    }

    // Placed, not walked there: the body is off while it is put down, then the camera follows
    // it over a few frames.
    // The opened gift's note, read back from a picture of that size taken where she stands.
    void ExpectItsNoteReads(const GiftScript& gift, const std::string& name, int width,
                            int height) {
        const std::string words = Letters(Words(gift.NoteTxt->text));
        const std::string read =
            Read(name, width, height, CardMiddle(gift), kNoteSize, Ink::DarkOnAPage);
        EXPECT_NE(Letters(read).find(words), std::string::npos)
            << name << " reads:\n"
            << read << "\nexpected the words of:\n"
            << gift.NoteTxt->text;
    }

    bool StandsOnTheFloor(const engine::Transform& object, float distance) {
        const engine::Vector3 feet = object.position() + object.forward() * distance;
        engine::CharacterBody& body = *Rudire().CC;
        body.SetEnabled(false);
        body.transform().SetPosition({feet.x, 1, feet.z});
        body.transform().SetEulerAngles({0, object.eulerAngles().y + 180, 0});
        body.SetEnabled(true);
        Step(10);
        return body.transform().position().y < kOnTheFloor;
    }

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    fs::path kept_;
    TempFolder work_;
};

TEST_F(GlLegibility, TheFirstNoteReadsAsTheStandingPlayerSeesIt) {
    PlayIntro();
    GiftScript& gift = FirstGift();
    ASSERT_TRUE(gift.NoteTxt);
    StandBefore(gift.transform(), kBeforeTheGift, BelowTheNote(gift));
    ExpectItsNoteReads(gift, "note-1280x720", 1280, 720);
    ExpectItsNoteReads(gift, "note-2400x1080", static_cast<int>(kWideScreen.x),
                       static_cast<int>(kWideScreen.y));
}

// The longest notes: the first room gift's, with the hurry line before its hint.
TEST_F(GlLegibility, TheFirstRoomNoteReadsWithItsHurryLine) {
    PlayIntro();
    GiftScript& gift = *Puzzle().GiftsInOrder.at(0);
    Open(gift);
    ASSERT_TRUE(RunUntil([] { return Hub().PlayerControl; }, 60 * 5));
    ASSERT_TRUE(gift.NoteTxt);
    StandBefore(gift.transform(), kBeforeTheGift, BelowTheNote(gift));
    ExpectItsNoteReads(gift, "room-note", 1280, 720);
}

// After lights out the notes are read by the candle she carries.
TEST_F(GlLegibility, ANoteReadsByCandleLightAfterLightsOut) {
    ReachLightsOut();
    GiftScript& gift = *Puzzle().GiftsInOrder.at(7);
    Open(gift);
    ASSERT_TRUE(RunUntil([] { return Hub().PlayerControl; }, 60 * 5));
    ASSERT_TRUE(gift.NoteTxt);
    StandBefore(gift.transform(), kBeforeTheGift, BelowTheNote(gift));
    ExpectItsNoteReads(gift, "candle-note", 1280, 720);
}

TEST_F(GlLegibility, TheFlashingClockReadsAndFlashesFromInsideItsRoom) {
    PlayIntro();
    RoomScript* room = nullptr;
    for (const engine::Ref<RoomScript>& r : Puzzle().AllRooms)
        if (r->RoomEffectNo == kFlashingClocks) room = r.get();
    ASSERT_TRUE(room && room->TheClock && room->DigitalDisplayTxt);
    const engine::GameObject& shown = room->DigitalTime->gameObject();
    const engine::Vector3 display = room->DigitalDisplayTxt->transform().position();
    ASSERT_TRUE(RunUntil([&] { return shown.activeInHierarchy(); }, 60 * 3));
    StandBefore(*room->TheClock, kBeforeTheClock, display);
    const std::string on = Read("clock-shown", 1280, 720, display, kClockSize, Ink::LitOnADarkFace);
    EXPECT_NE(Letters(on).find("1200"), std::string::npos) << "reads:\n" << on;
    ASSERT_TRUE(RunUntil([&] { return !shown.activeInHierarchy(); }, 60 * 3));
    StandBefore(*room->TheClock, kBeforeTheClock, display);
    const std::string off =
        Read("clock-hidden", 1280, 720, display, kClockSize, Ink::LitOnADarkFace);
    EXPECT_EQ(Letters(off).find("1200"), std::string::npos) << "reads:\n" << off;
}

// A microwave's display, the smallest text in the house, from where she stands before it (the
// display turns as its microwave does).
TEST_F(GlLegibility, AMicrowaveReadsTheTimeFromBeforeIt) {
    PlayIntro();
    RoomScript& room = *Puzzle().AllRooms.at(0);
    ASSERT_TRUE(room.MicrowaveDisplayTxt);
    const engine::Vector3 display = room.MicrowaveDisplayTxt->transform().position();
    StandBefore(room.MicrowaveDisplayTxt->transform(), kBeforeTheMicrowave, display);
    const std::string read =
        Read("microwave", 1280, 720, display, kMicrowaveSize, Ink::LitOnADarkFace);
    EXPECT_NE(Letters(read).find(Letters(Hub().TimeStringNoEnding)), std::string::npos)
        << "reads:\n"
        << read;
}

}  // namespace
}  // namespace rudire::test
