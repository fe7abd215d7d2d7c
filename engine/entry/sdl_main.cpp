// The program's entry point belongs to the platform. Through SDL_main.h,
// `main` here becomes whatever the platform starts an app with: plain main on
// a desktop or in a browser, SDL_main in the shared library a phone's app
// loads. The game only provides GameMain, so a phone package adds a target
// around the same two files and changes no game code.
#include <SDL_main.h>

#include "engine/backend.h"
#include "engine/host.h"

int main(int argc, char** argv)
{
    // Before anything is said: on a phone only the system log is read.
    engine::UsePlatformLog();
    return GameMain(argc, argv);
}
