// The in-game menu: its stack of panels and the way back to the title.
#include "shell/MenuController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

// Plays the in-game menu through taps on object paths and checks which views are shown, what the
// depth counter inta holds and what is saved. A test opens the game, usually continues from the
// title into a room, and reaches the menu from Play/UI. The two tests that loop over cases call
// Fresh at the start of a case and then walk to the view again from the title.
class MenuTest : public GameTest {};

TEST_F(MenuTest, OneBackControlUnwindsThreeLevels)
{
    Open();
    Continue();
    Tap("Play/UI/MenuButton");
    EXPECT_TRUE(Shown("Menu"));
    Tap("Menu/Card/Hint");
    EXPECT_TRUE(Shown("HintOffer"));
    EXPECT_FALSE(Shown("Menu"));
    auto& menu = Controller<MenuController>("MenuController");
    // Menu3 is called on the controller directly, so the hint opens without an advert being
    // watched, and one frame runs before the result is checked.
    menu.Menu3();  // what the earned reward does
    Frames(1);
    EXPECT_TRUE(Shown("Hint"));
    // The counter is a depth and not a number of panels: it is 2 with the hint open as the third
    // level, and 0 again once the menu is closed.
    EXPECT_EQ(menu.inta, 2);

    Tap("Hint/Card/Back");
    EXPECT_TRUE(Shown("HintOffer"));
    EXPECT_FALSE(Shown("Hint"));
    Tap("HintOffer/Card/Back");
    EXPECT_TRUE(Shown("Menu"));
    Tap("Menu/Card/Close");
    EXPECT_FALSE(Shown("Menu"));
    EXPECT_EQ(menu.inta, 0);
    menu.Back();  // nothing open: nothing changes
    EXPECT_EQ(menu.inta, 0);
}

TEST_F(MenuTest, SettingsOpenOverTheMenu)
{
    Open();
    Continue();
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/Settings");
    EXPECT_TRUE(Shown("Settings"));
    Tap("Settings/Panel/Close");
    EXPECT_TRUE(Shown("Menu"));
}

TEST_F(MenuTest, BackToTheTitleAndContinue)
{
    // The flag starts at 1 so that the 0 expected after the way to the title can only come from
    // that step. The new game then has to show its question again.
    Saved({{"ResetFlag", 1}, {"KnifeSave", 1}});
    Open();
    Continue();
    Tap("Play/UI/LeftButton");
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/ToTitle");
    EXPECT_TRUE(Shown("Title"));
    EXPECT_FALSE(Shown("Menu"));
    EXPECT_FALSE(Shown("Play/UI"));
    EXPECT_TRUE(Shown("Play/Inter"));
    EXPECT_EQ(store->GetInt("ResetFlag"), 0) << "the next new game asks again";
    Tap("Title/NewGame");
    EXPECT_TRUE(Shown("Title/ResetPanel"));
    Tap("Title/ResetPanel/Dialog/No");
    Tap("Title/Continue");
    EXPECT_TRUE(Shown("Play/UI"));
    EXPECT_TRUE(Shown("Play/Rooms/Room1"));
}

