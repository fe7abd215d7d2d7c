// Developer tool: rasterises an SVG with the same rasteriser the game uses,
// so a picture can be judged as the player will see it.
//   render_svg IN.svg OUT.png WIDTH HEIGHT
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s IN.svg OUT.png WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    if (!rw) {
        std::fprintf(stderr, "%s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, std::atoi(argv[3]), std::atoi(argv[4]));
    SDL_RWclose(rw);
    if (!s) {
        std::fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    if (IMG_SavePNG(s, argv[2]) != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[2], IMG_GetError());
        return 1;
    }
    SDL_FreeSurface(s);
    return 0;
}
