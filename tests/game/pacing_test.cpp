// How long a window may sleep between frames (Runtime::IdleFor): not at all
// while anything moves or counts frames, until the next delayed call or
// advert event when one is due, and until the player acts when nothing is.
// A wrong answer either freezes a fade or a countdown on a still window, or
// keeps it waking twenty times a second for nothing.
#include <cmath>
#include <functional>
#include <string>

#include "support/game_fixture.h"

namespace {

using engine::StandInMode;
using testing_support::GameTest;

class PacingTest : public GameTest {
public:
    double Idle() const { return runtime->IdleFor(); }
    // One frame after sleeping as long as the runtime allowed.
    void SleepThenFrame() { runtime->Frame(Idle()); }
    void AtTheDoorLock()
    {
        Saved({{"CrossPaperSave", 1}, {"CrossArrowSave", 1}});
        Open();
        Continue();
        Seconds(6);
        Tap("Play/Rooms/Room1/Wall/DoorSpot");
        Tap("Play/Rooms/Room1/DoorPanel/LockSpot");
        Frames(1);
    }
    // The exit door's code; the last press is the frame just run.
    void PressTheDoorCode()
    {
        const std::string code = "WWWBBBWWWBB";
        for (size_t i = 0; i < code.size(); ++i) {
            Tap(code[i] == 'W' ? "Play/Rooms/Room1/DoorLock/White" : "Play/Rooms/Room1/DoorLock/Black");
            if (i + 1 < code.size()) Seconds(0.3);
        }
    }
};

TEST_F(PacingTest, MovingScreensAndFrameCountersNeverSleep)
{
    struct Case {
        const char* what;
        std::function<void(PacingTest&)> reach;
    };
    const Case cases[] = {
        {"the title's veil lifting",
         [](PacingTest& t) {
             t.Open();
             t.Frames(10);
         }},
        {"an advert's countdown",
         [](PacingTest& t) {
             t.ads->SetMode(StandInMode::Fill);
             t.Open();
             t.Seconds(1);
             ASSERT_TRUE(t.Shown("Adverts/Card"));
         }},
        {"waiting for a video that does not come, counted in frames",
         [](PacingTest& t) {
             t.ads->SetMode(StandInMode::NoFill);
             t.Open();
             t.Continue();
             t.Seconds(6);
             t.Tap("Play/UI/MenuButton");
             t.Tap("Menu/Card/Hint");
             t.Tap("HintOffer/Card/Watch");
             t.Frames(2);
             ASSERT_EQ(t.At("HintOffer/Card/Watch/Label").text()->Get(), "読み込み中…");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.reach(*this);
        EXPECT_EQ(Idle(), 0);
    }
}

TEST_F(PacingTest, AStillTitleSleepsUntilThePlayerActs)
{
    Open();
    Seconds(6);  // the veil has lifted
    EXPECT_TRUE(std::isinf(Idle()));
    ASSERT_TRUE(TryTap("Title/Continue").ok);
    EXPECT_EQ(Idle(), 0) << "the frame after a tap's follows at the frame rate";
    Frames(1);
    EXPECT_TRUE(std::isinf(Idle())) << "the room stands still";
}

// The exit door opens 0.3 s after its code's last press: a window asleep on
// the lock wakes for it, neither early nor late. The opening waits for the
// lock to be on screen; while the player is elsewhere it wakes nothing.
TEST_F(PacingTest, ASleepEndsWhenTheNextDelayedCallIsDue)
{
    AtTheDoorLock();
    ASSERT_TRUE(std::isinf(Idle()));
    PressTheDoorCode();
    // The pressed face comes back a frame later; then only the door is due.
    for (int i = 0; i < 3 && Idle() == 0; ++i) Frames(1);
    const double idle = Idle();
    ASSERT_GT(idle, 0);
    EXPECT_LE(idle, 0.3);
    runtime->Frame(idle * 0.9);
    EXPECT_FALSE(Shown("Play/Rooms/Room1/Wall/WayOut")) << "opened before its time";
    EXPECT_NEAR(Idle(), idle * 0.1, 1e-6);
    SleepThenFrame();
    EXPECT_TRUE(Shown("Play/Rooms/Room1/Wall/WayOut")) << "not open when it was due";
}

TEST_F(PacingTest, ACallWaitingForAViewOffScreenWakesNothing)
{
    AtTheDoorLock();
    PressTheDoorCode();
    Tap("Play/Rooms/Room1/BackButton");  // away from the lock before the door opens
    Seconds(1);
    EXPECT_TRUE(std::isinf(Idle()));
    EXPECT_FALSE(Shown("Play/Rooms/Room1/Wall/WayOut"));
}

TEST_F(PacingTest, ALoadingAdvertWakesTheWindowWhenItsAnswerIsDue)
{
    ads->SetMode(StandInMode::Fill);
    Open();
    Frames(1);
    ASSERT_FALSE(Shown("Adverts/Card"));
    // The veil still lifts here; the load is answered half a second in.
    for (int i = 0; i < 200 && !Shown("Adverts/Card"); ++i) Frames(1);
    ASSERT_TRUE(Shown("Adverts/Card"));
    Seconds(6);  // the veil has lifted, the countdown has ended: the card waits to be closed
    ASSERT_TRUE(std::isinf(Idle()));
    Tap("Adverts/Card/Frame/Close");
    Frames(1);
    // Closing asks for the next advert: its answer is the next thing due.
    double idle = Idle();
    EXPECT_GT(idle, 0);
    EXPECT_LE(idle, 0.5);
}

}  // namespace
