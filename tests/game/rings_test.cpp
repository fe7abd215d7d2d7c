// Turning through the two rings of rooms with the arrows.
#include "navigation/RoomChanges.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

// Walks both rings with the arrow buttons and asks after each step which room is on screen. The
// tests move in sequence without resetting, so each expected list starts from the room where the
// previous step ended. The doors between the rings are worked by calling the RoomChanges
// controller directly, followed by one frame.
class RingsTest : public GameTest {
protected:
    int ShownRoom()
    {
        int found = 0;
        for (int r = 1; r <= 9; ++r)
            if (Shown("Play/Rooms/Room" + std::to_string(r))) {
                // A second visible room fails the test but the scan goes on, so the highest number
                // is returned; 0 means no room is shown.
                EXPECT_EQ(found, 0) << "rooms " << found << " and " << r << " both shown";
                found = r;
            }
        return found;
    }
};

TEST_F(RingsTest, FirstRingTurnsBothWays)
{
    Open();
    Continue();
    ASSERT_EQ(ShownRoom(), 1);
    for (int expected : {2, 3, 4, 1}) {
        Tap("Play/UI/RightButton");
        EXPECT_EQ(ShownRoom(), expected);
    }
    // The right turns ended at room 1, so the first left turn wraps to 4.
    for (int expected : {4, 3, 2, 1}) {
        Tap("Play/UI/LeftButton");
        EXPECT_EQ(ShownRoom(), expected);
    }
}

TEST_F(RingsTest, SecondRingIsEnteredAtRoomFiveAndLeftAtRoomThree)
{
    Open();
    Continue();
    Tap("Play/UI/RightButton");
    Tap("Play/UI/RightButton");  // room 3, where the door is
    auto& rings = Controller<RoomChanges>("RoomChanges");
    rings.OnClickButton();  // what room 3's open door does
    Frames(1);
    EXPECT_EQ(ShownRoom(), 5);
    EXPECT_FALSE(Shown("Play/UI/RightButton"));
    EXPECT_TRUE(Shown("Play/UI/RightButtonK"));
    for (int expected : {6, 7, 8, 9, 5}) {
        Tap("Play/UI/RightButtonK");
        EXPECT_EQ(ShownRoom(), expected);
    }
    for (int expected : {9, 8}) {
        Tap("Play/UI/LeftButtonK");
        EXPECT_EQ(ShownRoom(), expected);
    }

    // The exit is taken from room 8, showing that it leads to room 3 from deep in the ring too.
    rings.OnClickBack();  // the way out
    Frames(1);
    EXPECT_EQ(ShownRoom(), 3);
    EXPECT_TRUE(Shown("Play/UI/LeftButton"));
    EXPECT_FALSE(Shown("Play/UI/LeftButtonK"));
    Tap("Play/UI/LeftButton");
    EXPECT_EQ(ShownRoom(), 2);

    rings.OnClickButton();  // back in: always room 5, whatever was seen last
    Frames(1);
    EXPECT_EQ(ShownRoom(), 5);
}

TEST_F(RingsTest, ArrowsAreCoveredByTheTitleUntilPlayStarts)
{
    Open();
    engine::TapResult r = TryTap("Play/UI/RightButton");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.why.find("Play/UI"), std::string::npos) << r.why;  // the hidden interface
}

}  // namespace
