#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {

// What mesh and skinned-mesh renderers share: the materials they draw with.
class Renderer : public Component {
public:
    Renderer() = default;
    // A copy shares the original's materials but owns none of them yet.
    Renderer(const Renderer& other);

    // As assigned, one per triangle list; the assets may be shared with other renderers.
    std::vector<MaterialPtr> sharedMaterials;

    // The first material, or none.
    MaterialPtr sharedMaterial() const;
    // material() will copy it before handing it out.
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own copy of the first material, made on first access so that changing it
    // leaves the shared asset and every other renderer alone. None without materials.
    MaterialPtr material();
    // Hands the material to this renderer: material() gives it back as it is, uncopied.
    void SetMaterial(MaterialPtr m);

private:
    void SetFirst(MaterialPtr m);
    MaterialPtr own_;
};

}  // namespace engine
