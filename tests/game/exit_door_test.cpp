// The exit door's lock and the ending it leads to.
#include <SDL.h>
#include <SDL_image.h>

#include "rooms/room1/DoorPWController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

class ExitDoorTest : public GameTest {
public:
    // Starts from stored progress in which both clues of the door are held (value 1), then walks
    // from the wall through the door's panel to its lock. The caller's place goes along to each
    // step, so a failure is reported for the test that asked and not for this helper.
    void OpenLock(testing_support::Where where = testing_support::Where::current())
    {
        Saved({{"CrossPaperSave", 1}, {"CrossArrowSave", 1}}, where);
        Open(where);
        Continue(where);
        Tap("Play/Rooms/Room1/Wall/DoorSpot", where);
        Tap("Play/Rooms/Room1/DoorPanel/LockSpot", where);
        if (!Shown("Play/Rooms/Room1/DoorLock")) testing_support::FailAt(where, "the door's lock did not open");
    }
    // Presses the buttons as the letters say, a third of a second apart.
    void Press(const std::string& letters, testing_support::Where where = testing_support::Where::current())
    {
        // Any letter other than W presses Black, so a typing slip in a test is not caught here.
        // The wait follows the last press too: when this returns, 0.3 s have already passed since
        // it. Tests that time the door from the last press therefore tap that button themselves.
        for (char c : letters) {
            Tap(c == 'W' ? "Play/Rooms/Room1/DoorLock/White" : "Play/Rooms/Room1/DoorLock/Black", where);
            Seconds(0.3);
        }
    }
    bool DoorOpen() { return Shown("Play/Rooms/Room1/Wall/WayOut"); }
    // Counts the log lines that are exactly this text. A count of 1 shows that the match was
    // handled once, and that the spoiled attempt before it did not match.
    long OkLines()
    {
        const auto& lines = engine::log::Lines();
        return std::count(lines.begin(), lines.end(), "OK!!!");
    }
};

