// The title screen: its fade-in, the new-game flow across the scene reload,
// and continuing a saved game.
#include "inventory/ItemController.h"
#include "shell/TittleContoller.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

class TitleTest : public GameTest {};

TEST_F(TitleTest, FadesInFromWhiteOverAHundredAndOneFrames)
{
    // The frame run by Open counts towards the fade: 1 + 99 makes the 100 frames after which the
    // veil must still be up, and one more makes the 101st.
    Open();  // one frame has run
    engine::Object& fade = At("Fade");
    EXPECT_TRUE(fade.IsShown());
    EXPECT_FLOAT_EQ(fade.image()->GetColor().a, 0.99f);
    EXPECT_GE(fade.image()->GetColor().r, 1.0f);  // white, however far the channel saturates
    Frames(99);
    EXPECT_TRUE(fade.IsShown()) << "still veiled after 100 frames";
    Frames(1);
    EXPECT_FALSE(fade.IsShown()) << "gone on the 101st frame";
    EXPECT_EQ(runtime->TargetFrameRate(), 20);
}

TEST_F(TitleTest, NewGameAsksWipesReloadsThenStartsWithoutAskingAgain)
{
    // Each key starts at 1, so finding 0 after the dialog shows that the wipe cleared it.
    Saved({{"KnifeSave", 1}, {"BioSave", 1}, {"IsGet", 1}});
    Open();
    Tap("Title/NewGame");
    EXPECT_TRUE(Shown("Title/ResetPanel"));
    EXPECT_FALSE(Shown("Title/GoNewGamePanel"));

    Tap("Title/ResetPanel/Dialog/Yes");  // the reload happens at the end of this frame
    EXPECT_EQ(store->GetInt("KnifeSave"), 0);
    EXPECT_EQ(store->GetInt("BioSave"), 0);
    EXPECT_EQ(store->GetInt("IsGet"), 0);
    // The wipe leaves this flag set, and it is what tells the reloaded title that the player has
    // already agreed. The next tap on NewGame then opens the start panel.
    EXPECT_EQ(store->GetInt("ResetFlag"), 1);
    EXPECT_FALSE(Shown("Title/ResetPanel")) << "the new scene starts on the bare title";
    EXPECT_TRUE(Shown("Fade")) << "the title fades in again";
    EXPECT_FALSE(Controller<ItemController>("ItemController").flagknife) << "bar rebuilt from the wiped store";

    Tap("Title/NewGame");
    EXPECT_FALSE(Shown("Title/ResetPanel"));
    EXPECT_TRUE(Shown("Title/GoNewGamePanel"));
    Tap("Title/GoNewGamePanel/Dialog/Start");
    EXPECT_FALSE(Shown("Title"));
    EXPECT_TRUE(Shown("Play/UI"));
    EXPECT_TRUE(Shown("Play/Rooms/Room1"));
    EXPECT_TRUE(Shown("Play/Top"));
    EXPECT_TRUE(Shown("Play/Bottom"));
    EXPECT_FALSE(Shown("Play/Inter"));
    // The log is compared as a whole, so a second "Reset" or any other message during the flow
    // fails the test.
    EXPECT_EQ(engine::log::Lines(), std::vector<std::string>{"Reset"});
}

TEST_F(TitleTest, CancelClosesEitherPanel)
{
    Open();
    Tap("Title/NewGame");
    Tap("Title/ResetPanel/Dialog/No");
    EXPECT_FALSE(Shown("Title/ResetPanel"));
    // Cancelling must not count as agreement. With the flag still at 0, a later tap on NewGame
    // asks first.
    EXPECT_EQ(store->GetInt("ResetFlag"), 0);
}

TEST_F(TitleTest, QuittingAfterTheWipeAsksAgainNextLaunch)
{
    Saved({{"KnifeSave", 1}});
    Open();
    Tap("Title/NewGame");
    Tap("Title/ResetPanel/Dialog/Yes");
    Restart();  // the app's quit step sets "ResetFlag" back to 0
    EXPECT_EQ(store->GetInt("ResetFlag"), 0);
    EXPECT_EQ(store->GetInt("KnifeSave"), 0);
    // The progress is already gone, yet the question comes back, because the choice of panel
    // follows the flag and not whether anything is left to wipe.
    Tap("Title/NewGame");
    EXPECT_TRUE(Shown("Title/ResetPanel"));
}

