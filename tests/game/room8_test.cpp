// Room 8: the pool's two close-ups, the fish cut open on the first earring,
// and the wall pictures of rooms 5, 7 and 8 as room 7's lever, the bottle
// and the fish change them, in any order and across restarts.
#include <string>

#include "room78_support.h"
#include "rooms/room7/LeverController.h"

namespace {

using room78::Room5Wall;
using room78::Room7Wall;
using room78::Room8Wall;
using room78::SecondRingTest;
using testing_support::Where;

// Fixture whose helpers play rooms 7 and 8 through taps alone, so each one needs the screen it
// starts from. PullLever, Strike and Cut return to room 7's wall and can be chained in any order
// the pool allows; ToDrainedPool ends inside a close-up instead. Each hands the caller's `where`
// on to its taps in place of Tap's own default.
class Room8Test : public SecondRingTest {
public:
    // Each step starts and ends on room 7's wall.
    void PullLever(Where where = Where::current())
    {
        Tap(P7("Wall/Lever"), where);
        Tap(P7("LeverPanel/Handle"), where);
        Tap(P7("BackButton"), where);
    }
    // The hammer is chosen after the bottle's close-up is open and before the bottle is tapped.
    // Callers pass true for the first strike only; the second goes through without another tap on
    // the slot.
    void Strike(bool chooseHammer, Where where = Where::current())
    {
        Tap(P7("Wall/Bottle"), where);
        if (chooseHammer) Tap("Play/UI/ItemBar/Slot2", where);
        Tap(P7("BottlePanel/Bottle"), where);
        Tap(P7("BackButton"), where);
    }
    // Needs the pool drained, since the way in is Wall/Pool2, which is shown only then. It walks
    // right to room 8 and back left, so the caller is on room 7's wall again afterwards.
    void Cut(bool chooseKnife, Where where = Where::current())
    {
        Tap("Play/UI/RightButtonK", where);
        Tap(P8("Wall/Pool2"), where);
        if (chooseKnife) Tap("Play/UI/ItemBar/Slot1", where);
        Tap(P8("PoolDrained/Cut"), where);
        Tap(P8("BackButton"), where);
        Tap("Play/UI/LeftButtonK", where);
    }
    // From room 7's wall to room 8's drained pool.
    void ToDrainedPool(Where where = Where::current())
    {
        // The lever toggles the water, so this must be called with the water in. Called while
        // drained, it would fill the pool and leave no Wall/Pool2 to tap.
        PullLever(where);
        Tap("Play/UI/RightButtonK", where);
        Tap(P8("Wall/Pool2"), where);
    }
    // Looked up at each call and not kept, as tests read it on both sides of a restart. Its
    // flagInt is expected to be 0 while the fish is not cut open and 2 once it is, whether by play
    // or from the save.
    LeverController& Lever() { return Controller<LeverController>("LeverController"); }

