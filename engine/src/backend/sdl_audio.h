#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/scene.h"
#include "engine/backend.h"
#include "engine/game_files.h"

struct Mix_Chunk;

namespace engine {

// Records every play instead of sounding it: the headless backend's device.
class RecordingAudio : public AudioDevice {
public:
    void PlayOneShot(int source, const ClipData& clip, float volume, float pitch) override;
    void PlayLoop(int source, const ClipData& clip, float volume, float pitch) override;
    void Stop(int source) override {}
    void SetVolume(int source, float volume) override {}
    void SetPitch(int source, float pitch) override {}
    const std::vector<PlayRecord>& Plays() const { return plays_; }

protected:
    std::vector<PlayRecord> plays_;
};

// Plays through SDL_mixer. Opening the device and decoding the music take
// longer than drawing the title, so sounds asked for before the first frame
// has been shown wait until Begin(); the music then starts a moment late
// instead of the picture.
class MixerAudio : public AudioDevice {
public:
    explicit MixerAudio(GameFiles& files) : files_(files) {}
    void Begin();
    ~MixerAudio() override;
    void PlayOneShot(int source, const ClipData& clip, float volume, float pitch) override;
    void PlayLoop(int source, const ClipData& clip, float volume, float pitch) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    void SetPitch(int source, float pitch) override {}

private:
    bool Open();
    Mix_Chunk* Chunk(const std::string& path, float pitch);
    int Play(int source, const ClipData& clip, float volume, float pitch, int loops);

    struct Pending {
        int source;
        const ClipData* clip;
        float volume, pitch;
        bool loop;
    };
    std::vector<Pending> pending_;
    bool begun_ = false;
    std::map<int, float> volumes_;  // latest volume of each source
    GameFiles& files_;
    bool opened_ = false, failed_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> channelSource_;  // which source each mixer channel plays for
};

}  // namespace engine
