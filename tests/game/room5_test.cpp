// Room 5: the locker's picture lock and its IC card, the bust that takes the
// two earrings for the paper hint, the wall picture that the bust and room
// 7's lever both set, the back steps, and the way out of the second ring and
// in again.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "room78_support.h"

namespace {

using room78::Room5Wall;
using room78::SecondRingTest;
using testing_support::Where;

const std::string kWheels = "pictures/room5/wheels/";

// The helpers take where from their caller and pass it on, so a failed step is reported at the
// test's line. Except for ToRoom5 they start from room 5's wall or, for Turn, from the lock's
// view. Called from another view, their taps would not find their targets.
class Room5Test : public SecondRingTest {
public:
    static std::string P5(const std::string& rest) { return room78::kRoom5 + rest; }

    // From the title through room 3's door (both keys in) into room 5.
    void ToRoom5(Where where = Where::current())
    {
        IntoSecondRing(where);
        if (!Shown(P5("Wall"))) testing_support::FailAt(where, "room 5's wall is not shown");
    }
    void ToLock(Where where = Where::current())
    {
        Tap(P5("Wall/Locker"), where);
        Tap(P5("LockerPanel/GoLock"), where);
    }
    void Turn(std::array<int, 4> taps, Where where = Where::current())
    {
        // The array counts from 0 and the scene's wheels from 1. With {4, 2, 5, 3}, Wheel1 gets
        // four taps, Wheel2 two, Wheel3 five and Wheel4 three. A zero leaves its wheel untouched.
        for (int w = 0; w < 4; ++w)
            for (int i = 0; i < taps[size_t(w)]; ++i) Tap(P5("LockPanel/Wheel" + std::to_string(w + 1)), where);
    }
    // Opens the lock on the pyramids' tiers and waits for the locker.
    void Solve(Where where = Where::current())
    {
        ToLock(where);
        // Relies on untouched wheels, because the taps are counted from the blank face. A wheel
        // already turned would end on another picture.
        Turn({4, 2, 5, 3}, where);
        // The lock opens 0.3 s after the match, so the wait must be longer than that before the
        // card can be looked for.
        Seconds(0.35);
        if (!Shown(P5("LockerPanel/Card"))) testing_support::FailAt(where, "the locker did not open");
    }
    // From room 5's wall: hangs the earring of the slot (1 or 2) on an ear
    // ('L' or 'R') and comes back to the wall.
    void Hang(int slot, char ear, Where where = Where::current())
    {
        // The earring must still be in its slot. Choosing it has to come after the ear's close-up
        // is open and before the tap on the ear.
        Tap(P5("Wall/Bust"), where);
        Tap(P5(ear == 'L' ? "BustPanel/GoLeft" : "BustPanel/GoRight"), where);
        Tap("Play/UI/ItemBar/Slot" + std::to_string(slot), where);
        Tap(P5(ear == 'L' ? "LeftEar/Ear" : "RightEar/Ear"), where);
        // Two steps back, from the ear to the bust and from the bust to the wall, so that calls
        // can follow one another.
        Tap(P5("BackButton"), where);
        Tap(P5("BackButton"), where);
    }
    // From room 5's wall to room 7's lever and back.
    void PullLever(Where where = Where::current())
    {
        // Two turns right lead from room 5 through room 6 to room 7, and the two turns left below
        // undo them. Each call flips the water once, so two calls leave it as it was.
        Tap("Play/UI/RightButtonK", where);
        Tap("Play/UI/RightButtonK", where);
        Tap(P7("Wall/Lever"), where);
        Tap(P7("LeverPanel/Handle"), where);
        Tap(P7("BackButton"), where);
        Tap("Play/UI/LeftButtonK", where);
        Tap("Play/UI/LeftButtonK", where);
    }
    long OkLines()
    {
        const auto& lines = engine::log::Lines();
        // Counts only lines that are exactly OK. Tests compare with a count taken earlier, since
        // the log may already hold such lines.
        return std::count(lines.begin(), lines.end(), "OK");
    }
    int Stored(const char* key) { return store->GetInt(key); }

