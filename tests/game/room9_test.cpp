// Room 9: the cat statue set on its pedestal, the four statues turned a
// quarter at a time, the treasure box's timed unlocking and its arrow sheet,
// what an end before the take leaves, and the room's back steps.
#include <algorithm>
#include <array>

#include "engine/log.h"
#include "inventory/ItemController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;
using testing_support::Where;

// Prefix of every object path of this room; the tests append the rest, as in R + "Wall/Box".
const std::string R = "Play/Rooms/Room9/";

// Builds the text Look gives for a pile of pictures, in the order listed: {"wall", "pedestal"}
// becomes "pictures/room9/wall.svg+pictures/room9/pedestal.svg". The plus sign goes in only once
// something is there, so there is none at the front.
std::string Stack(std::initializer_list<const char*> layers)
{
    std::string out;
    for (const char* l : layers) out += (out.empty() ? "" : "+") + std::string("pictures/room9/") + l + ".svg";
    return out;
}

const std::string kWallEmpty = Stack({"wall", "pedestal", "treasure_box"});
// The statue's layer stands between the pedestal and the treasure box, so comparing the whole
// string checks the drawing order as well as the presence of the statue.
const std::string kWallStatue = Stack({"wall", "pedestal", "pedestal_statue", "treasure_box"});
const std::string kPedestalStatue = Stack({"pedestal_close", "pedestal_close_statue"});
// Also the picture of a box that is unlocked with its lid still down, so it does not prove by
// itself that the box is locked.
const std::string kBoxShut = Stack({"box_close", "box_close_shut"});
const std::string kBoxSheet = Stack({"box_close", "box_close_open", "box_close_sheet"});
const std::string kBoxEmpty = Stack({"box_close", "box_close_open"});

// The direction sheet's cats as taps from head up: right, left, down, right.
constexpr std::array<int, 4> kSheet = {1, 3, 2, 1};

// Statues are numbered from 1, so arrays of taps are read at n - 1.
std::string CatPath(int n, const char* part) { return R + "Statues/Cat" + std::to_string(n) + "/" + part; }

// Fixture for a room whose progress is mostly unsaved. SavedRoom9 has to come before Open, and
// ToRoom9 after it; Solve then works from the wall and leaves the player in the statue view, so a
// test that wants the box must tap back first.
class Room9Test : public GameTest {
public:
    // Both keys are in room 3's door: through it, and left from room 5.
    void ToRoom9(Where where = Where::current())
    {
        IntoSecondRing(where);
        Tap("Play/UI/LeftButtonK", where);
        // Stops a wrong route at the caller's line, before later taps fail for a less obvious
        // reason.
        if (!Shown(R + "Wall")) testing_support::FailAt(where, "room 9's wall is not shown");
    }
    // Late in the second ring with the direction sheet in hand; the statue
    // held (1) or already on its pedestal (2).
    void SavedRoom9(int statue, std::initializer_list<std::pair<const char*, int>> more = {},
                    Where where = Where::current())
    {
        // MukiHintSave 1 puts the direction sheet in slot 3, where the arrow sheet later takes its
        // place, and CatSave 1 puts the statue in slot 4.
        Saved({{"KeyRedSave", 2},
               {"KeyBlueSave", 2},
               {"ICcardSave", 2},
               {"EmojiSave", 2},
               {"MukiHintSave", 1},
               {"CatSave", statue}},
              where);
        if (more.size()) Saved(more, where);
    }
    void Turn(std::array<int, 4> taps, Where where = Where::current())
    {
        // Each statue gets all its taps before the next one moves. For the sheet's {1, 3, 2, 1}
        // the reading is therefore complete only at the seventh and last tap, which is what starts
        // the delay.
        for (int n = 1; n <= 4; ++n)
            for (int i = 0; i < taps[size_t(n - 1)]; ++i) Tap(CatPath(n, "Turn"), where);
    }
    // From the wall with the statue placed: the statues solved and the box
    // unlocked, its panel come and gone.
    void Solve(Where where = Where::current())
    {
        Tap(R + "Wall/Pedestal", where);
        Turn(kSheet, where);
        // Long enough for the whole sequence: 0.3 s until the statues are done, 1 s until the
        // panel shows and 2.5 s until it goes, 3.8 s in all.
        Seconds(4);
        if (!At(R + "BoxPanel/Open").IsShown()) testing_support::FailAt(where, "the box did not unlock");
    }
    // A running total over the log, so tests take it beforehand and compare the difference; the
    // number alone would include lines of earlier cases.
    long OkLines()
    {
        const auto& lines = engine::log::Lines();
        return std::count(lines.begin(), lines.end(), "OK!!!!!!!");
    }
    // In degrees clockwise, wrapping to 0 after a full turn. Quarters are exact as floats, so the
    // tests can compare with plain equality.
    float Rotation(int n) { return At(CatPath(n, "Statue")).LocalRotation(); }
    // Fresh means head up and still able to turn. Both are needed, since a solved statue has lost
    // its Turn and an unsolved one may stand at any quarter.
    bool StatuesFresh()
    {
        for (int n = 1; n <= 4; ++n)
            if (Rotation(n) != 0 || !At(CatPath(n, "Turn")).IsShown()) return false;
        return true;
    }
    // Checks the Open button as well as the picture, because an unlocked box looks just as shut.
    bool BoxLocked() { return Look(R + "BoxPanel/Picture") == kBoxShut && !At(R + "BoxPanel/Open").IsShown(); }
};

