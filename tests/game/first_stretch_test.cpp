// The first stretch of a new game, played through taps with a restart after
// every pick-up: binoculars from room 1's wall, the knife from room 4's
// cabinet, the rope cut with the knife, the screwdriver and the picture
// book, and the cactus through room 4's window with the binoculars.
#include "inventory/ItemController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

// Plays the opening puzzles in one continuous run, then repeats the rope and the binoculars in
// both orders. Taps change the scene and the store together, and the checks compare the two: wall
// and close-up pictures, item slots, saved numbers, sounds and the count of writes. Each stage
// builds on the one before, since the knife must be held before the rope gives way and the rope
// cut before the cabinet opens. Close-ups must be left with BackButton before turning to another
// room.
class FirstStretchTest : public GameTest {
public:
    // The description joins the picture's layers with '+', so one string tells the state of the
    // whole wall. Comparing it whole also catches a layer that should have gone; searching it for
    // one name leaves the other layers open.
    std::string WallLook(int room)
    {
        return At("Play/Rooms/Room" + std::to_string(room) + "/Wall").image()->GetSprite().Describe();
    }
    // After a restart: continue into room 1, then turn to the room wanted.
    void ContinueTo(int room, testing_support::Where where = testing_support::Where::current())
    {
        Continue(where);
        // Room 4 is one turn left of room 1. Any other number stays in room 1, so a third room
        // would need its own turn here.
        if (room == 4) Tap("Play/UI/LeftButton", where);
    }
};

constexpr const char* kRoom1 = "Play/Rooms/Room1/";
constexpr const char* kRoom4 = "Play/Rooms/Room4/";