// Opened by trying, the door still saves itself open: a sheet never found
// is saved as used unfound (3), which leaves it where it lies (the views of
// the bust and the treasure box are in the world-views table).
TEST_F(ExitDoorTest, TheDoorStaysOpenWhicheverOfItsSheetsWereFound)
{
    struct Case {
        const char* what;
        int32_t paper, arrow;  // before
        int32_t paperUsed, arrowUsed;
    };
    const Case cases[] = {
        {"both sheets held", 1, 1, 2, 2},
        {"the arrow sheet never found", 1, 0, 2, 3},
        {"neither found", 0, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved({{"CrossPaperSave", c.paper}, {"CrossArrowSave", c.arrow}});
        Open();
        Continue();
        Tap("Play/Rooms/Room1/Wall/DoorSpot");
        Tap("Play/Rooms/Room1/DoorPanel/LockSpot");
        Press("WWWBBBWWWBB");
        Seconds(0.4);
        ASSERT_TRUE(DoorOpen());
        EXPECT_EQ(store->GetInt("CrossPaperSave"), c.paperUsed);
        EXPECT_EQ(store->GetInt("CrossArrowSave"), c.arrowUsed);
        Restart();
        Continue();
        EXPECT_TRUE(DoorOpen());
        EXPECT_EQ(SlotShows(1), "none");
        EXPECT_EQ(SlotShows(3), "none");
    }
}

TEST_F(ExitDoorTest, AWrongPressSpoilsTheSequenceUntilStartingOver)
{
    OpenLock();
    Press("B");
    // These are the right eleven presses, but the B before them makes twelve. The door staying
    // shut shows that the presses are judged from the first one and not by their last eleven.
    Press("WWWBBBWWWBB");
    Seconds(1);
    EXPECT_FALSE(DoorOpen());
    EXPECT_TRUE(Shown("Play/Rooms/Room1/DoorLock"));

    Tap("Play/Rooms/Room1/DoorLock/StartOver");
    // Ten presses go through the helper and the eleventh is a plain tap, so the clock starts at
    // the match: 0.2 s is still inside the 0.3 s delay, and 0.2 + 0.15 = 0.35 s is past it.
    Press("WWWBBBWWWB");
    Tap("Play/Rooms/Room1/DoorLock/Black");  // the last press matches
    Seconds(0.2);
    EXPECT_FALSE(DoorOpen()) << "the door waits 0.3 s after the match";
    Seconds(0.15);
    EXPECT_TRUE(DoorOpen());
    EXPECT_EQ(OkLines(), 1);
    EXPECT_TRUE(Shown("Play/Rooms/Room1/Wall")) << "back at the wall";
    EXPECT_FALSE(Shown("Play/Rooms/Room1/Wall/DoorSpot"));
    EXPECT_EQ(At("Play/Rooms/Room1/Wall/Door").image()->GetSprite().Describe(), "pictures/room1/door_open.svg");
    EXPECT_TRUE(Shown("Play/UI/LeftButton"));
    // Opening the door moves both clues from 1, held, to 2, used up.
    EXPECT_EQ(store->GetInt("CrossPaperSave"), 2);
    EXPECT_EQ(store->GetInt("CrossArrowSave"), 2);
}

TEST_F(ExitDoorTest, ThePressWindowShowsEachPressAndAWrongFullRow)
{
    // What the eleven places show: '.' none yet, 'W' or 'B' the press.
    auto window = [&] {
        std::string places;
        for (int i = 1; i <= 11; ++i) {
            const std::string look = Look("Play/Rooms/Room1/DoorLock/Presses/Lamp" + std::to_string(i));
            places += look.ends_with("lamp_white.svg") ? 'W' : look.ends_with("lamp_black.svg") ? 'B' : '.';
        }
        return places;
    };
    struct Case {
        const char* what;
        const char* presses;
        const char* shows;
        bool wrong;
    };
    const Case cases[] = {
        {"untouched", "", "...........", false},
        {"a wrong start is not told", "B", "B..........", false},
        {"ten of the answer", "WWWBBBWWWB", "WWWBBBWWWB.", false},
        {"a wrong full row", "WWWBBBWWWBW", "WWWBBBWWWBW", true},
        {"past the row", "WWWBBBWWWBWB", "WWWBBBWWWBW", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenLock();
        Press(c.presses);
        EXPECT_EQ(window(), c.shows);
        EXPECT_EQ(Shown("Play/Rooms/Room1/DoorLock/Wrong"), c.wrong);
        Tap("Play/Rooms/Room1/DoorLock/StartOver");
        Frames(1);
        EXPECT_EQ(window(), "...........") << "starting over empties the window";
        EXPECT_FALSE(Shown("Play/Rooms/Room1/DoorLock/Wrong"));
    }
}

// Framed red, the window still shows each press in its own colour: a white
// press white and a black one black, as on the paper hint they are read
// against (the frame's tint lies under them).
TEST_F(ExitDoorTest, AWrongFullRowStillShowsThePressesInTheirColours)
{
    OpenLock();
    Press("WWWBBBWWWBW");
    ASSERT_TRUE(Shown("Play/Rooms/Room1/DoorLock/Wrong"));
    Seconds(5.5);  // the title's white veil lifted
    std::string error;
    const std::string shot = DataPath() + "/wrong.png";
    ASSERT_TRUE(runtime->SaveScreenshot(shot, error)) << error;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // The centres of places 1 (white) and 4 (black), on the reference screen.
    const struct {
        float x, y;
        int want;
    } places[] = {{255, 1020, 0xFFFFFF}, {426, 1020, 0x2A2A2A}};
    const float scale = float(px->w) / 1080.0f;
    for (const auto& p : places) {
        const int x = int(p.x * scale), y = int(p.y * scale + (float(px->h) - 1920.0f * scale) / 2);
        const Uint32 got = static_cast<const Uint32*>(px->pixels)[y * px->pitch / 4 + x] & 0xFFFFFF;
        EXPECT_EQ(got, Uint32(p.want)) << std::hex << "at " << p.x << "," << p.y << ": " << got;
    }
    SDL_FreeSurface(px);
}

TEST_F(ExitDoorTest, APressShowsThePushedButtonForATenthOfASecond)
{
    OpenLock();
    Tap("Play/Rooms/Room1/DoorLock/White");
    EXPECT_FALSE(At("Play/Rooms/Room1/DoorLock/White/Face").IsShown());
    // The face is still hidden from the first press. This second press must count all the same,
    // which the answer WW shows below.
    Tap("Play/Rooms/Room1/DoorLock/White");  // again within the tenth
    Frames(2);
    EXPECT_TRUE(At("Play/Rooms/Room1/DoorLock/White/Face").IsShown());
    EXPECT_EQ(Controller<DoorPWController>("DoorPWController").answer, "WW");
}

TEST_F(ExitDoorTest, WalkingOutFadesToWhiteThenShowsTheEnding)
{
    OpenLock();
    Press("WWWBBBWWWBB");
    Seconds(0.5);
    ASSERT_TRUE(DoorOpen());
    Tap("Play/Rooms/Room1/Wall/WayOut");
    EXPECT_TRUE(Shown("Ending"));
    EXPECT_FALSE(Shown("Play/UI/MenuButton")) << "no menu during the ending";
    EXPECT_FALSE(TryTap("Play/UI/LeftButton").ok) << "the white veil covers the rooms";
    runtime->InjectKey(engine::Key::Escape);
    Frames(1);
    EXPECT_FALSE(Shown("Menu")) << "the back key opens no menu over the ending";
    Frames(98);
    EXPECT_FALSE(Shown("Ending/ClearText1"));
    EXPECT_FALSE(Shown("Ending/GoTitle"));
    Frames(1);  // the 101st fade frame
    EXPECT_GE(At("Ending/White").image()->GetColor().a, 1.0f) << "fully white";
    EXPECT_TRUE(Shown("Ending/ClearText1"));
    EXPECT_TRUE(Shown("Ending/ClearText2"));

    Tap("Ending/GoTitle");
    EXPECT_TRUE(Shown("Title"));
    EXPECT_FALSE(Shown("Ending"));
    EXPECT_FALSE(Shown("Play/UI"));
    EXPECT_TRUE(Shown("Play/Inter"));
    EXPECT_EQ(store->GetInt("ResetFlag"), 0);
    Continue();
    EXPECT_TRUE(Shown("Play/UI/MenuButton")) << "playing on after the ending, the menu is back";

    // Walking out again fades again.
    Tap("Play/Rooms/Room1/Wall/WayOut");
    Frames(50);
    EXPECT_FALSE(Shown("Ending/ClearText1")) << "not before the screen is white";
    EXPECT_FALSE(Shown("Ending/GoTitle"));
    EXPECT_LT(At("Ending/White").image()->GetColor().a, 0.6f);
    Frames(51);
    EXPECT_TRUE(Shown("Ending/ClearText2"));
    Tap("Ending/GoTitle");

    // A cold start after the ending: the door is still open.
    Restart();
    Continue();
    EXPECT_TRUE(DoorOpen());
    EXPECT_FALSE(Shown("Play/Rooms/Room1/Wall/DoorSpot"));
}

TEST_F(ExitDoorTest, TheOpenedDoorStaysOpenAndTheSheetsLeaveTheBar)
{
    OpenLock();
    ASSERT_EQ(SlotShows(1), "pictures/items/crossPaper.svg");
    ASSERT_EQ(SlotShows(3), "pictures/items/crossArrow.svg");
    Press("WWWBBBWWWBB");
    Seconds(0.5);
    ASSERT_TRUE(DoorOpen());
    EXPECT_EQ(SlotShows(1), "none") << "the paper hint leaves with its use";
    EXPECT_EQ(SlotShows(3), "none") << "the arrow sheet leaves with its use";
    EXPECT_FALSE(At("Play/UI/ItemBar/Slot1").button()->IsEnabled());
    EXPECT_FALSE(At("Play/UI/ItemBar/Slot3").button()->IsEnabled());

    // Ended right after the opening's save, closed or killed: the door is
    // found open and the way out leads to the ending without a press on
    // the lock, which cannot even be reached.
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "closed");
        if (killed)
            KillAndReopen();
        else
            Restart();
        Continue();
        EXPECT_TRUE(DoorOpen());
        EXPECT_EQ(Look("Play/Rooms/Room1/Wall/Door"), "pictures/room1/door_open.svg");
        EXPECT_FALSE(TryTap("Play/Rooms/Room1/Wall/DoorSpot").ok);
        EXPECT_EQ(SlotShows(1), "none");
        EXPECT_EQ(SlotShows(3), "none");
        Tap("Play/Rooms/Room1/Wall/WayOut");
        Seconds(5.5);
        EXPECT_TRUE(Shown("Ending/ClearText1"));
        EXPECT_EQ(Controller<DoorPWController>("DoorPWController").answer, "") << "no press was made";
        Tap("Ending/GoTitle");
    }
}

