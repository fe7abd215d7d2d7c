// The developer keys: Space wipes the saved progress and saves a numbered
// screenshot, only in a --dev run.
#include <sys/stat.h>

#include <filesystem>

#include "inventory/ItemController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;
namespace fs = std::filesystem;

// Plays the game through the shared fixture, injects Space and checks what the press did to the
// data folder, the store and the log. Each injected key is followed by one frame, which lets the
// running game act on it before anything is checked. What a test puts in the store, and the switch
// to a player's run, come before the game is opened.
class DevKeysTest : public GameTest {};

TEST_F(DevKeysTest, SpaceWipesProgressAndNumbersScreenshots)
{
    Saved({{ProgressKey::KnifeSave, 1}, {ProgressKey::IsGet, 1}, {ProgressKey::ResetFlag, 1}});
    Open();
    for (int i = 0; i < 3; ++i) {
        runtime->InjectKey(engine::Key::Space);
        Frames(1);
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(fs::exists(DataPath() + "/ScreenShot" + std::to_string(i) + ".png")) << i;
    EXPECT_FALSE(fs::exists(DataPath() + "/ScreenShot3.png"));
    EXPECT_EQ(store->GetInt(ProgressKey::KnifeSave), 0);
    EXPECT_EQ(store->GetInt(ProgressKey::IsGet), 0);
    EXPECT_EQ(store->GetInt(ProgressKey::ResetFlag), 1) << "the wipe leaves the new-game flag alone";
    EXPECT_EQ(engine::log::Lines(), (std::vector<std::string>{"Reset", "Reset", "Reset"}));
    // KnifeSave was 1 when the game opened, so the flag was set from it. The wipe zeroes the store
    // but not what the controller already holds, hence true here beside a stored 0.
    EXPECT_TRUE(Controller<ItemController>("ItemController").flagknife)
        << "what is shown changes only at the next start";
}

// They used to be made 0666 less the umask: readable by anyone, beside
// saves that are the player's own.
TEST_F(DevKeysTest, ScreenshotsAreAsPrivateAsTheSaves)
{
    Open();
    // With the process mask cleared, the file shows the very mode it was created with: a 0666
    // request would read 0666, not 0644. The old mask goes back before the first ASSERT, which may
    // leave the test early.
    const mode_t umask = ::umask(0);
    runtime->InjectKey(engine::Key::Space);
    Frames(1);
    ::umask(umask);
    struct stat info {};
    ASSERT_EQ(::stat((DataPath() + "/ScreenShot0.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DevKeysTest, NumberingStartsAgainAfterANewGame)
{
    Open();
    runtime->InjectKey(engine::Key::Space);
    Frames(1);
    // Without this removal the first press's file would satisfy the last check but one, whatever
    // number the second press used.
    fs::remove(DataPath() + "/ScreenShot0.png");
    Tap("Title/NewGame");
    Tap("Title/ResetPanel/Dialog/Yes");  // reloads the scene
    runtime->InjectKey(engine::Key::Space);
    Frames(1);
    EXPECT_TRUE(fs::exists(DataPath() + "/ScreenShot0.png"));
    EXPECT_FALSE(fs::exists(DataPath() + "/ScreenShot1.png"));
}

TEST_F(DevKeysTest, APlayersBuildIgnoresSpace)
{
    dev = false;
    Saved({{"KnifeSave", 1}});
    Open();
    runtime->InjectKey(engine::Key::Space);
    Frames(1);
    EXPECT_EQ(store->GetInt("KnifeSave"), 1);
    EXPECT_FALSE(fs::exists(DataPath() + "/ScreenShot0.png"));
}

}  // namespace