TEST_F(FirstStretchTest, FromANewGameToTheCactus)
{
    Open();
    Tap("Title/NewGame");
    Tap("Title/ResetPanel/Dialog/Yes");
    // Confirming the reset reloads the scene and ends at the title again, so New Game is tapped a
    // second time; now it leads to the start dialog.
    Tap("Title/NewGame");
    Tap("Title/GoNewGamePanel/Dialog/Start");

    // The binoculars hang on room 1's wall.
    EXPECT_EQ(WallLook(1), "pictures/room1/wall.svg+pictures/room1/cabinet_roped.svg+pictures/room1/binoculars.svg");
    // Counted just before the tap, so that the difference covers this pick-up alone: BioSave and
    // IsGet must go out in a single write, and neither can be stored without the other.
    uint64_t writes = store->Writes();
    Tap(std::string(kRoom1) + "Wall/Binoculars");
    EXPECT_EQ(store->Writes(), writes + 1) << "taking them is one save";
    EXPECT_EQ(store->GetInt("BioSave"), 1);
    EXPECT_EQ(store->GetInt("IsGet"), 1);
    // The first pass checks the live scene and restarts at its end; the second runs the same
    // checks on what was rebuilt from the save. The later loops of this shape work alike.
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
        EXPECT_EQ(WallLook(1), "pictures/room1/wall.svg+pictures/room1/cabinet_roped.svg");
        EXPECT_FALSE(Shown(std::string(kRoom1) + "Wall/Binoculars"));
        EXPECT_EQ(SlotShows(2), "pictures/items/bioculars.svg");
        if (!restarted) {
            Restart();
            ContinueTo(1);
        }
    }

    // The rope cannot be cut without the knife.
    Tap(std::string(kRoom1) + "Wall/Cabinet");
    size_t sounds = backend->Plays().size();
    Tap(std::string(kRoom1) + "CabinetPanel/Rope");
    EXPECT_TRUE(Shown(std::string(kRoom1) + "CabinetPanel/Rope"));
    EXPECT_EQ(backend->Plays().size(), sounds) << "no sound either";
    Tap(std::string(kRoom1) + "BackButton");

    // The knife lies in room 4's cabinet.
    Tap("Play/UI/LeftButton");
    ASSERT_TRUE(Shown("Play/Rooms/Room4"));
    Tap(std::string(kRoom4) + "Wall/Cabinet");
    EXPECT_FALSE(Shown("Play/UI/LeftButton")) << "no turning inside a close-up";
    Tap(std::string(kRoom4) + "CabinetPanel/Knife");
    EXPECT_EQ(store->GetInt("KnifeSave"), 1);
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
        EXPECT_EQ(SlotShows(1), "pictures/items/knife.svg");
        EXPECT_EQ(Look(std::string(kRoom4) + "CabinetPanel/Picture"), "pictures/room4/cabinet_close.svg");
        EXPECT_EQ(WallLook(4).find("knife.svg"), std::string::npos);
        if (!restarted) {
            Restart();
            ContinueTo(4);
            // A restart lands at the wall, so the close-up is opened again. Otherwise the knife
            // could not be tapped merely because its panel is shut, and the BackButton after the
            // loop would have nothing to leave.
            Tap(std::string(kRoom4) + "Wall/Cabinet");
        }
        EXPECT_FALSE(TryTap(std::string(kRoom4) + "CabinetPanel/Knife").ok) << "taken once only";
    }
    Tap(std::string(kRoom4) + "BackButton");
    EXPECT_TRUE(Shown("Play/UI/LeftButton"));

    // With the knife selected, the rope is cut.
    Tap("Play/UI/RightButton");
    Tap("Play/UI/ItemBar/Slot1");
    ASSERT_TRUE(Bar().isKnife);
    Tap(std::string(kRoom1) + "Wall/Cabinet");
    // Taken afresh, because picking up the knife has written to the store since the last count.
    writes = store->Writes();
    Tap(std::string(kRoom1) + "CabinetPanel/Rope");
    EXPECT_EQ(store->Writes(), writes + 1) << "the cut and the knife's use are one save";
    // KnifeSave runs from 0 through 1, held, to 2, used. Unlike the door's sheets, a used knife
    // keeps its slot.
    EXPECT_EQ(store->GetInt("KnifeSave"), 2);
    EXPECT_EQ(store->GetInt("IsCut"), 1);
    EXPECT_EQ(backend->Plays().back().clip, "sounds/open_door.ogg");
    EXPECT_EQ(SlotShows(1), "pictures/items/knife.svg") << "the knife stays for later";
    EXPECT_FALSE(At("Play/UI/ItemBar/Slot1").outline()->IsEnabled()) << "its slot is released";
    Tap(std::string(kRoom1) + "BackButton");
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
        EXPECT_EQ(WallLook(1), "pictures/room1/wall.svg+pictures/room1/cabinet_cut.svg");
        Tap(std::string(kRoom1) + "Wall/Cabinet");
        EXPECT_EQ(Look(std::string(kRoom1) + "CabinetPanel/Picture"), "pictures/room1/cabinet_close_closed.svg");
        EXPECT_FALSE(Shown(std::string(kRoom1) + "CabinetPanel/Rope"));
        // Both passes end at the wall: the restart's pass begins by looking at it, and the next
        // stage opens the cabinet from there.
        Tap(std::string(kRoom1) + "BackButton");
        if (!restarted) {
            Restart();
            ContinueTo(1);
        }
    }

    // Inside: the screwdriver and the picture book.
    Tap(std::string(kRoom1) + "Wall/Cabinet");
    Tap(std::string(kRoom1) + "CabinetPanel/Open");
    EXPECT_EQ(Look(std::string(kRoom1) + "CabinetPanel/Picture"), "pictures/room1/cabinet_close_open.svg");
    Tap(std::string(kRoom1) + "CabinetPanel/LookBook");
    EXPECT_TRUE(Shown(std::string(kRoom1) + "CabinetPanel/Book"));
    EXPECT_FALSE(Shown(std::string(kRoom1) + "CabinetPanel/Driver")) << "the book covers the screwdriver";
    Tap(std::string(kRoom1) + "CabinetPanel/Book/Close");
    EXPECT_TRUE(Shown(std::string(kRoom1) + "CabinetPanel/Driver"));
    Tap(std::string(kRoom1) + "CabinetPanel/Driver");
    EXPECT_EQ(store->GetInt("DriverSave"), 1);
    EXPECT_EQ(SlotShows(3), "pictures/items/driver.svg");
    Tap(std::string(kRoom1) + "BackButton");
    Restart();
    ContinueTo(1);
    EXPECT_EQ(SlotShows(3), "pictures/items/driver.svg");
    Tap(std::string(kRoom1) + "Wall/Cabinet");
    EXPECT_EQ(Look(std::string(kRoom1) + "CabinetPanel/Picture"), "pictures/room1/cabinet_close_closed.svg")
        << "shut, as its one reacting area says";
    Tap(std::string(kRoom1) + "CabinetPanel/Open");
    // Opened before the pick-up, the same cabinet showed cabinet_close_open.svg; with DriverSave
    // at 1 it shows the empty picture.
    EXPECT_EQ(Look(std::string(kRoom1) + "CabinetPanel/Picture"), "pictures/room1/cabinet_close_empty.svg");
    EXPECT_FALSE(Shown(std::string(kRoom1) + "CabinetPanel/Driver"));
    // Closing the book is what brought the screwdriver back into view earlier, so the book is
    // opened and closed once more now that it is taken.
    Tap(std::string(kRoom1) + "CabinetPanel/LookBook");
    Tap(std::string(kRoom1) + "CabinetPanel/Book/Close");
    EXPECT_FALSE(Shown(std::string(kRoom1) + "CabinetPanel/Driver")) << "taken: it does not come back";
    Tap(std::string(kRoom1) + "BackButton");

    // The cactus shows only through the binoculars.
    Tap("Play/UI/LeftButton");
    Tap(std::string(kRoom4) + "Wall/Window");
    Tap(std::string(kRoom4) + "WindowPanel/Cactus");
    EXPECT_FALSE(Shown(std::string(kRoom4) + "CactusPanel")) << "nothing selected";
    Tap("Play/UI/ItemBar/Slot2");
    ASSERT_TRUE(Bar().isBioculars);
    // The second look taps the cactus without touching the slot again, which works only if the
    // first left the binoculars chosen. BioSave stays 1, where the knife's number went to 2 on
    // use.
    for (int look = 0; look < 2; ++look) {
        Tap(std::string(kRoom4) + "WindowPanel/Cactus");
        EXPECT_TRUE(Shown(std::string(kRoom4) + "CactusPanel"));
        EXPECT_EQ(backend->Plays().back().clip, "sounds/click2.ogg");
        EXPECT_TRUE(Bar().isBioculars) << "released but still chosen";
        EXPECT_EQ(store->GetInt("BioSave"), 1);
        Tap(std::string(kRoom4) + "BackButton");
        EXPECT_TRUE(Shown(std::string(kRoom4) + "WindowPanel")) << "back to the window first";
    }
    // Leaving the cactus takes two steps, first to the window and then to the wall, and the
    // turning buttons are back only at the wall.
    Tap(std::string(kRoom4) + "BackButton");
    EXPECT_TRUE(Shown(std::string(kRoom4) + "Wall"));
    EXPECT_TRUE(Shown("Play/UI/RightButton"));
}

