/*
 * Turns a text widget into a GL texture and keeps it for as long as frames keep asking for it. A
 * request is reduced to a string key of all that shapes the picture; on a miss the coloured spans
 * are broken into lines, drawn word by word onto an SDL surface and uploaded. Fonts are opened on
 * first use and kept until destruction. Rendering, ending a frame and destruction all make GL
 * calls, so the context must be current for them. EndFrame belongs after the frame's Render calls,
 * as it drops whatever they left unmarked.
 */
#include "engine/render/gl/GlText.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Application.hpp"

namespace engine {

namespace {

constexpr const char* kRegularFace = RUDIRE_FONT_DIR "/DejaVuSans.ttf";
constexpr const char* kItalicFace = RUDIRE_FONT_DIR "/DejaVuSans-Oblique.ttf";

bool Italic(FontStyle s) {
    return s == FontStyle::Italic || s == FontStyle::BoldAndItalic;
}
bool Bold(FontStyle s) {
    return s == FontStyle::Bold || s == FontStyle::BoldAndItalic;
}
// Only the horizontal part of the anchor matters here; the vertical part changes neither the image
// nor its key.
bool Centered(TextAnchor a) {
    return a != TextAnchor::UpperLeft && a != TextAnchor::MiddleLeft;
}

// A word (with the spaces after it) in one colour, placed on its line.
struct Piece {
    std::string text;
    SDL_Color color;
    // Counted from the line's left edge, before any centring indent.
    int x;
};
struct Line {
    std::vector<Piece> pieces;
    // Includes the spaces after the last word.
    int width = 0;
};

// Clamping comes first because a channel above 1 would wrap round in a byte: 1.2 gives 306, which
// would be stored as 50. 0.5 gives 127.5 and rounds to 128.
SDL_Color ToSdl(const Color& c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

int TextWidth(TTF_Font& font, const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(&font, s.c_str(), &w, &h);
    return w;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Splits the spans into words and fills lines no wider than maxWidth; a word wider than that
// gets a line of its own.
std::vector<Line> LayOut(const std::vector<TextSpan>& spans, TTF_Font& font, int maxWidth) {
    // One line exists from the start, so lines.back() is valid even before the first word.
    std::vector<Line> lines(1);
    auto place = [&](const std::string& word, SDL_Color color) {
        // The word is measured without its trailing spaces: at maxWidth 100 and a line of 70, a
        // word of 28 plus a space of 7 still fits, since 98 counts and not 105. An empty line
        // takes any word, else a too wide one would leave a blank line above it.
        if (lines.back().width > 0 &&
            lines.back().width + TextWidth(font, TrimRight(word)) > maxWidth) {
            lines.emplace_back();
        }
        Line& line = lines.back();
        // The piece takes the line's width as its x before that width grows by the word.
        line.pieces.push_back({word, color, line.width});
        line.width += TextWidth(font, word);
    };
    for (const TextSpan& span : spans) {
        const SDL_Color color = ToSdl(span.color);
        std::string word;
        // Going byte by byte cannot cut a character: the bytes of a multibyte UTF-8 character are
        // all above the ASCII range, so none equals a space or a newline.
        for (char c : span.text) {
            if (c == '\n') {
                if (!word.empty()) place(word, color);
                word.clear();
                lines.emplace_back();
                continue;
            }
            // A word ends where a non-space follows a space, so "a  b" gives "a  " and "b", and
            // leading spaces become a piece of their own.
            if (c != ' ' && !word.empty() && word.back() == ' ') {
                place(word, color);
                word.clear();
            }
            word += c;
        }
        if (!word.empty()) place(word, color);
    }
    return lines;
}

void Blit(SDL_Surface& target, TTF_Font& font, const Piece& piece, int x, int y) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(&font, piece.text.c_str(), piece.color);
    if (!glyphs) return;
    // Copies colour and alpha as they are. Blending would mix the glyphs into the transparent
    // black below, and white at half alpha would land as mid grey.
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
    SDL_Rect at{x, y, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, &target, &at);
    SDL_FreeSurface(glyphs);
}

// Expects four bytes per pixel in R, G, B, A order. The caller owns the returned texture, which is
// left bound.
GLuint UploadSurface(SDL_Surface& surface) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts the row length in pixels and SDL the pitch in bytes: a pitch of 416 means rows of
    // 104, even if only 100 are used.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface.pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface.w, surface.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 surface.pixels);
    // This is context state, so left set it would skew later uploads of other widths.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Text in the house is seen smaller than it is drawn: without the smaller levels its strokes
    // break up into specks.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

GlText::GlText() {
    if (TTF_Init() != 0) {
        Debug::LogError(std::string("No text: the font library does not start: ") + TTF_GetError());
        return;
    }
    ready_ = true;
}

GlText::~GlText() {
    for (auto& [key, entry] : images_)
        glDeleteTextures(1, &entry.image.texture);
    // Without a started library Render returns before opening a font, so there is nothing to close
    // and no TTF_Init to balance. Fonts must be closed before TTF_Quit.
    if (!ready_) return;
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

// A failed open stays in the map as nullptr, so it is not tried again. Bold is not part of the
// key: bold and normal text share one font object.
TTF_Font* GlText::Font(bool italic, int pixels) {
    auto [it, made] = fonts_.try_emplace({italic, pixels}, nullptr);
    if (made) {
        const char* face = italic ? kItalicFace : kRegularFace;
        it->second = TTF_OpenFont(face, pixels);
        // Once per face and size, so a missing font does not flood the log.
        if (!it->second) Debug::LogError(std::string("No text: cannot open ") + face);
    }
    return it->second;
}

const GlTextImage* GlText::Render(const Text& text, float pixelScale, int maxWidth,
                                  const ColorNames& names) {
    if (!ready_ || text.text.empty()) return nullptr;
    const int pixels = std::max(1, static_cast<int>(std::lround(text.fontSize * pixelScale)));
    // Spans carry alpha relative to the widget's, so fading the widget needs no new image.
    const std::vector<TextSpan> spans =
        ParseRichText(text.text, {text.color.r, text.color.g, text.color.b, 1}, names);
    // For 36 pixels, normal style, left aligned, 400 wide and a white "Hi", the key is
    // "36,0,0,400", then the span's text and "255,255,255,255", set off by control characters.
    std::string key = std::to_string(pixels) + ',' +
                      std::to_string(static_cast<int>(text.fontStyle)) + ',' +
                      std::to_string(Centered(text.alignment)) + ',' + std::to_string(maxWidth);
    for (const TextSpan& span : spans) {
        const SDL_Color c = ToSdl(span.color);
        key += '\x1f' + span.text + '\x1e' + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' +
               std::to_string(c.b) + ',' + std::to_string(c.a);
    }
    auto it = images_.find(key);
    if (it == images_.end()) {
        TTF_Font* font = Font(Italic(text.fontStyle), pixels);
        if (!font) return nullptr;
        // Set before each composition because the shared font keeps the style of its last user,
        // and before layout because bold changes the measured widths.
        TTF_SetFontStyle(font, Bold(text.fontStyle) ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        it = images_.emplace(key, Entry{Compose(spans, Centered(text.alignment), *font, maxWidth)})
                 .first;
    }
    it->second.used = true;
    // A failed composition is cached with texture 0 and reported as nullptr. The pointer outlives
    // later insertions, since unordered_map does not move its elements; it ends when EndFrame
    // erases the entry.
    return it->second.image.texture ? &it->second.image : nullptr;
}

GlTextImage GlText::Compose(const std::vector<TextSpan>& spans, bool centered, TTF_Font& font,
                            int maxWidth) {
    const std::vector<Line> lines = LayOut(spans, font, std::max(maxWidth, 1));
    // At least one pixel, as a text of newlines alone has lines of zero width.
    int width = 1;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    const int skip = TTF_FontLineSkip(&font);
    const int height = std::max(1, skip * static_cast<int>(lines.size()));
    // RGBA32 means R, G, B, A in memory on either byte order, which is what the upload reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    SDL_FillRect(surface, nullptr, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line of 120 in an image of 200 starts at 40.
        const int indent = centered ? (width - lines[i].width) / 2 : 0;
        for (const Piece& piece : lines[i].pieces)
            Blit(*surface, font, piece, indent + piece.x, static_cast<int>(i) * skip);
    }
    GlTextImage image{UploadSurface(*surface), width, height};
    SDL_FreeSurface(surface);
    return image;
}

// Clears each mark as it passes, so an image goes at the second call after its last Render. A new
// entry starts out marked and survives the first.
void GlText::EndFrame() {
    for (auto it = images_.begin(); it != images_.end();) {
        if (!it->second.used) {
            glDeleteTextures(1, &it->second.image.texture);
            it = images_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine
