// Room 3: the wooden box's picture lock and its red key, the two-key door
// and the way through it into the second ring, and the room's back steps.
#include <algorithm>
#include <array>

#include "inventory/ItemController.h"
#include "navigation/RoomChanges.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;
using testing_support::Where;

// Ends in a slash, so what follows it is the path below the room. The room itself is spelled out
// as "Play/Rooms/Room3" where a test asks for it.
constexpr const char* kRoom = "Play/Rooms/Room3/";

// The walking helpers pass their caller's `where` down to the taps and failures, so a broken step
// is reported at the test's own line and not inside the helper. They start from fixed places:
// ToRoom3 from the title, ToLock and ToKeyholes from the wall, Turn and Solve from the lock.
class Room3Test : public GameTest {
public:
    static std::string P(const std::string& rest) { return kRoom + rest; }

    // From the title into room 3's wall.
    void ToRoom3(Where where = Where::current())
    {
        Continue(where);
        Tap("Play/UI/RightButton", where);
        Tap("Play/UI/RightButton", where);
        // Checked here because the later helpers tap things on this wall. Without it a wrong turn
        // would only surface as some later tap going astray.
        if (!Shown(P("Wall"))) testing_support::FailAt(where, "room 3's wall is not shown");
    }
    void ToLock(Where where = Where::current())
    {
        Tap(P("Wall/WoodBox"), where);
        Tap(P("BoxPanel/GoLock"), where);
    }
    // Ends at the blue keyhole, whatever was looked at before. A test that wants the red one has
    // to tap ToRedKeyhole next.
    void ToKeyholes(Where where = Where::current())
    {
        Tap(P("Wall/Door"), where);
        Tap(P("DoorPanel/Keyholes"), where);
    }
    // Taps each wheel as often as given, from wheel 1 to wheel 4.
    void Turn(std::array<int, 4> taps, Where where = Where::current())
    {
        // The array counts from 0 and the wheels' names from 1, hence w + 1: taps[0] turns Wheel1
        // and taps[3] turns Wheel4.
        for (int w = 0; w < 4; ++w)
            for (int i = 0; i < taps[size_t(w)]; ++i) Tap(P("LockPanel/Wheel" + std::to_string(w + 1)), where);
    }
    // Needs untouched wheels, since the counts are taps from the starting picture and not
    // positions. It leaves the player on the box close-up, with the key there to be tapped, and no
    // longer at the lock.
    void Solve(Where where = Where::current())
    {
        Turn({5, 1, 6, 3}, where);
        // The lock opens 0.3 s after the match, so 0.35 s is just past the delay.
        Seconds(0.35);
        if (!Shown(P("BoxPanel/Key"))) testing_support::FailAt(where, "the box did not open");
    }
    // Counts the lines that are exactly "OK" over the whole log. Compare two readings rather than
    // trusting one number, as earlier lines are counted too.
    long OkLines()
    {
        const auto& lines = engine::log::Lines();
        return std::count(lines.begin(), lines.end(), "OK");
    }
    // Call it with the box close-up on screen. The picture is what tells a locked box from an
    // emptied one: both offer GoLock and neither shows a key.
    bool BoxLocked()
    {
        return Look(P("BoxPanel/Picture")) == kBoxShut && Shown(P("BoxPanel/GoLock")) && !Shown(P("BoxPanel/Key"));
    }

    // Look gives a picture's layers joined by "+", the base first. The tests compare the whole
    // string, so a missing, extra or reordered layer fails.
    static constexpr const char* kBoxShut = "pictures/room3/box_close.svg+pictures/room3/box_close_shut.svg";
    static constexpr const char* kBoxKey =
        "pictures/room3/box_close.svg+pictures/room3/box_close_open.svg+pictures/room3/box_close_key.svg";
    // The box with its key taken: still open, with the same layers as kBoxKey less the last one.
    static constexpr const char* kBoxEmpty = "pictures/room3/box_close.svg+pictures/room3/box_close_open.svg";
    static constexpr const char* kLockOpen = "pictures/room3/lock_close.svg+pictures/room3/lock_close_open.svg";
    // The red key's layer comes before the blue one's whichever key went in first, so this one
    // string serves both orders.
    static constexpr const char* kDoorTwo =
        "pictures/room3/door_close.svg+pictures/room3/door_close_shut.svg+pictures/room3/door_close_key_red.svg+"
        "pictures/room3/door_close_key_blue.svg";
    // The open door drops the shut layer and both key layers, so it can't be mistaken for
    // kDoorTwo.
    static constexpr const char* kDoorOpen = "pictures/room3/door_close.svg+pictures/room3/door_close_open.svg";
};

