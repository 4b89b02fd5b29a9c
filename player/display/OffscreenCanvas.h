#pragma once
// A drawing surface in memory with SDL's software renderer: frames for
// screenshots without a display or a video driver.

#include <SDL.h>

#include <memory>
#include <string>

namespace vroomly::player {

class OffscreenCanvas {
public:
    // Null with `error` set when SDL cannot make the surface.
    static std::unique_ptr<OffscreenCanvas> create(int width, int height, std::string& error);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    SDL_Renderer* getRenderer() const { return _renderer; }

private:
    OffscreenCanvas() = default;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

}  // namespace vroomly::player