TEST_F(MenuTest, BackToTheTitleFromAnyViewContinuesOnAWallWithItsTurnButtons)
{
    // The taps lead from room 1's wall, where Continue puts the player, to the view the menu is
    // opened from. The wall is the one that must be on screen after continuing.
    struct Case {
        const char* what;
        std::vector<const char*> taps;
        const char* wall;
    };
    const std::vector<Case> cases = {
        {"room 1's wall", {}, "Play/Rooms/Room1/Wall"},
        {"room 1's door", {"Play/Rooms/Room1/Wall/DoorSpot"}, "Play/Rooms/Room1/Wall"},
        {"room 1's door lock",
         {"Play/Rooms/Room1/Wall/DoorSpot", "Play/Rooms/Room1/DoorPanel/LockSpot"},
         "Play/Rooms/Room1/Wall"},
        {"room 1's cabinet", {"Play/Rooms/Room1/Wall/Cabinet"}, "Play/Rooms/Room1/Wall"},
        {"room 4's cabinet", {"Play/UI/LeftButton", "Play/Rooms/Room4/Wall/Cabinet"}, "Play/Rooms/Room4/Wall"},
        {"room 4's cactus, two levels in",
         {"Play/UI/LeftButton", "Play/Rooms/Room4/Wall/Window", "Play/UI/ItemBar/Slot2",
          "Play/Rooms/Room4/WindowPanel/Cactus"},
         "Play/Rooms/Room4/Wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The cactus case taps Slot2, and BioSave at 1 is what puts the binoculars there.
        Saved({{"BioSave", 1}, {"IsGet", 1}});
        Open();
        Continue();
        for (const char* t : c.taps) Tap(t);
        Tap("Play/UI/MenuButton");
        Tap("Menu/Card/ToTitle");
        ASSERT_TRUE(Shown("Title"));
        Continue();
        EXPECT_TRUE(Shown(c.wall));
        // The left turn shows that the wall has its turn buttons, and the right turn undoes it, so
        // the back buttons are checked on the wall the player continued to.
        EXPECT_TRUE(TryTap("Play/UI/LeftButton").ok) << "the player can turn";
        Tap("Play/UI/RightButton");
        for (const char* back : {"Play/Rooms/Room1/BackButton", "Play/Rooms/Room4/BackButton"})
            EXPECT_FALSE(Shown(back)) << back;
    }
}

}  // namespace

// One back action (Esc, a phone's Back, the mouse's back button): it closes
// the topmost view the player can reach, and with none to close it opens
// the menu; on the title it does nothing in the game and leaves the app
// (the platform is told, and hands the key back to the system or browser).
TEST_F(MenuTest, TheBackKeyClosesTheTopViewOrElseOpensTheMenu)
{
    struct Case {
        const char* what;
        std::vector<const char*> taps;  // from the title
        std::vector<const char*> shownAfter;
        std::vector<const char*> hiddenAfter;
        // Left out of a case, this is false: the game itself uses the press.
        bool leaves = false;
    };
    const Case cases[] = {
        {"the title", {}, {"Title"}, {"Menu", "Play/UI"}, true},
        {"a room's plain view", {"Title/Continue"}, {"Menu", "Play/Rooms/Room1/Wall"}, {}},
        {"a close-up",
         {"Title/Continue", "Play/Rooms/Room1/Wall/DoorSpot"},
         {"Play/Rooms/Room1/Wall"},
         {"Menu", "Play/Rooms/Room1/DoorPanel"}},
        {"the menu", {"Title/Continue", "Play/UI/MenuButton"}, {"Play/Rooms/Room1/Wall"}, {"Menu"}},
        {"settings over the menu",
         {"Title/Continue", "Play/UI/MenuButton", "Menu/Card/Settings"},
         {"Menu"},
         {"Settings"}},
        {"the new-game question", {"Title/NewGame"}, {"Title"}, {"Menu", "Title/ResetPanel"}},
        {"the title after the menu's way back",
         {"Title/Continue", "Play/UI/MenuButton", "Menu/Card/ToTitle"},
         {"Title"},
         {"Menu"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Open();
        for (const char* t : c.taps) Tap(t);
        Seconds(2);  // past any fade, which covers everything while it runs
        // Asked before the key goes in, because the press can change the answer. The new-game
        // question gives false here, yet the same press leaves the plain title, where it would be
        // true.
        EXPECT_EQ(runtime->BackLeaves(), c.leaves);
        runtime->InjectKey(engine::Key::Escape);
        Frames(1);
        for (const char* p : c.shownAfter) EXPECT_TRUE(Shown(p)) << p;
        for (const char* p : c.hiddenAfter) EXPECT_FALSE(Shown(p)) << p;
    }
}
