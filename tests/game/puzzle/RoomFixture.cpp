/*
 * Builds a scene with a row of guest rooms, ready to play, and lets tests move Rudire about in it.
 * BuildRooms hands the hub fixture's Build a callback that makes her body, the hiding template,
 * the rooms and the disabled puzzle component, in that order, and ends with the caller's own
 * additions. Play then starts and one frame is stepped, so the rooms are set up on return. InRoom
 * and PlaceRudire work on that result.
 */
#include "tests/game/puzzle/RoomFixture.hpp"

#include <utility>

#include "content/GuestRoom.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/render/Animator.hpp"

namespace rudire::test {

namespace {

// Poses nothing: a trigger set on the animator stays set for the test to see.
class StillSet final : public engine::AnimationSet {
public:
    void Pose(engine::AnimatorPose&, float) override {}
};

}  // namespace

void RoomFixture::BuildRooms(int count, std::function<void(engine::Scene&)> more) {
    // A test may build again, and pointers from an earlier scene must not stay in the list.
    rooms_.clear();
    darkMirror_ = std::make_shared<engine::Material>();
    darkMirror_->name = "DarkMirror";
    darkMirror_->color = engine::Color::Black();
    hidingOverride_ = std::make_shared<engine::AnimatorOverride>(std::make_shared<StillSet>());
    Build([this, count, more = std::move(more)](engine::Scene& s) {
        hub_->DarkMirrorMat = darkMirror_;
        auto& body = rig_->AddComponent<engine::CharacterBody>();
        body.radius = 0.3f;
        controller_ = &rig_->AddComponent<ControllerMK>();
        controller_->SetEnabled(false);
        rig_->transform().SetPosition(kCorridor + engine::Vector3{0, 1, 0});

        hidingTemplate_ = &s.CreateObject("HidingDaduzo");
        hidingTemplate_->AddComponent<engine::Animator>();
        hidingTemplate_->SetActive(false);

        for (int i = 0; i < count; ++i)
            rooms_.push_back(&content::BuildGuestRoom(s, i, {kRoomSpacing * i, 0, 0}, 0));

        rms_ = &s.CreateObject("RoomsMain").AddComponent<RoomsMainScript>();
        rms_->SetEnabled(false);
        rms_->StaticTextures = content::MakeStaticTextures();
        rms_->HidingDaduzoTemplate = hidingTemplate_;
        rms_->DaduzoRightOverride = hidingOverride_;
        for (RoomScript* r : rooms_)
            rms_->AllRooms.emplace_back(r);
        // Comes last so that the callback can use rooms_ and rms_, yet before StartPlay, so that
        // fields such as RoomEffectNo are set ahead of the rooms' first frame.
        if (more) more(s);
    });
    hub().RMS = rms_;
    StartPlay();
    sim->Step();
}

engine::Vector3 RoomFixture::InRoom(int roomIndex, engine::Vector3 local) const {
    return room(roomIndex).transform().TransformPoint(local);
}

void RoomFixture::PlaceRudire(int roomIndex, engine::Vector3 local) {
    // The capsule is centred on her object, 2 high.
    rig_->transform().SetPosition(InRoom(roomIndex, local) + engine::Vector3{0, 1, 0});
    sim->Step();
}

}  // namespace rudire::test
