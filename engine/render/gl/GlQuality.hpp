#pragma once

namespace engine {

// What a quality level costs the renderer.
struct GlQuality {
    // Of the window's size, for the 3D picture; canvases always draw at full size.
    float resolutionScale = 1;
    // Per object drawn, the strongest lights at it.
    int maxLights = 8;
    // Mirrors redraw every this many frames.
    int mirrorInterval = 1;
};

// Level 0 is the cheapest; levels past the last known one get the best.
GlQuality QualityFor(int level);

}  // namespace engine