TEST_F(Room3Test, TheBoxOpensOnlyOnTheClueReading)
{
    struct Case {
        const char* what;
        std::array<int, 4> taps;
        bool opens;
    };
    // The taps count from the starting picture. A wheel comes round after seven, which is why 12
    // taps (5 + 7) open the lock as 5 do. The wrong rows stay close to the answer: {4, 0, 5, 2} is
    // each count less one, {3, 6, 1, 5} the same counts backwards.
    const Case cases[] = {
        {"falcon, queen, snake, pharaoh", {5, 1, 6, 3}, true},
        {"a full extra turn of the first wheel", {12, 1, 6, 3}, true},
        {"untouched", {0, 0, 0, 0}, false},
        {"the last wheel one short", {5, 1, 6, 2}, false},
        {"the first wheel one past", {6, 1, 6, 3}, false},
        {"the symbols read right to left", {3, 6, 1, 5}, false},
        {"every picture one step early", {4, 0, 5, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // EmojiSave 1 puts the hint sheet in slot 4. Taking the red key moves it to 2, and the
        // slot is then empty.
        Saved({{"EmojiSave", 1}});
        Open();
        ToRoom3();
        ToLock();
        // Both readings are taken at the lock before the first turn, so the differences below come
        // from the turning and the opening alone.
        long oks = OkLines();
        uint64_t writes = store->Writes();
        Turn(c.taps);
        // The two waits straddle the 0.3 s delay: 0.25 s is too early, and 0.1 s more makes 0.35
        // s. For the wrong rows the second wait shows that the delay ran out with nothing opened.
        Seconds(0.25);
        EXPECT_TRUE(Shown(P("LockPanel"))) << "nothing happens before 0.3 s";
        Seconds(0.1);
        EXPECT_EQ(Shown(P("BoxPanel/Key")), c.opens);
        EXPECT_EQ(OkLines(), oks + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_TRUE(Shown(P("BoxPanel"))) << "back on the box close-up";
            EXPECT_FALSE(Shown(P("LockPanel")));
            EXPECT_EQ(Look(P("BoxPanel/Picture")), kBoxKey);
            EXPECT_FALSE(Shown(P("BoxPanel/GoLock")));
            EXPECT_EQ(LastSound(), "sounds/open_door.ogg");
            // An open box lives in memory only, so a restart before the key is taken finds it
            // locked again.
            EXPECT_EQ(store->Writes(), writes) << "opening is not saved";
            EXPECT_EQ(SlotShows(4), "pictures/items/emojiHint.svg") << "the sheet is used up by the take, not here";
        } else {
            EXPECT_TRUE(Shown(P("LockPanel")));
        }
    }
}

TEST_F(Room3Test, TheWheelsShowTheClueReadingWhenTheyMatch)
{
    Saved({{"EmojiSave", 1}});
    Open();
    ToRoom3();
    ToLock();
    for (int w = 1; w <= 4; ++w)
        EXPECT_EQ(Look(P("LockPanel/Wheel" + std::to_string(w))), "pictures/room3/wheels/camel.svg");
    Turn({5, 1, 6, 3});
    // The pictures that 5, 1, 6 and 3 taps lead to from the camel, wheel 1 first.
    const char* shown[] = {"falcon", "queen", "snake", "pharaoh"};
    for (int w = 1; w <= 4; ++w)
        EXPECT_EQ(Look(P("LockPanel/Wheel" + std::to_string(w))),
                  std::string("pictures/room3/wheels/") + shown[w - 1] + ".svg");
    // Taps within the delay still turn the wheels but do not undo the opening.
    Tap(P("LockPanel/Wheel1"));
    // Wheel 1 has now had six taps, and {6, 1, 6, 3} does not open the lock when turned from the
    // start. The box opens all the same, so the match counts from the moment it is made and is not
    // read again when the delay ends.
    Seconds(0.35);
    EXPECT_TRUE(Shown(P("BoxPanel/Key")));
}

TEST_F(Room3Test, TakingTheKeyUsesUpTheSheetInTheSameSave)
{
    // DriverSave 2 means the screwdriver is used up. It shares slot 3 with the red key, so at 1 it
    // would still be waiting behind it.
    Saved({{"EmojiSave", 1}, {"DriverSave", 2}});
    Open();
    ToRoom3();
    ToLock();
    Solve();
    uint64_t writes = store->Writes();
    Tap(P("BoxPanel/Key"));
    // One write has to carry both changes. With two, an end between them could leave the key and
    // the sheet both in hand, or the sheet gone and no key.
    EXPECT_EQ(store->Writes(), writes + 1);
    EXPECT_EQ(store->GetInt("KeyRedSave"), 1);
    EXPECT_EQ(store->GetInt("EmojiSave"), 2);
    // The same checks run on the live game and on the one loaded from the save, so what is shown
    // after the take must also follow from the stored values alone.
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
        EXPECT_EQ(SlotShows(3), "pictures/items/keyRed.svg");
        EXPECT_EQ(SlotShows(4), "none");
        EXPECT_FALSE(At("Play/UI/ItemBar/Slot4").button()->IsEnabled());
        EXPECT_EQ(Look(P("BoxPanel/Picture")), kBoxEmpty);
        EXPECT_FALSE(Shown(P("BoxPanel/Key")));
        // The way to the lock stays after the box is emptied, but it leads to an open lock without
        // wheels.
        Tap(P("BoxPanel/GoLock"));
        EXPECT_EQ(Look(P("LockPanel/Picture")), kLockOpen);
        for (int w = 1; w <= 4; ++w) EXPECT_FALSE(Shown(P("LockPanel/Wheel" + std::to_string(w))));
        Seconds(0.5);
        EXPECT_TRUE(Shown(P("LockPanel"))) << "an emptied box never opens again";
        // The first pass ends at the lock. The restart goes back to the title, so the second has
        // to walk to the box close-up, where the checks begin.
        if (!restarted) {
            Restart();
            ToRoom3();
            Tap(P("Wall/WoodBox"));
        }
    }
}

// Opening writes nothing, so after either kind of end the sheet must still be held and the box
// must be solvable a second time. Otherwise the key would be out of reach.
TEST_F(Room3Test, AnEndBetweenOpeningAndTakingLeavesTheBoxLockedWithItsClue)
{
    for (bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "killed" : "restarted");
        Fresh();
        Saved({{"EmojiSave", 1}});
        Open();
        ToRoom3();
        ToLock();
        Solve();
        if (kill)
            KillAndReopen();
        else
            Restart();
        EXPECT_EQ(store->GetInt("EmojiSave"), 1);
        EXPECT_EQ(store->GetInt("KeyRedSave"), 0);
        ToRoom3();
        EXPECT_EQ(SlotShows(4), "pictures/items/emojiHint.svg") << "the clue is still in hand";
        Tap(P("Wall/WoodBox"));
        EXPECT_TRUE(BoxLocked());
        Tap(P("BoxPanel/GoLock"));
        // The wheels have to be back at the start for the next Solve too, because it counts its
        // taps from there.
        EXPECT_EQ(Look(P("LockPanel/Wheel1")), "pictures/room3/wheels/camel.svg");
        Solve();
        Tap(P("BoxPanel/Key"));
        EXPECT_EQ(store->GetInt("KeyRedSave"), 1);
        EXPECT_EQ(store->GetInt("EmojiSave"), 2);
    }
}

TEST_F(Room3Test, TheOpeningWaitsForTheLockWhenThePlayerLeavesWithinTheDelay)
{
    Saved({{"EmojiSave", 1}});
    Open();
    ToRoom3();
    ToLock();
    Turn({5, 1, 6, 3});
    // Two steps back, lock to box and box to wall, before the delay can run out. The full second
    // that follows is well beyond 0.3 s.
    Tap(P("BackButton"));
    Tap(P("BackButton"));
    Seconds(1);
    EXPECT_TRUE(Shown(P("Wall"))) << "the delay does not pull the player anywhere";
    EXPECT_TRUE(Shown("Play/UI/LeftButton"));
    Tap(P("Wall/WoodBox"));
    EXPECT_TRUE(BoxLocked()) << "not open while the lock was off screen";
    Tap(P("BoxPanel/GoLock"));
    // No wheel is turned again. The match made before leaving is still pending, and being at the
    // lock is all it was waiting for.
    Frames(1);
    EXPECT_TRUE(Shown(P("BoxPanel/Key"))) << "back at the lock, the box opens";
    EXPECT_EQ(Look(P("BoxPanel/Picture")), kBoxKey);
}

TEST_F(Room3Test, AScrewdriverNeverUsedStaysInTheBarBehindTheRedKey)
{
    // The box solved by trying pictures, without the side paper: the
    // screwdriver is still held when the key arrives in its slot.
    Saved({{"DriverSave", 1}, {"EmojiSave", 1}, {"KeyBlueSave", 2}});
    Open();
    ToRoom3();
    Tap("Play/UI/ItemBar/Slot3");
    // An ASSERT, since the rest means little unless the screwdriver really was selected before the
    // key came into its slot.
    ASSERT_TRUE(Bar().isDriver);
    ToLock();
    Solve();
    Tap(P("BoxPanel/Key"));
    EXPECT_EQ(store->GetInt("DriverSave"), 1);
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "before the restart");
        EXPECT_EQ(SlotShows(3), "pictures/items/keyRed.svg") << "the newer item shows";
        // The flag... members follow what the slot shows and the is... members what is selected.
        // Here the screwdriver is still owned, with DriverSave at 1, yet its flag is off because
        // the key covers it.
        EXPECT_TRUE(Bar().flagkeyRed);
        EXPECT_FALSE(Bar().flagdriver);
        // Back to the wall, where ToKeyholes has to start after the last pass.
        Tap(P("BackButton"));
        if (!restarted) {
            Restart();
            ToRoom3();
            Tap(P("Wall/WoodBox"));
        }
    }
    ToKeyholes();
    Tap(P("ToRedKeyhole"));
    Tap("Play/UI/ItemBar/Slot3");
    EXPECT_TRUE(Bar().isKeyRed);
    EXPECT_FALSE(Bar().isDriver) << "the slot selects what it shows";
    Tap(P("RedKeyhole/Keyhole"));
    // With the key at 2 the slot falls back to the item still held at 1, so the screwdriver is
    // shown and can be selected again.
    EXPECT_EQ(store->GetInt("KeyRedSave"), 2);
    EXPECT_EQ(SlotShows(3), "pictures/items/driver.svg") << "the screwdriver comes back";
    Tap("Play/UI/ItemBar/Slot3");
    EXPECT_TRUE(Bar().isDriver);
}

TEST_F(Room3Test, TheKeysGoInInEitherOrder)
{
    struct Case {
        const char* what;
        bool redFirst;
    };
    const Case cases[] = {{"red, then blue", true}, {"blue, then red", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The items saved as 2 are used up, so the key slots can come out as "none". A screwdriver
        // left at 1 would reappear in slot 3 once the red key was gone.
        Saved({{"KeyRedSave", 1}, {"KeyBlueSave", 1}, {"DriverSave", 2}, {"BioSave", 2}, {"LighterSave", 2}});
        Open();
        ToRoom3();
        ToKeyholes();
        EXPECT_TRUE(Shown(P("BlueKeyhole"))) << "the keyholes open on the blue one";
        for (int key = 0; key < 2; ++key) {
            // True when this round's key is the red one. With redFirst, round 0 gives true ==
            // true, red, and round 1 gives false == true, blue. Without it the two swap.
            bool red = (key == 0) == c.redFirst;
            // Switches only when the wrong keyhole is up, as the button for the one on screen is
            // hidden. Blue first needs no switch in round 0, red first needs one in both rounds.
            if (red != Shown(P("RedKeyhole"))) Tap(P(red ? "ToRedKeyhole" : "ToBlueKeyhole"));
            Tap(red ? "Play/UI/ItemBar/Slot3" : "Play/UI/ItemBar/Slot2");
            uint64_t writes = store->Writes();
            Tap(P(red ? "RedKeyhole/Keyhole" : "BlueKeyhole/Keyhole"));
            EXPECT_EQ(store->Writes(), writes + 1);
            EXPECT_EQ(store->GetInt(red ? "KeyRedSave" : "KeyBlueSave"), 2);
            EXPECT_EQ(SlotShows(red ? 3 : 2), "none");
            // Using the key also ends its selection, so no outline is left around an empty slot.
            EXPECT_FALSE(At(red ? "Play/UI/ItemBar/Slot3" : "Play/UI/ItemBar/Slot2").outline()->IsEnabled());
            EXPECT_EQ(Look(P(red ? "RedKeyhole/Picture" : "BlueKeyhole/Picture")),
                      red ? "pictures/room3/keyhole_red.svg+pictures/room3/keyhole_red_key.svg"
                          : "pictures/room3/keyhole_blue.svg+pictures/room3/keyhole_blue_key.svg");
            // Only the first key leaves the player at the keyhole. The second one opens the way
            // through and moves the view to the door, which is checked after the loop.
            if (key == 0) {
                EXPECT_EQ(LastSound(), "sounds/click2.ogg");
                EXPECT_TRUE(Shown(P(red ? "RedKeyhole" : "BlueKeyhole"))) << "the player stays at the keyhole";
                EXPECT_FALSE(Shown(P(red ? "RedKeyhole/Keyhole" : "BlueKeyhole/Keyhole")));
                // Read while the keyhole is still on screen: the door's picture changes as the key
                // goes in, not when the player steps back to it.
                EXPECT_EQ(
                    Look(P("DoorPanel/Picture")),
                    std::string("pictures/room3/door_close.svg+pictures/room3/door_close_shut.svg+") +
                        (red ? "pictures/room3/door_close_key_red.svg" : "pictures/room3/door_close_key_blue.svg"));
            }
        }
        EXPECT_EQ(LastSound(), "sounds/open_door.ogg");
        EXPECT_TRUE(Shown(P("DoorPanel"))) << "back on the door";
        EXPECT_FALSE(Shown(P("BlueKeyhole")));
        EXPECT_FALSE(Shown(P("RedKeyhole")));
        EXPECT_FALSE(Shown(P("ToRedKeyhole")));
        EXPECT_FALSE(Shown(P("ToBlueKeyhole")));
        EXPECT_EQ(Look(P("DoorPanel/Picture")), kDoorTwo);
        EXPECT_FALSE(Shown(P("DoorPanel/Keyholes")));
        EXPECT_TRUE(Shown(P("DoorPanel/Open")));
        EXPECT_TRUE(Shown(P("BackButton")));
    }
}

TEST_F(Room3Test, AKeyholeRefusesAnythingButItsKey)
{
    struct Case {
        const char* what;
        const char* slot;  // nullptr: nothing selected
        const char* keyhole;
    };
    // Both keys are held in every row, so a keyhole must go by what is selected and not by what is
    // owned.
    const Case cases[] = {
        {"nothing selected, blue", nullptr, "BlueKeyhole"},
        {"nothing selected, red", nullptr, "RedKeyhole"},
        {"the red key in the blue keyhole", "Play/UI/ItemBar/Slot3", "BlueKeyhole"},
        {"the blue key in the red keyhole", "Play/UI/ItemBar/Slot2", "RedKeyhole"},
        {"the hint sheet", "Play/UI/ItemBar/Slot4", "RedKeyhole"},
        {"the knife", "Play/UI/ItemBar/Slot1", "BlueKeyhole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved({{"KeyRedSave", 1}, {"KeyBlueSave", 1}, {"EmojiSave", 1}, {"KnifeSave", 2}});
        Open();
        ToRoom3();
        ToKeyholes();
        if (std::string(c.keyhole) == "RedKeyhole") Tap(P("ToRedKeyhole"));
        if (c.slot) Tap(c.slot);
        // Counted after the slot is tapped, so a sound made by selecting an item can't be taken
        // for one from the keyhole.
        size_t sounds = backend->Plays().size();
        uint64_t writes = store->Writes();
        std::string look = Look(P(std::string(c.keyhole) + "/Picture"));
        Tap(P(std::string(c.keyhole) + "/Keyhole"));
        EXPECT_EQ(backend->Plays().size(), sounds) << "no sound";
        EXPECT_EQ(store->Writes(), writes);
        EXPECT_EQ(Look(P(std::string(c.keyhole) + "/Picture")), look);
        EXPECT_TRUE(Shown(P(std::string(c.keyhole) + "/Keyhole")));
        EXPECT_EQ(SlotShows(2), "pictures/items/keyBlue.svg");
        EXPECT_EQ(SlotShows(3), "pictures/items/keyRed.svg");
    }
}

TEST_F(Room3Test, OneKeyInComesBackAfterARestartAndTheOtherStillFits)
{
    struct Case {
        const char* what;
        bool redFirst;
    };
    const Case cases[] = {{"the red key in", true}, {"the blue key in", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved({{"KeyRedSave", 1}, {"KeyBlueSave", 1}});
        Open();
        ToRoom3();
        ToKeyholes();
        const std::string first = c.redFirst ? "RedKeyhole" : "BlueKeyhole";
        const std::string second = c.redFirst ? "BlueKeyhole" : "RedKeyhole";
        if (c.redFirst) Tap(P("ToRedKeyhole"));
        Tap(c.redFirst ? "Play/UI/ItemBar/Slot3" : "Play/UI/ItemBar/Slot2");
        Tap(P(first + "/Keyhole"));
        // Both pictures are kept from before the restart and compared afterwards, so the test asks
        // for the same look without spelling it out.
        std::string doorLook = Look(P("DoorPanel/Picture"));
        std::string keyholeLook = Look(P(first + "/Picture"));
        Restart();
        ToRoom3();
        EXPECT_EQ(SlotShows(c.redFirst ? 3 : 2), "none");
        Tap(P("Wall/Door"));
        EXPECT_EQ(Look(P("DoorPanel/Picture")), doorLook);
        EXPECT_TRUE(Shown(P("DoorPanel/Keyholes")));
        EXPECT_FALSE(Shown(P("DoorPanel/Open")));
        Tap(P("DoorPanel/Keyholes"));
        if (c.redFirst) Tap(P("ToRedKeyhole"));
        EXPECT_EQ(Look(P(first + "/Picture")), keyholeLook);
        EXPECT_FALSE(Shown(P(first + "/Keyhole"))) << "filled: nothing to tap";
        // The restart must not cost the other key: it is still in its slot, still fits, and
        // completes the pair as it would have in one sitting.
        Tap(P(c.redFirst ? "ToBlueKeyhole" : "ToRedKeyhole"));
        Tap(c.redFirst ? "Play/UI/ItemBar/Slot2" : "Play/UI/ItemBar/Slot3");
        Tap(P(second + "/Keyhole"));
        EXPECT_EQ(LastSound(), "sounds/open_door.ogg");
        EXPECT_EQ(Look(P("DoorPanel/Picture")), kDoorTwo);
        EXPECT_TRUE(Shown(P("DoorPanel/Open")));
    }
}

TEST_F(Room3Test, TheOpenDoorLeadsIntoTheSecondRingOnTheSecondTap)
{
    // Both keys at 2 means both are in the door, so the test starts with the door ready to be
    // opened.
    Saved({{"KeyRedSave", 2}, {"KeyBlueSave", 2}});
    Open();
    ToRoom3();
    Tap(P("Wall/Door"));
    EXPECT_EQ(Look(P("DoorPanel/Picture")), kDoorTwo) << "both keys are back in after the restart";
    EXPECT_FALSE(Shown(P("DoorPanel/Keyholes")));
    // The first tap only swings the door open and the player stays in room 3. It takes another tap
    // on the same control to go through.
    Tap(P("DoorPanel/Open"));
    EXPECT_EQ(Look(P("DoorPanel/Picture")), kDoorOpen);
    EXPECT_TRUE(Shown("Play/Rooms/Room3"));

    // Stepping away and back, the door still stands open.
    Tap(P("BackButton"));
    Tap(P("Wall/Door"));
    EXPECT_EQ(Look(P("DoorPanel/Picture")), kDoorOpen);
    Tap(P("DoorPanel/Open"));

    // Exactly one of the nine rooms may be on screen, and it has to be room 5.
    for (int r = 1; r <= 9; ++r) EXPECT_EQ(Shown("Play/Rooms/Room" + std::to_string(r)), r == 5) << "room " << r;
    // The second ring turns with its own pair of buttons, so the first ring's pair must be gone
    // while the K pair is up.
    EXPECT_FALSE(Shown("Play/UI/LeftButton"));
    EXPECT_FALSE(Shown("Play/UI/RightButton"));
    EXPECT_TRUE(Shown("Play/UI/LeftButtonK"));
    EXPECT_TRUE(Shown("Play/UI/RightButtonK"));
    EXPECT_FALSE(At(P("BackButton")).IsShown());
    EXPECT_FALSE(At(P("DoorPanel")).IsShown());
    runtime->InjectKey(engine::Key::Escape);
    Frames(1);
    EXPECT_TRUE(Shown("Play/Rooms/Room5")) << "no back control of room 3 is left to press";
    EXPECT_TRUE(Shown("Menu")) << "so the back key opens the menu";
    runtime->InjectKey(engine::Key::Escape);
    Frames(1);
    EXPECT_FALSE(Shown("Menu"));
    Tap("Play/UI/RightButtonK");
    EXPECT_TRUE(Shown("Play/Rooms/Room6"));
    Tap("Play/UI/LeftButtonK");

    // The way back out of the second ring finds room 3 at its wall, the door
    // shut with both keys, opening again on two taps.
    Controller<RoomChanges>("RoomChanges").OnClickBack();
    // The controller was called directly and not through a tap, so a frame is run before the
    // screen is checked.
    Frames(1);
    EXPECT_TRUE(Shown(P("Wall")));
    EXPECT_TRUE(Shown("Play/UI/RightButton"));
    EXPECT_FALSE(Shown(P("BackButton")));
    Tap(P("Wall/Door"));
    EXPECT_EQ(Look(P("DoorPanel/Picture")), kDoorTwo);
    // Leaving the room shut the door again, unlike stepping back to the wall, so the first tap
    // only opens it and the second goes through.
    Tap(P("DoorPanel/Open"));
    EXPECT_TRUE(Shown(P("DoorPanel")));
    Tap(P("DoorPanel/Open"));
    EXPECT_TRUE(Shown("Play/Rooms/Room5"));
}

// Each row goes two levels deep and backs out twice. The red keyhole counts as the same level as
// the blue one: back from it lands on the door, not on the blue keyhole.
TEST_F(Room3Test, BackStepsOneLevelAtATime)
{
    struct Case {
        const char* what;
        std::vector<const char*> in;  // taps from the wall
        const char* firstLevel;       // where one back lands
        bool backKey;                 // the back key instead of the button
    };
    const Case cases[] = {
        {"lock to box to wall", {"Wall/WoodBox", "BoxPanel/GoLock"}, "BoxPanel", false},
        {"blue keyhole to door to wall", {"Wall/Door", "DoorPanel/Keyholes"}, "DoorPanel", false},
        {"red keyhole to door to wall", {"Wall/Door", "DoorPanel/Keyholes", "ToRedKeyhole"}, "DoorPanel", false},
        {"the back key from the lock", {"Wall/WoodBox", "BoxPanel/GoLock"}, "BoxPanel", true},
        {"the back key from the red keyhole", {"Wall/Door", "DoorPanel/Keyholes", "ToRedKeyhole"}, "DoorPanel", true},
    };
    // Both ways back must act alike. The injected key gets a frame to be handled in before
    // anything is checked.
    auto back = [&](bool key) {
        if (key) {
            runtime->InjectKey(engine::Key::Escape);
            Frames(1);
        } else {
            Tap(P("BackButton"));
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Open();
        ToRoom3();
        for (const char* t : c.in) Tap(P(t));
        EXPECT_FALSE(Shown("Play/UI/LeftButton")) << "no turning in a close-up";
        back(c.backKey);
        EXPECT_TRUE(Shown(P(c.firstLevel)));
        EXPECT_FALSE(Shown(P("LockPanel")));
        EXPECT_FALSE(Shown(P("BlueKeyhole")));
        EXPECT_FALSE(Shown(P("RedKeyhole")));
        EXPECT_FALSE(Shown(P("ToRedKeyhole")));
        EXPECT_FALSE(Shown(P("ToBlueKeyhole")));
        // One level is still left to leave, so the back button stays and the turning buttons stay
        // away until the wall is reached.
        EXPECT_TRUE(Shown(P("BackButton")));
        EXPECT_FALSE(Shown("Play/UI/RightButton"));
        back(c.backKey);
        EXPECT_TRUE(Shown(P("Wall")));
        EXPECT_FALSE(Shown(P(c.firstLevel)));
        EXPECT_FALSE(Shown(P("BackButton")));
        EXPECT_TRUE(Shown("Play/UI/LeftButton"));
        EXPECT_TRUE(Shown("Play/UI/RightButton"));
    }
}

TEST_F(Room3Test, TheKeyholesAlwaysOpenOnTheBlueOne)
{
    Open();
    ToRoom3();
    ToKeyholes();
    // The red keyhole is left on screen on purpose: stepping back and in again must not bring it
    // up, so the last choice is not remembered.
    Tap(P("ToRedKeyhole"));
    EXPECT_TRUE(Shown(P("RedKeyhole")));
    EXPECT_FALSE(Shown(P("ToRedKeyhole")));
    Tap(P("BackButton"));
    Tap(P("DoorPanel/Keyholes"));
    EXPECT_TRUE(Shown(P("BlueKeyhole")));
    EXPECT_FALSE(Shown(P("RedKeyhole")));
    EXPECT_TRUE(Shown(P("ToRedKeyhole")));
    EXPECT_FALSE(Shown(P("ToBlueKeyhole")));
}

TEST_F(Room3Test, TheWayToTheTitleClosesRoom3ToItsWall)
{
    for (const char* where : {"BoxPanel/GoLock", "DoorPanel/Keyholes"}) {
        SCOPED_TRACE(where);
        Fresh();
        Open();
        ToRoom3();
        // The close-up's name picks the thing to tap on the wall: "BoxPanel/GoLock" begins with
        // "Box" and goes by the wooden box, "DoorPanel/Keyholes" does not and goes by the door.
        Tap(P(std::string(where).find("Box") == 0 ? "Wall/WoodBox" : "Wall/Door"));
        Tap(P(where));
        Tap("Play/UI/MenuButton");
        Tap("Menu/Card/ToTitle");
        // Continue alone returns to room 3 here, with no turning. The close-up left open must be
        // closed by then, along with its back button and keyhole switch.
        Continue();
        EXPECT_TRUE(Shown(P("Wall")));
        EXPECT_FALSE(Shown(P("BackButton")));
        EXPECT_FALSE(Shown(P("ToRedKeyhole")));
        // Being shown is not enough: the turning button must also accept a tap, as it would not if
        // the close-up still held the view.
        EXPECT_TRUE(TryTap("Play/UI/LeftButton").ok);
    }
}

}  // namespace
