// Saved progress that cannot be read turns saving off for the session, so
// that nothing is written over it; the player is told so on screen, once.
#include <filesystem>

#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameTest;

class SavingOffTest : public GameTest {};

TEST_F(SavingOffTest, APlayerIsToldOnceThatThisSessionSavesNothing)
{
    Saved({{ProgressKey::KnifeSave, 1}});
    Open();
    EXPECT_FALSE(Shown("SavingOff")) << "a readable save says nothing";
    runtime->Quit();
    runtime.reset();
    store.reset();
    // Something that is no file where the other copy goes: it cannot be
    // read, and may hold good progress, so nothing may be written over it.
    fs::remove(DataPath() + "/progress.0.save");
    fs::create_directory(DataPath() + "/progress.0.save");
    Open();
    ASSERT_TRUE(Shown("SavingOff"));
    EXPECT_EQ(At("SavingOff/Dialog/Message").text()->Get(),
              "セーブデータを\n読みこめませんでした。\n今回のプレイは\n保存されません。");
    EXPECT_EQ(store->GetInt(ProgressKey::KnifeSave), 1) << "what could be read is played";
    EXPECT_FALSE(TryTap("Title/Continue").ok) << "the notice is read before play";
    runtime->InjectKey(engine::Key::Escape);
    Frames(1);
    EXPECT_FALSE(Shown("SavingOff")) << "the back key closes it";

    Tap("Title/Continue");
    Tap("Play/Rooms/Room1/Wall/Binoculars");
    EXPECT_EQ(store->Writes(), 0u);
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/ToTitle");
    EXPECT_FALSE(Shown("SavingOff")) << "said once a session";
    Tap("Title/NewGame");
    Tap("Title/ResetPanel/Dialog/Yes");  // the scene reloads at the end of this frame
    Frames(1);
    EXPECT_FALSE(Shown("SavingOff")) << "not again after the scene reloads";

    Restart();
    EXPECT_TRUE(Shown("SavingOff")) << "a new session that still cannot save says so again";
    Tap("SavingOff/Dialog/Close");
    EXPECT_FALSE(Shown("SavingOff"));
    EXPECT_EQ(store->GetInt(ProgressKey::BioSave), 0) << "the binoculars were never saved";
}

}  // namespace