TEST_F(Room9Test, ThePedestalTakesTheStatueOnlyWhenItIsChosen)
{
    struct Case {
        const char* what;
        const char* slot;  // tapped once before the pedestal; nullptr: nothing chosen
        bool places;
    };
    const Case cases[] = {
        {"nothing chosen", nullptr, false},
        {"the knife chosen", "Play/UI/ItemBar/Slot1", false},
        {"the direction sheet's slot tapped", "Play/UI/ItemBar/Slot3", false},
        {"the statue chosen", "Play/UI/ItemBar/Slot4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The knife is held in all the rows, so that the row choosing it has something in slot 1
        // to choose.
        SavedRoom9(1, {{"KnifeSave", 1}});
        Open();
        ToRoom9();
        EXPECT_EQ(Look(R + "Wall"), kWallEmpty);
        Tap(R + "Wall/Pedestal");
        EXPECT_TRUE(Shown(R + "PedestalPanel"));
        if (c.slot) Tap(c.slot);
        // Taken after the slot tap, so that the counts cover the tap on Place alone: one save and
        // one sound if the statue is set down, neither if not.
        uint64_t writes = store->Writes();
        size_t sounds = backend->Plays().size();
        Tap(R + "PedestalPanel/Place");
        EXPECT_EQ(store->GetInt("CatSave"), c.places ? 2 : 1);
        EXPECT_EQ(store->Writes(), writes + (c.places ? 1 : 0));
        EXPECT_EQ(backend->Plays().size(), sounds + (c.places ? 1 : 0));
        if (c.places) {
            EXPECT_EQ(LastSound(), "sounds/click1.ogg");
            EXPECT_FALSE(Shown(R + "PedestalPanel")) << "straight on to the statues";
            for (int n = 1; n <= 4; ++n) EXPECT_TRUE(Shown(CatPath(n, "Turn")));
            EXPECT_EQ(SlotShows(4), "none");
            // The selection has to go with the item, or the emptied slot would still look chosen.
            EXPECT_FALSE(At("Play/UI/ItemBar/Slot4").outline()->IsEnabled());
            // The pedestal panel is already out of view, but its picture must have changed with
            // the wall's.
            EXPECT_EQ(Look(R + "PedestalPanel/Picture"), kPedestalStatue);
            EXPECT_EQ(Look(R + "Wall"), kWallStatue);
        } else {
            EXPECT_TRUE(Shown(R + "PedestalPanel"));
            EXPECT_EQ(SlotShows(4), "pictures/items/catSturture.svg");
        }
    }
}

TEST_F(Room9Test, OncePlacedThePedestalOpensOnTheStatues)
{
    SavedRoom9(1);
    Open();
    ToRoom9();
    Tap(R + "Wall/Pedestal");
    Tap("Play/UI/ItemBar/Slot4");
    Tap(R + "PedestalPanel/Place");
    // Each pass begins inside the statue view, because its first tap is the back button. The first
    // pass therefore restarts and taps the pedestal again at its end.
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
        Tap(R + "BackButton");
        EXPECT_EQ(Look(R + "Wall"), kWallStatue);
        Tap(R + "Wall/Pedestal");
        EXPECT_FALSE(Shown(R + "PedestalPanel"));
        for (int n = 1; n <= 4; ++n) EXPECT_TRUE(Shown(CatPath(n, "Statue")));
        EXPECT_FALSE(Shown("Play/UI/LeftButtonK"));
        EXPECT_TRUE(Shown(R + "BackButton"));
        if (!restarted) {
            Restart();
            ToRoom9();
            EXPECT_EQ(Look(R + "Wall"), kWallStatue);
            EXPECT_EQ(Look(R + "PedestalPanel/Picture"), kPedestalStatue);
            Tap(R + "Wall/Pedestal");
        }
    }
}

