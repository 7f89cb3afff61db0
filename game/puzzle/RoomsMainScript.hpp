/*
 * Holds the state in which one night's puzzle is built. Start gives the rooms their effects once,
 * then SetClueOrder and SetClueList write and walk chains of notes, and a rejected chain goes
 * through the failsafe sequence to the next try.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {
class AnimatorOverride;
}

namespace rudire {

class RoomScript;
class GiftScript;

// The puzzle of a night: which room shows which oddity, and the chain of notes through them.
class RoomsMainScript : public engine::Cloneable<RoomsMainScript> {
public:
    std::vector<engine::Ref<RoomScript>> AllRooms;
    engine::Ref<GiftScript> InitialClue;
    engine::Ref<engine::GameObject> PresentTemplate;
    // Indexed by room, with its effect as the value: 4, 0 means room 0 shows effect 4 and room 1
    // shows effect 0.
    std::vector<int> RoomObjectAssignments;
    std::vector<engine::TexturePtr> StaticTextures;
    std::vector<std::string> NoteDescriptions;
    std::vector<int> ClueListRaw;
    // The walk ends this with the closing hint, 11, so a full chain has 12 entries.
    std::vector<int> OrderedClueList;
    std::vector<engine::Ref<GiftScript>> GiftsInOrder;
    engine::Color ClueColor;
    int BoxesOpened = 0;
    int CalculationsAttempts = 0;
    engine::Ref<engine::GameObject> HidingDaduzoTemplate;
    std::shared_ptr<engine::AnimatorOverride> DaduzoRightOverride;

    void Start() override;
    void SetNoteDescriptions();
    void RoomStatusSet();
    void SetClueList();

protected:
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence SetClueOrder();
    engine::Sequence FailsafeThatProbablyDoesNotWork();
};

}  // namespace rudire
