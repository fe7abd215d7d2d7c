#pragma once
// The loaded scene: the object tree plus what the tree's components need from
// the engine (the revision counter for redraws, the audio device).
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

struct SpriteData {
    std::vector<std::string> layers;  // paths relative to the game folder
    std::string label;                // for messages and the texture cache
};

struct ClipData {
    std::string path;  // relative to the game folder
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void PlayOneShot(int source, const ClipData& clip, float volume, float pitch) = 0;
    virtual void PlayLoop(int source, const ClipData& clip, float volume, float pitch) = 0;
    virtual void Stop(int source) = 0;
    virtual void SetVolume(int source, float volume) = 0;
    virtual void SetPitch(int source, float pitch) = 0;
};

class Scene {
public:
    Scene();
    ~Scene();
    Object& Root() { return *root_; }
    const Object& Root() const { return *root_; }
    // Finds "A/B/C" from the root's children; nullptr when absent.
    Object* Find(std::string_view path) const;

    uint64_t Revision() const { return revision_; }
    void Bump() { ++revision_; }

    AudioDevice* audio = nullptr;
    // Fills the bars beside or above the reference screen when the window's
    // shape differs from it (the index's "letterbox").
    Color letterbox{0, 0, 0, 1};
    // The index's "rewardedAdvert": what a stand-in rewarded advert's card
    // promises for watching to the end, in the game's words.
    std::string rewardedAdvert;
    // The index's "savingOff": the object shown, once a session, when saved
    // progress cannot be read and so nothing will be saved; null for none.
    Object* savingOff = nullptr;
    int nextAudioId = 1;

private:
    std::unique_ptr<Object> root_;
    uint64_t revision_ = 1;
};

}  // namespace engine