    // The wall shows earrings only when both are hung. With a single one it looks the same as with
    // none, so callers pass hung == 2.
    static std::string Wall(bool drained, bool earrings)
    {
        std::string s = Room5Wall(drained);
        return earrings ? s + "+pictures/room5/bust_earring_left.svg+pictures/room5/bust_earring_right.svg" : s;
    }

    // These looks list every layer of a picture, joined by plus signs and compared as a whole. A
    // layer too many fails a test just as a missing one does.
    static constexpr const char* kLocked = "pictures/room5/locker_close.svg+pictures/room5/locker_close_shut.svg";
    static constexpr const char* kCardInside =
        "pictures/room5/locker_close.svg+pictures/room5/locker_close_open.svg+pictures/room5/locker_close_card.svg";
    // The open locker without the card's layer, which tells a taken card from one still waiting.
    static constexpr const char* kEmpty = "pictures/room5/locker_close.svg+pictures/room5/locker_close_open.svg";
    static constexpr const char* kLockShut = "pictures/room5/lock_close.svg+pictures/room5/lock_close_shut.svg";
    static constexpr const char* kLockOpen = "pictures/room5/lock_close.svg+pictures/room5/lock_close_open.svg";
    static constexpr const char* kBust = "pictures/room5/bust_close.svg";
    static constexpr const char* kBustLeft = "pictures/room5/bust_close.svg+pictures/room5/bust_close_earring_left.svg";
    static constexpr const char* kBustRight =
        "pictures/room5/bust_close.svg+pictures/room5/bust_close_earring_right.svg";
    // The second earring also opens the drawer, so this look adds the drawer and the paper to both
    // earrings. Taking the paper removes only the last layer.
    static constexpr const char* kBustPaper =
        "pictures/room5/bust_close.svg+pictures/room5/bust_close_earring_left.svg+"
        "pictures/room5/bust_close_earring_right.svg+pictures/room5/bust_close_drawer_open.svg+"
        "pictures/room5/bust_close_paper.svg";
    static constexpr const char* kBustEmpty =
        "pictures/room5/bust_close.svg+pictures/room5/bust_close_earring_left.svg+"
        "pictures/room5/bust_close_earring_right.svg+pictures/room5/bust_close_drawer_open.svg";
    static constexpr const char* kLeftOn = "pictures/room5/ear_left.svg+pictures/room5/ear_left_earring.svg";
    static constexpr const char* kRightOn = "pictures/room5/ear_right.svg+pictures/room5/ear_right_earring.svg";
};

TEST_F(Room5Test, TheLockerOpensOnlyOnThePyramidsTiers)
{
    // A wheel starts blank and then cycles through six pictures: desert, church, opera, sunrise,
    // palace, statue. It never returns to blank, so ten taps show the same as four (10 - 6 = 4)
    // and eight the same as two.
    struct Case {
        const char* what;
        std::array<int, 4> taps;
        bool opens;
        const char* shown[4];  // the wheels' pictures after the taps
    };
    const Case cases[] = {
        {"the tiers 4, 2, 5, 3", {4, 2, 5, 3}, true, {"sunrise", "church", "palace", "opera"}},
        {"a full turn more on wheels 1 and 2", {10, 8, 5, 3}, true, {"sunrise", "church", "palace", "opera"}},
        {"untouched: empty faces, nothing yet to count", {0, 0, 0, 0}, false, {"blank", "blank", "blank", "blank"}},
        {"a full turn ends on the statue", {6, 6, 6, 6}, false, {"statue", "statue", "statue", "statue"}},
        // Counting the untouched face as the first picture.
        {"the empty face counted", {3, 1, 4, 2}, false, {"opera", "desert", "sunrise", "church"}},
        {"the last wheel one short", {4, 2, 5, 2}, false, {"sunrise", "church", "palace", "church"}},
        {"the first wheel one over", {5, 2, 5, 3}, false, {"palace", "church", "palace", "opera"}},
        {"the tiers read right to left", {3, 5, 2, 4}, false, {"opera", "palace", "church", "sunrise"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases must not build on each other: a wheel turned or a locker opened by the case
        // before would shift the counts.
        Fresh();
        OpenWith({});
        ToRoom5();
        ToLock();
        EXPECT_FALSE(Shown("Play/UI/RightButtonK"));
        // Both baselines are taken at the lock, after the way in, so that only the turning and the
        // opening are measured.
        long oks = OkLines();
        uint64_t writes = store->Writes();
        Turn(c.taps);
        // The pictures are compared before the wait below, while the lock is still in view in the
        // cases that open it.
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ(Look(P5("LockPanel/Wheel" + std::to_string(w + 1) + "/Picture")), kWheels + c.shown[w] + ".svg")
                << "wheel " << w + 1;
        // The two waits lie on either side of the 0.3 s delay: 0.25 s is too early, and 0.25 + 0.1
        // = 0.35 s is late enough.
        Seconds(0.25);
        EXPECT_TRUE(Shown(P5("LockPanel"))) << "nothing happens before 0.3 s";
        Seconds(0.1);
        EXPECT_EQ(Shown(P5("LockerPanel/Card")), c.opens);
        // A right combination adds exactly one OK line and a wrong one adds none.
        EXPECT_EQ(OkLines(), oks + (c.opens ? 1 : 0));
        EXPECT_EQ(store->Writes(), writes) << "opening is not saved";
        if (c.opens) {
            EXPECT_TRUE(Shown(P5("LockerPanel"))) << "back on the locker";
            EXPECT_EQ(Look(P5("LockerPanel/Picture")), kCardInside);
            // With the card waiting in the open locker, the way to the lock is gone. It returns
            // once the card is taken.
            EXPECT_FALSE(Shown(P5("LockerPanel/GoLock")));
            Turn({0, 0, 0, 0});
            // A further second is more than three times the delay, enough for a second report to
            // show up if the check ran again.
            Seconds(1);
            EXPECT_EQ(OkLines(), oks + 1) << "reported once";
        } else {
            EXPECT_TRUE(Shown(P5("LockPanel")));
            EXPECT_EQ(Look(P5("LockerPanel/Picture")), kLocked);
        }
    }
}

// Once the wheels have matched, the opening is settled, whatever is tapped during the delay. It
// takes effect only at the lock's view: if the player has left, it waits until they return.
TEST_F(Room5Test, TapsWithinTheDelayAndLeavingTheLockDoNotLoseTheOpening)
{
    struct Case {
        const char* what;
        std::vector<std::string> within;  // taps in the 0.3 s after the match
        bool backAtTheLock;               // the taps leave the lock's view
    };
    const Case cases[] = {
        {"a wheel turned on", {P5("LockPanel/Wheel2")}, true},
        {"back to the locker", {P5("BackButton")}, false},
        {"back to the wall", {P5("BackButton"), P5("BackButton")}, false},
        {"on to room 6", {P5("BackButton"), P5("BackButton"), "Play/UI/RightButtonK"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith({});
        ToRoom5();
        ToLock();
        Turn({4, 2, 5, 3});
        // One frame lets the match be noticed before the next taps. In the first case Wheel2 then
        // goes from two taps to three, church to opera, and the lock must open all the same.
        Frames(1);
        for (const std::string& t : c.within) Tap(t);
        Seconds(1);
        // The flag is true only for the case that stays at the lock, where the second above is
        // enough. The others have to walk back first.
        if (!c.backAtTheLock) {
            EXPECT_FALSE(Shown(P5("LockerPanel/Card"))) << "nothing opens out of sight";
            // One route serves all three places. From room 6 it turns left to the wall and then
            // enters the locker; from the wall it only enters the locker; at the locker neither
            // line taps, because the turn button and the wall are both hidden there.
            if (Shown("Play/UI/LeftButtonK") && !Shown(P5("Wall"))) Tap("Play/UI/LeftButtonK");
            if (Shown(P5("Wall"))) Tap(P5("Wall/Locker"));
            Tap(P5("LockerPanel/GoLock"));
            // Much shorter than 0.3 s: the opening must come at once on return, not after a new
            // delay.
            Seconds(0.05);
        }
        EXPECT_TRUE(Shown(P5("LockerPanel/Card")));
        // The opening itself takes one step back. If it took two, or left the lock's view on top,
        // the back tap below would not end on the wall with its turn buttons.
        EXPECT_TRUE(Shown(P5("LockerPanel"))) << "the opening steps back to the locker, not further";
        EXPECT_FALSE(Shown(P5("LockPanel")));
        EXPECT_TRUE(Shown(P5("BackButton")));
        Tap(P5("BackButton"));
        EXPECT_TRUE(Shown(P5("Wall")));
        EXPECT_TRUE(Shown("Play/UI/RightButtonK"));
    }
}

TEST_F(Room5Test, TheCardsTakeIsOneSaveAndTheLockerStaysEmptied)
{
    OpenWith({{"AngoSave", 2}});
    ToRoom5();
    Solve();
    // Taken after the lock is solved, so the one write counted below belongs to the card alone.
    uint64_t writes = store->Writes();
    Tap(P5("LockerPanel/Card"));
    EXPECT_EQ(store->Writes(), writes + 1);
    EXPECT_EQ(Stored("ICcardSave"), 1);
    EXPECT_EQ(SlotShows(4), "pictures/items/ICcard.svg");
    EXPECT_EQ(Look(P5("LockerPanel/Picture")), kEmpty);
    EXPECT_FALSE(Shown(P5("LockerPanel/Card")));
    // The lock can be looked at again after the take, but it shows its open picture and has no
    // wheels left to turn.
    Tap(P5("LockerPanel/GoLock"));
    EXPECT_EQ(Look(P5("LockPanel/Picture")), kLockOpen);
    for (int w = 1; w <= 4; ++w) EXPECT_FALSE(Shown(P5("LockPanel/Wheel" + std::to_string(w))));

    // Whether the card is held or already used at room 4's reader, the
    // locker is found as it was left.
    for (int card : {1, 2}) {
        SCOPED_TRACE(card);
        // The value is put in the store before the restart, so the room has to build its state
        // from the save alone: 1 is a held card, 2 a used one. Both must give an empty locker.
        Saved({{"ICcardSave", card}});
        Restart();
        long oks = OkLines();
        ToRoom5();
        Tap(P5("Wall/Locker"));
        EXPECT_EQ(Look(P5("LockerPanel/Picture")), kEmpty);
        EXPECT_FALSE(Shown(P5("LockerPanel/Card")));
        Tap(P5("LockerPanel/GoLock"));
        EXPECT_EQ(Look(P5("LockPanel/Picture")), kLockOpen);
        EXPECT_FALSE(Shown(P5("LockPanel/Wheel1")));
        // Waits at the lock for longer than the delay, since that is where an opening would be
        // reported.
        Seconds(1);
        EXPECT_EQ(OkLines(), oks) << "the opened lock does not open again";
    }
    EXPECT_EQ(Stored("AngoSave"), 2) << "nothing else is touched";
}

// Only taking the card is saved. An open locker with the card still inside is therefore forgotten
// when the app ends, and the player has to solve the lock again without losing anything.
TEST_F(Room5Test, AnEndBeforeTheTakeFindsTheLockerLockedAgain)
{
    OpenWith({});
    ToRoom5();
    Solve();
    KillAndReopen();
    EXPECT_EQ(Stored("ICcardSave"), 0);
    ToRoom5();
    Tap(P5("Wall/Locker"));
    EXPECT_EQ(Look(P5("LockerPanel/Picture")), kLocked);
    EXPECT_FALSE(Shown(P5("LockerPanel/Card")));
    Tap(P5("LockerPanel/GoLock"));
    EXPECT_EQ(Look(P5("LockPanel/Picture")), kLockShut);
    // The wheels are blank again too, so the full counts 4, 2, 5, 3 apply from the start.
    EXPECT_EQ(Look(P5("LockPanel/Wheel1/Picture")), kWheels + "blank.svg");
    // Turn is used in place of Solve because the lock is already in view, and Solve would begin at
    // the wall.
    Turn({4, 2, 5, 3});
    Seconds(0.35);
    Tap(P5("LockerPanel/Card"));
    EXPECT_EQ(Stored("ICcardSave"), 1);
}

TEST_F(Room5Test, EitherEarringFitsEitherEarInEitherOrder)
{
    // Slot and ear are chosen independently: the four cases cover both pairings, each in both
    // orders.
    struct Hanging {
        int slot;  // 1: the first earring, 2: the second
        char ear;
    };
    struct Case {
        const char* what;
        Hanging first, second;
    };
    const Case cases[] = {
        {"first earring left, second right", {1, 'L'}, {2, 'R'}},
        {"first earring right, second left", {1, 'R'}, {2, 'L'}},
        {"second earring left, first right", {2, 'L'}, {1, 'R'}},
        {"second earring right, first left", {2, 'R'}, {1, 'L'}},
    };
    // Indexed by slot number. The first entry only fills index 0, as slots start at 1.
    const char* used[] = {"", "Earring1Save", "Earring2Save"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith({{"Earring1Save", 1}, {"Earring2Save", 1}, {"KnifeSave", 3}, {"IsCut", 1}, {"HummerSave", 2}});
        ToRoom5();
        EXPECT_EQ(SlotShows(1), "pictures/items/earring1.svg");
        EXPECT_EQ(SlotShows(2), "pictures/items/earring2.svg");
        int hung = 0;
        for (const Hanging& h : {c.first, c.second}) {
            ++hung;
            SCOPED_TRACE(hung);
            const bool left = h.ear == 'L';
            // Hang makes six taps, and together they may add only one write. Opening views,
            // choosing the earring and stepping back must save nothing.
            uint64_t writes = store->Writes();
            size_t plays = backend->Plays().size();
            Hang(h.slot, h.ear);
            EXPECT_EQ(store->Writes(), writes + 1) << "the ear and the earring are one save";
            EXPECT_EQ(Stored(left ? "LeftEar" : "RightEar"), 1);
            EXPECT_EQ(Stored(used[h.slot]), 2);
            EXPECT_EQ(SlotShows(h.slot), "none");
            // Searches just the sounds played since the baseline, because the other taps of Hang
            // may have added their own.
            bool click2 = false;
            for (size_t i = plays; i < backend->Plays().size(); ++i)
                click2 = click2 || backend->Plays()[i].clip == "sounds/click2.ogg";
            EXPECT_TRUE(click2);
            EXPECT_EQ(Look(P5(left ? "LeftEar/Picture" : "RightEar/Picture")), left ? kLeftOn : kRightOn);
            // After the first earring the wall must still look bare. Only after the second does it
            // change.
            EXPECT_EQ(Look(P5("Wall")), Wall(false, hung == 2));

            // A kill right after the save finds the earring on the bust and
            // out of the bar, never both or neither.
            KillAndReopen();
            ToRoom5();
            EXPECT_EQ(SlotShows(h.slot), "none");
            Tap(P5("Wall/Bust"));
            if (hung == 1) {
                EXPECT_EQ(Look(P5("BustPanel/Picture")), left ? kBustLeft : kBustRight);
                Tap(P5(left ? "BustPanel/GoLeft" : "BustPanel/GoRight"));
                EXPECT_EQ(Look(P5(left ? "LeftEar/Picture" : "RightEar/Picture")), left ? kLeftOn : kRightOn);
                EXPECT_FALSE(Shown(P5(left ? "LeftEar/Ear" : "RightEar/Ear"))) << "a filled ear takes nothing";
                Tap(P5("BackButton"));
            } else {
                // With both ears filled the bust offers the paper, and the ways to the ears are
                // closed until it is taken.
                EXPECT_EQ(Look(P5("BustPanel/Picture")), kBustPaper);
                EXPECT_TRUE(Shown(P5("BustPanel/Paper")));
                EXPECT_FALSE(Shown(P5("BustPanel/GoLeft")));
                EXPECT_FALSE(Shown(P5("BustPanel/GoRight")));
            }
            // Ends on the wall, where the next Hang has to start.
            Tap(P5("BackButton"));
        }
        EXPECT_EQ(Stored("CrossPaperSave"), 0) << "the paper waits for its tap";
    }
}

TEST_F(Room5Test, AnEarTakesNothingButAnEarring)
{
    // The taps in choose are made with the ear already in close-up. Each case runs for both ears
    // from a new game, so a result on one ear cannot hide a fault on the other.
    struct Case {
        const char* what;
        std::vector<std::string> choose;  // item bar taps before the ear's
    };
    const Case cases[] = {
        {"nothing chosen", {}},
        {"the IC card chosen", {"Play/UI/ItemBar/Slot4"}},
        // Chosen, seen close up, and closed again: no longer chosen.
        {"an earring chosen and let go", {"Play/UI/ItemBar/Slot1", "Play/UI/ItemBar/Slot1", "Play/UI/ItemBar/Slot1"}},
    };
    for (const Case& c : cases) {
        for (const char* ear : {"Left", "Right"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + ear);
            Fresh();
            OpenWith({{"Earring1Save", 1}, {"ICcardSave", 1}, {"KnifeSave", 3}, {"IsCut", 1}});
            ToRoom5();
            Tap(P5("Wall/Bust"));
            Tap(P5(std::string("BustPanel/Go") + ear));
            for (const std::string& t : c.choose) Tap(t);
            // Taken after the item bar taps, whose own sounds would otherwise be counted against
            // the ear.
            uint64_t writes = store->Writes();
            size_t plays = backend->Plays().size();
            Tap(P5(std::string(ear) + "Ear/Ear"));
            EXPECT_EQ(store->Writes(), writes);
            EXPECT_EQ(backend->Plays().size(), plays) << "no sound";
            EXPECT_TRUE(Shown(P5(std::string(ear) + "Ear/Ear")));
            EXPECT_EQ(SlotShows(1), "pictures/items/earring1.svg");
            // The sum is zero only if neither ear was marked as filled.
            EXPECT_EQ(Stored("LeftEar") + Stored("RightEar"), 0);
        }
    }
}

TEST_F(Room5Test, ThePaperHintIsOfferedUntilTakenAndTheEarsStayFilled)
{
    // The save of a player who hung both earrings and stopped before taking the paper: earrings
    // used, ears filled and no entry for the paper.
    OpenWith(
        {{"Earring1Save", 2}, {"Earring2Save", 2}, {"LeftEar", 1}, {"RightEar", 1}, {"KnifeSave", 3}, {"IsCut", 1}});
    ToRoom5();
    EXPECT_EQ(Look(P5("Wall")), Wall(false, true));
    Tap(P5("Wall/Bust"));
    EXPECT_EQ(Look(P5("BustPanel/Picture")), kBustPaper) << "offered again after a restart";
    uint64_t writes = store->Writes();
    Tap(P5("BustPanel/Paper"));
    EXPECT_EQ(store->Writes(), writes + 1);
    EXPECT_EQ(Stored("CrossPaperSave"), 1);
    // The paper appears in slot 1, which the used first earring has left free.
    EXPECT_EQ(SlotShows(1), "pictures/items/crossPaper.svg");
    EXPECT_EQ(Look(P5("BustPanel/Picture")), kBustEmpty);
    EXPECT_FALSE(Shown(P5("BustPanel/Paper")));
    // The same checks run twice: first on the running game, which is still at the bust, then on
    // one rebuilt from the save.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "just taken" : "after a restart");
        if (round == 1) {
            Restart();
            ToRoom5();
            Tap(P5("Wall/Bust"));
            EXPECT_EQ(Look(P5("BustPanel/Picture")), kBustEmpty);
            EXPECT_FALSE(Shown(P5("BustPanel/Paper")));
            EXPECT_EQ(SlotShows(1), "pictures/items/crossPaper.svg");
        }
        // The ways to the ears are back now that the paper is gone. The ears can be viewed but
        // offer nothing to tap.
        Tap(P5("BustPanel/GoLeft"));
        EXPECT_EQ(Look(P5("LeftEar/Picture")), kLeftOn);
        EXPECT_FALSE(Shown(P5("LeftEar/Ear")));
        Tap(P5("BackButton"));
        Tap(P5("BustPanel/GoRight"));
        EXPECT_EQ(Look(P5("RightEar/Picture")), kRightOn);
        EXPECT_FALSE(Shown(P5("RightEar/Ear")));
        Tap(P5("BackButton"));
        EXPECT_TRUE(Shown(P5("BustPanel")));
    }
}

TEST_F(Room5Test, TheWallShowsTheWaterAndTheEarringsWhoeverSetItLast)
{
    // Steps: L pulls room 7's lever, 1 hangs the first earring (left ear), 2
    // the second (right ear), R restarts the app (the water comes back in).
    struct Case {
        const char* what;
        const char* steps;
    };
    const Case cases[] = {
        {"drained before the earrings", "L12"},
        {"drained between them", "1L2"},
        {"drained after them", "12L"},
        {"filled again after them", "L12L"},
        {"pulled to and fro around them", "LL1L2LL"},
        {"a restart while drained with both hung", "L12RL"},
        {"a restart between the earrings", "L1RL2"},
        {"the second earring first", "2L1L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith({{"Earring1Save", 1}, {"Earring2Save", 1}, {"KnifeSave", 3}, {"IsCut", 1}, {"HummerSave", 2}});
        ToRoom5();
        // These two variables track what the wall should show, apart from the game. For L1RL2 the
        // water is drained, stays drained, comes back, and is drained twice more in the checks,
        // while the earrings show only after the final step.
        bool drained = false;
        int hung = 0;
        for (const char* step = c.steps; *step; ++step) {
            SCOPED_TRACE(std::string("after step ") + *step);
            switch (*step) {
            case 'L':
                // Each pull reverses the water, so its state depends on whether the number of
                // pulls since the last restart is odd. LL1L2LL has five and ends drained.
                PullLever();
                drained = !drained;
                break;
            case '1':
                Hang(1, 'L');
                ++hung;
                break;
            case '2':
                Hang(2, 'R');
                ++hung;
                break;
            case 'R':
                // The count of hung earrings is kept, because they are saved, while the water is
                // reset, because the lever is not.
                Restart();
                ToRoom5();
                drained = false;
                break;
            }
            // Checked after each step and not just at the end, so an earring that refills the
            // water, or a lever that removes the earrings, is caught where it happens.
            EXPECT_EQ(Look(P5("Wall")), Wall(drained, hung == 2));
        }
    }
}

TEST_F(Room5Test, BackStepsOneLevelAtATime)
{
    struct Case {
        const char* what;
        std::vector<std::string> in;  // taps from the wall
        std::string firstLevel;       // where one back lands
        bool backKey;
    };
    const Case cases[] = {
        {"the lock", {P5("Wall/Locker"), P5("LockerPanel/GoLock")}, P5("LockerPanel"), false},
        {"the left ear", {P5("Wall/Bust"), P5("BustPanel/GoLeft")}, P5("BustPanel"), false},
        {"the right ear, by the back key", {P5("Wall/Bust"), P5("BustPanel/GoRight")}, P5("BustPanel"), true},
        {"the door", {P5("Wall/Door")}, P5("Wall"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        OpenWith({});
        ToRoom5();
        for (const std::string& t : c.in) Tap(t);
        // The turn buttons are hidden in every close-up, so the player cannot leave the room
        // without stepping back.
        EXPECT_FALSE(Shown("Play/UI/LeftButtonK"));
        // Both ways back must behave alike. The key needs a frame after it is injected so that the
        // game can react to it.
        auto back = [&] {
            if (c.backKey) {
                runtime->InjectKey(engine::Key::Escape);
                Frames(1);
            } else {
                Tap(P5("BackButton"));
            }
        };
        back();
        EXPECT_TRUE(Shown(c.firstLevel));
        // The door is one level deep, so a single back already reaches the wall. The other cases
        // are two levels deep and must stop at the locker or the bust first.
        if (c.firstLevel != P5("Wall")) {
            EXPECT_FALSE(Shown(P5("Wall")));
            EXPECT_FALSE(Shown("Play/UI/LeftButtonK"));
            back();
        }
        EXPECT_TRUE(Shown(P5("Wall")));
        // No close-up may stay open under or over the wall, and the back button goes away with the
        // last of them.
        for (const char* p :
             {"LockerPanel", "LockPanel", "BustPanel", "LeftEar", "RightEar", "DoorPanel", "BackButton"})
            EXPECT_FALSE(Shown(P5(p))) << p;
        EXPECT_TRUE(Shown("Play/UI/LeftButtonK"));
        EXPECT_TRUE(Shown("Play/UI/RightButtonK"));
    }
}

TEST_F(Room5Test, TheWayOutAndBackInFindBothWallsAndTheRightTurnButtons)
{
    OpenWith({});
    ToRoom5();
    // Checks that exactly one of the nine rooms is shown and that the turn buttons match its ring:
    // the plain pair for rooms 1 to 4, the K pair for 5 to 9. Both rooms joined by the door must
    // also have their back buttons hidden.
    auto onlyRoom = [&](int room) {
        for (int r = 1; r <= 9; ++r) EXPECT_EQ(Shown("Play/Rooms/Room" + std::to_string(r)), r == room) << "room " << r;
        const bool first = room <= 4;
        EXPECT_EQ(Shown("Play/UI/LeftButton"), first);
        EXPECT_EQ(Shown("Play/UI/RightButton"), first);
        EXPECT_EQ(Shown("Play/UI/LeftButtonK"), !first);
        EXPECT_EQ(Shown("Play/UI/RightButtonK"), !first);
        for (int r : {3, 5}) EXPECT_FALSE(Shown("Play/Rooms/Room" + std::to_string(r) + "/BackButton"));
    };
    // The first round goes straight out and in. The second adds a turn within the first ring and
    // the third one within the second, so that the door is tried after both kinds of turn.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Tap(P5("Wall/Door"));
        EXPECT_EQ(Look(P5("DoorPanel/Picture")), "pictures/room5/door_close.svg");
        Tap(P5("DoorPanel/WayOut"));
        onlyRoom(3);
        EXPECT_TRUE(Shown("Play/Rooms/Room3/Wall"));
        if (round == 2) {
            Tap("Play/UI/LeftButton");
            onlyRoom(2);
            Tap("Play/UI/RightButton");
        }
        Tap("Play/Rooms/Room3/Wall/Door");
        Tap("Play/Rooms/Room3/DoorPanel/Open");
        Tap("Play/Rooms/Room3/DoorPanel/Open");
        onlyRoom(5);
        EXPECT_TRUE(Shown(P5("Wall")));
        // The player left through the door's close-up, so it must have been closed on the way out
        // for the wall to be found on return.
        EXPECT_FALSE(Shown(P5("DoorPanel")));
        if (round == 3) {
            // In by room 3's door, round the ring and out again.
            Tap("Play/UI/LeftButtonK");
            // The second ring is closed: left of room 5 is room 9, and right of room 9 is room 5
            // again.
            onlyRoom(9);
            Tap("Play/UI/RightButtonK");
        }
        // A close-up opened and closed after coming back in shows that the room still responds and
        // that the back step restores the K buttons, not the first ring's.
        Tap(P5("Wall/Locker"));
        Tap(P5("BackButton"));
        onlyRoom(5);
    }
    // The way out must also work in a game that was just restarted, without an earlier pass
    // through the door in the same run.
    Restart();
    ToRoom5();
    Tap(P5("Wall/Door"));
    Tap(P5("DoorPanel/WayOut"));
    onlyRoom(3);
}

}  // namespace
