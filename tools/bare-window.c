/* A bare SDL renderer window that draws one picture and presents it when exposed: what the
 * player's window is measured against (tools/window-cpu.sh).
 *   bare-window WIDTH HEIGHT PICTURE SECONDS */
#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc < 5 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    int width = atoi(argv[1]), height = atoi(argv[2]);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : NULL;
    if (!renderer) return 1;
    SDL_Surface* surface = IMG_Load(argv[3]);
    SDL_Texture* picture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : NULL;
    if (surface) SDL_FreeSurface(surface);
    Uint32 end = SDL_GetTicks() + (Uint32)(atof(argv[4]) * 1000);
    int draw = 1;
    while (SDL_GetTicks() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) end = 0;
            if (event.type == SDL_WINDOWEVENT) draw = 1;
        }
        if (draw) {
            SDL_RenderClear(renderer);
            if (picture) SDL_RenderCopy(renderer, picture, NULL, NULL);
            SDL_RenderPresent(renderer);
            draw = 0;
        }
        SDL_WaitEventTimeout(NULL, 250);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
