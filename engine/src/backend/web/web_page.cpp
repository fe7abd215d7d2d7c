// What the page (web/shell.html) tells the game beyond SDL's own events.
#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

// The browser's back gesture or button: the game's one back action, as a
// phone's Back key.
extern "C" EMSCRIPTEN_KEEPALIVE void escape_back()
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
}
#endif
