// The engine's log lines go through SDL's log, which on a phone is the system
// log its tools show; on a desktop they still read as the game's own lines.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/log.h"

namespace {

struct Heard {
    int category;
    SDL_LogPriority priority;
    std::string message;
};

void SDLCALL Hear(void* to, int category, SDL_LogPriority priority, const char* message)
{
    static_cast<std::vector<Heard>*>(to)->push_back({category, priority, message});
}

TEST(PlatformLog, ProblemsAndDeveloperEventsReachSdlsLogAtTheirPriority)
{
    SDL_LogOutputFunction before = nullptr;
    void* beforeData = nullptr;
    SDL_LogGetOutputFunction(&before, &beforeData);
    engine::UsePlatformLog();
    engine::log::SetEcho(true);
    std::vector<Heard> heard;
    // Where a phone's system log would take them.
    SDL_LogSetOutputFunction(&Hear, &heard);
    engine::log::SetInfoEcho(true);
    engine::log::Problem("cannot open pictures/a.svg");
    engine::log::Info("OK!");
    engine::log::SetInfoEcho(false);
    engine::log::Info("not echoed");
    engine::log::SetWriter(nullptr);
    SDL_LogSetOutputFunction(before, beforeData);

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].category, SDL_LOG_CATEGORY_APPLICATION);
    EXPECT_EQ(heard[0].priority, SDL_LOG_PRIORITY_ERROR);
    EXPECT_EQ(heard[0].message, "cannot open pictures/a.svg");
    EXPECT_EQ(heard[1].priority, SDL_LOG_PRIORITY_INFO);
    EXPECT_EQ(heard[1].message, "OK!");
}

}  // namespace
