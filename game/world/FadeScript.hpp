#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {
class Renderer;
}

namespace rudire {

// Dissolves its object: after a delay it swaps every renderer's material for a see-through copy
// of the hub's templates and fades them out. Added at run time; starts on its own.
class FadeScript final : public engine::Cloneable<FadeScript> {
public:
    std::vector<engine::Ref<engine::Renderer>> AllRends;
    std::vector<engine::MaterialPtr> NewMats;
    float FadeValue = 1;
    float CountdownTimer = 0;
    bool FadeActive = false;

    void Start() override;
    void FixedUpdate() override;

protected:
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence FadeTimer();
};

}  // namespace rudire
