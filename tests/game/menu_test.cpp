// The in-game menu: its stack of panels and the way back to the title.
#include "shell/MenuController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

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
    menu.Menu3();  // what the earned reward does
    Frames(1);
    EXPECT_TRUE(Shown("Hint"));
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

}  // namespace
