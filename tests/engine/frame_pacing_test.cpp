// A controller that counts frames asks for each next one (WantNextFrame):
// on a screen that does not change, the runtime would otherwise let a window
// sleep through the count.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "support/small_game.h"

namespace {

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
    testing_support::SmallGame small;
    small.registry.Add<FrameCounter>("FrameCounter");
    std::string error;
    ASSERT_TRUE(small.Start(R"({
      "objects": [ { "name": "Start", "button": { "onTap": ["FrameCounter.Count"] } } ],
      "controllers": [ { "type": "FrameCounter" } ] })",
                            error))
        << error;
    engine::Runtime& runtime = *small.runtime;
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
