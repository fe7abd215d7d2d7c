// Every view of a thing the player changed shows it changed: the wall as well
// as the close-ups, right after the change and after a restart. Each case
// starts from progress that real play leaves, makes its change through taps,
// looks at the view it ends on, then restarts and walks to each view of the
// thing again.
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

// A tap path, or one of two steps: "wait" lets a matched lock open (its
// 0.3 s delay), "wall N" steps back to room N's wall.
using Steps = std::vector<std::string>;

struct Seen {
    std::string path;
    bool shown;                // a layer or tap area that must be on screen, or off it
    std::string picture = {};  // if given, the picture the image at path shows
};

struct Stop {
    Steps taps;  // from room 1's wall, the view after Continue
    std::vector<Seen> looks;
};

struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> saved;
    Steps act;                   // from room 1's wall, ending on a view
    std::vector<Seen> afterAct;  // what that view shows at once
    std::vector<Stop> afterRestart;
};

const std::string R2 = "Play/Rooms/Room2/", R3 = "Play/Rooms/Room3/", R4 = "Play/Rooms/Room4/",
                  R5 = "Play/Rooms/Room5/", R6 = "Play/Rooms/Room6/", R7 = "Play/Rooms/Room7/",
                  R9 = "Play/Rooms/Room9/";
const std::string kRight = "Play/UI/RightButton", kLeft = "Play/UI/LeftButton";
const std::string kRightK = "Play/UI/RightButtonK", kLeftK = "Play/UI/LeftButtonK";

Steps Slot(int n) { return {"Play/UI/ItemBar/Slot" + std::to_string(n)}; }

Steps operator+(Steps a, const Steps& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each wheel, bar or dial of a lock tapped as often as given.
Steps Turns(const std::string& prefix, const std::vector<int>& taps, const std::string& suffix = "")
{
    Steps s;
    for (size_t w = 0; w < taps.size(); ++w)
        for (int i = 0; i < taps[w]; ++i) s.push_back(prefix + std::to_string(w + 1) + suffix);
    return s;
}

// The exit door's presses, as the letters say.
Steps DoorPresses(const std::string& letters)
{
    Steps s;
    for (char c : letters)
        s.push_back(c == 'W' ? "Play/Rooms/Room1/DoorLock/White" : "Play/Rooms/Room1/DoorLock/Black");
    return s;
}

// From room 1's wall through room 3's door (both keys in) into room 5.
const Steps kIntoSecondRing = {kRight, kRight, R3 + "Wall/Door", R3 + "DoorPanel/Open", R3 + "DoorPanel/Open"};

// clang-format off
// The first ring done as the hints lead: both keys in room 3's door.
#define FIRST_RING_DONE \
    {"KnifeSave", 2}, {"BioSave", 2}, {"DriverSave", 2}, {"EmojiSave", 2}, {"LighterSave", 2}, {"IsCut", 1}, \
    {"IsGet", 1}, {"KeyRedSave", 2}, {"KeyBlueSave", 2}
// Then the second ring up to the cat statue on its pedestal, both earrings
// hung: what room 9's statues and the exit door wait on.
#define STATUE_ON_ITS_PEDESTAL \
    FIRST_RING_DONE, {"HummerSave", 2}, {"ICcardSave", 2}, {"Earring1Save", 2}, {"Earring2Save", 2}, \
    {"LeftEar", 1}, {"RightEar", 1}, {"SfiSave", 1}, {"CatSave", 2}
// clang-format on

// Into room 9, the statues turned to the direction sheet's answer, and the
// unlock's delay waited out, back on the wall.
const Steps kStatuesSolved =
    kIntoSecondRing + Steps{kLeftK, R9 + "Wall/Pedestal"} + Turns(R9 + "Statues/Cat", {1, 3, 2, 1}, "/Turn") +
    Steps{"wait", "wait", "wait", "wait", "wait", "wait", "wait", "wait", "wait", "wait", "wall 9"};

const Case kCases[] = {
    {"room 2's wall at the start: both locks shut, the side panel screwed on",
     {},
     {kRight},
     {{R2 + "Wall/TopOpen", false}, {R2 + "Wall/BottomOpen", false}, {R2 + "Wall/SideOpen", false}},
     {{{kRight}, {{R2 + "Wall/TopOpen", false}, {R2 + "Wall/BottomOpen", false}, {R2 + "Wall/SideOpen", false}}}}},
    {"room 2: the screws out of the side panel",
     {{"KnifeSave", 2}, {"BioSave", 1}, {"DriverSave", 1}, {"IsCut", 1}, {"IsGet", 1}},
     Steps{kRight, R2 + "Wall/Cabinet", R2 + "CabinetPanel/Side"} + Slot(3) + Steps{R2 + "SidePanel/Screws", "wall 2"},
     {{R2 + "Wall/SideOpen", true}},
     {{{kRight}, {{R2 + "Wall/SideOpen", true}}},
      {{kRight, R2 + "Wall/Cabinet"}, {{R2 + "CabinetPanel/SideOpen", true}}},
      {{kRight, R2 + "Wall/Cabinet", R2 + "CabinetPanel/Side"}, {{R2 + "SidePanel/Screws", false}}}}},
    {"room 2: the lighter taken from the bar lock's compartment",
     {{"KnifeSave", 2}, {"BioSave", 1}, {"DriverSave", 1}, {"IsCut", 1}, {"IsGet", 1}},
     Steps{kRight, R2 + "Wall/Cabinet", R2 + "CabinetPanel/Bottom"} +
         Turns(R2 + "BottomLock/Bar", {2, 1, 3, 2, 3, 1, 2}) + Steps{"wait", R2 + "CabinetPanel/TakeLighter", "wall 2"},
     {{R2 + "Wall/BottomOpen", true}, {R2 + "Wall/TopOpen", false}},
     {{{kRight}, {{R2 + "Wall/BottomOpen", true}, {R2 + "Wall/TopOpen", false}}},
      {{kRight, R2 + "Wall/Cabinet"}, {{R2 + "CabinetPanel/BottomOpen", true}, {R2 + "CabinetPanel/TopOpen", false}}},
      {{kRight, R2 + "Wall/Cabinet", R2 + "CabinetPanel/Bottom"},
       {{R2 + "BottomLock/Bar1", false},
        {R2 + "BottomLock/Picture", true,
         "pictures/room2/bottom_lock.svg+pictures/room2/bottom_lock_door_open.svg"}}}}},
    {"room 2: the picture hint sheet taken from the top compartment",
     {{"KnifeSave", 2}, {"BioSave", 2}, {"DriverSave", 2}, {"LighterSave", 1}, {"IsCut", 1}, {"IsGet", 1}},
     Steps{kRight, R2 + "Wall/Cabinet", R2 + "CabinetPanel/Top"} + Turns(R2 + "TopLock/Wheel", {5, 3, 6, 2}) +
         Steps{"wait", R2 + "CabinetPanel/TakeSheet", "wall 2"},
     {{R2 + "Wall/TopOpen", true}, {R2 + "Wall/BottomOpen", true}, {R2 + "Wall/SideOpen", true}},
     {{{kRight}, {{R2 + "Wall/TopOpen", true}, {R2 + "Wall/BottomOpen", true}}},
      {{kRight, R2 + "Wall/Cabinet"}, {{R2 + "CabinetPanel/TopOpen", true}, {R2 + "CabinetPanel/BottomOpen", true}}},
      {{kRight, R2 + "Wall/Cabinet", R2 + "CabinetPanel/Top"}, {{R2 + "TopLock/Wheel1", false}}}}},
    {"room 2: the bar lock opened, the lighter left inside",
     {{"KnifeSave", 2}, {"BioSave", 1}, {"DriverSave", 1}, {"IsCut", 1}, {"IsGet", 1}},
     Steps{kRight, R2 + "Wall/Cabinet", R2 + "CabinetPanel/Bottom"} +
         Turns(R2 + "BottomLock/Bar", {2, 1, 3, 2, 3, 1, 2}) + Steps{"wait", "wall 2"},
     {{R2 + "Wall/BottomOpen", true}},
     {{{kRight}, {{R2 + "Wall/BottomOpen", false}}},
      {{kRight, R2 + "Wall/Cabinet"}, {{R2 + "CabinetPanel/BottomOpen", false}, {R2 + "CabinetPanel/Bottom", true}}}}},
    // Opened by a guess, with the sheet never found: it is still to be found.
    {"room 3: the wooden box guessed before room 2's top lock",
     {{"KnifeSave", 1}, {"BioSave", 2}, {"LighterSave", 2}, {"KeyBlueSave", 1}, {"IsGet", 1}},
     Steps{kRight, kRight, R3 + "Wall/WoodBox", R3 + "BoxPanel/GoLock"} + Turns(R3 + "LockPanel/Wheel", {5, 1, 6, 3}) +
         Steps{"wait", R3 + "BoxPanel/Key", "wall 3"},
     {{R3 + "Wall/BoxOpen", true}},
     {{{kRight, kRight}, {{R3 + "Wall/BoxOpen", true}}},
      {{kRight, R2 + "Wall/Cabinet", R2 + "CabinetPanel/Top"},
       {{R2 + "TopLock/Wheel1", true},
        {R2 + "TopLock/Picture", true, "pictures/room2/top_lock.svg+pictures/room2/top_lock_door.svg"}}},
      {{kRight}, {{R2 + "Wall/TopOpen", false}}}}},
    {"room 3: the blue key in the door, then the red one",
     {{"KnifeSave", 2},
      {"BioSave", 2},
      {"DriverSave", 2},
      {"EmojiSave", 2},
      {"LighterSave", 2},
      {"IsCut", 1},
      {"IsGet", 1},
      {"KeyRedSave", 1},
      {"KeyBlueSave", 1}},
     Steps{kRight, kRight, R3 + "Wall/Door", R3 + "DoorPanel/Keyholes"} + Slot(2) +
         Steps{R3 + "BlueKeyhole/Keyhole", R3 + "ToRedKeyhole"} + Slot(3) + Steps{R3 + "RedKeyhole/Keyhole", "wall 3"},
     {{R3 + "Wall/RedKey", true}, {R3 + "Wall/BlueKey", true}},
     {{{kRight, kRight}, {{R3 + "Wall/RedKey", true}, {R3 + "Wall/BlueKey", true}, {R3 + "Wall/BoxOpen", true}}},
      {{kRight, kRight, R3 + "Wall/Door"},
       {{R3 + "DoorPanel/Open", true},
        {R3 + "DoorPanel/Picture", true,
         "pictures/room3/door_close.svg+pictures/room3/door_close_shut.svg+pictures/room3/door_close_key_red.svg+"
         "pictures/room3/door_close_key_blue.svg"}}}}},
    {"room 4: the IC card in the reader",
     {FIRST_RING_DONE, {"HummerSave", 2}, {"Earring2Save", 1}, {"AngoSave", 2}, {"MukiHintSave", 1}, {"ICcardSave", 1}},
     Steps{kLeft, R4 + "Wall/Cabinet", R4 + "CabinetPanel/CardReader"} + Slot(4) +
         Steps{R4 + "CardReaderPanel/Reader", "wall 4"},
     {{R4 + "Wall/ReaderOpen", true}},
     {{{kLeft}, {{R4 + "Wall/ReaderOpen", true}}},
      {{kLeft, R4 + "Wall/Cabinet"}, {{R4 + "CabinetPanel/ReaderOpen", true}}},
      {{kLeft, R4 + "Wall/Cabinet", R4 + "CabinetPanel/CardReader"},
       {{R4 + "CardReaderPanel/Picture", true, "pictures/room4/card_reader_open.svg"}}}}},
    {"room 5: one earring hung on the bust",
     {FIRST_RING_DONE, {"HummerSave", 2}, {"Earring2Save", 1}},
     kIntoSecondRing + Steps{R5 + "Wall/Bust", R5 + "BustPanel/GoLeft"} + Slot(2) + Steps{R5 + "LeftEar/Ear", "wall 5"},
     {{R5 + "Wall/LeftEarring", true}, {R5 + "Wall/RightEarring", false}},
     {{kIntoSecondRing, {{R5 + "Wall/LeftEarring", true}, {R5 + "Wall/RightEarring", false}}}}},
    {"room 5: the IC card taken from the locker",
     {FIRST_RING_DONE, {"HummerSave", 2}, {"Earring2Save", 1}, {"AngoSave", 2}, {"MukiHintSave", 1}},
     kIntoSecondRing + Steps{R5 + "Wall/Locker", R5 + "LockerPanel/GoLock"} +
         Turns(R5 + "LockPanel/Wheel", {4, 2, 5, 3}) + Steps{"wait", R5 + "LockerPanel/Card", "wall 5"},
     {{R5 + "Wall/LockerOpen", true}},
     {{kIntoSecondRing, {{R5 + "Wall/LockerOpen", true}}},
      {kIntoSecondRing + Steps{R5 + "Wall/Locker"},
       {{R5 + "LockerPanel/Picture", true, "pictures/room5/locker_close.svg+pictures/room5/locker_close_open.svg"}}}}},
    {"room 6: the cat statue taken from the locker",
     {FIRST_RING_DONE,
      {"EmojiSave", 1},
      {"HummerSave", 2},
      {"AngoSave", 2},
      {"ICcardSave", 2},
      {"Earring1Save", 2},
      {"Earring2Save", 2},
      {"LeftEar", 1},
      {"RightEar", 1},
      {"CrossPaperSave", 1},
      {"MukiHintSave", 1},
      {"KnifeSave", 3},
      {"IsCut", 1}},
     kIntoSecondRing + Steps{kRightK, R6 + "Wall/Locker", R6 + "LockerPanel/GoLock"} +
         Turns(R6 + "LockPanel/Wheel", {1, 2, 3, 2, 1, 2}) + Steps{"wait", R6 + "LockerPanel/Statue", "wall 6"},
     {{R6 + "Wall/LockerOpen", true}},
     {{kIntoSecondRing + Steps{kRightK}, {{R6 + "Wall/LockerOpen", true}}},
      {kIntoSecondRing + Steps{kRightK, R6 + "Wall/Locker"},
       {{R6 + "LockerPanel/Picture", true, "pictures/room6/locker_close.svg+pictures/room6/locker_close_open.svg"}}}}},
    {"room 7: the hammer taken from the fish lock's compartment",
     {FIRST_RING_DONE, {"AngoSave", 1}},
     kIntoSecondRing + Steps{kRightK, kRightK, R7 + "Wall/Cabinet", R7 + "CabinetPanel/Top", R7 + "FishLock/Column1/Up",
                             R7 + "FishLock/Column1/Turn", R7 + "FishLock/Column2/Down", R7 + "FishLock/Column3/Turn",
                             R7 + "FishLock/Column4/Down", R7 + "FishLock/Column4/Turn", R7 + "FishLock/Column5/Up",
                             "wait", R7 + "CabinetPanel/TakeHammer"},
     {{R7 + "CabinetPanel/TopEmptied", true}, {R7 + "CabinetPanel/BottomEmptied", false}},
     {{kIntoSecondRing + Steps{kRightK, kRightK},
       {{R7 + "Wall/CabinetTopOpen", true}, {R7 + "Wall/CabinetBottomOpen", false}}},
      {kIntoSecondRing + Steps{kRightK, kRightK, R7 + "Wall/Cabinet"},
       {{R7 + "CabinetPanel/TopEmptied", true}, {R7 + "CabinetPanel/BottomEmptied", false}}},
      {kIntoSecondRing + Steps{kRightK, kRightK, R7 + "Wall/Cabinet", R7 + "CabinetPanel/Top"},
       {{R7 + "FishLock/Picture", true, "pictures/room7/lock_close.svg+pictures/room7/lock_close_open.svg"},
        {R7 + "FishLock/Column1/Up", false}}}}},
    {"room 7: the direction sheet taken from the three-digit lock's compartment",
     {FIRST_RING_DONE, {"AngoSave", 1}, {"HummerSave", 2}, {"Earring2Save", 1}},
     kIntoSecondRing + Steps{kRightK, kRightK, R7 + "Wall/Cabinet", R7 + "CabinetPanel/Bottom"} +
         Turns(R7 + "DigitLock/Dial", {8, 5, 9}) + Steps{"wait", R7 + "CabinetPanel/TakeSheet"},
     {{R7 + "CabinetPanel/TopEmptied", true}, {R7 + "CabinetPanel/BottomEmptied", true}},
     {{kIntoSecondRing + Steps{kRightK, kRightK, R7 + "Wall/Cabinet"},
       {{R7 + "CabinetPanel/TopEmptied", true}, {R7 + "CabinetPanel/BottomEmptied", true}}}}},
    {"room 9: the treasure box opened on the arrow sheet",
     {STATUE_ON_ITS_PEDESTAL, {"AngoSave", 2}, {"CrossPaperSave", 1}, {"MukiHintSave", 1}},
     kStatuesSolved + Steps{R9 + "Wall/Box", R9 + "BoxPanel/Open", R9 + "BoxPanel/Open", "wall 9"},
     {{R9 + "Wall/BoxOpen", true}, {R9 + "BoxPanel/Unlocked", false}},
     {{kIntoSecondRing + Steps{kLeftK}, {{R9 + "Wall/BoxOpen", true}}},
      {kIntoSecondRing + Steps{kLeftK, R9 + "Wall/Box"},
       {{R9 + "BoxPanel/Unlocked", false},
        {R9 + "BoxPanel/Picture", true, "pictures/room9/box_close.svg+pictures/room9/box_close_open.svg"}}}}},
    // The statues solved by trying, the direction sheet never found: it is
    // still in room 7's lower compartment, behind its shut lock.
    {"room 9: the arrow sheet taken with the direction sheet never found",
     {STATUE_ON_ITS_PEDESTAL, {"AngoSave", 1}, {"CrossPaperSave", 1}},
     kStatuesSolved + Steps{R9 + "Wall/Box", R9 + "BoxPanel/Open", R9 + "BoxPanel/Open", "wall 9"},
     {{R9 + "Wall/BoxOpen", true}},
     {{kIntoSecondRing + Steps{kLeftK}, {{R9 + "Wall/BoxOpen", true}}},
      {kIntoSecondRing + Steps{kRightK, kRightK},
       {{R7 + "Wall/CabinetBottomOpen", false}, {R7 + "Wall/CabinetTopOpen", true}}},
      {kIntoSecondRing + Steps{kRightK, kRightK, R7 + "Wall/Cabinet"},
       {{R7 + "CabinetPanel/BottomEmptied", false}, {R7 + "CabinetPanel/Bottom", true}}},
      {kIntoSecondRing + Steps{kRightK, kRightK, R7 + "Wall/Cabinet", R7 + "CabinetPanel/Bottom"},
       {{R7 + "DigitLock/Dial1", true}}}}},
    // The exit door opened by trying, with the statue on its pedestal but
    // the statues unsolved and both earrings hung but the bust's paper left:
    // the door stays open, and the box and the bust still hold their sheets.
    {"room 1: the exit door opened by trying before either of its sheets was found",
     {STATUE_ON_ITS_PEDESTAL, {"AngoSave", 2}, {"MukiHintSave", 1}, {"KnifeSave", 3}},
     Steps{"Play/Rooms/Room1/Wall/DoorSpot", "Play/Rooms/Room1/DoorPanel/LockSpot"} + DoorPresses("WWWBBBWWWBB") +
         Steps{"wait"},
     {{"Play/Rooms/Room1/Wall/WayOut", true}},
     {{{}, {{"Play/Rooms/Room1/Wall/WayOut", true}}},
      {kIntoSecondRing + Steps{kLeftK}, {{R9 + "Wall/BoxOpen", false}}},
      {kIntoSecondRing + Steps{kLeftK, R9 + "Wall/Pedestal"}, {{R9 + "Statues/Cat1/Turn", true}}},
      {kIntoSecondRing + Steps{R5 + "Wall/Bust"}, {{R5 + "BustPanel/Paper", true}}},
      // Taken after the door used it: gone from the bust for good, and the
      // door still open.
      {kIntoSecondRing + Steps{R5 + "Wall/Bust", R5 + "BustPanel/Paper"}, {{R5 + "BustPanel/Paper", false}}},
      {kIntoSecondRing + Steps{R5 + "Wall/Bust"}, {{R5 + "BustPanel/Paper", false}}},
      {{}, {{"Play/Rooms/Room1/Wall/WayOut", true}}}}},
    // Solving is not saved: after a restart the box is locked again.
    {"room 9: the statues solved, the box not yet opened",
     {STATUE_ON_ITS_PEDESTAL, {"AngoSave", 2}, {"CrossPaperSave", 1}, {"MukiHintSave", 1}},
     kStatuesSolved + Steps{R9 + "Wall/Box"},
     {{R9 + "BoxPanel/Unlocked", true}},
     {{kIntoSecondRing + Steps{kLeftK, R9 + "Wall/Box"}, {{R9 + "BoxPanel/Unlocked", false}}},
      {kIntoSecondRing + Steps{kLeftK}, {{R9 + "Wall/BoxOpen", false}}}}},
    // Room 8's fish can take the knife before the rope does: the knife
    // stays in the bar, behind the earring, for the rope.
    {"room 1: the rope cut after the knife went into the fish",
     {{"BioSave", 2},
      {"LighterSave", 2},
      {"KeyBlueSave", 2},
      {"KeyRedSave", 2},
      {"KnifeSave", 1},
      {"IsGet", 1},
      {"Earring1Save", 1}},
     Steps{"Play/Rooms/Room1/Wall/Cabinet", "Play/UI/ItemBar/Slot1/Switch", "Play/Rooms/Room1/CabinetPanel/Rope"},
     {{"Play/Rooms/Room1/CabinetPanel/Rope", false}, {"Play/Rooms/Room1/CabinetPanel/Open", true}},
     {{{"Play/Rooms/Room1/Wall/Cabinet"},
       {{"Play/Rooms/Room1/CabinetPanel/Rope", false}, {"Play/Rooms/Room1/CabinetPanel/Open", true}}},
      {kIntoSecondRing + Steps{kRightK, kRightK, R7 + "Wall/Lever", R7 + "LeverPanel/Handle", "wall 7", kRightK,
                               "Play/Rooms/Room8/Wall/Pool2"},
       {{"Play/Rooms/Room8/PoolDrained/Cut", false},
        {"Play/Rooms/Room8/PoolDrained/Fish", true, "pictures/room8/pool_fish_cut2.svg"},
        {"Play/UI/ItemBar/Slot1/Switch", false}}}}},
    // Saved before the knife kept its second use: the fish used it up and
    // the rope stayed whole. The knife is handed back for the rope.
    {"room 1: an older save's knife spent on the fish, the rope whole",
     {{"BioSave", 2},
      {"LighterSave", 2},
      {"KeyBlueSave", 2},
      {"KeyRedSave", 2},
      {"KnifeSave", 3},
      {"IsGet", 1},
      {"Earring1Save", 1}},
     Steps{"Play/Rooms/Room1/Wall/Cabinet", "Play/UI/ItemBar/Slot1/Switch", "Play/Rooms/Room1/CabinetPanel/Rope",
           "Play/Rooms/Room1/CabinetPanel/Open"},
     {{"Play/Rooms/Room1/CabinetPanel/Driver", true}, {"Play/UI/ItemBar/Slot1/Switch", false}},
     {{{"Play/Rooms/Room1/Wall/Cabinet"},
       {{"Play/Rooms/Room1/CabinetPanel/Rope", false},
        {"Play/Rooms/Room1/CabinetPanel/Open", true},
        {"Play/UI/ItemBar/Slot1/Switch", false}}}}},
};

class WorldViews : public GameTest {
public:
    void Play(const Steps& steps)
    {
        for (const std::string& s : steps) {
            if (s == "wait") {
                Seconds(0.4);
            } else if (s.rfind("wall ", 0) == 0) {
                const std::string room = "Play/Rooms/Room" + s.substr(5) + "/";
                for (int i = 0; i < 4 && !Shown(room + "Wall"); ++i) Tap(room + "BackButton");
                ASSERT_TRUE(Shown(room + "Wall")) << "cannot step back to " << room << "Wall";
            } else {
                Tap(s);
            }
        }
    }
    void See(const std::vector<Seen>& looks)
    {
        for (const Seen& l : looks) {
            EXPECT_EQ(Shown(l.path), l.shown) << l.path;
            if (!l.picture.empty()) {
                EXPECT_EQ(GameTest::Look(l.path), l.picture) << l.path;
            }
        }
    }
};

TEST_F(WorldViews, EveryViewShowsWhatThePlayerDidAlsoAfterARestart)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Fresh();
        for (const auto& [key, value] : c.saved) Saved({{key, value}});
        Open();
        Continue();
        Play(c.act);
        See(c.afterAct);
        for (const Stop& stop : c.afterRestart) {
            Restart();
            Continue();
            Play(stop.taps);
            See(stop.looks);
        }
    }
}

}  // namespace
