// Room 2 played through taps: the penguin cabinet's two locks and what they
// hold, its side panel, the penguin, the burning stump, the way back out, and
// what a restart or a kill brings back.

#include <algorithm>

#include "engine/log.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;
using testing_support::Where;

// Plays room 2 by tapping paths under this prefix and compares pictures, controls, item slots,
// sounds, log lines and saved keys with what the player should have. The picture constants spell
// out the layers Look must return, and the two Lock tables let one test body run against both
// cabinet locks. The fixture's helpers walk from the title to a lock and enter its taps. Openings
// and the burn are not saved, only what is taken or spent, so many tests repeat their checks after
// Restart or KillAndReopen. Where a test sets progress, Saved comes before Open.
const std::string R = "Play/Rooms/Room2/";

// "a+b" for room 2's pictures a.svg and b.svg, as an image describes its stack.
std::string Stack(std::initializer_list<const char*> layers)
{
    std::string out;
    // The plus sign goes in only once there is something before it, so {"wall", "stump"} gives
    // pictures/room2/wall.svg+pictures/room2/stump.svg. The result is compared as one string, so
    // the order of the layers counts as much as their names.
    for (const char* l : layers) out += (out.empty() ? "" : "+") + std::string("pictures/room2/") + l + ".svg";
    return out;
}

// The cabinet at rest. It looks like this even when a lock has been opened and emptied, as the
// open door then shows only in the lock's own close-up.
const std::string kCabinetShut =
    Stack({"cabinet_close", "cabinet_close_penguin", "cabinet_close_top_door", "cabinet_close_bottom_door"});
// An opened compartment swaps its door layer for two, the open door and the item inside it, while
// the other door stays shut.
const std::string kCabinetLighter = Stack({"cabinet_close", "cabinet_close_penguin", "cabinet_close_top_door",
                                           "cabinet_close_bottom_open", "cabinet_close_lighter"});
const std::string kCabinetSheet = Stack({"cabinet_close", "cabinet_close_penguin", "cabinet_close_top_open",
                                         "cabinet_close_sheet", "cabinet_close_bottom_door"});
// Only the penguin's layer differs from the cabinet at rest.
const std::string kCabinetWaving =
    Stack({"cabinet_close", "cabinet_close_penguin_happy", "cabinet_close_top_door", "cabinet_close_bottom_door"});
const std::string kBottomLocked = Stack({"bottom_lock", "bottom_lock_door"});
const std::string kBottomOpen = Stack({"bottom_lock", "bottom_lock_door_open"});
const std::string kTopLocked = Stack({"top_lock", "top_lock_door"});
const std::string kTopOpen = Stack({"top_lock", "top_lock_door_open"});
const std::string kSideScrewed = Stack({"side_panel", "side_panel_plate"});
const std::string kSideOpen = Stack({"side_panel", "side_panel_screws_out"});
// The wall's picture follows the stump: whole, burnt with the key lying on it, and burnt with the
// key taken. The three stump close-ups below go through the same states.
const std::string kWallWhole = Stack({"wall", "penguin_cabinet", "stump"});
const std::string kWallKeyOn = Stack({"wall", "penguin_cabinet", "stump_burnt", "stump_key"});
const std::string kWallKeyOff = Stack({"wall", "penguin_cabinet", "stump_burnt"});
const std::string kStumpRest = Stack({"stump_close_room", "stump_close"});
const std::string kStumpKey = Stack({"stump_close_room", "stump_close_burnt", "stump_close_key"});
const std::string kStumpBare = Stack({"stump_close_room", "stump_close_burnt"});

// One of the cabinet's two locks, and how the player works it.
struct Lock {
    const char* what;
    const char* opener;     // on the cabinet's close-up
    const char* panel;      // the lock's close-up
    const char* control;    // wheel or bar N is control + N
    std::vector<int> code;  // taps per control from a fresh lock
    const char* take;       // the take area on the opened cabinet
    const char* key;        // what taking saves
    // LogLines matches whole lines, so the bar lock's "OK!" and the picture lock's "OK" are
    // counted apart.
    const char* okLine;
    std::string opened;  // the cabinet's picture with the item inside
    // The lock's close-up while it can still be worked, and after its item has been taken.
    std::string lockedLook, openLook;
    // The item bar slot the taken item appears in.
    int slot;
    const char* slotPicture;
};

// By the heights in the bar test, one tap gives 240, two give 360 and three give 480, so this code
// stands the bars at 360, 240, 480, 360, 480, 240 and 360. The table copies the picture constants
// when it is built, so it has to stay below them in the file.
const Lock kBottom{"the bar lock",
                   "CabinetPanel/Bottom",
                   "BottomLock",
                   "BottomLock/Bar",
                   {2, 1, 3, 2, 3, 1, 2},
                   "CabinetPanel/TakeLighter",
                   "LighterSave",
                   "OK!",
                   kCabinetLighter,
                   kBottomLocked,
                   kBottomOpen,
                   2,
                   "pictures/items/lighter.svg"};
