// Room 6: the code sheet off the wall, the pyramid painting, the locker's
// six-wheel lock and the cat statue inside, what the take records and what
// it leaves in the item bar, and the room's back steps.
#include <algorithm>
#include <array>

#include "engine/log.h"
#include "inventory/ItemController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;
using testing_support::Where;

// Object paths in these tests are R plus a path inside the room: R + "LockPanel/Wheel1" is
// "Play/Rooms/Room6/LockPanel/Wheel1".
const std::string R = "Play/Rooms/Room6/";

// Builds the string that Look is compared with: the layers in the given order, joined by "+". The
// separator is left out while the result is still empty, so {"wall", "pyramid"} gives
// "pictures/room6/wall.svg+pictures/room6/pyramid.svg". The comparison is of whole strings, so a
// layer in another place fails as surely as a missing one.
std::string Stack(std::initializer_list<const char*> layers)
{
    std::string out;
    for (const char* l : layers) out += (out.empty() ? "" : "+") + std::string("pictures/room6/") + l + ".svg";
    return out;
}

const std::string kWallSheet = Stack({"wall", "pyramid", "locker", "code_sheet"});
const std::string kWallBare = Stack({"wall", "pyramid", "locker"});
const std::string kLockerShut = Stack({"locker_close", "locker_close_shut"});
const std::string kLockerStatue = Stack({"locker_close", "locker_close_open", "locker_close_statue"});
const std::string kLockerEmpty = Stack({"locker_close", "locker_close_open"});
const std::string kLockShut = Stack({"lock_close", "lock_close_shut"});
const std::string kLockOpen = Stack({"lock_close", "lock_close_open"});

// The sphinx tablet read as wheel taps from a fresh lock.
constexpr std::array<int, 6> kSphinx = {1, 2, 3, 2, 1, 2};

// The walk and the lock moves shared by the tests below. A test first stores its state with
// SavedSecondRing, then calls Open, then walks with ToRoom6 and ToLock, and only then turns
// wheels. Each walking helper hands its Where on to the taps and to FailAt, so that a failure can
// be reported for the calling line and not for the helper.
class Room6Test : public GameTest {
public:
    // Starts where IntoSecondRing can start, so it serves after Open and again after a restart.
    // Room 6 is one turn right of where IntoSecondRing ends; the check on the wall stops a failed
    // walk from showing up later as a puzzling lock failure.
    void ToRoom6(Where where = Where::current())
    {
        IntoSecondRing(where);
        Tap("Play/UI/RightButtonK", where);
        if (!Shown(R + "Wall")) testing_support::FailAt(where, "room 6's wall is not shown");
    }
    // Expects the room's wall in view, and a locker that offers its lock: GoLock is hidden while
    // the statue stands in the open locker.
    void ToLock(Where where = Where::current())
    {
        Tap(R + "Wall/Locker", where);
        Tap(R + "LockerPanel/GoLock", where);
    }
    // The counts are taps, not target pictures, so the result depends on where the wheels stand.
    // Wheels are finished one after the other from the first; a count of 0 leaves its wheel alone.
    // The array counts from 0 and the wheel names from 1.
    void Turn(std::array<int, 6> taps, Where where = Where::current())
    {
        for (int w = 0; w < 6; ++w)
            for (int i = 0; i < taps[size_t(w)]; ++i) Tap(R + "LockPanel/Wheel" + std::to_string(w + 1), where);
    }
    // Needs the lock in view with its wheels fresh, because the sphinx counts are relative. It
    // ends on the locker close-up with the statue on offer but not yet taken.
    void Solve(Where where = Where::current())
    {
        Turn(kSphinx, where);
        // Just past the 0.3 s between the match and the opening.
        Seconds(0.35);
        if (!Shown(R + "LockerPanel/Statue")) testing_support::FailAt(where, "the locker did not open");
    }
    // Counts log lines that are exactly "OK". Tests compare it with a count taken earlier, so
    // lines logged before that do not matter.
    long OkLines()
    {
        const auto& lines = engine::log::Lines();
        return std::count(lines.begin(), lines.end(), "OK");
    }
    // Call it with the locker close-up in view: GoLock must be shown, so from the wall it would
    // not hold even for a locked locker.
    bool LockerLocked()
    {
        return Look(R + "LockerPanel/Picture") == kLockerShut && Shown(R + "LockerPanel/GoLock") &&
               !Shown(R + "LockerPanel/Statue");
    }
    // Late in the second ring: both keys in room 3's door, the sphinx seen.
    void SavedSecondRing(std::initializer_list<std::pair<const char*, int>> more = {}, Where where = Where::current())
    {
        // State 2 stands for used. With the card and the hint sheet both used, slot 4 starts empty
        // unless a test asks otherwise.
        Saved({{"KeyRedSave", 2}, {"KeyBlueSave", 2}, {"ICcardSave", 2}, {"EmojiSave", 2}}, where);
        // Stored second so that a test's values win over the defaults: {"EmojiSave", 1} puts the
        // hint sheet back in hand.
        if (more.size()) Saved(more, where);
    }
};

