/*
 * Makes an in-memory surface with a software renderer drawing on it, and frees the two together.
 */
#include "OffscreenCanvas.h"

namespace vroomly::player {

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(int width, int height, std::string& error) {
    std::unique_ptr<OffscreenCanvas> canvas(new OffscreenCanvas());
    canvas->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas->_surface) canvas->_renderer = SDL_CreateSoftwareRenderer(canvas->_surface);
    // Covers both failures; a surface already made is freed with the canvas.
    if (!canvas->_renderer) {
        error = std::string("cannot make an off-screen canvas: ") + SDL_GetError();
        return nullptr;
    }
    return canvas;
}

OffscreenCanvas::~OffscreenCanvas() {
    // The renderer draws into the surface, so it goes first.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

}  // namespace vroomly::player
