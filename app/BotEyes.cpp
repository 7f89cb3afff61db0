/*
 * Finds the numbered guest rooms once and keeps references to the props that can betray an oddity.
 * Each Survey adds what shows at that moment to the room's seen flags, and RoomShowing answers
 * from those flags alone, so it needs at least one Survey before it. Gifts, notes and the closet
 * are looked up in the scene afresh on each call. Rooms are numbered from zero here, one less than
 * in their scene names.
 */
#include "app/BotEyes.hpp"

#include "app/BotLegs.hpp"

#include <limits>
#include <utility>

#include "content/GuestRoom.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/Layers.hpp"
#include "game/core/TimeScript.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/world/ClosetDoorScript.hpp"

namespace rudire::app {

namespace {

using engine::GameObject;
using engine::Vector3;
using Layout = content::GuestRoomLayout;

// A note floats a hand's width over its gift.
constexpr float kNoteReach = 1.0f;
// A frozen clock reads noon, which no night ever reaches.
constexpr std::string_view kFrozenClock[] = {"12:00 PM", "12:00"};

// What a riddle says that gives its oddity away, as a reader would take it.
constexpr std::pair<std::string_view, Oddity> kRiddleWords[] = {
    {"unmade", Oddity::UnmadeBed},
    {"dark outside", Oddity::OpenBlinds},
    {"missing legs", Oddity::MissingChairs},
    {"both ends", Oddity::LitCandle},
    {"track of time", Oddity::FlashingClocks},
    {"bad luck", Oddity::BrokenMirror},
    {"Signal", Oddity::TvStatic},
    {"Unheated", Oddity::MissingMicrowave},
    {"second box", Oddity::SecondBox},
    {"Vitamin C", Oddity::Oranges},
    {"best thing since", Oddity::Bread},
};

// The first exact match wins. Null leaves the room's reference empty, and the checks in Survey
// treat an empty one as nothing seen.
GameObject* Descendant(const GameObject& root, std::string_view name) {
    for (engine::Transform* t : root.GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject().name == name) return &t->gameObject();
    return nullptr;
}

engine::SkinnedMeshRenderer* SkinOf(const GameObject& root, std::string_view name) {
    GameObject* go = Descendant(root, name);
    return go ? go->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
}

bool Shown(const engine::Ref<GameObject>& go) {
    return go && go->activeInHierarchy();
}

// Only a shape pulled almost fully counts; a weight of 50, or no skin at all, is not an oddity.
bool Pulled(const engine::Ref<engine::SkinnedMeshRenderer>& skin) {
    return skin && skin->GetBlendShapeWeight(0) > 99;
}

// ClosedGiftIn takes this as the sign that a gift still waits: active, and in the interactable
// layer.
bool Interactable(const GameObject& go) {
    return go.activeInHierarchy() && go.layer == layers::kInteractable;
}

}  // namespace

// The first entry in table order whose words occur in the hint decides. Letter case matters:
// "Unheated" is found, "unheated" is not.
std::optional<Oddity> OddityOfHint(std::string_view hint) {
    for (const auto& [words, oddity] : kRiddleWords)
        if (hint.find(words) != std::string_view::npos) return oddity;
    return std::nullopt;
}

// In a "bc" d the marks stand at 2 and 5, so two characters from 3 on are taken: bc. An empty pair
// gives an empty string, not nullopt.
std::optional<std::string> QuotedHint(std::string_view note) {
    const size_t open = note.find('"');
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = note.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(note.substr(open + 1, close - open - 1));
}

BotEyes::BotEyes(engine::Scene& scene) : scene_(scene) {
    // Names count from 1 and the first gap ends the search, so a room after a missing number would
    // not be found. "Guest Room 1" becomes index 0.
    for (int i = 1;; ++i) {
        GameObject* root = scene.Find("Guest Room " + std::to_string(i));
        if (!root) break;
        Room room;
        room.root = root;
        room.chairs = Descendant(*root, "Chairs");
        room.candle = Descendant(*root, "Candle");
        room.glass = Descendant(*root, "BrokenGlass");
        room.tvStatic = Descendant(*root, "Static");
        room.microwave = Descendant(*root, "Microwave");
        room.box = Descendant(*root, "SecondBox");
        room.oranges = Descendant(*root, "Oranges");
        room.bread = Descendant(*root, "Bread");
        room.blanket = SkinOf(*root, "Blanket");
        room.blinds = SkinOf(*root, "Blinds");
        rooms_.push_back(std::move(room));
    }
}

void BotEyes::Survey() {
    for (Room& room : rooms_)
        Survey(room);
    SurveyClocks();
}

void BotEyes::Survey(Room& room) {
    // Flags are only ever set here, never cleared, so a prop that has changed back since still
    // counts.
    auto see = [&room](Oddity oddity, bool shown) {
        if (shown) room.seen[static_cast<size_t>(oddity)] = true;
    };
    see(Oddity::UnmadeBed, Pulled(room.blanket));
    see(Oddity::OpenBlinds, Pulled(room.blinds));
    // A missing prop must exist and be inactive. A room where it was never found gives no
    // evidence, otherwise every such room would seem to lack its chairs.
    see(Oddity::MissingChairs, room.chairs && !room.chairs->activeInHierarchy());
    see(Oddity::LitCandle, Shown(room.candle));
    see(Oddity::BrokenMirror, Shown(room.glass));
    see(Oddity::TvStatic, Shown(room.tvStatic));
    see(Oddity::MissingMicrowave, room.microwave && !room.microwave->activeInHierarchy());
    see(Oddity::SecondBox, Shown(room.box));
    see(Oddity::Oranges, Shown(room.oranges));
    see(Oddity::Bread, Shown(room.bread));
}

// The displays float over the rooms' clocks; a frozen one gives its room away.
void BotEyes::SurveyClocks() {
    for (const engine::Text* text : scene_.FindObjectsOfType<engine::Text>()) {
        // TimeScript marks the clock displays among all the texts in the scene.
        if (!text->gameObject().GetComponent<TimeScript>()) continue;
        bool frozen = false;
        // The whole reading has to match, so "12:00 AM" is not taken for a frozen clock.
        for (std::string_view reading : kFrozenClock)
            frozen |= text->text == reading;
        if (!frozen) continue;
        const Vector3 at = text->transform().position();
        for (int r = 0; r < roomCount(); ++r)
            if (InRoom(r, at)) rooms_[r].seen[static_cast<size_t>(Oddity::FlashingClocks)] = true;
    }
}

// A room seen with the oddity wins at once. Failing that, the answer comes by elimination: if ten
// of eleven rooms have shown something and one nothing, that one is returned. With two blank rooms
// it would be a guess, so the result is none.
std::optional<int> BotEyes::RoomShowing(Oddity oddity) const {
    const auto index = static_cast<size_t>(oddity);
    std::optional<int> unknown;
    int unknownRooms = 0;
    for (int r = 0; r < roomCount(); ++r) {
        if (rooms_[r].seen[index]) return r;
        bool any = false;
        // Any oddity at all makes a room known, not just the one asked for.
        for (bool seen : rooms_[r].seen)
            any |= seen;
        if (!any) {
            unknown = r;
            ++unknownRooms;
        }
    }
    return unknownRooms == 1 ? unknown : std::nullopt;
}

// Tested in the room's own space, where x runs to both sides of the middle and z inward from 0.
// Height is ignored. The bounds are strict, so a point exactly on a wall's line lies outside.
bool BotEyes::InRoom(int room, const Vector3& world) const {
    const Vector3 local = rooms_[room].root->transform().InverseTransformPoint(world);
    constexpr float halfWidth = Layout::kWidth / 2;
    return local.x > -halfWidth && local.x < halfWidth && local.z > 0 && local.z < Layout::kDepth;
}

Vector3 BotEyes::RoomPoint(int room, const Vector3& local) const {
    return rooms_[room].root->transform().TransformPoint(local);
}

std::vector<GameObject*> BotEyes::Gifts() const {
    std::vector<GameObject*> gifts;
    for (GiftScript* gift : scene_.FindObjectsOfType<GiftScript>())
        gifts.push_back(&gift->gameObject());
    return gifts;
}

GameObject* BotEyes::ClosedGiftIn(int room) const {
    for (GameObject* gift : Gifts())
        if (Interactable(*gift) && InRoom(room, gift->transform().position())) return gift;
    return nullptr;
}

// Measured with FlatDistance and among active gifts only, open or closed. Null when there is none.
GameObject* BotEyes::GiftNear(const Vector3& point) const {
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (GameObject* gift : Gifts()) {
        const float d = FlatDistance(gift->transform().position(), point);
        if (gift->activeInHierarchy() && d < best) {
            best = d;
            nearest = gift;
        }
    }
    return nearest;
}

std::optional<std::string> BotEyes::NoteOver(const GameObject& gift) const {
    const engine::Text* nearest = nullptr;
    float best = kNoteReach;
    for (const engine::Text* text : scene_.FindObjectsOfType<engine::Text>()) {
        // A clock display or an empty text close to the gift would otherwise be taken for its
        // note.
        if (text->gameObject().GetComponent<TimeScript>() || text->text.empty()) continue;
        const float d = glm::length(text->transform().position() - gift.transform().position());
        if (d < best) {
            best = d;
            nearest = text;
        }
    }
    if (!nearest) return std::nullopt;
    return nearest->text;
}

GameObject* BotEyes::Closet() const {
    auto* closet = scene_.FindObjectOfType<ClosetDoorScript>();
    return closet ? &closet->gameObject() : nullptr;
}

}  // namespace rudire::app