TEST_F(TitleTest, ResetFlagLeftByAKilledAppOpensTheStartPanel)
{
    // The app died between the wipe and play, before its quit step.
    Saved({{"ResetFlag", 1}});
    // The flag is stored before the scene opens, so the controller has to pick it up from the
    // store while starting.
    Open();
    EXPECT_EQ(Controller<TittleContoller>("TittleContoller").flag, 1);
    Tap("Title/NewGame");
    EXPECT_TRUE(Shown("Title/GoNewGamePanel"));
}

TEST_F(TitleTest, ANewGameAfterTheAppWasKilledInPlayAsksAndWipesAgain)
{
    // A phone kills apps without their quit step; the flag that carried the
    // wipe across the reload must not outlive the start of play.
    struct Case {
        const char* what;
        const char* play;
    };
    const Case cases[] = {
        {"started from the start panel", "Title/GoNewGamePanel/Dialog/Start"},
        {"continued right after the wipe", "Title/Continue"},
    };
    // Both ways into play must clear the flag. Each case gets a fresh start so that the first
    // cannot leave it cleared for the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Saved({{"KnifeSave", 1}});
        Open();
        Tap("Title/NewGame");
        Tap("Title/ResetPanel/Dialog/Yes");
        // The Start button sits on a panel that a second tap on NewGame opens. The case that
        // continues goes straight from the bare title, so it skips this tap.
        if (std::string(c.play).find("GoNewGame") != std::string::npos) Tap("Title/NewGame");
        Tap(c.play);
        // Taking the binoculars saves new progress after the first wipe, which gives the second
        // new game something to clear.
        Tap("Play/Rooms/Room1/Wall/Binoculars");
        ASSERT_EQ(store->GetInt("BioSave"), 1);

        // No quit step runs here, so a flag of 0 afterwards can only come from the start of play.
        // Were it still 1, NewGame would skip the question and the wipe, and BioSave would stay at
        // 1.
        KillAndReopen();
        EXPECT_EQ(store->GetInt("ResetFlag"), 0);
        Tap("Title/NewGame");
        ASSERT_TRUE(Shown("Title/ResetPanel")) << "the new game asks first";
        Tap("Title/ResetPanel/Dialog/Yes");
        EXPECT_EQ(store->GetInt("BioSave"), 0);
        Tap("Title/NewGame");
        Tap("Title/GoNewGamePanel/Dialog/Start");
        EXPECT_TRUE(Shown("Play/Rooms/Room1/Wall/Binoculars")) << "back on the wall";
        // Slot 2 is where the binoculars' picture goes, so an empty picture shows that the bar
        // agrees with the wiped store.
        EXPECT_TRUE(At("Play/UI/ItemBar/Slot2/Picture").image()->GetSprite().IsNone());
    }
}

TEST_F(TitleTest, BackToTitleClearsTheFlag)
{
    Saved({{"ResetFlag", 1}});
    Open();
    Controller<TittleContoller>("TittleContoller").BaclTitle();
    EXPECT_EQ(store->GetInt("ResetFlag"), 0);
    // The flag lives in two places, the store and the controller's own field, and both must be
    // cleared together.
    EXPECT_EQ(Controller<TittleContoller>("TittleContoller").flag, 0);
}

TEST_F(TitleTest, ContinueOnAnEmptyStoreOpensRoomOneWithAnEmptyBar)
{
    Open();
    Tap("Title/Continue");
    EXPECT_FALSE(Shown("Title"));
    EXPECT_TRUE(Shown("Play/Rooms/Room1"));
    for (int slot = 1; slot <= 4; ++slot) {
        std::string path = "Play/UI/ItemBar/Slot" + std::to_string(slot);
        EXPECT_TRUE(At(path + "/Picture").image()->GetSprite().IsNone()) << path;
        // TryTap reports a refused tap as a result, which suits a slot where refusal is the
        // expected outcome.
        EXPECT_FALSE(TryTap(path).ok) << path << " has nothing to tap";
    }
}

}  // namespace