TEST_F(FirstStretchTest, RopeCutAfterOrBeforeTheBinocularsShowsTheRightWall)
{
    // Either way the wall ends on the one picture for "taken and cut".
    const std::string bothDone = "pictures/room1/wall.svg+pictures/room1/cabinet_cut.svg";
    struct Case {
        const char* what;
        bool binocularsFirst;
    };
    const Case cases[] = {
        {"binoculars, then the rope", true},
        {"rope, then the binoculars", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, so that its cut rope and taken binoculars don't
        // carry over. It has to come before Saved() and Open(), which set up this case.
        Fresh();
        // Starting with the knife held skips the trip to room 4; its slot can be chosen at once.
        Saved({{"KnifeSave", 1}});
        Open();
        Continue();
        if (c.binocularsFirst) Tap(std::string(kRoom1) + "Wall/Binoculars");
        Tap("Play/UI/ItemBar/Slot1");
        Tap(std::string(kRoom1) + "Wall/Cabinet");
        Tap(std::string(kRoom1) + "CabinetPanel/Rope");
        Tap(std::string(kRoom1) + "BackButton");
        if (!c.binocularsFirst) {
            // The halfway state of this order: the rope is cut while the binoculars still hang, so
            // both layers must be there. In the other order the binoculars' layer is gone before
            // the cut.
            EXPECT_NE(WallLook(1).find("binoculars.svg"), std::string::npos);
            EXPECT_NE(WallLook(1).find("cabinet_cut.svg"), std::string::npos);
            Tap(std::string(kRoom1) + "Wall/Binoculars");
        }
        EXPECT_EQ(WallLook(1), bothDone);
        Restart();
        Continue();
        // The same picture again, this time built from the saved numbers instead of by the taps.
        EXPECT_EQ(WallLook(1), bothDone);
    }
}

}  // namespace