// Each reading is tried on a newly opened game, and the same checks run for right and wrong ones:
// the view, the "OK" count and, for a match, what opening must leave alone.
TEST_F(Room6Test, TheLockerOpensOnlyOnTheSphinxReading)
{
    struct Case {
        const char* what;
        std::array<int, 6> taps;
        bool opens;
    };
    // A wheel goes pharaoh, queen, eye and back to pharaoh, so only the count modulo 3 matters. 0
    // taps equal 3, which is why the untouched pharaoh's wheel opens, and 4 taps equal 1, queen
    // again. One tap on the last wheel shows queen where eye is needed.
    const Case cases[] = {
        {"queen, eye, pharaoh / eye, queen, eye", {1, 2, 3, 2, 1, 2}, true},
        {"the pharaoh's wheel left untouched", {1, 2, 0, 2, 1, 2}, true},
        {"a full extra turn of the first wheel", {4, 2, 3, 2, 1, 2}, true},
        {"untouched", {0, 0, 0, 0, 0, 0}, false},
        {"the last wheel one short", {1, 2, 3, 2, 1, 1}, false},
        {"the first wheel one past", {2, 2, 3, 2, 1, 2}, false},
        {"left and right swapped", {3, 2, 1, 2, 3, 2}, false},
        {"the rows swapped", {2, 1, 2, 1, 2, 3}, false},
        {"every picture one step early", {0, 1, 2, 1, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The hint sheet is held here so that slot 4 has something to lose if opening alone used
        // it up.
        SavedSecondRing({{"EmojiSave", 1}});
        Open();
        ToRoom6();
        ToLock();
        // Both counts are taken at the lock, after the walk, so any difference comes from the
        // turning and the opening.
        long oks = OkLines();
        uint64_t writes = store->Writes();
        Turn(c.taps);
        // The two waits bracket the 0.3 s delay: at 0.25 s the lock must still be in view, at 0.35
        // s the outcome must be settled.
        Seconds(0.25);
        EXPECT_TRUE(Shown(R + "LockPanel")) << "nothing happens before 0.3 s";
        Seconds(0.1);
        EXPECT_EQ(Shown(R + "LockerPanel/Statue"), c.opens);
        EXPECT_EQ(OkLines(), oks + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_TRUE(Shown(R + "LockerPanel")) << "back on the locker close-up";
            EXPECT_FALSE(Shown(R + "LockPanel"));
            EXPECT_EQ(Look(R + "LockerPanel/Picture"), kLockerStatue);
            EXPECT_FALSE(Shown(R + "LockerPanel/GoLock"));
            EXPECT_EQ(LastSound(), "sounds/open_door.ogg");
            EXPECT_EQ(store->Writes(), writes) << "opening is not saved";
            EXPECT_EQ(SlotShows(4), "pictures/items/emojiHint.svg") << "nothing leaves the bar before the take";
        } else {
            EXPECT_TRUE(Shown(R + "LockPanel"));
        }
    }
}

// After a match the wheels can still be turned. This test moves one off the answer and back within
// the delay and expects neither a second report nor a second opening.
TEST_F(Room6Test, TheWheelsShowTheSphinxFacingsAndOpenOnceHoweverTheyMoveInTheDelay)
{
    SavedSecondRing();
    Open();
    ToRoom6();
    ToLock();
    for (int w = 1; w <= 6; ++w)
        EXPECT_EQ(Look(R + "LockPanel/Wheel" + std::to_string(w) + "/Picture"), "pictures/room6/wheels/pharaoh.svg");
    Turn(kSphinx);
    // What the counts 1, 2, 3, 2, 1, 2 give from pharaoh, in wheel order.
    const char* shown[] = {"queen", "eye", "pharaoh", "eye", "queen", "eye"};
    for (int w = 1; w <= 6; ++w)
        EXPECT_EQ(Look(R + "LockPanel/Wheel" + std::to_string(w) + "/Picture"),
                  std::string("pictures/room6/wheels/") + shown[w - 1] + ".svg");
    // Taken after the match, so the match's own "OK" is already in it: the report comes with the
    // matching tap, not with the opening. Anything added from here on would be a second report.
    long oks = OkLines();
    Tap(R + "LockPanel/Wheel1");
    // One frame passes with wheel 1 on eye, off the answer. The next two taps take it from 2 to 4,
    // which is queen again, so the lock matches a second time.
    Frames(1);
    Tap(R + "LockPanel/Wheel1");
    Tap(R + "LockPanel/Wheel1");
    Seconds(0.35);
    EXPECT_TRUE(Shown(R + "LockerPanel/Statue"));
    // Long enough for a second delayed opening to show itself, had one been started.
    Seconds(1);
    EXPECT_EQ(OkLines(), oks) << "the match is reported once";
    EXPECT_TRUE(Shown(R + "LockerPanel")) << "and the locker opens once: the view stays where it is";
}

// The IC card and the picture hint sheet share slot 4 with the statue. The
// take uses up the sheet if it is still held and lets the slot go only when
// the sheet is what it shows; a card still held stays behind the statue.
TEST_F(Room6Test, TakingTheStatueLeavesSlot4ToTheStatueWhateverElseIsHeld)
{
    struct Case {
        const char* what;
        int card, sheet;     // saved states of the IC card and the hint sheet
        const char* before;  // what slot 4 shows before the take
        const char* after;   // ... once the statue is placed in room 9
    };
    // With both held the slot shows the card, so the sheet can be used up without ever having been
    // visible. That is why the last case ends on the card and the third, with no card left, on an
    // empty slot.
    const Case cases[] = {
        {"card and sheet used", 2, 2, "none", "none"},
        {"card held, sheet used", 1, 2, "pictures/items/ICcard.svg", "pictures/items/ICcard.svg"},
        {"card used, sheet held", 2, 1, "pictures/items/emojiHint.svg", "none"},
        {"card and sheet held", 1, 1, "pictures/items/ICcard.svg", "pictures/items/ICcard.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SavedSecondRing({{"ICcardSave", c.card}, {"EmojiSave", c.sheet}});
        Open();
        ToRoom6();
        EXPECT_EQ(SlotShows(4), c.before);
        // Selects whatever the slot shows, so that the outline check after the take can tell a
        // dropped selection from one that was never made.
        if (std::string(c.before) != "none") Tap("Play/UI/ItemBar/Slot4");
        ToLock();
        Solve();
        uint64_t writes = store->Writes();
        Tap(R + "LockerPanel/Statue");
        EXPECT_EQ(store->Writes(), writes + 1) << "sphinx, sheet and statue in one save";
        EXPECT_EQ(store->GetInt("CatSave"), 1);
        EXPECT_EQ(store->GetInt("SfiSave"), 1);
        // Holds for all four cases: a held sheet goes from 1 to 2, a used one stays at 2.
        EXPECT_EQ(store->GetInt("EmojiSave"), 2);
        EXPECT_EQ(store->GetInt("ICcardSave"), c.card) << "the card is not touched";
        EXPECT_EQ(LastSound(), "sounds/click1.ogg");
        // With the card held it was the card that got selected, and its outline stays on.
        // Otherwise the outline is off, either because the sheet's selection was dropped or
        // because the slot was empty.
        EXPECT_EQ(At("Play/UI/ItemBar/Slot4").outline()->IsEnabled(), c.card == 1)
            << "only the sheet's selection is let go";
        // The first pass checks the running game and then restarts it; the second checks what the
        // save alone brings back. The slot is tapped only in the second pass, which leaves the
        // statue selected for the pedestal below.
        for (bool restarted : {false, true}) {
            SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
            EXPECT_EQ(SlotShows(4), "pictures/items/catSturture.svg");
            EXPECT_TRUE(At("Play/UI/ItemBar/Slot4").button()->IsEnabled());
            if (restarted) {
                Tap("Play/UI/ItemBar/Slot4");
                EXPECT_TRUE(Bar().isCatSturture) << "the slot selects the statue";
                EXPECT_FALSE(Bar().isICcard);
            } else {
                Restart();
                ToRoom6();
            }
        }
        // Two turns left from room 6 lead to room 9, with the statue still selected.
        Tap("Play/UI/LeftButtonK");
        Tap("Play/UI/LeftButtonK");
        Tap("Play/Rooms/Room9/Wall/Pedestal");
        Tap("Play/Rooms/Room9/PedestalPanel/Place");
        EXPECT_EQ(store->GetInt("CatSave"), 2) << "the statue can be placed";
        // Once the statue is placed, a card that was held all along shows again.
        EXPECT_EQ(SlotShows(4), c.after);
    }
}

TEST_F(Room6Test, ASheetShownAndSelectedInSlot4IsLetGoByTheTake)
{
    SavedSecondRing({{"EmojiSave", 1}});
    Open();
    ToRoom6();
    Tap("Play/UI/ItemBar/Slot4");
    // An assert, because the check after the take that the outline is off would prove nothing if
    // it had never been on.
    ASSERT_TRUE(At("Play/UI/ItemBar/Slot4").outline()->IsEnabled());
    ToLock();
    Solve();
    Tap(R + "LockerPanel/Statue");
    EXPECT_FALSE(At("Play/UI/ItemBar/Slot4").outline()->IsEnabled());
    Tap("Play/UI/ItemBar/Slot4");
    EXPECT_TRUE(Bar().isCatSturture) << "one tap selects the statue";
}

// An opened locker lives only in memory until the take writes it. Ending the game in between must
// therefore lose the opening and nothing else, whether it is killed or restarted.
TEST_F(Room6Test, AnEndBetweenOpeningAndTakingLeavesTheLockerLockedWithEverythingInHand)
{
    for (bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "killed" : "restarted");
        Fresh();
        SavedSecondRing({{"EmojiSave", 1}});
        Open();
        ToRoom6();
        ToLock();
        Solve();
        if (kill)
            KillAndReopen();
        else
            Restart();
        EXPECT_EQ(store->GetInt("CatSave"), 0);
        EXPECT_EQ(store->GetInt("SfiSave"), 0);
        EXPECT_EQ(store->GetInt("EmojiSave"), 1);
        ToRoom6();
        EXPECT_EQ(SlotShows(4), "pictures/items/emojiHint.svg");
        Tap(R + "Wall/Locker");
        EXPECT_TRUE(LockerLocked());
        Tap(R + "LockerPanel/GoLock");
        EXPECT_EQ(Look(R + "LockPanel/Picture"), kLockShut);
        EXPECT_EQ(Look(R + "LockPanel/Wheel3/Picture"), "pictures/room6/wheels/pharaoh.svg");
        // Solve taps relative counts, so it works here only if the wheels are back at the start: a
        // first wheel still on queen would end on eye.
        Solve();
        Tap(R + "LockerPanel/Statue");
        EXPECT_EQ(store->GetInt("CatSave"), 1);
        EXPECT_EQ(store->GetInt("EmojiSave"), 2);
    }
}

// When the delay runs out, the locker opens only if the lock is in view. Otherwise the opening is
// kept until the player is at the lock again, where one frame is enough.
TEST_F(Room6Test, TheOpeningWaitsForTheLockWhenThePlayerLeavesWithinTheDelay)
{
    struct Case {
        const char* what;
        bool leaveRoom;  // turn to room 7 and back as well
    };
    const Case cases[] = {{"back to the wall", false}, {"on round the ring and back", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SavedSecondRing();
        Open();
        ToRoom6();
        ToLock();
        Turn(kSphinx);
        // Both steps back, lock to locker to wall, follow the last wheel tap at once, so the
        // player is gone before the delay ends.
        Tap(R + "BackButton");
        Tap(R + "BackButton");
        if (c.leaveRoom) {
            Tap("Play/UI/RightButtonK");
            Seconds(1);
            Tap("Play/UI/LeftButtonK");
        }
        Seconds(1);
        EXPECT_TRUE(Shown(R + "Wall")) << "the delay does not pull the player anywhere";
        EXPECT_TRUE(Shown("Play/UI/LeftButtonK"));
        Tap(R + "Wall/Locker");
        EXPECT_TRUE(LockerLocked()) << "not open while the lock was off screen";
        Tap(R + "LockerPanel/GoLock");
        Frames(1);
        EXPECT_TRUE(Shown(R + "LockerPanel/Statue")) << "back at the lock, the locker opens";
        EXPECT_EQ(Look(R + "LockerPanel/Picture"), kLockerStatue);
        EXPECT_TRUE(Shown(R + "BackButton"));
        // The locker opened by itself here, not by a step back, so the back button must still know
        // that the wall comes next.
        Tap(R + "BackButton");
        EXPECT_TRUE(Shown(R + "Wall")) << "one back from the locker reaches the wall";
    }
}

TEST_F(Room6Test, OnceTakenTheLockerStaysOpenAndEmpty)
{
    SavedSecondRing();
    Open();
    ToRoom6();
    ToLock();
    Solve();
    Tap(R + "LockerPanel/Statue");
    // The first pass goes on from the take with the state in memory; the second sees the same
    // views rebuilt from the save.
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
        EXPECT_EQ(Look(R + "LockerPanel/Picture"), kLockerEmpty);
        EXPECT_FALSE(Shown(R + "LockerPanel/Statue"));
        Tap(R + "LockerPanel/GoLock");
        EXPECT_EQ(Look(R + "LockPanel/Picture"), kLockOpen);
        for (int w = 1; w <= 6; ++w) EXPECT_FALSE(Shown(R + "LockPanel/Wheel" + std::to_string(w)));
        // Well past the 0.3 s delay, so a lock that still counted as matched would have moved the
        // view by now.
        Seconds(0.5);
        EXPECT_TRUE(Shown(R + "LockPanel")) << "an emptied locker never opens again";
        Tap(R + "BackButton");
        if (!restarted) {
            Restart();
            ToRoom6();
            Tap(R + "Wall/Locker");
        }
    }
}

TEST_F(Room6Test, TheCodeSheetComesOffTheWallOnce)
{
    struct Case {
        const char* what;
        int saved;  // the code sheet's state before the room is seen
    };
    const Case cases[] = {{"on the wall", 0}, {"held", 1}, {"used on room 7's lock", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SavedSecondRing({{"AngoSave", c.saved}});
        Open();
        ToRoom6();
        // Only the sheet still on the wall can be taken. After the restart this case has state 1,
        // and the checks below are the same for all three.
        if (c.saved == 0) {
            EXPECT_EQ(Look(R + "Wall"), kWallSheet);
            uint64_t writes = store->Writes();
            size_t sounds = backend->Plays().size();
            Tap(R + "Wall/CodeSheet");
            EXPECT_EQ(store->Writes(), writes + 1);
            EXPECT_EQ(store->GetInt("AngoSave"), 1);
            EXPECT_EQ(backend->Plays().size(), sounds) << "the sheet is taken without a sound";
            EXPECT_TRUE(Shown(R + "Wall")) << "the player stays at the wall";
            Restart();
            ToRoom6();
        }
        EXPECT_EQ(Look(R + "Wall"), kWallBare);
        EXPECT_FALSE(Shown(R + "Wall/CodeSheet"));
        EXPECT_EQ(SlotShows(3), c.saved == 2 ? "none" : "pictures/items/ango.svg");
        // A sheet taken here goes from 0 to 1, while one already used stays at 2: seeing the room
        // again must not hand it back.
        EXPECT_EQ(store->GetInt("AngoSave"), std::max(c.saved, 1));
    }
}

TEST_F(Room6Test, BackStepsOneLevelAtATime)
{
    struct Case {
        const char* what;
        std::vector<const char*> in;  // taps from the wall
        const char* firstLevel;       // where one back lands; nullptr: the wall
        bool backKey;
    };
    const Case cases[] = {
        {"lock to locker to wall", {"Wall/Locker", "LockerPanel/GoLock"}, "LockerPanel", false},
        {"locker to wall", {"Wall/Locker"}, nullptr, false},
        {"pyramid to wall", {"Wall/Pyramid"}, nullptr, false},
        {"the back key from the lock", {"Wall/Locker", "LockerPanel/GoLock"}, "LockerPanel", true},
        {"the back key from the pyramid", {"Wall/Pyramid"}, nullptr, true},
    };
    // An injected key needs a frame to be handled before the view is checked.
    auto back = [&](bool key) {
        if (key) {
            runtime->InjectKey(engine::Key::Escape);
            Frames(1);
        } else {
            Tap(R + "BackButton");
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SavedSecondRing();
        Open();
        ToRoom6();
        for (const char* t : c.in) Tap(R + t);
        EXPECT_FALSE(Shown("Play/UI/LeftButtonK")) << "no turning in a close-up";
        EXPECT_FALSE(Shown("Play/UI/RightButtonK"));
        // Only the lock lies two levels deep. From there the first back must stop at the locker,
        // with the back button still shown and the turn arrows still hidden.
        if (c.firstLevel) {
            back(c.backKey);
            EXPECT_TRUE(Shown(R + c.firstLevel));
            EXPECT_FALSE(Shown(R + "LockPanel"));
            EXPECT_TRUE(Shown(R + "BackButton"));
            EXPECT_FALSE(Shown("Play/UI/RightButtonK"));
        }
        back(c.backKey);
        EXPECT_TRUE(Shown(R + "Wall"));
        for (const char* panel : {"LockerPanel", "PyramidPanel", "LockPanel", "BackButton"})
            EXPECT_FALSE(Shown(R + panel)) << panel;
        EXPECT_TRUE(Shown("Play/UI/LeftButtonK"));
        EXPECT_TRUE(Shown("Play/UI/RightButtonK"));
        EXPECT_FALSE(Shown("Play/UI/LeftButton")) << "still the second ring's arrows";
    }
}

// Leaves from the lock, two levels below the wall, without stepping back first. The trip to the
// title has to close every level by itself.
TEST_F(Room6Test, TheWayToTheTitleClosesRoom6ToItsWall)
{
    SavedSecondRing();
    Open();
    ToRoom6();
    ToLock();
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/ToTitle");
    EXPECT_TRUE(At(R + "Wall").IsShown());
    for (const char* panel : {"LockerPanel", "LockPanel", "BackButton"}) EXPECT_FALSE(At(R + panel).IsShown()) << panel;
}

}  // namespace
