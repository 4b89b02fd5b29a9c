#pragma once
// Fonts and rendered strings for the renderer. The font is the content's own
// when a text names one that exists, otherwise the system's DejaVu Sans Bold.
// Rendered strings are white (the renderer tints them) and are dropped after a
// few frames unused, so changing texts do not pile up.

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace vroomly::player {

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    struct Rendered {
        SDL_Texture* texture = nullptr;  // null when there is no font or nothing to draw
        int width = 0, height = 0;
    };
    // `fontFile` may be empty; `wrapWidth` 0 means one line per '\n'.
    // The texture stays valid until endFrame() drops it.
    Rendered render(SDL_Renderer* renderer, const std::string& text, int pixelSize, const std::string& fontFile = {},
                    int wrapWidth = 0);
    // The size of `text` set at `pixelSize`, one line per '\n'; zero without a font.
    SDL_Point measure(const std::string& text, int pixelSize, const std::string& fontFile = {});
    // Drops strings that have not been drawn for a while.
    void endFrame();

    // The system font's file, found once; empty when none is installed.
    static const std::string& systemFontFile();

private:
    TTF_Font* font(const std::string& file, int pixelSize);
    struct Entry {
        Rendered rendered;
        unsigned long lastUsed = 0;
    };
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    std::map<std::tuple<std::string, int, std::string, int>, Entry> _texts;
    unsigned long _frame = 0;
    bool _ttf = false;
};

// While it lives, texts take the size their letters have on screen (with no system font, and in
// headless runs, they keep the engine's estimate). The window and the page each hold one.
class TextMeasurer {
public:
    // Finds a text's font through `resolve`, as the renderer does; null when there is no system font.
    static std::unique_ptr<TextMeasurer> install(std::function<std::string(const std::string&)> resolve);
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

private:
    TextMeasurer() = default;
    FontCache _fonts;
};

}  // namespace vroomly::player
