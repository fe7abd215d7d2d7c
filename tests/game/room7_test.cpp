// Room 7: the cabinet's fish lock and three-digit lock with their hammer and
// direction sheet, the bottle that gives the second earring, and the room's
// back steps.
#include <algorithm>
#include <array>
#include <vector>

#include "inventory/ItemController.h"
#include "room78_support.h"

namespace {

using room78::Room7Wall;
using room78::SecondRingTest;
using testing_support::Where;

// One tap on a fish lock control: the fish (1 to 6) and which control.
struct Move {
    // Goes straight into the control's name, so 3 means "FishLock/Column3".
    int fish;
    char control;  // 'u' up, 'd' down, 't' turn
};

// The pool's fish: fish 1 up and turned, 2 down, 3 turned, 4 down and
// turned, 5 up, 6 as it starts.
const std::vector<Move> kPoolFish = {{1, 'u'}, {1, 't'}, {2, 'd'}, {3, 't'}, {4, 'd'}, {4, 't'}, {5, 'u'}};

// Moves for the cabinet's two locks, plus the pictures its states are compared with. The walks
// start at the room's wall, and fish moves and dial taps are relative, so the answers fit only
// locks that stand at their start. The base class supplies the P7 paths, OpenWith and the way to
// the room.
class Room7Test : public SecondRingTest {
public:
    void ToCabinet(Where where = Where::current()) { Tap(P7("Wall/Cabinet"), where); }
    void ToFishLock(Where where = Where::current())
    {
        ToCabinet(where);
        Tap(P7("CabinetPanel/Top"), where);
    }
    void ToDigitLock(Where where = Where::current())
    {
        ToCabinet(where);
        Tap(P7("CabinetPanel/Bottom"), where);
    }
    // Plays the taps in order, with no wait between or after them. A control other than 'u' or 'd'
    // counts as a turn.
    void Play(const std::vector<Move>& moves, Where where = Where::current())
    {
        for (const Move& m : moves) {
            const char* control = m.control == 'u' ? "/Up" : m.control == 'd' ? "/Down" : "/Turn";
            Tap(P7("FishLock/Column" + std::to_string(m.fish) + control), where);
        }
    }
    // Like the fish moves these are taps, not digits. The first dial is finished before the second
    // is touched, and 0 skips a dial.
    void Dial(std::array<int, 3> taps, Where where = Where::current())
    {
        for (int d = 0; d < 3; ++d)
            for (int i = 0; i < taps[size_t(d)]; ++i) Tap(P7("DigitLock/Dial" + std::to_string(d + 1)), where);
    }
    // Opens one of the cabinet's locks and sets it to its clue's answer.
    void Solve(bool fish, Where where = Where::current())
    {
        // Starts at the wall and returns right after the matching tap, before the 0.3 s delay has
        // run. Callers wait themselves if they want the compartment open, or use the gap to leave
        // early.
        if (fish) {
            ToFishLock(where);
            Play(kPoolFish, where);
        } else {
            ToDigitLock(where);
            // Each dial starts at 9 and the first tap gives 0, so 8, 5 and 9 taps read 7, 4, 8.
            Dial({8, 5, 9}, where);
        }
    }
    std::string Digit(int d) { return At(P7("DigitLock/Dial" + std::to_string(d) + "/Digit")).text()->Get(); }
    // Looks the fish up anew on each call, so no test holds on to an object from before a restart.
    engine::Object& Fish(int n) { return At(P7("FishLock/Column" + std::to_string(n) + "/Anchor/Fish")); }
    // Exact "OK" lines in the whole log; meaningful only as a difference from an earlier count.
    long OkLines()
    {
        const auto& lines = engine::log::Lines();
        return std::count(lines.begin(), lines.end(), "OK");
    }
    // Needs the cabinet close-up in view. It holds for a locked cabinet and for an emptied one
    // alike, since both show shut doors, so tests tell the two apart by the locks or the save.
    bool CabinetShut()
    {
        return Look(P7("CabinetPanel/Picture")) == kCabinetShut && Shown(P7("CabinetPanel/Top")) &&
               Shown(P7("CabinetPanel/Bottom")) && !Shown(P7("CabinetPanel/TakeHammer")) &&
               !Shown(P7("CabinetPanel/TakeSheet"));
    }

