// Sound effects overlap, and the settings sliders steer both volumes.
#include "shell/SEController.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

class SoundTest : public GameTest {
protected:
    // Taps a point of the slider's track (0 = left end, 1 = right end).
    void TapSlider(const std::string& path, float along)
    {
        // A slider's local position is its centre, so half its width is taken off to find the left
        // end. One 400 wide centred at x 300 starts at 90 + 300 - 200 = 190, and `along` 0.5 taps
        // at 390.
        engine::Object& s = At(path);
        // Settings/Panel sits at (90, 510); the slider rect is relative to it.
        float left = 90 + s.LocalPosition().x - s.Size().x / 2;
        float y = 510 + s.LocalPosition().y;
        runtime->InjectTap({left + along * s.Size().x, y});
        Frames(1);
    }
    // `from` is the number of plays noted earlier; if nothing has played since, the result is
    // empty.
    std::vector<std::string> PlayedSince(size_t from)
    {
        std::vector<std::string> out;
        const auto& plays = backend->Plays();
        for (size_t i = from; i < plays.size(); ++i) out.push_back(plays[i].clip);
        return out;
    }
};

TEST_F(SoundTest, MusicLoopsFromTheStartAndEffectsOverlap)
{
    Open();
    const auto& plays = backend->Plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.front().clip, "sounds/bgm.ogg");
    EXPECT_TRUE(plays.front().loop);

    // Kept as a number because `plays` refers to the backend's own list, which grows with each
    // sound.
    size_t before = plays.size();
    auto& se = Controller<SEController>("SEController");
    se.OpenDoor();
    se.Clear();
    // No frame runs between the two calls, so both clips must be started at once, neither
    // replacing the other.
    EXPECT_EQ(PlayedSince(before), (std::vector<std::string>{"sounds/open_door.ogg", "sounds/clear.ogg"}));
}

TEST_F(SoundTest, SlidersSetTheVolumesFromTheNextFrame)
{
    Open();
    Continue();
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/Settings");
    ASSERT_TRUE(Shown("Settings"));
    auto& se = Controller<SEController>("SEController");
    EXPECT_FLOAT_EQ(se.audioSource->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(se.audioBGM->Volume(), 0.6f);

    TapSlider("Settings/Panel/EffectsSlider", 0);
    // TapSlider has already run the frame that takes the tap; this one lets the controller pass
    // the slider's value on to the volume.
    Frames(1);
    EXPECT_FLOAT_EQ(se.audioSource->Volume(), 0.0f) << "effects silenced";
    EXPECT_FLOAT_EQ(se.audioBGM->Volume(), 0.6f) << "music untouched";

    TapSlider("Settings/Panel/MusicSlider", 0.5f);
    Frames(1);
    EXPECT_NEAR(se.audioBGM->Volume(), 0.5f, 0.01f);

    Tap("Settings/Panel/Close");
    EXPECT_FALSE(Shown("Settings"));
}

TEST_F(SoundTest, ANewGameBringsTheScenesVolumesBack)
{
    Open();
    // A pointer, since the new game reloads the scene and the controller has to be looked up again
    // afterwards.
    auto* se = &Controller<SEController>("SEController");
    // Set from code, not let go by a finger, so this value is not saved and the scene's own 0.8 is
    // expected back.
    se->sliderSE->SetValue(0.1f);
    Frames(1);
    Tap("Title/NewGame");
    Tap("Title/ResetPanel/Dialog/Yes");
    se = &Controller<SEController>("SEController");
    EXPECT_FLOAT_EQ(se->sliderSE->Value(), 0.8f);
    Frames(1);
    EXPECT_FLOAT_EQ(se->audioSource->Volume(), 0.8f);
}

}  // namespace

namespace {

// The volumes are the player's: kept across restarts, kills and new games,
// written once each time a slider is let go.
TEST_F(SoundTest, VolumesAreKeptFromWhereThePlayerLetGoOfTheSliders)
{
    struct Case {
        const char* what;
        float effects, music;  // where the sliders are let go
    };
    const Case cases[] = {
        {"turned down", 0.25f, 0.75f},
        {"effects silenced", 0.0f, 0.5f},  // a muted slider is not mistaken for an unsaved one
        {"both up full", 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case saved, so that its volumes cannot make this one pass.
        Fresh();
        Open();
        Continue();
        Tap("Play/UI/MenuButton");
        Tap("Menu/Card/Settings");
        uint64_t writes = store->Writes();
        TapSlider("Settings/Panel/EffectsSlider", c.effects);
        EXPECT_EQ(store->Writes(), writes + 1) << "one save for letting go of a slider";
        TapSlider("Settings/Panel/MusicSlider", c.music);

        // The three follow one another without the sliders being touched again, so the volumes
        // must also survive all of them in a row.
        for (const char* how : {"restart", "kill", "new game"}) {
            SCOPED_TRACE(how);
            if (std::string(how) == "restart") Restart();
            if (std::string(how) == "kill") KillAndReopen();
            if (std::string(how) == "new game") {
                // Gives the new game some progress to wipe: the knife goes from 1 to 0 while the
                // volumes stay.
                Saved({{"KnifeSave", 1}});
                Open();
                Tap("Title/NewGame");
                Tap("Title/ResetPanel/Dialog/Yes");
                ASSERT_EQ(store->GetInt("KnifeSave"), 0) << "the new game did wipe the progress";
            }
            Frames(1);
            auto& se = Controller<SEController>("SEController");
            // The slider and the volume are checked separately: a restored slider that never
            // reached the sound, or the reverse, would fail.
            EXPECT_NEAR(se.sliderSE->NormalizedValue(), c.effects, 0.01f);
            EXPECT_NEAR(se.sliderBGM->NormalizedValue(), c.music, 0.01f);
            EXPECT_NEAR(se.audioSource->Volume(), c.effects, 0.01f);
            EXPECT_NEAR(se.audioBGM->Volume(), c.music, 0.01f);
        }
    }
}

}  // namespace
