// The engine's log through SDL's. On a phone SDL's own output is the system
// log (priority and all); elsewhere its output is replaced by the terminal's
// format the game has always printed, so a desktop's stderr keeps to the
// game's own lines.
#include <SDL.h>

#include <string>

#include "engine/backend.h"
#include "engine/log.h"

namespace engine {
namespace {

void ToSdl(bool problem, std::string_view line)
{
    const std::string text(line);
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, problem ? SDL_LOG_PRIORITY_ERROR : SDL_LOG_PRIORITY_INFO, "%s",
                   text.c_str());
}

#ifndef __ANDROID__
void SDLCALL ToTerminal(void*, int category, SDL_LogPriority priority, const char* message)
{
    // SDL's own reports (its categories other than the application's) read
    // as problems: only warnings and worse are shown by default.
    const bool problem = category != SDL_LOG_CATEGORY_APPLICATION || priority >= SDL_LOG_PRIORITY_WARN;
    log::WriteToTerminal(problem, message ? message : "");
}
#endif

}  // namespace

void UsePlatformLog()
{
#ifndef __ANDROID__
    SDL_LogSetOutputFunction(&ToTerminal, nullptr);
#endif
    // Developer events are info lines: shown, as before, only when the log
    // echoes them (--dev, --verbose).
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
    log::SetWriter(&ToSdl);
}

}  // namespace engine
