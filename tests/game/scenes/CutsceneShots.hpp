#pragma once
// Every camera step of the night's sequences as a table of shots, and a fixture that plays the
// night through each sequence on the real main scene and looks at each shot as the player sees
// it: is the step's subject in the picture, not behind a wall, a ceiling, a door or the
// dialogue box, and, where the shot is on a face, is the whole head in frame.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "tests/game/scenes/NightFixture.hpp"

namespace rudire::test {

enum class Night { Intro, IntroSkip, LightsOut, Ending, Caught, TimeOver };
inline constexpr Night kNights[] = {Night::Intro,  Night::IntroSkip, Night::LightsOut,
                                    Night::Ending, Night::Caught,    Night::TimeOver};
const char* NightName(Night night);

// Where the camera is for the shot.
enum class Mount {
    // The camera target put at `at`, or gliding there.
    Fixed,
    // The target a child of Rudire at her eye point, pitched `pitch` degrees from her facing.
    RudiresEyes,
    // The target put at her eye point, free of her.
    AtHerEyes,
    // The target the intruder's camera latch.
    IntrudersLatch,
    // No target: the player's own camera once control is back.
    Play,
};

enum class Subject {
    RudiresHead,
    IntrudersHead,
    // His head once the front door has opened, the door before.
    FrontDoorThenIntruder,
    FirstGift,
    // The opened first gift's note card, risen out of the box.
    FirstNote,
    ArmsHand,
    GuestBook,
    ClosetDoor,
    HeldCandle,
};

struct Shot {
    const char* name;
    Night night;
    Mount mount;
    engine::Vector3 at;
    float pitch;
    Subject subject;
    // On a face: the whole head must be in frame.
    bool face;
    // A fixed shot whose target is put here first, then moved or glided to `at`.
    std::optional<engine::Vector3> glidesFrom = std::nullopt;
};

// What one look at a shot found; empty `fault` when it showed its subject.
struct Look {
    long frame = 0;
    std::string fault;
};

class CutsceneShots : public NightFixture {
protected:
    // Plays the night up to and through the sequence, looking at each of its shots.
    void Play(Night night);
    // The looks at the table's row, in frame order.
    const std::vector<Look>& Looks(size_t row) const { return looks_.at(row); }

    static const std::vector<Shot>& Table();

    // Called after every look at a row, with the frame as drawn (for a shot that never came to
    // rest, one frame on); a picture taker may override it.
    virtual void Looked(size_t /*row*/, const Look& /*look*/) {}

private:
    bool Holds(const Shot& shot) const;
    bool Settled(const Shot& shot) const;
    bool LineStands() const;
    void Watch(Night night);
    Look Judge(const Shot& shot);
    void Commit(size_t row, const Look& look);
    // The look kept for the current shot until it comes to rest or ends, whichever is first.
    void CommitPending();

    void PlayIntroSkip();
    void PlayEnding();
    void PlayCaught();
    void PlayTimeOver();

    std::vector<std::vector<Look>> looks_ = std::vector<std::vector<Look>>(Table().size());
    // The row being shown, and whether it has been looked at since its line last changed.
    long current_ = -1;
    bool lookedAtSettle_ = false;
    std::optional<Look> pending_;
    bool lineLooked_ = false;
    bool wasPlaying_ = false;
    long shotStart_ = 0;
};

}  // namespace rudire::test
