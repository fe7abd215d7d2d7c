// The windowed sound device on SDL's dummy audio driver: what is asked for
// before the first frame is held back, then started as it was asked.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "backend/sdl_audio.h"
#include "engine/folder_files.h"

namespace {

// The volumes of the channels now playing, lowest first.
std::vector<int> PlayingVolumes()
{
    std::vector<int> v;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
    std::sort(v.begin(), v.end());
    return v;
}

TEST(MixerAudioTest, SoundsHeldBeforeTheFirstFrameAllStartWithTheirOwnVolumes)
{
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    testing_support::FolderFiles files(ESCAPE_DATA_DIR);
    engine::MixerAudio audio(files);
    // The music is long enough to be still playing when looked at, so every
    // source uses it; the volumes tell the sources apart.
    const engine::ClipData music{"sounds/bgm.ogg"};
    audio.PlayLoop(1, music, 0.5f, 1);
    audio.PlayOneShot(2, music, 0.25f, 1);
    audio.PlayOneShot(3, music, 1, 1);
    audio.SetVolume(1, 0.75f);  // a slider moved before the first frame
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing opens the device before Begin";

    audio.Begin();
    ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << SDL_GetError();
    EXPECT_EQ(PlayingVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME * 3 / 4, MIX_MAX_VOLUME}));

    audio.Stop(1);
    EXPECT_EQ(PlayingVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME}));
}

}  // namespace