TEST_F(ExitDoorTest, TheDoorOpensOnlyWhileItsLockIsOnScreen)
{
    // Leaving within the delay after the last press: the door's opening
    // waits for the lock instead of pulling room 1 over wherever the player is.
    OpenLock();
    // The last press is a separate tap so that the back button is reached before the 0.3 s delay
    // has run out.
    Press("WWWBBBWWWB");
    Tap("Play/Rooms/Room1/DoorLock/Black");
    Tap("Play/Rooms/Room1/BackButton");
    Tap("Play/UI/LeftButton");
    Tap("Play/Rooms/Room4/Wall/Cabinet");
    // Far longer than the delay, so a door that opened without looking at what is on screen would
    // have pulled the player away by now.
    Seconds(1);
    EXPECT_TRUE(Shown("Play/Rooms/Room4/CabinetPanel"));
    EXPECT_FALSE(Shown("Play/Rooms/Room1"));
    EXPECT_FALSE(Shown("Play/UI/LeftButton")) << "no turning out of a close-up";
    EXPECT_EQ(store->GetInt("CrossPaperSave"), 1) << "the clues are not used up yet";

    Tap("Play/Rooms/Room4/BackButton");
    Tap("Play/UI/RightButton");
    Tap("Play/Rooms/Room1/Wall/DoorSpot");
    Tap("Play/Rooms/Room1/DoorPanel/LockSpot");
    // One frame is enough: the sequence is neither pressed again nor waited for again.
    Frames(1);
    EXPECT_TRUE(DoorOpen()) << "back at the lock, the solved door opens";
    EXPECT_TRUE(Shown("Play/Rooms/Room1/Wall"));
    EXPECT_EQ(store->GetInt("CrossPaperSave"), 2);
    EXPECT_EQ(store->GetInt("CrossArrowSave"), 2);
}

TEST_F(ExitDoorTest, BackFromTheLockGoesStraightToTheWall)
{
    OpenLock();
    Tap("Play/Rooms/Room1/BackButton");
    EXPECT_TRUE(Shown("Play/Rooms/Room1/Wall"));
    EXPECT_FALSE(Shown("Play/Rooms/Room1/DoorPanel"));
    EXPECT_FALSE(Shown("Play/Rooms/Room1/BackButton"));
}

}  // namespace
