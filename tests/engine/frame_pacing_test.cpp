// A controller that counts frames asks for each next one (WantNextFrame):
// on a screen that does not change, the runtime would otherwise let a window
// sleep through the count.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

class FrameCounter : public engine::Controller {
public:
    int left = 0;
    void Count() { left = 5; }
    void OnFrame() override
    {
        if (left > 0 && --left > 0) engine().WantNextFrame();
    }
    static void Describe(engine::Schema<FrameCounter>& s) { s.op("Count", &FrameCounter::Count); }
};

TEST(FramePacing, ACountInFramesKeepsTheFramesComingUntilItEnds)
{
    engine::log::SetEcho(false);
    testing_support::TempDir game, data;
    fs::create_directories(game.Path() + "/font");
    fs::copy_file(std::string(ESCAPE_FONT_DIR) + "/font/MTLmr3m.ttf", game.Path() + "/font/MTLmr3m.ttf");
    std::ofstream(game.Path() + "/scene.json") << R"({ "files": ["part.json"] })";
    std::ofstream(game.Path() + "/part.json") << R"({
      "objects": [ { "name": "Start", "button": { "onTap": ["FrameCounter.Count"] } } ],
      "controllers": [ { "type": "FrameCounter" } ] })";
    engine::Registry registry;
    registry.Add<FrameCounter>("FrameCounter");
    engine::BackendOptions bo;
    bo.gameDir = game.Path();
    bo.width = 108;
    bo.height = 192;
    std::string error;
    auto backend = engine::MakeHeadlessBackend(bo, error);
    ASSERT_TRUE(backend) << error;
    engine::Store store(data.Path());
    engine::Runtime runtime(engine::RuntimeOptions{}, registry, store, *backend);
    ASSERT_TRUE(runtime.Start(error)) << error;
    runtime.Frame(0.05);
    ASSERT_TRUE(std::isinf(runtime.IdleFor())) << "nothing moves, nothing is due";

    ASSERT_TRUE(runtime.TapObject("Start").ok);
    runtime.Frame(0.05);  // the tap, and the first of five frames counted
    auto* counter = runtime.Get<FrameCounter>("FrameCounter");
    for (int left = 4; left > 0; --left) {
        EXPECT_EQ(runtime.IdleFor(), 0) << left << " frames still to count";
        runtime.Frame(0.05);
    }
    EXPECT_EQ(counter->left, 0);
    EXPECT_TRUE(std::isinf(runtime.IdleFor())) << "the count is over";
}

}  // namespace
