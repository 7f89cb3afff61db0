#pragma once
// Render assets shared by scene objects: textures and materials. Assets are not scene objects;
// the content that creates them and the components that use them share them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    // RGBA8, row-major; empty for render targets the renderer fills.
    std::vector<unsigned char> pixels;
    bool renderTarget = false;
};
using TexturePtr = std::shared_ptr<Texture>;

struct Material {
    std::string name;
    std::string shader = "lit";
    Color color = Color::White();
    TexturePtr mainTexture;
    bool transparent = false;
    Color emission = Color::Clear();

    // Everything but the name and the shader, transparency included: a dissolve copies a
    // see-through template onto a material of its own.
    void CopyPropertiesFrom(const Material& other) {
        color = other.color;
        mainTexture = other.mainTexture;
        transparent = other.transparent;
        emission = other.emission;
    }
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