    static constexpr const char* kFishWhole = "pictures/room8/pool_fish.svg";
    static constexpr const char* kFishCut1 = "pictures/room8/pool_fish_cut1.svg";
    static constexpr const char* kFishCut2 = "pictures/room8/pool_fish_cut2.svg";
};

// The test keeps its own small model (drained, strikes, cuts) beside the game and compares the two
// at every stage, so a new step letter needs both a tap sequence and a change to the model.
TEST_F(Room8Test, TheWallsShowTheWaterTheBottleAndTheFishInAnyOrder)
{
    // Steps: L pulls the lever, S strikes the bottle, C cuts the fish (drained
    // only), R restarts the app. The walls must follow every step.
    struct Case {
        const char* what;
        const char* steps;
    };
    // A C may stand only where an odd number of L's has come since the start or the last R.
    // Traced, "SLCRLCCSS" gives one strike, drained, one cut; R puts all three back to nothing;
    // then drained, two cuts and two strikes.
    const Case cases[] = {
        {"a strike and a cut between pulls", "SLCLSLCL"},
        {"drained first, then everything", "LSSCCL"},
        {"the bottle broken with the water in", "SSLCCLL"},
        {"a restart after each stage", "SSRLCCRL"},
        {"a restart after one strike and one cut", "SLCRLCCSS"},
        {"a restart while drained", "LCCRLL"},
        {"filled between the cuts", "LCLLCLSLS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // KnifeSave 2 is a knife with one use left, the rope already cut, so the fish's second cut
        // spends it.
        OpenWith({{"HummerSave", 1}, {"KnifeSave", 2}});
        ToRoom7();
        bool drained = false;
        int strikes = 0, cuts = 0;
        // The loop has no end condition because the checks come before the letter is read: the
        // starting state is checked before the first step, and the final state in a last pass that
        // breaks at the terminator.
        for (const char* step = c.steps;; ++step) {
            // Names the steps already done, so a failure following the third letter of "SLCLSLCL"
            // reads "after SLC".
            SCOPED_TRACE(std::string("after ") + std::string(c.steps, size_t(step - c.steps)));
            EXPECT_EQ(Look(P7("Wall")), Room7Wall(drained, strikes));
            EXPECT_EQ(Look(P8("Wall")), Room8Wall(drained, cuts));
            EXPECT_EQ(Look(room78::kRoom5 + "Wall"), Room5Wall(drained));
            // The player stands in room 7 here, yet Pool2 is expected to be shown when drained.
            // At(...).IsShown() therefore tells the object's own state, not whether it is in view.
            EXPECT_EQ(At(P8("Wall/Pool1")).IsShown(), !drained);
            EXPECT_EQ(At(P8("Wall/Pool2")).IsShown(), drained);
            EXPECT_EQ(Look(P7("LeverPanel/Picture")), std::string("pictures/room7/lever_close.svg+pictures/room7/") +
                                                          (drained ? "lever_close_down.svg" : "lever_close_up.svg"));
            if (!*step) break;
            switch (*step) {
            case 'L':
                PullLever();
                drained = !drained;
                break;
            case 'S':
                // The count is zero again after a restart that lost a single strike, so the hammer
                // is then chosen anew. Cut below follows the same rule for the knife.
                Strike(strikes == 0);
                ++strikes;
                break;
            case 'C':
                Cut(cuts == 0);
                ++cuts;
                break;
            case 'R':
                Restart();
                ToRoom7();
                // What is saved is a broken bottle and a fish cut open; the
                // water is always in at the start.
                drained = false;
                // One strike or one cut is forgotten, two are kept: "SLCR" brings both counts to
                // 0, while "SSR" leaves strikes at 2.
                if (strikes < 2) strikes = 0;
                if (cuts < 2) cuts = 0;
                break;
            }
        }
    }
}

TEST_F(Room8Test, AFishCutOpenBeforeARestartShowsOnlyOnceDrained)
{
    // A finished state: the knife used up, the rope cut and the earring found. The earring is what
    // tells the game that the fish is open.
    OpenWith({{"KnifeSave", 3}, {"IsCut", 1}, {"Earring1Save", 1}});
    // The cut count passed is 0 although the fish is cut open, because under water the wall shows
    // none of it.
    EXPECT_EQ(Look(P8("Wall")), Room8Wall(false, 0)) << "the water is in: no fish on the wall";
    // Read before any room is entered, so the cut state has to be restored as the app opens and
    // not on the first visit to the pool.
    EXPECT_EQ(Lever().flagInt, 2);
    ToRoom7();
    Tap("Play/UI/RightButtonK");
    Tap(P8("Wall/Pool1"));
    EXPECT_TRUE(Shown(P8("PoolWater")));
    Tap(P8("BackButton"));
    Tap("Play/UI/LeftButtonK");
    // Starts with the lever, which is why the walk through the filled pool had to come back to
    // room 7's wall first.
    ToDrainedPool();
    EXPECT_EQ(Look(P8("PoolDrained/Fish")), kFishCut2);
    EXPECT_FALSE(Shown(P8("PoolDrained/Cut")));
    EXPECT_EQ(SlotShows(1), "pictures/items/earring1.svg");
}

TEST_F(Room8Test, TheFishIsCutTwiceTheFirstTimeWithTheKnife)
{
    struct Case {
        const char* what;
        const char* slot;  // selected before the first cut; nullptr: none
        bool cuts;
    };
    const Case cases[] = {
        {"the knife", "Play/UI/ItemBar/Slot1", true},
        {"nothing selected", nullptr, false},
        {"the hammer", "Play/UI/ItemBar/Slot2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith({{"KnifeSave", 2}, {"HummerSave", 1}});
        ToRoom7();
        ToDrainedPool();
        EXPECT_EQ(Look(P8("PoolDrained/Fish")), kFishWhole);
        if (c.slot) Tap(c.slot);
        // Both baselines are taken after the slot tap, so that only what the cut itself plays and
        // saves is counted.
        size_t sounds = backend->Plays().size();
        uint64_t writes = store->Writes();
        Tap(P8("PoolDrained/Cut"));
        EXPECT_EQ(store->Writes(), writes) << "the first cut is not saved";
        if (!c.cuts) {
            EXPECT_EQ(backend->Plays().size(), sounds);
            // A refused first tap must not count as the first cut; if it did, this second one,
            // which needs no item, would open the fish.
            Tap(P8("PoolDrained/Cut"));
            EXPECT_EQ(Look(P8("PoolDrained/Fish")), kFishWhole) << "nor does a second tap";
            EXPECT_EQ(Lever().flagInt, 0);
            continue;
        }
        EXPECT_EQ(Look(P8("PoolDrained/Fish")), kFishCut1);
        EXPECT_EQ(Look(P8("Wall")), Room8Wall(true, 1));
        EXPECT_EQ(LastSound(), "sounds/pw.ogg");
        // The bar runs ahead of the save here: the knife is gone from it while KnifeSave still
        // says 2. Only the second cut brings the two together.
        EXPECT_EQ(SlotShows(1), "none") << "the knife leaves the bar";
        EXPECT_EQ(store->GetInt("KnifeSave"), 2);
        Tap(P8("PoolDrained/Cut"));
        // Two keys change but one write is allowed, so an end of the app cannot fall between them
        // and leave the knife spent without the earring.
        EXPECT_EQ(store->Writes(), writes + 1) << "the knife's last use and the earring's find are one save";
        EXPECT_EQ(store->GetInt("KnifeSave"), 3);
        EXPECT_EQ(store->GetInt("Earring1Save"), 1);
        EXPECT_EQ(LastSound(), "sounds/clear.ogg");
        EXPECT_EQ(Look(P8("PoolDrained/Fish")), kFishCut2);
        EXPECT_FALSE(Shown(P8("PoolDrained/Cut")));
        EXPECT_EQ(SlotShows(1), "pictures/items/earring1.svg");
        EXPECT_EQ(Lever().flagInt, 2);
    }
}

TEST_F(Room8Test, AnEndBetweenTheCutsLeavesTheFishWholeAndTheKnifeInHand)
{
    for (bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "killed" : "restarted");
        Fresh();
        OpenWith({{"KnifeSave", 2}});
        ToRoom7();
        ToDrainedPool();
        Tap("Play/UI/ItemBar/Slot1");
        Tap(P8("PoolDrained/Cut"));
        // Both ways of ending come right after the first cut, when nothing of it has reached the
        // store, and must give the same result.
        if (kill)
            KillAndReopen();
        else
            Restart();
        EXPECT_EQ(store->GetInt("KnifeSave"), 2);
        EXPECT_EQ(Lever().flagInt, 0);
        ToRoom7();
        // The first cut had taken the knife out of the bar; it is back because the bar is rebuilt
        // from KnifeSave 2.
        EXPECT_EQ(SlotShows(1), "pictures/items/knife.svg");
        ToDrainedPool();
        EXPECT_EQ(Look(P8("Wall")), Room8Wall(true, 0)) << "drained, the fish shows whole";
        EXPECT_EQ(Look(P8("PoolDrained/Fish")), kFishWhole);
        // The cut starts over, so the knife has to be chosen again for the first of the two taps.
        Tap("Play/UI/ItemBar/Slot1");
        Tap(P8("PoolDrained/Cut"));
        Tap(P8("PoolDrained/Cut"));
        EXPECT_EQ(store->GetInt("KnifeSave"), 3);
        EXPECT_EQ(store->GetInt("Earring1Save"), 1);
    }
}

// The knife has two uses, room 1's rope and the fish, in either order; it
// leaves the bar at the last. The fish's second cut needs no item, so a
// selection dropped between the cuts does not stop it.
TEST_F(Room8Test, TheKnifeStaysInTheBarUntilTheRopeAndTheFishAreBothCut)
{
    struct Case {
        const char* what;
        // The list does not own its pairs. They live as long as `cases` because the rows are
        // braced in place; a list built elsewhere and stored here could dangle.
        std::initializer_list<std::pair<const char*, int>> saved;
        bool ropeBetweenCuts;  // room 1's rope cut after the fish's first cut
        bool heldAfterFirstCut;
        int32_t knifeSaved;  // after the second cut
    };
    // KnifeSave counts the uses: 1 is none spent, 2 the rope cut, 3 both. In the first row the
    // fish takes it from 2 to 3. In the second it stays 1, as only the earring records the fish.
    // In the third the rope makes it 2 and the second cut 3.
    const Case cases[] = {
        {"the rope cut before", {{"KnifeSave", 2}, {"IsCut", 1}, {"HummerSave", 1}}, false, false, 3},
        {"the rope still whole", {{"KnifeSave", 1}, {"HummerSave", 1}}, false, true, 1},
        {"the rope cut between the cuts", {{"KnifeSave", 1}, {"HummerSave", 1}}, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith(c.saved);
        ToRoom7();
        ToDrainedPool();
        Tap("Play/UI/ItemBar/Slot1");
        Tap(P8("PoolDrained/Cut"));
        EXPECT_EQ(SlotShows(1), c.heldAfterFirstCut ? "pictures/items/knife.svg" : "none");
        Tap("Play/UI/ItemBar/Slot2");  // the hammer chosen: the knife no longer is
        if (c.ropeBetweenCuts) {
            Tap(P8("BackButton"));
            // Three steps left lead from room 8 to room 5, whose door is the way out to the first
            // ring. The long walk also shows that the drained pool and the half-cut fish outlast
            // leaving the room.
            for (int i = 0; i < 3; ++i) Tap("Play/UI/LeftButtonK");
            Tap(room78::kRoom5 + "Wall/Door");
            Tap(room78::kRoom5 + "DoorPanel/WayOut");
            Tap("Play/UI/LeftButton");
            Tap("Play/UI/LeftButton");
            Tap("Play/Rooms/Room1/Wall/Cabinet");
            // The hammer was chosen last, so the rope needs the knife selected again.
            Tap("Play/UI/ItemBar/Slot1");
            Tap("Play/Rooms/Room1/CabinetPanel/Rope");
            EXPECT_EQ(store->GetInt("KnifeSave"), 2) << "the fish's second cut is still to come";
            EXPECT_EQ(SlotShows(1), "pictures/items/knife.svg");
            Tap("Play/Rooms/Room1/BackButton");
            Tap("Play/UI/RightButton");
            Tap("Play/UI/RightButton");
            Tap("Play/Rooms/Room3/Wall/Door");
            Tap("Play/Rooms/Room3/DoorPanel/Open");
            Tap("Play/Rooms/Room3/DoorPanel/Open");
            for (int i = 0; i < 3; ++i) Tap("Play/UI/RightButtonK");
            Tap(P8("Wall/Pool2"));
        }
        Tap(P8("PoolDrained/Cut"));
        EXPECT_EQ(Look(P8("PoolDrained/Fish")), kFishCut2);
        EXPECT_EQ(store->GetInt("Earring1Save"), 1);
        EXPECT_EQ(store->GetInt("KnifeSave"), c.knifeSaved);
        for (bool restarted : {false, true}) {
            SCOPED_TRACE(restarted ? "after a restart" : "in play");
            // Slot 1 holds the earring, and the knife beside it while a use
            // is left.
            EXPECT_EQ(Shown("Play/UI/ItemBar/Slot1/Switch"), c.knifeSaved < 3);
            // The first pass ends by restarting and walking back to the pool, so that the second
            // repeats the slot check on the restored state.
            if (!restarted) {
                Restart();
                ToRoom7();
                ToDrainedPool();
                EXPECT_EQ(Look(P8("PoolDrained/Fish")), kFishCut2) << "the earring records the fish cut";
                EXPECT_FALSE(Shown(P8("PoolDrained/Cut")));
            }
        }
    }
}

TEST_F(Room8Test, ThePoolOpensOnTheCloseUpOfItsWaterAndBackReturnsToTheWall)
{
    OpenWith({});
    ToRoom7();
    // The list has to match the lever: the water is in at the start, and the pull at the end of
    // each pass sets up the next. The third pass shows that a refilled pool opens on its water
    // again.
    for (bool drained : {false, true, false}) {
        SCOPED_TRACE(drained ? "drained" : "water in");
        Tap("Play/UI/RightButtonK");
        Tap(P8(drained ? "Wall/Pool2" : "Wall/Pool1"));
        EXPECT_TRUE(Shown(P8(drained ? "PoolDrained" : "PoolWater")));
        EXPECT_FALSE(Shown(P8(drained ? "PoolWater" : "PoolDrained")));
        EXPECT_FALSE(Shown(P8("Wall")));
        EXPECT_FALSE(Shown("Play/UI/LeftButtonK"));
        EXPECT_FALSE(Shown("Play/UI/RightButtonK"));
        Tap(P8("BackButton"));
        EXPECT_TRUE(Shown(P8("Wall")));
        EXPECT_FALSE(Shown(P8("PoolWater")));
        EXPECT_FALSE(Shown(P8("PoolDrained")));
        EXPECT_FALSE(Shown(P8("BackButton")));
        EXPECT_TRUE(Shown("Play/UI/LeftButtonK"));
        Tap("Play/UI/LeftButtonK");
        PullLever();
    }
}

}  // namespace
