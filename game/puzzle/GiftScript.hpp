#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class Animator;
class SkinnedMeshRenderer;
class Text;
}  // namespace engine

namespace rudire {

// A gift box with its floating note. "PresentOpenCoroutine" opens it: a right box shows its note
// and moves the chain on, a wrong one ends the night.
class GiftScript : public engine::Cloneable<GiftScript> {
public:
    engine::Ref<engine::Animator> AC;
    int ActiveRoomNo = -1;
    int RoomEffectID = -1;
    int NextClueLocation = -1;
    engine::Ref<engine::SkinnedMeshRenderer> BowString;
    bool StringPull = false;
    float ActiveWeight = 0;
    engine::Ref<engine::Transform> NoteTransform;
    engine::Ref<engine::Text> NoteTxt;
    engine::Vector3 NoteOffset{0, 0, 0};
    engine::Ref<engine::Transform> InitialTag;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

protected:
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence PresentOpenCoroutine();
};

}  // namespace rudire