// A wheel's first tap shows the desert and later taps go on through its seven pictures, so 5, 3, 6
// and 2 taps show the palace, the opera, the statue and the church.
const Lock kTop{"the picture lock",
                "CabinetPanel/Top",
                "TopLock",
                "TopLock/Wheel",
                {5, 3, 6, 2},
                "CabinetPanel/TakeSheet",
                "EmojiSave",
                "OK",
                kCabinetSheet,
                kTopLocked,
                kTopOpen,
                4,
                "pictures/items/emojiHint.svg"};

class Room2Test : public GameTest {
public:
    // Counts the clip over the whole record of plays, so a test takes the count before an action
    // and checks the difference.
    size_t Sounds(const std::string& clip)
    {
        const auto& plays = backend->Plays();
        return std::count_if(plays.begin(), plays.end(), [&](const engine::PlayRecord& p) { return p.clip == clip; });
    }
    // Only a line equal to the text from end to end counts. As with Sounds, what matters is the
    // difference between two calls.
    long LogLines(const std::string& line)
    {
        const auto& lines = engine::log::Lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    // From the title into room 2 (continuing starts in room 1).
    void ToRoom2(Where where = Where::current())
    {
        // The caller's place is handed on with each tap, through the longer helpers too, in place
        // of a line inside the helper.
        Continue(where);
        Tap("Play/UI/RightButton", where);
    }
    void ToCabinet(Where where = Where::current())
    {
        ToRoom2(where);
        Tap(R + "Wall/Cabinet", where);
    }
    // Starts at the title like the helpers it builds on, so it fits after Open, Restart or
    // KillAndReopen but not when the player is already in the room.
    void ToLock(const Lock& lock, Where where = Where::current())
    {
        ToCabinet(where);
        Tap(R + lock.opener, where);
    }
    void Enter(const Lock& lock, const std::vector<int>& taps, Where where = Where::current())
    {
        // Controls are numbered from 1 and the list from 0: {2, 1} taps control 1 twice and then
        // control 2 once. An empty list taps nothing. The order matters to the lock tests, since
        // the last control is the one that completes a match.
        for (size_t i = 0; i < taps.size(); ++i)
            for (int k = 0; k < taps[i]; ++k) Tap(R + lock.control + std::to_string(i + 1), where);
    }
    bool Opened(const Lock& lock)
    {
        // True only between the opening and the take: the player is back at the cabinet, the item
        // can be taken, and the picture shows it inside. Once it is taken the cabinet looks shut
        // again and this is false.
        return Shown(R + "CabinetPanel") && Shown(R + lock.take) && Look(R + "CabinetPanel/Picture") == lock.opened;
    }

    // Bar N of the bottom lock in room-area units: its height and where its
    // foot stands.
    float BarHeight(int n)
    {
        engine::Object& bar = At(R + "BottomLock/Bar" + std::to_string(n) + "/Bar");
        // A bar's height is its size times its own scale.
        return bar.Size().y * bar.LocalScale().y;
    }
    float BarFoot(int n)
    {
        engine::Object& bar = At(R + "BottomLock/Bar" + std::to_string(n) + "/Bar");
        engine::Object& area = *bar.Parent();
        // Positions are centres and y grows downwards, so half the area's height is taken off to
        // reach its top, and half the bar's height is added to its centre to reach its foot. A bar
        // 480 high with its foot at 880 has its centre at 640, and one 240 high at 760.
        float areaTop = area.LocalPosition().y - area.Size().y / 2;
        return areaTop + bar.LocalPosition().y + BarHeight(n) / 2;
    }
};

TEST_F(Room2Test, TheBarLockOpensOnTheCactusStemsAThirdOfASecondAfterTheMatch)
{
    struct Case {
        const char* what;
        std::vector<int> taps;
        bool opens;
    };
    // A bar repeats after four taps, so 6, 5 and 7 taps stand for 2, 1 and 3. The tap past the
    // match still opens the lock, because the last bar goes through the right height on its way
    // and the later tap does not call the opening off. The first bar a step beyond never matches,
    // as it has moved on before the others are set.
    const Case cases[] = {
        {"the cactus's heights", {2, 1, 3, 2, 3, 1, 2}, true},
        {"the first six bars once more round their cycle", {6, 5, 7, 6, 7, 5, 2}, true},
        {"a tap past the match within the delay", {2, 1, 3, 2, 3, 1, 3}, true},
        {"untouched", {}, false},
        {"the last bar a step short", {2, 1, 3, 2, 3, 1, 1}, false},
        {"the first bar a step beyond", {3, 1, 3, 2, 3, 1, 2}, false},
        {"taps counted as the counters themselves", {3, 2, 4, 3, 4, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved({{"BioSave", 1}});
        Open();
        ToLock(kBottom);
        // Both counts are taken before the first tap, so the checks below see only what this case
        // adds.
        long oks = LogLines("OK!");
        size_t doors = Sounds("sounds/open_door.ogg");
        Enter(kBottom, c.taps);
        // The two waits bracket the delay: still at the lock after 0.2 seconds, open by 0.35.
        // Other tests here wait the full 0.35 after entering a code.
        Seconds(0.2);
        EXPECT_TRUE(Shown(R + "BottomLock")) << "nothing happens before the delay is out";
        Seconds(0.15);
        EXPECT_EQ(Opened(kBottom), c.opens);
        EXPECT_EQ(Shown(R + "BottomLock"), !c.opens);
        EXPECT_EQ(LogLines("OK!") - oks, c.opens ? 1 : 0);
        EXPECT_EQ(Sounds("sounds/open_door.ogg") - doors, c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_FALSE(Shown(R + "CabinetPanel/Top")) << "the open compartment is all the cabinet offers";
            EXPECT_FALSE(Shown(R + "CabinetPanel/Bottom"));
            EXPECT_TRUE(Shown(R + "CabinetPanel/Side"));
            EXPECT_TRUE(Shown(R + "BackButton"));
        }
        EXPECT_EQ(store->GetInt("BioSave"), 1) << "opening is not saved";
    }
}

TEST_F(Room2Test, EveryBarStandsOnTheGroundLineAtEveryStep)
{
    // Full height is 480 units with the foot at y 880 of the room area; the
    // counter is one ahead, so the fourth tap hides the bar again.
    const float heights[] = {240, 360, 480, 0, 240};
    Open();
    ToLock(kBottom);
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("bar " + std::to_string(n));
        EXPECT_EQ(BarHeight(n), 0) << "no bar shows before its first tap";
        // The fifth tap shows the cycle starting over at 240. It also leaves bar 1 at 240 where
        // the code wants 360, so the lock cannot match and close the view while the later bars are
        // tried.
        for (int k = 0; k < 5; ++k) {
            Tap(R + "BottomLock/Bar" + std::to_string(n));
            SCOPED_TRACE(std::to_string(k + 1) + " taps");
            EXPECT_FLOAT_EQ(BarHeight(n), heights[k]);
            // After the fourth tap the bar has no height, so there is no foot to measure.
            if (heights[k] > 0) {
                EXPECT_FLOAT_EQ(BarFoot(n), 880);
            }
        }
    }
}

TEST_F(Room2Test, ThePictureLockOpensOnThePictureBookAThirdOfASecondAfterTheMatch)
{
    struct Case {
        const char* what;
        std::vector<int> taps;
        bool opens;
    };
    // A wheel repeats after seven taps, so 12, 10 and 13 stand for 5, 3 and 6. In the case of a
    // turn past the match, the last wheel shows the right picture at its second tap, and that is
    // enough for the lock to open.
    const Case cases[] = {
        {"the book's four pictures", {5, 3, 6, 2}, true},
        {"the first three wheels a full turn more", {12, 10, 13, 2}, true},
        {"a turn past the match within the delay", {5, 3, 6, 3}, true},
        {"untouched", {}, false},
        {"the last wheel one picture short", {5, 3, 6, 1}, false},
        {"the book read right to left", {2, 6, 3, 5}, false},
        {"the pictures' places without the one-ahead count", {4, 2, 5, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Open();
        ToLock(kTop);
        long oks = LogLines("OK");
        Enter(kTop, c.taps);
        // Each tap shows the next picture; an untouched wheel shows the temple.
        const char* wheel[] = {"desert", "church", "opera", "sunrise", "palace", "statue", "temple"};
        // The wheels are read before any waiting, since a match soon takes the player back to the
        // cabinet.
        for (int w = 0; w < 4; ++w) {
            // The untouched case has an empty list, so its wheels count as zero taps and the list
            // is not read past its end.
            int k = w < int(c.taps.size()) ? c.taps[w] : 0;
            // Twelve taps give (12 - 1) % 7 = 4, the palace, the same as five taps. Zero has to be
            // handled apart, because (0 - 1) % 7 is -1 in C++ and would read before the array.
            EXPECT_EQ(Look(R + "TopLock/Wheel" + std::to_string(w + 1) + "/Picture"),
                      std::string("pictures/room2/wheels/") + wheel[k == 0 ? 6 : (k - 1) % 7] + ".svg");
        }
        // Runs only for the exact code. The four names are written out here without the formula
        // above, so a slip in the formula cannot agree with itself.
        if (c.taps == kTop.code) {
            // What the player sees agrees with the book.
            const char* book[] = {"palace", "opera", "statue", "church"};
            for (int w = 0; w < 4; ++w)
                EXPECT_EQ(Look(R + "TopLock/Wheel" + std::to_string(w + 1) + "/Picture"),
                          std::string("pictures/room2/wheels/") + book[w] + ".svg");
        }
        Seconds(0.2);
        EXPECT_TRUE(Shown(R + "TopLock"));
        Seconds(0.15);
        EXPECT_EQ(Opened(kTop), c.opens);
        EXPECT_EQ(LogLines("OK") - oks, c.opens ? 1 : 0);
        // Still 0 when the lock has opened: the key is saved by taking the sheet.
        EXPECT_EQ(store->GetInt("EmojiSave"), 0);
    }
}

TEST_F(Room2Test, ALockLeftWithinTheDelayOpensWhenThePlayerComesBack)
{
    // However far the player goes, the compartment opens only once they are
    // back at the lock, and never pulls the cabinet over another view.
    struct Away {
        const char* what;
        // The first list leads away from the lock's close-up, the second back to the cabinet's
        // close-up, where the lock's opener can be tapped. The second is empty when the way out
        // already ends at the cabinet.
        std::vector<std::string> out, back;
    };
    const Away ways[] = {
        {"back to the cabinet", {R + "BackButton"}, {}},
        {"back to the wall", {R + "BackButton", R + "BackButton"}, {R + "Wall/Cabinet"}},
        {"on to room 3",
         {R + "BackButton", R + "BackButton", "Play/UI/RightButton"},
         {"Play/UI/LeftButton", R + "Wall/Cabinet"}},
        {"into the stump",
         {R + "BackButton", R + "BackButton", R + "Wall/Stump"},
         {R + "BackButton", R + "Wall/Cabinet"}},
    };
    for (const Lock* lock : {&kBottom, &kTop}) {
        for (const Away& away : ways) {
            SCOPED_TRACE(std::string(lock->what) + ", " + away.what);
            Fresh();
            Saved({{"BioSave", 1}});
            Open();
            ToLock(*lock);
            Enter(*lock, lock->code);
            for (const std::string& t : away.out) Tap(t);
            // A full second is well past the delay, so an opening that went by time alone would
            // have happened by now.
            Seconds(1);
            EXPECT_FALSE(Shown(R + lock->take)) << "nothing opened while away";
            EXPECT_FALSE(Shown(R + "BottomLock"));
            EXPECT_FALSE(Shown(R + "TopLock"));
            if (away.back.empty()) {
                EXPECT_TRUE(Shown(R + "CabinetPanel"));
            }
            for (const std::string& t : away.back) Tap(t);
            // No wait follows this tap: the opening has long been due and must happen as soon as
            // the lock is on screen again. The code is not entered a second time.
            Tap(R + lock->opener);
            EXPECT_TRUE(Opened(*lock)) << "back at the lock, the compartment opens";
            EXPECT_TRUE(Shown(R + "CabinetPanel/Side"));
            Tap(R + lock->take);
            EXPECT_EQ(store->GetInt(lock->key), 1);
        }
    }
}

TEST_F(Room2Test, ARestartOrKillBeforeTheTakeShutsTheLockWithItsClueStillAtHand)
{
    for (const Lock* lock : {&kBottom, &kTop}) {
        for (bool kill : {false, true}) {
            SCOPED_TRACE(std::string(lock->what) + (kill ? ", killed" : ", restarted"));
            Fresh();
            Saved({{"BioSave", 1}});
            Open();
            ToLock(*lock);
            Enter(*lock, lock->code);
            Seconds(0.35);
            // Without a proven opening, finding the lock shut after the restart would show
            // nothing.
            ASSERT_TRUE(Opened(*lock));
            if (kill)
                KillAndReopen();
            else
                Restart();
            EXPECT_EQ(store->GetInt("BioSave"), 1) << "the binoculars are not spent by an opening";
            EXPECT_EQ(SlotShows(2), "pictures/items/bioculars.svg");
            // Both the restart and the kill end at the title, where this walk begins.
            ToLock(*lock);
            EXPECT_EQ(Look(R + lock->panel + "/Picture"), lock->lockedLook) << "shut again";
            EXPECT_TRUE(Shown(R + lock->control + "1"));
            Enter(*lock, lock->code);
            Seconds(0.35);
            ASSERT_TRUE(Opened(*lock)) << "and it opens again";
        }
    }
}

TEST_F(Room2Test, TakingTheLighterSpendsTheBinocularsInTheSameSave)
{
    struct Case {
        const char* what;
        // BioSave is 0 while the binoculars hang on room 1's wall, 1 while they are held and 2
        // once they are spent. The lighter uses the same slot, so it shows there in both cases.
        int bioBefore;
        int bioAfter;
        bool wallKeepsThem;
    };
    const Case cases[] = {
        {"binoculars held: they give way to the lighter", 1, 2, false},
        {"binoculars never picked up: they stay on room 1's wall", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved({{"BioSave", c.bioBefore}, {"IsGet", c.bioBefore}});
        Open();
        ToLock(kBottom);
        Enter(kBottom, kBottom.code);
        Seconds(0.35);
        uint64_t writes = store->Writes();
        Tap(R + kBottom.take);
        // One write carries both keys, so a kill cannot leave the lighter taken and the binoculars
        // unspent. In the second case the same single write leaves BioSave at 0.
        EXPECT_EQ(store->Writes(), writes + 1);
        EXPECT_EQ(store->GetInt("LighterSave"), 1);
        EXPECT_EQ(store->GetInt("BioSave"), c.bioAfter);
        EXPECT_EQ(SlotShows(2), "pictures/items/lighter.svg");
        KillAndReopen();
        Continue();
        // Continuing starts in room 1, so its wall is on screen without a walk.
        EXPECT_EQ(Shown("Play/Rooms/Room1/Wall/Binoculars"), c.wallKeepsThem);
        EXPECT_EQ(SlotShows(2), "pictures/items/lighter.svg");
    }
}

TEST_F(Room2Test, EachTakeRestsTheCabinetAndLeavesItsLockOpenAndEmpty)
{
    // The top first, then the bottom, with a restart after each take.
    Saved({{"BioSave", 1}});
    Open();
    ToCabinet();
    EXPECT_FALSE(Shown(R + "CabinetPanel/Penguin")) << "the penguin wakes once something is taken";
    for (const Lock* lock : {&kTop, &kBottom}) {
        SCOPED_TRACE(lock->what);
        Tap(R + lock->opener);
        Enter(*lock, lock->code);
        Seconds(0.35);
        ASSERT_TRUE(Opened(*lock));
        size_t clicks = Sounds("sounds/click1.ogg");
        Tap(R + lock->take);
        EXPECT_EQ(Sounds("sounds/click1.ogg"), clicks + 1);
        EXPECT_EQ(store->GetInt(lock->key), 1);
        EXPECT_EQ(SlotShows(lock->slot), lock->slotPicture);
        // The same checks run twice. The first round ends by restarting and walking back to the
        // cabinet, and the second ends there too, so the next lock can be opened without leaving
        // the close-up.
        for (bool restarted : {false, true}) {
            SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
            EXPECT_EQ(Look(R + "CabinetPanel/Picture"), kCabinetShut);
            EXPECT_FALSE(Shown(R + lock->take)) << "not offered again";
            EXPECT_TRUE(Shown(R + "CabinetPanel/Penguin"));
            Tap(R + lock->opener);
            EXPECT_EQ(Look(R + lock->panel + "/Picture"), lock->openLook);
            EXPECT_FALSE(Shown(R + lock->control + "1")) << "nothing left to turn";
            // From a lock, back leads to the cabinet and not to the wall.
            Tap(R + "BackButton");
            if (!restarted) {
                Restart();
                ToCabinet();
            }
        }
    }
    // Looked at again after both takes: the second has not disturbed the slot filled by the first.
    EXPECT_EQ(SlotShows(2), "pictures/items/lighter.svg");
    EXPECT_EQ(SlotShows(4), "pictures/items/emojiHint.svg");
}

TEST_F(Room2Test, ThePenguinWavesForATenthOfASecond)
{
    // The penguin can be tapped only after something has been taken from the cabinet, and the
    // saved sheet stands in for that.
    Saved({{"EmojiSave", 1}});
    Open();
    ToCabinet();
    size_t squeaks = Sounds("sounds/penguin.ogg");
    Tap(R + "CabinetPanel/Penguin");
    EXPECT_EQ(Sounds("sounds/penguin.ogg"), squeaks + 1);
    EXPECT_EQ(Look(R + "CabinetPanel/Picture"), kCabinetWaving);
    for (const char* hidden : {"Penguin", "Top", "Bottom"})
        EXPECT_FALSE(Shown(R + "CabinetPanel/" + hidden)) << hidden << ": no tap can cut the wave short";
    Seconds(0.1);
    EXPECT_EQ(Look(R + "CabinetPanel/Picture"), kCabinetShut);
    for (const char* shown : {"Penguin", "Top", "Bottom"}) EXPECT_TRUE(Shown(R + "CabinetPanel/" + shown)) << shown;

    // Left mid-wave, the cabinet is at rest when the player comes back.
    Tap(R + "CabinetPanel/Penguin");
    Tap(R + "BackButton");
    // Longer than the wave, which is left to run out while the cabinet is off screen.
    Seconds(0.5);
    Tap(R + "Wall/Cabinet");
    EXPECT_EQ(Look(R + "CabinetPanel/Picture"), kCabinetShut);
    EXPECT_TRUE(Shown(R + "CabinetPanel/Top"));
}

TEST_F(Room2Test, OnlyTheScrewdriverTakesOutTheSidePanelsScrews)
{
    struct Case {
        const char* what;
        // The number of the item bar slot to tap before trying the screws.
        int slot;  // 0: nothing selected
        bool opens;
    };
    const Case cases[] = {
        {"nothing selected", 0, false},
        {"the knife", 1, false},
        {"the binoculars", 2, false},
        {"the screwdriver", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved({{"KnifeSave", 2}, {"BioSave", 1}, {"DriverSave", 1}});
        Open();
        ToCabinet();
        if (c.slot) Tap("Play/UI/ItemBar/Slot" + std::to_string(c.slot));
        Tap(R + "CabinetPanel/Side");
        EXPECT_TRUE(Shown(R + "SidePanel"));
        EXPECT_FALSE(Shown(R + "CabinetPanel/Side"));
        // Counts plays of any clip, so a wrong tool must make no sound whatever and must also
        // write nothing to the store.
        size_t sounds = backend->Plays().size();
        uint64_t writes = store->Writes();
        Tap(R + "SidePanel/Screws");
        EXPECT_EQ(Look(R + "SidePanel/Picture"), c.opens ? kSideOpen : kSideScrewed);
        EXPECT_EQ(Shown(R + "SidePanel/Screws"), !c.opens);
        // DriverSave goes from 1, held, to 2, used. That empties slot 3 and, after the restart
        // below, is what brings the panel back with its screws out.
        EXPECT_EQ(store->GetInt("DriverSave"), c.opens ? 2 : 1);
        EXPECT_EQ(store->Writes(), writes + (c.opens ? 1 : 0));
        EXPECT_EQ(backend->Plays().size(), sounds + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(backend->Plays().back().clip, "sounds/clear.ogg");
        }
        EXPECT_EQ(SlotShows(3), c.opens ? "none" : "pictures/items/driver.svg");

        // One step back skips the cabinet here, unlike at the two locks.
        Tap(R + "BackButton");
        EXPECT_TRUE(Shown(R + "Wall")) << "from the side panel straight to the wall";
        EXPECT_FALSE(Shown(R + "CabinetPanel"));
        Restart();
        ToCabinet();
        Tap(R + "CabinetPanel/Side");
        EXPECT_EQ(Look(R + "SidePanel/Picture"), c.opens ? kSideOpen : kSideScrewed);
        EXPECT_EQ(Shown(R + "SidePanel/Screws"), !c.opens);
    }
}

TEST_F(Room2Test, WithoutTheLighterTheStumpOnlyRocks)
{
    struct Case {
        const char* what;
        int slot;
    };
    const Case cases[] = {{"nothing selected", 0}, {"the knife", 1}, {"the screwdriver", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The lighter is held in slot 2 throughout but never selected, so holding it is not enough
        // to light the stump.
        Saved({{"KnifeSave", 2}, {"LighterSave", 1}, {"DriverSave", 1}});
        Open();
        ToRoom2();
        Tap(R + "Wall/Stump");
        if (c.slot) Tap("Play/UI/ItemBar/Slot" + std::to_string(c.slot));
        size_t kabs = Sounds("sounds/kab.ogg");
        Tap(R + "StumpPanel/Stump");
        // One tap leans the stump left at once; it leans right by 0.4 seconds and is at rest by
        // 0.8.
        EXPECT_EQ(Look(R + "StumpPanel/Picture"), Stack({"stump_close_room", "stump_close_shake_left"}));
        Tap(R + "StumpPanel/Stump");  // ignored while it rocks
        EXPECT_EQ(Sounds("sounds/kab.ogg"), kabs + 1);
        EXPECT_TRUE(Shown(R + "BackButton"));
        Seconds(0.4);
        EXPECT_EQ(Look(R + "StumpPanel/Picture"), Stack({"stump_close_room", "stump_close_shake_right"}));
        Seconds(0.4);
        EXPECT_EQ(Look(R + "StumpPanel/Picture"), kStumpRest);
        // The extra second would show a rocking that starts over by itself.
        Seconds(1);
        EXPECT_EQ(Look(R + "StumpPanel/Picture"), kStumpRest) << "one rocking only";
        EXPECT_EQ(Look(R + "Wall"), kWallWhole);
        EXPECT_EQ(store->GetInt("LighterSave"), 1);
        EXPECT_EQ(store->GetInt("KeyBlueSave"), 0);
        Tap(R + "StumpPanel/Stump");
        EXPECT_EQ(Sounds("sounds/kab.ogg"), kabs + 2) << "it rocks again once at rest";
    }
}

TEST_F(Room2Test, TheLighterBurnsTheStumpOnceAndTheKeyIsTakenInOneSave)
{
    // This is what taking the lighter leaves behind when the binoculars were held: LighterSave at
    // 1 and BioSave at 2.
    Saved({{"LighterSave", 1}, {"BioSave", 2}});
    Open();
    ToRoom2();
    Tap(R + "Wall/Stump");
    Tap("Play/UI/ItemBar/Slot2");
    size_t kabs = Sounds("sounds/kab.ogg");
    Tap(R + "StumpPanel/Stump");
    // The burn is checked at four moments after the lighting tap: a small flame at once, a big one
    // at 0.5 seconds, a low one on the burnt stump at 1.0, and the key by 1.45. The waits between
    // the taps below add up to these times.
    EXPECT_EQ(Look(R + "StumpPanel/Picture"), Stack({"stump_close_room", "stump_close", "stump_close_flame_small"}));
    EXPECT_FALSE(Shown(R + "BackButton")) << "no leaving while it burns";
    EXPECT_FALSE(At("Play/UI/ItemBar/Slot2").outline()->IsEnabled()) << "the lighter's slot is released";
    EXPECT_EQ(SlotShows(2), "pictures/items/lighter.svg");

    // Taps while it burns change nothing, and start no second burn.
    Seconds(0.25);
    Tap(R + "StumpPanel/Stump");
    Seconds(0.25);
    EXPECT_EQ(Look(R + "StumpPanel/Picture"), Stack({"stump_close_room", "stump_close", "stump_close_flame_big"}));
    Tap(R + "StumpPanel/Stump");
    Seconds(0.5);
    EXPECT_EQ(Look(R + "StumpPanel/Picture"),
              Stack({"stump_close_room", "stump_close_burnt", "stump_close_flame_low"}));
    Tap(R + "StumpPanel/Stump");
    // Four taps have been made by now and only the one that lit the stump has sounded.
    EXPECT_EQ(Sounds("sounds/kab.ogg"), kabs + 1);
    Seconds(0.45);
    EXPECT_EQ(Look(R + "StumpPanel/Picture"), kStumpKey);
    EXPECT_EQ(Look(R + "Wall"), kWallKeyOn);
    EXPECT_TRUE(Shown(R + "BackButton"));
    EXPECT_EQ(store->GetInt("LighterSave"), 1) << "the burn itself is not saved";

    uint64_t writes = store->Writes();
    // The same spot that was lit now gives the key. Only this tap turns LighterSave from 1 to 2,
    // so until then the lighter stays in its slot.
    Tap(R + "StumpPanel/Stump");
    EXPECT_EQ(store->Writes(), writes + 1) << "the lighter spent and the key found are one save";
    EXPECT_EQ(store->GetInt("LighterSave"), 2);
    EXPECT_EQ(store->GetInt("KeyBlueSave"), 1);
    EXPECT_EQ(SlotShows(2), "pictures/items/keyBlue.svg");
    EXPECT_EQ(backend->Plays().back().clip, "sounds/clear.ogg");
    // Longer than the whole burn, so a late step of it would show up as a change in the pictures
    // checked next.
    Seconds(2);
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
        EXPECT_EQ(Look(R + "StumpPanel/Picture"), kStumpBare) << "the key does not come back";
        EXPECT_EQ(Look(R + "Wall"), kWallKeyOff);
        EXPECT_FALSE(Shown(R + "StumpPanel/Stump"));
        EXPECT_EQ(SlotShows(2), "pictures/items/keyBlue.svg");
        if (!restarted) {
            // The second round follows a kill, so what it finds has come from the save alone.
            KillAndReopen();
            ToRoom2();
            Tap(R + "Wall/Stump");
        }
    }
}

TEST_F(Room2Test, ABurnCutShortByARestartCanBeLitAgain)
{
    struct Case {
        const char* what;
        // The burn takes no more than 1.45 seconds: 0.6 falls in the middle of it, and 2.0 is
        // after the key has appeared but before it is taken.
        double after;  // seconds after the lighter's tap
        bool kill;
    };
    const Case cases[] = {
        {"killed while it burns", 0.6, true},
        {"restarted with the key lying on it", 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved({{"LighterSave", 1}, {"BioSave", 2}});
        Open();
        ToRoom2();
        Tap(R + "Wall/Stump");
        Tap("Play/UI/ItemBar/Slot2");
        Tap(R + "StumpPanel/Stump");
        Seconds(c.after);
        if (c.kill)
            KillAndReopen();
        else
            Restart();
        ToRoom2();
        EXPECT_EQ(Look(R + "Wall"), kWallWhole);
        Tap(R + "Wall/Stump");
        EXPECT_EQ(Look(R + "StumpPanel/Picture"), kStumpRest);
        EXPECT_EQ(SlotShows(2), "pictures/items/lighter.svg");
        // The lighter has to be selected again, as the first lighting released its slot.
        Tap("Play/UI/ItemBar/Slot2");
        Tap(R + "StumpPanel/Stump");
        Seconds(1.6);
        EXPECT_EQ(Look(R + "StumpPanel/Picture"), kStumpKey);
    }
}

TEST_F(Room2Test, BackStepsOutALevelAtATime)
{
    struct Case {
        const char* what;
        // Taps from room 2's wall, written without the room's prefix. A lock lies two levels in
        // and takes two steps back; the other views take one.
        std::vector<std::string> in;
        const char* firstBack;  // shown after one back; nullptr: the wall
    };
    const Case cases[] = {
        {"the cabinet", {"Wall/Cabinet"}, nullptr},
        {"the bar lock", {"Wall/Cabinet", "CabinetPanel/Bottom"}, "CabinetPanel"},
        {"the picture lock", {"Wall/Cabinet", "CabinetPanel/Top"}, "CabinetPanel"},
        {"the side panel", {"Wall/Cabinet", "CabinetPanel/Side"}, nullptr},
        {"the stump", {"Wall/Stump"}, nullptr},
    };
    const char* views[] = {"CabinetPanel", "SidePanel", "TopLock", "BottomLock", "StumpPanel"};
    for (bool key : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (key ? ", the back key" : ", the back button"));
            Fresh();
            Open();
            ToRoom2();
            for (const std::string& t : c.in) Tap(R + t);
            EXPECT_FALSE(Shown("Play/UI/LeftButton"));
            EXPECT_FALSE(Shown("Play/UI/RightButton"));
            // One step back by either means, so the same checks serve both. The key needs a frame
            // run after it is put in.
            auto back = [&] {
                if (key) {
                    runtime->InjectKey(engine::Key::Escape);
                    Frames(1);
                } else {
                    Tap(R + "BackButton");
                }
            };
            back();
            if (c.firstBack) {
                EXPECT_TRUE(Shown(R + c.firstBack));
                // Going into a close-up hides the cabinet's side area, so the way back from a lock
                // has to show it again.
                EXPECT_TRUE(Shown(R + "CabinetPanel/Side")) << "the side panel can be reached again";
                EXPECT_FALSE(Shown(R + "Wall"));
                back();
            }
            EXPECT_TRUE(Shown(R + "Wall"));
            for (const char* v : views) EXPECT_FALSE(Shown(R + v)) << v;
            EXPECT_FALSE(Shown(R + "BackButton"));
            EXPECT_TRUE(Shown("Play/UI/LeftButton"));
            EXPECT_TRUE(Shown("Play/UI/RightButton"));
        }
    }
}

TEST_F(Room2Test, TheWayToTheTitleClosesRoom2sViews)
{
    Open();
    ToLock(kBottom);
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/ToTitle");
    EXPECT_TRUE(Shown("Title"));
    // Checked while the title is still up: the room is put back to its plain wall on the way out,
    // not when the player continues.
    EXPECT_TRUE(At(R + "Wall").IsShown());
    for (const char* v : {"CabinetPanel", "SidePanel", "TopLock", "BottomLock", "StumpPanel", "BackButton"})
        EXPECT_FALSE(At(R + v).IsShown()) << v;
}

TEST_F(Room2Test, ARestartRestoresEveryLookFromWhatWasSaved)
{
    struct Case {
        const char* what;
        // The list does not own its pairs. They live as long as the array of cases below, so a
        // Case copied to somewhere that outlasts the array would point at nothing.
        std::initializer_list<std::pair<const char*, int>> saved;
        // What the save must bring back. The top lock is open once EmojiSave is 1 or 2, the bottom
        // once LighterSave is, and the key is gone once KeyBlueSave is. The side panel opens only
        // at DriverSave 2, since 1 means the screwdriver is still held.
        bool topOpen, bottomOpen, sideOpen, keyTaken;
    };
    const Case cases[] = {
        {"a new game", {}, false, false, false, false},
        {"the screwdriver held", {{"DriverSave", 1}}, false, false, false, false},
        {"the screws out", {{"DriverSave", 2}}, false, false, true, false},
        {"the hint sheet held", {{"EmojiSave", 1}}, true, false, false, false},
        {"the hint sheet used at room 3", {{"EmojiSave", 2}}, true, false, false, false},
        {"the lighter held", {{"BioSave", 2}, {"LighterSave", 1}}, false, true, false, false},
        {"the blue key held", {{"BioSave", 2}, {"LighterSave", 2}, {"KeyBlueSave", 1}}, false, true, false, true},
        {"the blue key used at room 3",
         {{"BioSave", 2}, {"LighterSave", 2}, {"KeyBlueSave", 2}},
         false,
         true,
         false,
         true},
        {"everything",
         {{"DriverSave", 2}, {"EmojiSave", 2}, {"BioSave", 2}, {"LighterSave", 2}, {"KeyBlueSave", 2}},
         true,
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved(c.saved);
        Open();
        ToRoom2();
        // With the lighter held but no key taken the stump is whole, as a burn by itself is not
        // saved.
        EXPECT_EQ(Look(R + "Wall"), c.keyTaken ? kWallKeyOff : kWallWhole);

        Tap(R + "Wall/Cabinet");
        EXPECT_EQ(Look(R + "CabinetPanel/Picture"), kCabinetShut);
        EXPECT_FALSE(Shown(R + "CabinetPanel/TakeSheet"));
        EXPECT_FALSE(Shown(R + "CabinetPanel/TakeLighter"));
        // One emptied compartment, whichever it is, is enough to wake the penguin.
        EXPECT_EQ(Shown(R + "CabinetPanel/Penguin"), c.topOpen || c.bottomOpen);
        Tap(R + "CabinetPanel/Top");
        EXPECT_EQ(Look(R + "TopLock/Picture"), c.topOpen ? kTopOpen : kTopLocked);
        for (int w = 1; w <= 4; ++w) EXPECT_EQ(Shown(R + "TopLock/Wheel" + std::to_string(w)), !c.topOpen);
        Tap(R + "BackButton");
        Tap(R + "CabinetPanel/Bottom");
        EXPECT_EQ(Look(R + "BottomLock/Picture"), c.bottomOpen ? kBottomOpen : kBottomLocked);
        for (int b = 1; b <= 7; ++b) EXPECT_EQ(Shown(R + "BottomLock/Bar" + std::to_string(b)), !c.bottomOpen);
        Tap(R + "BackButton");
        Tap(R + "CabinetPanel/Side");
        EXPECT_EQ(Look(R + "SidePanel/Picture"), c.sideOpen ? kSideOpen : kSideScrewed);
        EXPECT_EQ(Shown(R + "SidePanel/Screws"), !c.sideOpen);
        // This leads straight to the wall, so the stump can be tapped next without another step
        // back.
        Tap(R + "BackButton");

        Tap(R + "Wall/Stump");
        EXPECT_EQ(Look(R + "StumpPanel/Picture"), c.keyTaken ? kStumpBare : kStumpRest);
        EXPECT_EQ(Shown(R + "StumpPanel/Stump"), !c.keyTaken);
    }
}

}  // namespace
