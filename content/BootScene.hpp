#pragma once

namespace engine {
class Scene;
}

namespace rudire::content {

// Build index 0: only the loader, which brings up the advertising and loads the main scene.
void BuildBootScene(engine::Scene& scene);

}  // namespace rudire::content
