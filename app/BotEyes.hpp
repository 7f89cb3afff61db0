#pragma once
// What the autoplay bot sees of the house: the rooms' oddities, the gifts standing in them, the
// notes floating over the gifts, and the closet.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "game/puzzle/PuzzleVocabulary.hpp"

namespace engine {
class Scene;
class SkinnedMeshRenderer;
}  // namespace engine

namespace rudire::app {

// The oddities a guest room can show, in the order of the riddles that name them.
using Oddity = puzzle::Effect;
inline constexpr int kOddities = puzzle::EffectCount;

// The oddity a riddle points at; none for a text that is no riddle.
std::optional<Oddity> OddityOfHint(std::string_view hint);
// The text between the first pair of double quote marks; none without a pair.
std::optional<std::string> QuotedHint(std::string_view note);

class BotEyes {
public:
    explicit BotEyes(engine::Scene& scene);

    // Looks into every room once more; an oddity seen once is remembered, since clocks blink
    // and lights out takes the candle away.
    void Survey();

    int roomCount() const { return static_cast<int>(rooms_.size()); }
    // The room seen to show the oddity, or the only room left when every other one is known.
    std::optional<int> RoomShowing(Oddity oddity) const;
    bool InRoom(int room, const engine::Vector3& world) const;
    // A point given in the room's own floor plan, in the world.
    engine::Vector3 RoomPoint(int room, const engine::Vector3& local) const;

    // The gift in the room that still waits to be opened.
    engine::GameObject* ClosedGiftIn(int room) const;
    // The gift nearest to the point.
    engine::GameObject* GiftNear(const engine::Vector3& point) const;
    // The text of the note floating over the gift, if one is shown.
    std::optional<std::string> NoteOver(const engine::GameObject& gift) const;
    engine::GameObject* Closet() const;

private:
    struct Room {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::GameObject> chairs, candle, glass, tvStatic, microwave, box, oranges,
            bread;
        engine::Ref<engine::SkinnedMeshRenderer> blanket, blinds;
        std::array<bool, kOddities> seen{};
    };

    void Survey(Room& room);
    void SurveyClocks();
    std::vector<engine::GameObject*> Gifts() const;

    engine::Scene& scene_;
    std::vector<Room> rooms_;
};

}  // namespace rudire::app
