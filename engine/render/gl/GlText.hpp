#pragma once
// Text widgets as textures: SDL2_ttf glyphs in DejaVu Sans (the oblique face for italics), the
// <color=...> spans each in their colour, words wrapped to the widget's width.
#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ui/Widgets.hpp"

namespace engine {

// Lines are aligned inside the image as the widget asks; its size is in pixels.
struct GlTextImage {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
};

class GlText {
public:
    // Without the fonts there is no text on screen, and the log says why once.
    GlText();
    ~GlText();
    GlText(const GlText&) = delete;
    GlText& operator=(const GlText&) = delete;

    // The widget's text at pixelScale pixels per unit of its font size, in lines at most
    // maxWidth pixels wide, its colour tags resolved with the canvas's names; nullptr for empty
    // text. The image's alpha is relative to the widget's own colour, which the caller applies
    // as a tint.
    const GlTextImage* Render(const Text& text, float pixelScale, int maxWidth,
                              const ColorNames& names);

    // Frees the images no Render asked for since the last call: typed lines change every frame.
    void EndFrame();

private:
    struct Entry {
        GlTextImage image;
        bool used = true;
    };
    TTF_Font* Font(bool italic, int pixels);
    GlTextImage Compose(const std::vector<TextSpan>& spans, bool centered, TTF_Font& font,
                        int maxWidth);

    bool ready_ = false;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> images_;
};

}  // namespace engine
