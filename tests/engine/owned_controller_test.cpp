// Controllers that belong to an object (a title's advert, a banner) start
// only when their object is first shown and run only while it is shown; a
// scene event field runs the calls the scene lists for it, in order.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/small_game.h"

namespace {

// Counts the calls the runtime makes to it, so a test can tell starting, being shown and running a
// frame apart. Done raises onDone by hand, which lets a test choose when the scene's listed calls
// run.
class Watcher : public engine::Controller {
public:
    engine::SceneEvent onDone;
    int starts = 0, shown = 0, frames = 0;
    void OnStart() override { ++starts; }
    void OnShown() override { ++shown; }
    void OnFrame() override { ++frames; }
    void Done() { onDone.Raise(); }
    // The strings given here are the names scene text uses: "onDone" is the key under "fields" in
    // the scenes below.
    static void Describe(engine::Schema<Watcher>& s)
    {
        s.field("onDone", &Watcher::onDone);
        s.op("Done", &Watcher::Done);
    }
};

// The target of the event calls. Hit is described as an op, which is how the scene's "Counter.Hit"
// reaches it, and hits shows how many times it ran.
class Counter : public engine::Controller {
public:
    int hits = 0;
    void Hit() { ++hits; }
    static void Describe(engine::Schema<Counter>& s) { s.op("Hit", &Counter::Hit); }
};

// Both types are registered in the constructor, before a test body calls Start, because the scenes
// name them by these strings.
class OwnedControllerTest : public ::testing::Test, public testing_support::SmallGame {
protected:
    OwnedControllerTest()
    {
        engine::log::SetEcho(false);
        registry.Add<Watcher>("Watcher");
        registry.Add<Counter>("Counter");
    }
};

TEST_F(OwnedControllerTest, StartsWhenItsObjectIsFirstShownAndRunsOnlyWhileShown)
{
    std::string error;
    // Panel begins hidden and owns the Watcher, while the Counter names no object. Counter.Hit is
    // listed twice, on either side of a hide, to show that a repeated call is kept and that the
    // list carries on past a different kind of call.
    ASSERT_TRUE(Start(R"({
      "objects": [ { "name": "Panel", "shown": false }, { "name": "Marker" } ],
      "controllers": [
        { "type": "Counter" },
        { "type": "Watcher", "object": "Panel",
          "fields": { "onDone": ["Counter.Hit", "hide Marker", "Counter.Hit"] } } ]
    })",
                      error))
        << error;
    auto& w = *runtime->Get<Watcher>("Watcher");
    engine::Object& panel = *runtime->Find("Panel");
    runtime->Frame(0.05);
    EXPECT_EQ(w.starts, 0) << "not before its object is shown";
    EXPECT_EQ(w.frames, 0);

    panel.Show();
    runtime->Frame(0.05);
    runtime->Frame(0.05);
    EXPECT_EQ(w.starts, 1);
    EXPECT_EQ(w.shown, 1);
    // Two frames ran since Show, and the earlier one, with the panel hidden, added nothing.
    EXPECT_EQ(w.frames, 2);

    panel.Hide();
    runtime->Frame(0.05);
    EXPECT_EQ(w.frames, 2) << "asleep while hidden";
    panel.Show();
    runtime->Frame(0.05);
    EXPECT_EQ(w.starts, 1) << "started once";
    EXPECT_EQ(w.shown, 2) << "told each time it comes back";
    EXPECT_EQ(w.frames, 3);

    w.Done();
    // One Raise runs the whole list, so the two Counter.Hit entries give 2 hits.
    EXPECT_EQ(runtime->Get<Counter>("Counter")->hits, 2);
    EXPECT_FALSE(runtime->Find("Marker")->IsShown());
}

// The three scenes fail for different reasons: an object that does not exist, a field of the wrong
// JSON type, and a call whose controller is not in the scene. In the last, Counter is registered
// by the fixture, but registering a type does not put one in the scene.
TEST_F(OwnedControllerTest, BrokenObjectsAndEventsAreRefusedWithTheirLine)
{
    struct Case {
        const char* part;
        const char* message;
    };
    const Case cases[] = {
        {R"({ "controllers": [ { "type": "Watcher", "object": "Nowhere" } ] })",
         "part.json:1: \"object\": no object 'Nowhere'"},
        {R"({ "controllers": [ { "type": "Watcher", "fields": { "onDone": "Counter.Hit" } } ] })",
         "part.json:1: Watcher.onDone must be array, not string"},
        {R"({ "controllers": [ { "type": "Watcher", "fields": { "onDone": ["Counter.Miss"] } } ] })",
         "part.json:1: onTap: no controller 'Counter'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        std::string error;
        EXPECT_FALSE(Start(c.part, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
