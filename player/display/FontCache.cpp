/*
 * Renders and measures text with SDL_ttf, keeping opened fonts and finished textures. render()
 * looks for a finished texture first, then gets a font through font(), which falls back to a
 * system file that is searched for once. endFrame() ages the textures, so it has to run once per
 * frame; fonts stay open until the cache is destroyed. TextMeasurer puts measure() behind the
 * engine's text sizes for as long as it lives.
 */
#include "FontCache.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "axle/ui/Text.h"

extern char** environ;

namespace vroomly::player {
namespace {

// Counted in endFrame() calls: about 2 s at 60 frames a second.
constexpr unsigned long kKeepFrames = 120;
constexpr const char* kDebianFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Runs fc-match (no shell) and returns the file it names.
std::string askFontconfig() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // argv takes pointers to writable characters, hence local arrays instead of string literals.
    char program[] = "fc-match";
    char format[] = "--format=%{file}";
    char pattern[] = "DejaVu Sans:bold";
    char* argv[] = {program, format, pattern, nullptr};
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before the loop: while it is open, read() would wait
    // for more data and never report the end.
    close(pipeFds[1]);
    std::string out;
    char buffer[512];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    if (spawned == 0) {
        int status = 0;
        // Also reaps the child, which would otherwise stay behind as a zombie.
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    }
    return out;
}

}  // namespace

const std::string& FontCache::systemFontFile() {
    static const std::string file = [] {
        std::error_code ec;
        std::string found = askFontconfig();
        // The error_code overload reports a bad path as false instead of throwing.
        if (!found.empty() && std::filesystem::is_regular_file(found, ec)) return found;
        if (std::filesystem::is_regular_file(kDebianFont, ec)) return std::string(kDebianFont);
        return std::string();
    }();
    return file;
}

// TTF_Init and TTF_Quit count: each cache holds the library for its own fonts.
FontCache::FontCache() { _ttf = TTF_Init() == 0; }

FontCache::~FontCache() {
    // Destroying an SDL renderer frees its textures too, so the cache has to go before the
    // renderer it drew with.
    for (auto& [key, entry] : _texts)
        if (entry.rendered.texture) SDL_DestroyTexture(entry.rendered.texture);
    for (auto& [key, f] : _fonts)
        if (f) TTF_CloseFont(f);
    if (_ttf) TTF_Quit();
}

TTF_Font* FontCache::font(const std::string& file, int pixelSize) {
    auto key = std::make_pair(file, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f && !systemFontFile().empty()) f = TTF_OpenFont(systemFontFile().c_str(), pixelSize);
    // The result is stored under the requested name even when it is the fallback or null, so a bad
    // file is not opened again. Each entry has its own handle, which the destructor closes.
    _fonts[key] = f;
    return f;
}

FontCache::Rendered FontCache::render(SDL_Renderer* renderer, const std::string& text, int pixelSize,
                                      const std::string& fontFile, int wrapWidth) {
    if (!_ttf || text.empty() || pixelSize <= 0) return {};
    // The renderer is not part of the key, and a texture works only with the renderer that made
    // it, so one cache must serve one renderer.
    auto key = std::make_tuple(text, pixelSize, fontFile, wrapWidth);
    if (auto it = _texts.find(key); it != _texts.end()) {
        it->second.lastUsed = _frame;
        return it->second.rendered;
    }
    Entry entry;
    entry.lastUsed = _frame;
    if (TTF_Font* f = font(fontFile, pixelSize)) {
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
        if (surface) {
            entry.rendered.texture = SDL_CreateTextureFromSurface(renderer, surface);
            entry.rendered.width = surface->w;
            entry.rendered.height = surface->h;
            if (entry.rendered.texture) SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surface);
        }
    }
    // Failures are stored as well, with a null texture, so a text that cannot be rendered is not
    // tried again while it keeps being asked for.
    _texts.emplace(key, entry);
    return entry.rendered;
}

// Splits at '\n' itself because TTF_SizeUTF8 sizes a single line. The width is that of the widest
// line, and each line adds one line skip, empty ones included: "ab\n" is two lines high.
SDL_Point FontCache::measure(const std::string& text, int pixelSize, const std::string& fontFile) {
    TTF_Font* f = _ttf && pixelSize > 0 ? font(fontFile, pixelSize) : nullptr;
    if (!f) return {0, 0};
    SDL_Point size{0, 0};
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
        size.x = std::max(size.x, w);
        size.y += TTF_FontLineSkip(f);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return size;
}

void FontCache::endFrame() {
    ++_frame;
    for (auto it = _texts.begin(); it != _texts.end();) {
        // A text last used in frame 10 goes when _frame reaches 131, the first value where the
        // difference is above 120.
        if (_frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

std::unique_ptr<TextMeasurer> TextMeasurer::install(std::function<std::string(const std::string&)> resolve) {
    if (FontCache::systemFontFile().empty()) return nullptr;
    std::unique_ptr<TextMeasurer> measurer(new TextMeasurer());
    // The pointer stays good when the unique_ptr is moved, as the measurer itself stays where it
    // is on the heap.
    FontCache* fonts = &measurer->_fonts;
    axle::Text::setMeasurer([fonts, resolve](const std::string& text, const std::string& fontName, float size) {
        SDL_Point measured =
            fonts->measure(text, static_cast<int>(std::lround(size)), resolve ? resolve(fontName) : "");
        return axle::Size(static_cast<float>(measured.x), static_cast<float>(measured.y));
    });
    return measurer;
}

// The destructor body runs before _fonts is destroyed, so the hook is gone before the cache it
// points to.
TextMeasurer::~TextMeasurer() { axle::Text::setMeasurer(nullptr); }

}  // namespace vroomly::player