TEST_F(Room9Test, EachTapTurnsItsStatueAQuarterClockwise)
{
    struct Case {
        int statue, taps;
        float rotation;
    };
    // Whole turns drop out: five taps leave 90 degrees and eight leave 0. Only one statue moves in
    // each row, so the sheet's reading cannot come up and take the Turns away.
    const Case cases[] = {{1, 1, 90}, {2, 2, 180}, {3, 3, 270}, {4, 4, 0}, {1, 5, 90}, {2, 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("statue " + std::to_string(c.statue) + ", " + std::to_string(c.taps) + " taps");
        Fresh();
        SavedRoom9(2);
        Open();
        ToRoom9();
        Tap(R + "Wall/Pedestal");
        for (int i = 0; i < c.taps; ++i) Tap(CatPath(c.statue, "Turn"));
        // The three untouched statues are checked too, so a tap that turned a neighbour would
        // fail.
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(Rotation(n), n == c.statue ? c.rotation : 0) << "statue " << n;
        // Turns are not saved: a restart brings every statue back head up.
        Restart();
        ToRoom9();
        Tap(R + "Wall/Pedestal");
        EXPECT_TRUE(StatuesFresh());
    }
}

TEST_F(Room9Test, TheStatuesOpenTheBoxOnlyOnTheSheetReading)
{
    struct Case {
        const char* what;
        std::array<int, 4> taps;
        bool opens;
    };
    // The wrong readings are near misses of {1, 3, 2, 1}. Turning anticlockwise needs 4 minus each
    // count, {3, 1, 2, 3}; reading from the right gives {1, 2, 3, 1}. Five taps count as one,
    // since only the direction matters.
    const Case cases[] = {
        {"right, left, down, right", {1, 3, 2, 1}, true},
        {"a full extra turn of the first statue", {5, 3, 2, 1}, true},
        {"untouched", {0, 0, 0, 0}, false},
        {"the last statue one short", {1, 3, 2, 0}, false},
        {"turned the other way round", {3, 1, 2, 3}, false},
        {"the sheet read right to left", {1, 2, 3, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SavedRoom9(2);
        Open();
        ToRoom9();
        Tap(R + "Wall/Pedestal");
        long oks = OkLines();
        uint64_t writes = store->Writes();
        Turn(c.taps);
        // This wait and the next one stand on either side of the 0.3 s delay, at 0.25 s and 0.35 s
        // after the last tap.
        Seconds(0.25);
        EXPECT_TRUE(Shown(CatPath(1, "Turn"))) << "nothing happens before 0.3 s";
        Seconds(0.1);
        EXPECT_EQ(OkLines(), oks + (c.opens ? 1 : 0));
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(Shown(CatPath(n, "Turn")), !c.opens) << "statue " << n;
        // The box is unlocked as soon as the statues are done, a second before the panel that
        // announces it.
        EXPECT_EQ(At(R + "BoxPanel/Open").IsShown(), c.opens);
        EXPECT_TRUE(Shown(CatPath(1, "Statue"))) << "solved or not, the statues stay in view";
        EXPECT_EQ(store->Writes(), writes) << "solving is not saved";
        EXPECT_EQ(SlotShows(3), "pictures/items/mukiHint.svg") << "the direction sheet is used by the take";
    }
}

TEST_F(Room9Test, TurnsWithinTheDelayStillTurnButTheStatuesReportOnce)
{
    SavedRoom9(2);
    Open();
    ToRoom9();
    Tap(R + "Wall/Pedestal");
    long oks = OkLines();
    Turn(kSheet);
    // The extra tap spoils the reading after it was matched. The match still stands: the delay
    // runs out and the box unlocks.
    Tap(CatPath(1, "Turn"));
    EXPECT_EQ(Rotation(1), 180) << "still turns";
    Seconds(0.35);
    EXPECT_FALSE(Shown(CatPath(1, "Turn")));
    // Time enough for a second report to appear if the extra turn had started another delay.
    Seconds(5);
    EXPECT_EQ(OkLines(), oks + 1);
    EXPECT_TRUE(At(R + "BoxPanel/Open").IsShown());
}

TEST_F(Room9Test, TheBoxUnlocksOneSecondAfterTheStatuesAndItsPanelStaysTwoAndAHalf)
{
    SavedRoom9(2);
    Open();
    ToRoom9();
    Tap(R + "Wall/Pedestal");
    Turn(kSheet);
    Seconds(0.35);
    // Taken after the statues have reported, so the later comparison means that the unlocking adds
    // no second line.
    long oks = OkLines();
    EXPECT_FALSE(Shown(CatPath(1, "Turn")));
    EXPECT_FALSE(Shown(R + "Statues/Unlock"));
    // The times add up from the match: 0.35, then 1.2, 1.4, 3.7 and 3.9 s. The panel is due at 0.3
    // + 1 = 1.3 s and gone at 1.3 + 2.5 = 3.8 s, so each change is checked 0.1 s before and after.
    Seconds(0.85);
    EXPECT_FALSE(Shown(R + "Statues/Unlock")) << "1.2 s after the match";
    size_t sounds = backend->Plays().size();
    Seconds(0.2);
    EXPECT_TRUE(Shown(R + "Statues/Unlock")) << "1.4 s";
    EXPECT_EQ(backend->Plays().size(), sounds + 1);
    EXPECT_EQ(LastSound(), "sounds/open_door.ogg");
    Seconds(2.3);
    EXPECT_TRUE(Shown(R + "Statues/Unlock")) << "3.7 s";
    Seconds(0.2);
    EXPECT_FALSE(Shown(R + "Statues/Unlock")) << "3.9 s";
    EXPECT_EQ(OkLines(), oks);
    Seconds(5);
    EXPECT_FALSE(Shown(R + "Statues/Unlock")) << "once only";
}

TEST_F(Room9Test, TheUnlockingWaitsForTheStatuesWhenThePlayerLeavesWithinTheDelay)
{
    struct Case {
        const char* what;
        double after;  // seconds from the match to the back tap
    };
    // The two moments fall on either side of the 0.3 s at which the statues are done; the second
    // is still short of the 1.3 s at which the panel is due.
    const Case cases[] = {{"before the statues are done", 0.1}, {"before the panel shows", 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SavedRoom9(2);
        Open();
        ToRoom9();
        Tap(R + "Wall/Pedestal");
        Turn(kSheet);
        Seconds(c.after);
        Tap(R + "BackButton");
        // Well past the time the panel would have come had the player stayed, so its absence shows
        // that the sequence waits.
        Seconds(3);
        EXPECT_TRUE(Shown(R + "Wall"));
        EXPECT_FALSE(At(R + "Statues/Unlock").IsShown()) << "no panel under the wall";
        Tap(R + "Wall/Box");
        // Leaving at 0.1 s holds up even the end of the statues, so the box is still locked.
        // Leaving at 0.8 s comes after it, and the box is open to use although its panel has not
        // been seen.
        EXPECT_EQ(At(R + "BoxPanel/Open").IsShown(), c.after > 0.3) << "unlocked only if the statues were seen done";
        Tap(R + "BackButton");
        Tap(R + "Wall/Pedestal");
        // The delay is long over, so one frame back in the view is enough for a match left hanging
        // to finish.
        Frames(1);
        EXPECT_FALSE(Shown(CatPath(1, "Turn")));
        Seconds(1.05);
        EXPECT_TRUE(Shown(R + "Statues/Unlock")) << "the box unlocks in front of the player";
        Seconds(2.5);
        EXPECT_FALSE(Shown(R + "Statues/Unlock"));
        Tap(R + "BackButton");
        Tap(R + "Wall/Box");
        EXPECT_TRUE(Shown(R + "BoxPanel/Open"));
    }
}

TEST_F(Room9Test, TheBoxHandsOutTheArrowSheetOnceAndUsesUpTheDirectionSheetWithIt)
{
    SavedRoom9(2);
    Open();
    ToRoom9();
    Tap(R + "Wall/Box");
    // Checked before solving, so that the later result is known to come from the statues.
    EXPECT_TRUE(BoxLocked()) << "nothing to open before the statues";
    Tap(R + "BackButton");
    Solve();
    Tap(R + "BackButton");
    Tap(R + "Wall/Box");
    EXPECT_EQ(Look(R + "BoxPanel/Picture"), kBoxShut) << "unlocked but still shut";
    // The baseline serves both taps on the same button: the first raises the lid and saves
    // nothing, the second takes the sheet and saves once.
    uint64_t writes = store->Writes();
    Tap(R + "BoxPanel/Open");
    EXPECT_EQ(Look(R + "BoxPanel/Picture"), kBoxSheet);
    EXPECT_EQ(store->Writes(), writes) << "raising the lid is not saved";
    Tap(R + "BoxPanel/Open");
    EXPECT_EQ(store->Writes(), writes + 1) << "the sheet and its clue in one save";
    EXPECT_EQ(store->GetInt("CrossArrowSave"), 1);
    // 2 marks the direction sheet as used. It changes together with the arrow sheet, so no saved
    // state has the clue gone and the box still to solve.
    EXPECT_EQ(store->GetInt("MukiHintSave"), 2);
    EXPECT_EQ(LastSound(), "sounds/clear.ogg");
    // Both passes start in front of the open box, which is why each ends by tapping it. The second
    // must find everything the same from the save alone.
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
        EXPECT_EQ(Look(R + "BoxPanel/Picture"), kBoxEmpty);
        EXPECT_FALSE(Shown(R + "BoxPanel/Open")) << "never offered again";
        EXPECT_EQ(SlotShows(3), "pictures/items/crossArrow.svg");
        Tap(R + "BackButton");
        Tap(R + "Wall/Pedestal");
        for (int n = 1; n <= 4; ++n) {
            EXPECT_FALSE(Shown(CatPath(n, "Turn")));
            // Turns themselves are not saved, so after the restart the solved stand of 90, 270,
            // 180 and 90 degrees has to follow from the take.
            EXPECT_EQ(Rotation(n), 90.0f * float(kSheet[size_t(n - 1)])) << "statue " << n << " stands solved";
        }
        // Gives statues that already stand solved time to set something off; the saved take must
        // be unchanged.
        Seconds(1);
        EXPECT_EQ(store->GetInt("CrossArrowSave"), 1);
        Tap(R + "BackButton");
        if (!restarted) {
            Restart();
            ToRoom9();
        }
        Tap(R + "Wall/Box");
    }
}

TEST_F(Room9Test, AnEndBeforeTheTakeLeavesTheStatuesToSolveWithTheirClue)
{
    struct Case {
        const char* what;
        bool lidRaised;
        bool kill;
    };
    // The rows end the app at the two unsaved stages, box unlocked and lid raised. Both fall back
    // to the start of the puzzle.
    const Case cases[] = {
        {"killed once unlocked", false, true},
        {"killed with the lid raised", true, true},
        {"restarted with the lid raised", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SavedRoom9(2);
        Open();
        ToRoom9();
        Solve();
        if (c.lidRaised) {
            Tap(R + "BackButton");
            Tap(R + "Wall/Box");
            Tap(R + "BoxPanel/Open");
        }
        if (c.kill)
            KillAndReopen();
        else
            Restart();
        // The clue must still be in hand, as the statues have to be solved again from the
        // beginning.
        EXPECT_EQ(store->GetInt("MukiHintSave"), 1);
        EXPECT_EQ(store->GetInt("CrossArrowSave"), 0);
        ToRoom9();
        EXPECT_EQ(SlotShows(3), "pictures/items/mukiHint.svg");
        Tap(R + "Wall/Box");
        EXPECT_TRUE(BoxLocked());
        Tap(R + "BackButton");
        Tap(R + "Wall/Pedestal");
        EXPECT_TRUE(StatuesFresh());
        // Solve begins with a tap on the wall's pedestal, so the statue view has to be left first.
        Tap(R + "BackButton");
        Solve();
        Tap(R + "BackButton");
        Tap(R + "Wall/Box");
        // The lid is down again whatever was done before the end, so it takes one tap to raise it
        // and another to take the sheet.
        Tap(R + "BoxPanel/Open");
        Tap(R + "BoxPanel/Open");
        EXPECT_EQ(store->GetInt("CrossArrowSave"), 1);
    }
}

TEST_F(Room9Test, BackReturnsToTheWallAndTakesTheStatuesWithIt)
{
    struct Case {
        const char* what;
        int statue;      // the statue's saved state
        const char* in;  // the tap from the wall
        bool solved;     // solve the statues first
        bool backKey;
    };
    // The saved statue decides what the pedestal opens: 1 gives the empty pedestal's panel, 2 the
    // statues.
    const Case cases[] = {
        {"from the box", 2, "Wall/Box", false, false},
        {"from the empty pedestal", 1, "Wall/Pedestal", false, false},
        {"from the statues", 2, "Wall/Pedestal", false, false},
        {"from the solved statues", 2, "Wall/Pedestal", true, false},
        {"the back key from the statues", 2, "Wall/Pedestal", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SavedRoom9(c.statue);
        Open();
        ToRoom9();
        if (c.solved) {
            Solve();
            // Back to the wall, so that the solved row enters by the same tap as the others.
            Tap(R + "BackButton");
        }
        Tap(R + c.in);
        EXPECT_FALSE(Shown("Play/UI/LeftButtonK")) << "no turning in a close-up";
        EXPECT_FALSE(Shown("Play/UI/RightButtonK"));
        if (c.backKey) {
            // The injected key is followed by one frame, in which the game gets to act on it.
            runtime->InjectKey(engine::Key::Escape);
            Frames(1);
        } else {
            Tap(R + "BackButton");
        }
        EXPECT_TRUE(Shown(R + "Wall"));
        for (const char* panel : {"BoxPanel", "PedestalPanel", "BackButton"}) EXPECT_FALSE(Shown(R + panel)) << panel;
        // Asks each statue's own state, since the statues are not part of a panel that could hide
        // them all at once.
        for (int n = 1; n <= 4; ++n) EXPECT_FALSE(At(R + "Statues/Cat" + std::to_string(n)).IsShown()) << n;
        EXPECT_TRUE(Shown("Play/UI/LeftButtonK"));
        EXPECT_TRUE(Shown("Play/UI/RightButtonK"));
        // Nothing of the statue view is left over the wall's treasure box.
        Tap(R + "Wall/Box");
        EXPECT_TRUE(Shown(R + "BoxPanel"));
        // For the solved row the tap must also reach the lid, which a leftover of the statue view
        // could block.
        if (c.solved) Tap(R + "BoxPanel/Open");
    }
}

TEST_F(Room9Test, TheWayToTheTitleClosesTheStatueView)
{
    SavedRoom9(2);
    Open();
    ToRoom9();
    Tap(R + "Wall/Pedestal");
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/ToTitle");
    // The title is in front now, so the room is asked for its own state: it must be back on its
    // wall, ready for the next entry, with no statue or back button left on.
    EXPECT_TRUE(At(R + "Wall").IsShown());
    EXPECT_FALSE(At(R + "BackButton").IsShown());
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(At(R + "Statues/Cat" + std::to_string(n)).IsShown()) << n;
}

}  // namespace