    static constexpr const char* kCabinetShut =
        "pictures/room7/cabinet_close.svg+pictures/room7/cabinet_close_top_door.svg+"
        "pictures/room7/cabinet_close_bottom_door.svg";
    // With one compartment open the other door is still drawn shut; the sheet's picture below
    // mirrors this.
    static constexpr const char* kCabinetHammer =
        "pictures/room7/cabinet_close.svg+pictures/room7/cabinet_close_top_open.svg+"
        "pictures/room7/cabinet_close_hammer.svg+pictures/room7/cabinet_close_bottom_door.svg";
    static constexpr const char* kCabinetSheet =
        "pictures/room7/cabinet_close.svg+pictures/room7/cabinet_close_top_door.svg+"
        "pictures/room7/cabinet_close_bottom_open.svg+pictures/room7/cabinet_close_sheet.svg";
    // Both locks share this picture once their compartment has been emptied.
    static constexpr const char* kLockOpen = "pictures/room7/lock_close.svg+pictures/room7/lock_close_open.svg";
    static constexpr const char* kFishLock = "pictures/room7/lock_close.svg+pictures/room7/fish_lock_door.svg";
    static constexpr const char* kDigitLock = "pictures/room7/lock_close.svg+pictures/room7/digit_lock_door.svg";
};

// The lock compares where the fish end up, not how they got there. Several routes to the same six
// fish must open it, and near misses in height or facing must not.
TEST_F(Room7Test, TheFishLockOpensOnlyOnThePoolsFish)
{
    struct Case {
        const char* what;
        std::vector<Move> moves;
        bool opens;
    };
    // The lock opens as soon as it matches, so every case ends on the move
    // that makes it match or not.
    auto then = [](std::vector<Move> first, const std::vector<Move>& rest) {
        // Takes the first list by value, so the caller's moves stay as they are while the rest is
        // appended.
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    // Fish 1 goes up three times and fish 2 down twice, each more than its single step needs. The
    // extra taps are swallowed at the ends, and the remaining moves complete the answer.
    const std::vector<Move> extraAtTheEnds =
        then({{1, 'u'}, {1, 'u'}, {1, 'u'}, {2, 'd'}, {2, 'd'}}, {{1, 't'}, {3, 't'}, {4, 'd'}, {4, 't'}, {5, 'u'}});
    // Fish 6 and fish 3 are each turned twice and so face as they began; the pool's own turn of
    // fish 3 then counts as its first.
    const std::vector<Move> turnedTwiceMore = then({{6, 't'}, {3, 't'}, {6, 't'}, {3, 't'}}, kPoolFish);
    // Fish 2 goes up to the top, then down to the middle, to the bottom, and stays there. If
    // heights wrapped, its third down would bring it back to the top and the three ups of fish 1
    // would end in the middle, so the lock would stay shut.
    const std::vector<Move> throughTheTop = {{1, 'u'}, {1, 'u'}, {1, 'u'}, {1, 't'}, {2, 'u'}, {2, 'd'}, {2, 'd'},
                                             {2, 'd'}, {3, 't'}, {4, 'd'}, {4, 'd'}, {4, 't'}, {5, 'u'}};
    const std::vector<Move> fishSixTurned = then({{6, 't'}}, kPoolFish);
    // Skips the first two moves, which are fish 1's up and turn, so that fish keeps both its
    // starting row and its facing.
    const std::vector<Move> fishOneUnturned(kPoolFish.begin() + 2, kPoolFish.end());
    // The pool's moves without fish 2's single down.
    const std::vector<Move> fishTwoInTheMiddle = {{1, 'u'}, {1, 't'}, {3, 't'}, {4, 'd'}, {4, 't'}, {5, 'u'}};
    const Case cases[] = {
        {"the pool's fish", kPoolFish, true},
        {"pushed on past the top and the bottom first", extraAtTheEnds, true},
        {"two turns of a fish first change nothing", turnedTwiceMore, true},
        // Heights do not wrap: three ups and three downs end at the ends.
        {"up and down past the ends", throughTheTop, true},
        {"untouched", {}, false},
        {"fish 6 turned as well", fishSixTurned, false},
        {"fish 1 left as it starts", fishOneUnturned, false},
        {"fish 2 left in the middle", fishTwoInTheMiddle, false},
        {"every height right, no fish turned", {{1, 'u'}, {2, 'd'}, {4, 'd'}, {5, 'u'}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // No values beyond the keys in room 3's door: the fish lock needs no item in hand.
        OpenWith({});
        ToRoom7();
        ToFishLock();
        long oks = OkLines();
        uint64_t writes = store->Writes();
        Play(c.moves);
        // First just short of the 0.3 s delay, then just past it, so that an opening too early and
        // one too late both fail.
        Seconds(0.25);
        EXPECT_TRUE(Shown(P7("FishLock"))) << "nothing happens before 0.3 s";
        Seconds(0.1);
        EXPECT_EQ(Shown(P7("CabinetPanel/TakeHammer")), c.opens);
        EXPECT_EQ(OkLines(), oks + (c.opens ? 1 : 0));
        // Checked for every case, so it covers the fish taps as well as the opening.
        EXPECT_EQ(store->Writes(), writes) << "opening is not saved";
        if (c.opens) {
            EXPECT_TRUE(Shown(P7("CabinetPanel"))) << "back on the cabinet";
            EXPECT_FALSE(Shown(P7("FishLock")));
            EXPECT_EQ(Look(P7("CabinetPanel/Picture")), kCabinetHammer);
            EXPECT_FALSE(Shown(P7("CabinetPanel/Top"))) << "neither lock while the hammer is offered";
            EXPECT_FALSE(Shown(P7("CabinetPanel/Bottom")));
            EXPECT_EQ(LastSound(), "sounds/open_door.ogg");
            // The matching fish stay in place for another second, and the match must not be
            // reported again.
            Seconds(1);
            EXPECT_EQ(OkLines(), oks + 1) << "reported once";
        } else {
            EXPECT_TRUE(Shown(P7("FishLock")));
        }
    }
}

// Checks the position after each tap, not just at the end, so a tap that overshoots and a later
// one that makes up for it cannot cancel out.
TEST_F(Room7Test, AFishMovesOneTileRowPerTapAndStopsAtTheEnds)
{
    // y grows downwards: up is a row (160) higher on the screen.
    struct Case {
        const char* what;
        std::vector<char> controls;
        // Must be as long as controls, since both are read with the same index.
        std::vector<float> ys;  // the fish's centre in its anchor after each tap
    };
    // Three rows, at -160, 0 and 160. In the last case the fish goes up to -160, then down through
    // 0 to 160, and one up brings it back to 0.
    const Case cases[] = {
        {"up to the top, then no further", {'u', 'u', 'u'}, {-160, -160, -160}},
        {"down to the bottom, then no further", {'d', 'd', 'd'}, {160, 160, 160}},
        {"down then up is the middle again", {'d', 'u'}, {160, 0}},
        {"from the top to the bottom in two", {'u', 'd', 'd', 'u'}, {-160, 0, 160, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith({});
        ToRoom7();
        ToFishLock();
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(Fish(n).LocalPosition().x, 0);
            EXPECT_EQ(Fish(n).LocalPosition().y, 0) << "every fish starts in the middle row";
        }
        for (size_t i = 0; i < c.controls.size(); ++i) {
            // Fish 3 has a neighbour on each side, so the checks after the loop can show that only
            // its own column moved.
            Play({{3, c.controls[i]}});
            EXPECT_EQ(Fish(3).LocalPosition().x, 0);
            EXPECT_EQ(Fish(3).LocalPosition().y, c.ys[i]) << "after tap " << i + 1;
        }
        EXPECT_EQ(Fish(2).LocalPosition().y, 0) << "the neighbours stay";
        EXPECT_EQ(Fish(4).LocalPosition().y, 0);
    }
}

TEST_F(Room7Test, ATurnMirrorsAFishAndASecondTurnRestoresIt)
{
    OpenWith({});
    ToRoom7();
    ToFishLock();
    // Facing after the first, second, third and fourth turn: -1 is mirrored, 1 is as at the start.
    const float xs[] = {-1, 1, -1, 1};
    for (float x : xs) {
        Play({{5, 't'}});
        EXPECT_EQ(Fish(5).LocalScale().x, x);
        EXPECT_EQ(Fish(5).LocalScale().y, 1) << "mirrored left to right, never belly up";
        EXPECT_EQ(Fish(5).LocalRotation(), 0);
    }
    // After four turns the fish faces as it began, so this one turn gives -1. The row reached by
    // the up just before must survive the turn.
    Play({{5, 'u'}, {5, 't'}});
    EXPECT_EQ(Fish(5).LocalScale().x, -1) << "a turned fish keeps its facing when it moves";
    EXPECT_EQ(Fish(5).LocalPosition().y, -160);
}

TEST_F(Room7Test, TheDigitLockOpensOnlyOnTheCodeSheetsNumbers)
{
    struct Case {
        const char* what;
        std::array<int, 3> taps;
        bool opens;
    };
    // A dial reads its taps less one, modulo 10: 15 taps read 4 just as 5 do, and 7 taps read 6
    // where 7 is needed. The reversed code, 9, 5, 8 taps, reads 8, 4, 7.
    const Case cases[] = {
        {"7, 4, 8", {8, 5, 9}, true},
        {"a full extra turn of the second dial", {8, 15, 9}, true},
        {"untouched", {0, 0, 0}, false},
        {"the first dial one short", {7, 5, 9}, false},
        {"the middle dial one past", {8, 6, 9}, false},
        {"the products alone: 4, 3, 6", {5, 4, 7}, false},
        {"the code read bottom to top", {9, 5, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The code sheet is held, so that the checks below can show that opening the lock neither
        // uses it up nor takes it out of slot 3.
        OpenWith({{"AngoSave", 1}});
        ToRoom7();
        ToDigitLock();
        long oks = OkLines();
        uint64_t writes = store->Writes();
        Dial(c.taps);
        Seconds(0.25);
        EXPECT_TRUE(Shown(P7("DigitLock"))) << "nothing happens before 0.3 s";
        Seconds(0.1);
        EXPECT_EQ(Shown(P7("CabinetPanel/TakeSheet")), c.opens);
        EXPECT_EQ(OkLines(), oks + (c.opens ? 1 : 0));
        EXPECT_EQ(store->Writes(), writes) << "opening is not saved";
        EXPECT_EQ(store->GetInt("AngoSave"), 1) << "the code sheet is used up by the take, not here";
        EXPECT_EQ(SlotShows(3), "pictures/items/ango.svg");
        if (c.opens) {
            EXPECT_EQ(Look(P7("CabinetPanel/Picture")), kCabinetSheet);
            EXPECT_FALSE(Shown(P7("CabinetPanel/Top")));
            EXPECT_FALSE(Shown(P7("CabinetPanel/Bottom")));
            EXPECT_EQ(LastSound(), "sounds/open_door.ogg");
        }
    }
}

// Only the middle dial is tapped. The outer two stay at 9, so the lock cannot match on the way,
// not even when the middle one reads 4.
TEST_F(Room7Test, ADialReadsOneLessThanItsCounterAndWrapsFromNineToZero)
{
    OpenWith({});
    ToRoom7();
    ToDigitLock();
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(Digit(d), "9") << "the look a full cycle brings back";
    // Twelve taps: the first takes 9 to 0, the tenth is back at 9, and the eleventh shows that the
    // wrap repeats.
    const char* reads[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1"};
    for (const char* r : reads) {
        Dial({0, 1, 0});
        EXPECT_EQ(Digit(2), r);
    }
    EXPECT_EQ(Digit(1), "9");
    EXPECT_EQ(Digit(3), "9");
}

// As with room 6's locker, a match whose delay ends off screen is kept and acted on when its own
// lock is in view again. Both locks go through the same steps.
TEST_F(Room7Test, TheOpeningWaitsForItsLockWhenThePlayerLeavesWithinTheDelay)
{
    struct Case {
        const char* what;
        bool fish;
    };
    for (const Case& c : {Case{"the fish lock", true}, Case{"the digit lock", false}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith({{"AngoSave", 1}});
        ToRoom7();
        Solve(c.fish);
        // Solve does not wait, so both steps back happen inside the delay.
        Tap(P7("BackButton"));
        Tap(P7("BackButton"));
        Seconds(1);
        EXPECT_TRUE(Shown(P7("Wall"))) << "the delay does not pull the player anywhere";
        EXPECT_TRUE(Shown("Play/UI/LeftButtonK"));
        ToCabinet();
        EXPECT_TRUE(CabinetShut()) << "not open while the lock was off screen";
        Tap(P7(c.fish ? "CabinetPanel/Top" : "CabinetPanel/Bottom"));
        // One frame is enough: the delay has already run out, and no new one starts on the return.
        Frames(1);
        EXPECT_TRUE(Shown(P7("CabinetPanel"))) << "back at the lock, the compartment opens";
        EXPECT_TRUE(Shown(P7(c.fish ? "CabinetPanel/TakeHammer" : "CabinetPanel/TakeSheet")));
        EXPECT_EQ(Look(P7("CabinetPanel/Picture")), c.fish ? kCabinetHammer : kCabinetSheet);
    }
}

// Covers both compartments with one body; c.fish picks the paths, the slots and the saved keys.
TEST_F(Room7Test, EachTakeIsOneSaveAndLeavesItsLockOpenAfterARestart)
{
    struct Case {
        const char* what;
        bool fish;
    };
    for (const Case& c : {Case{"the hammer", true}, Case{"the direction sheet", false}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith({{"AngoSave", 1}});
        ToRoom7();
        Solve(c.fish);
        Seconds(0.35);
        // Counted after the opening, so the single write belongs to the take.
        uint64_t writes = store->Writes();
        Tap(P7(c.fish ? "CabinetPanel/TakeHammer" : "CabinetPanel/TakeSheet"));
        EXPECT_EQ(store->Writes(), writes + 1);
        if (c.fish) {
            EXPECT_EQ(store->GetInt("HummerSave"), 1);
            // The code sheet is the digit lock's clue, so taking the hammer must leave it in hand.
            EXPECT_EQ(store->GetInt("AngoSave"), 1);
        } else {
            EXPECT_EQ(store->GetInt("MukiHintSave"), 1);
            EXPECT_EQ(store->GetInt("AngoSave"), 2) << "the code sheet goes in the same save";
        }
        // The first pass looks at the running game, then restarts and walks back to the cabinet.
        // The second pass repeats the checks on what was saved.
        for (bool restarted : {false, true}) {
            SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
            EXPECT_EQ(SlotShows(c.fish ? 2 : 3), c.fish ? "pictures/items/hummer.svg" : "pictures/items/mukiHint.svg");
            EXPECT_TRUE(CabinetShut()) << "an emptied cabinet shows its doors shut";
            Tap(P7(c.fish ? "CabinetPanel/Top" : "CabinetPanel/Bottom"));
            EXPECT_EQ(Look(P7(c.fish ? "FishLock/Picture" : "DigitLock/Picture")), kLockOpen);
            // An emptied compartment's lock has no controls left, six columns or three dials, so
            // it cannot be set again.
            for (int n = 1; n <= (c.fish ? 6 : 3); ++n)
                EXPECT_FALSE(Shown(P7((c.fish ? "FishLock/Column" : "DigitLock/Dial") + std::to_string(n))));
            // The other lock is still shut, and still reachable.
            Tap(P7("BackButton"));
            Tap(P7(c.fish ? "CabinetPanel/Bottom" : "CabinetPanel/Top"));
            EXPECT_EQ(Look(P7(c.fish ? "DigitLock/Picture" : "FishLock/Picture")), c.fish ? kDigitLock : kFishLock);
            Tap(P7("BackButton"));
            if (!restarted) {
                Restart();
                ToRoom7();
                ToCabinet();
            }
        }
    }
}

// The opening is only in memory. An end before the take must bring back the locked cabinet and the
// clue, and the lock must then open a second time.
TEST_F(Room7Test, AnEndBetweenOpeningAndTakingLeavesTheCompartmentLockedWithItsClue)
{
    struct Case {
        const char* what;
        bool fish;
        bool kill;
    };
    const Case cases[] = {
        {"fish lock, killed", true, true},
        {"fish lock, restarted", true, false},
        {"digit lock, killed", false, true},
        {"digit lock, restarted", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith({{"AngoSave", 1}});
        ToRoom7();
        // Round 0 opens the lock, ends the game and checks what came back. Round 1 opens it again
        // and breaks out with the compartment still open, ready for the take after the loop.
        for (int round = 0; round < 2; ++round) {
            Solve(c.fish);
            Seconds(0.35);
            ASSERT_TRUE(Shown(P7(c.fish ? "CabinetPanel/TakeHammer" : "CabinetPanel/TakeSheet")));
            if (round == 1) break;
            if (c.kill)
                KillAndReopen();
            else
                Restart();
            EXPECT_EQ(store->GetInt("HummerSave"), 0);
            EXPECT_EQ(store->GetInt("MukiHintSave"), 0);
            EXPECT_EQ(store->GetInt("AngoSave"), 1);
            ToRoom7();
            EXPECT_EQ(SlotShows(3), "pictures/items/ango.svg") << "the clue is still in hand";
            ToCabinet();
            EXPECT_TRUE(CabinetShut());
            // Back to the wall, because Solve in the next round starts from there.
            Tap(P7("BackButton"));
        }
        Tap(P7(c.fish ? "CabinetPanel/TakeHammer" : "CabinetPanel/TakeSheet"));
        EXPECT_EQ(store->GetInt(c.fish ? "HummerSave" : "MukiHintSave"), 1);
        EXPECT_EQ(store->GetInt("AngoSave"), c.fish ? 1 : 2);
    }
}

TEST_F(Room7Test, ACodeSheetNeverPickedUpStaysUnfound)
{
    // The code guessed without the sheet: room 6's wall must still offer it.
    OpenWith({});
    ToRoom7();
    ToDigitLock();
    Dial({8, 5, 9});
    Seconds(0.35);
    Tap(P7("CabinetPanel/TakeSheet"));
    EXPECT_EQ(store->GetInt("MukiHintSave"), 1);
    // The take moves the sheet on to used only if it is held. Storing 2 here would remove it from
    // room 6's wall without the player ever having had it.
    EXPECT_EQ(store->GetInt("AngoSave"), 0);
}

// The first strike needs the hammer selected, takes it out of the bar and is kept in memory only.
// The second needs nothing selected, and it writes the result of both.
TEST_F(Room7Test, TheBottleBreaksInTwoStrikesTheFirstWithTheHammer)
{
    struct Case {
        const char* what;
        const char* slot;  // selected before the first strike; nullptr: none
        bool strikes;
    };
    const Case cases[] = {
        {"the hammer", "Play/UI/ItemBar/Slot2", true},
        {"nothing selected", nullptr, false},
        {"the knife", "Play/UI/ItemBar/Slot1", false},
        {"the code sheet", "Play/UI/ItemBar/Slot3", false},
    };
    const std::string cracked =
        "pictures/room7/bottle_close.svg+pictures/room7/bottle_close_glass.svg+"
        "pictures/room7/bottle_close_cracks.svg";
    const std::string whole = "pictures/room7/bottle_close.svg+pictures/room7/bottle_close_glass.svg";
    const std::string broken = "pictures/room7/bottle_close.svg+pictures/room7/bottle_close_broken.svg";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // All three slots are filled, so each wrong item can really be selected; the hammer is in
        // hand in every case, and holding it is not enough.
        OpenWith({{"HummerSave", 1}, {"KnifeSave", 2}, {"AngoSave", 1}});
        ToRoom7();
        Tap(P7("Wall/Bottle"));
        if (c.slot) Tap(c.slot);
        size_t sounds = backend->Plays().size();
        uint64_t writes = store->Writes();
        Tap(P7("BottlePanel/Bottle"));
        EXPECT_EQ(store->Writes(), writes) << "a crack is not saved";
        if (!c.strikes) {
            EXPECT_EQ(Look(P7("BottlePanel/Picture")), whole);
            EXPECT_EQ(backend->Plays().size(), sounds);
            Tap(P7("BottlePanel/Bottle"));
            EXPECT_EQ(Look(P7("BottlePanel/Picture")), whole) << "a second tap without the hammer does nothing";
            EXPECT_EQ(SlotShows(2), "pictures/items/hummer.svg");
            // What follows is about a cracked bottle, so the cases without a strike end here.
            continue;
        }
        EXPECT_EQ(Look(P7("BottlePanel/Picture")), cracked);
        // The wall is checked from the close-up: its picture must change with the strike, not on
        // the way back.
        EXPECT_EQ(Look(P7("Wall")), Room7Wall(false, 1));
        EXPECT_EQ(LastSound(), "sounds/break1.ogg");
        // The bar is ahead of the save here: the slot is empty while the store has had no write
        // since before the strike.
        EXPECT_EQ(SlotShows(2), "none") << "the hammer leaves the bar";
        EXPECT_FALSE(At("Play/UI/ItemBar/Slot2").outline()->IsEnabled());
        sounds = backend->Plays().size();
        // The hammer is no longer selected, so this tap shows that a cracked bottle breaks without
        // it.
        Tap(P7("BottlePanel/Bottle"));
        EXPECT_EQ(store->Writes(), writes + 1) << "the hammer's use and the earring's find are one save";
        EXPECT_EQ(store->GetInt("HummerSave"), 2);
        EXPECT_EQ(store->GetInt("Earring2Save"), 1);
        EXPECT_EQ(backend->Plays().size(), sounds) << "the break itself is silent";
        EXPECT_EQ(Look(P7("BottlePanel/Picture")), broken);
        EXPECT_FALSE(Shown(P7("BottlePanel/Bottle")));
        // The earring takes the slot the hammer left.
        EXPECT_EQ(SlotShows(2), "pictures/items/earring2.svg");
        EXPECT_EQ(Look(P7("Wall")), Room7Wall(false, 2));
        // The broken bottle and the earring must come back from the save alone.
        Restart();
        ToRoom7();
        EXPECT_EQ(Look(P7("Wall")), Room7Wall(false, 2));
        EXPECT_EQ(SlotShows(2), "pictures/items/earring2.svg");
        Tap(P7("Wall/Bottle"));
        EXPECT_EQ(Look(P7("BottlePanel/Picture")), broken);
        EXPECT_FALSE(Shown(P7("BottlePanel/Bottle")));
    }
}

// Between the strikes the hammer has left the bar but the store still says held. An end at that
// point must give back both the whole bottle and the hammer.
TEST_F(Room7Test, AnEndBetweenTheStrikesLeavesTheBottleWholeAndTheHammerInHand)
{
    for (bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "killed" : "restarted");
        Fresh();
        OpenWith({{"HummerSave", 1}});
        ToRoom7();
        Tap(P7("Wall/Bottle"));
        Tap("Play/UI/ItemBar/Slot2");
        Tap(P7("BottlePanel/Bottle"));
        if (kill)
            KillAndReopen();
        else
            Restart();
        EXPECT_EQ(store->GetInt("HummerSave"), 1);
        ToRoom7();
        EXPECT_EQ(Look(P7("Wall")), Room7Wall(false, 0));
        EXPECT_EQ(SlotShows(2), "pictures/items/hummer.svg");
        Tap(P7("Wall/Bottle"));
        // The hammer is in its slot again but not selected, as the selection does not outlive the
        // restart, so this tap must do nothing.
        Tap(P7("BottlePanel/Bottle"));
        EXPECT_EQ(Look(P7("BottlePanel/Picture")),
                  "pictures/room7/bottle_close.svg+pictures/room7/bottle_close_glass.svg")
            << "the hammer must be chosen again";
        Tap("Play/UI/ItemBar/Slot2");
        Tap(P7("BottlePanel/Bottle"));
        // The second strike completes the break and writes both saves, which shows that the lost
        // crack left nothing behind.
        Tap(P7("BottlePanel/Bottle"));
        EXPECT_EQ(store->GetInt("HummerSave"), 2);
        EXPECT_EQ(store->GetInt("Earring2Save"), 1);
    }
}

// The cabinet's locks are two levels deep, the bottle and the lever one. The same loop serves
// both, with an extra step in and out for the locks.
TEST_F(Room7Test, BackStepsOneLevelAtATime)
{
    struct Case {
        const char* what;
        const char* wallSpot;
        const char* closeUp;
        const char* deeper;  // a lock inside the close-up; nullptr: none
    };
    const Case cases[] = {
        {"the fish lock", "Wall/Cabinet", "CabinetPanel", "CabinetPanel/Top"},
        {"the digit lock", "Wall/Cabinet", "CabinetPanel", "CabinetPanel/Bottom"},
        {"the bottle", "Wall/Bottle", "BottlePanel", nullptr},
        {"the lever", "Wall/Lever", "LeverPanel", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith({});
        ToRoom7();
        Tap(P7(c.wallSpot));
        EXPECT_FALSE(Shown(P7("Wall")));
        EXPECT_FALSE(Shown("Play/UI/LeftButtonK"));
        EXPECT_FALSE(Shown("Play/UI/RightButtonK"));
        if (c.deeper) {
            Tap(P7(c.deeper));
            EXPECT_FALSE(Shown(P7(c.closeUp)));
            Tap(P7("BackButton"));
            EXPECT_TRUE(Shown(P7(c.closeUp))) << "a lock steps back to the cabinet";
            // Both locks are checked whichever was entered, so that a back cannot swap one for the
            // other.
            EXPECT_FALSE(Shown(P7("FishLock")));
            EXPECT_FALSE(Shown(P7("DigitLock")));
        }
        // By now every case stands at its close-up, so one more back must reach the wall and bring
        // the turn arrows back.
        Tap(P7("BackButton"));
        EXPECT_TRUE(Shown(P7("Wall")));
        EXPECT_FALSE(Shown(P7(c.closeUp)));
        EXPECT_FALSE(Shown(P7("BackButton")));
        EXPECT_TRUE(Shown("Play/UI/LeftButtonK"));
        EXPECT_TRUE(Shown("Play/UI/RightButtonK"));
    }
}

}  // namespace
