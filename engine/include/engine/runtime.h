#pragma once
// One running instance of the game: the loaded scene, its controllers and the
// frame loop. The host (the game's main, a test, the benchmark) creates a
// backend and a store, then drives a Runtime frame by frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/controller.h"

namespace engine {

class Ads;
class Backend;
class Store;
class Scene;
struct LoadedScene;

struct RuntimeOptions {
    std::string dataDir;                    // saves and screenshots
    std::string sceneIndex = "scene.json";  // read through the backend's game files
    bool dev = false;                       // developer keys (Space)
    // Draw only what someone will look at: the first frame after a start
    // (which also reports any picture that cannot be drawn) and screen
    // captures. For scripted headless runs, where nobody watches the frames
    // in between and drawing them is most of the run's time.
    bool drawOnlyWhenLookedAt = false;
    // What the player is told (Backend::TellPlayer) the first time progress
    // cannot be saved; empty: nothing.
    std::string cannotSaveText;
};

// Why a scripted tap could not reach its object.
struct TapResult {
    bool ok = false;
    std::string why;
};

class Runtime final : public Services {
public:
    // Without `ads`, the runtime keeps a stand-in that is off, so a run shows
    // no adverts unless its host asks for them.
    Runtime(RuntimeOptions options, const Registry& registry, Store& store, Backend& backend, Ads* ads = nullptr);
    ~Runtime() override;

    // Loads the scene and runs the creation and start phases.
    bool Start(std::string& error);

    // One frame of `dt` seconds: input, per-frame steps, due timers, GUI
    // passes, then drawing if anything on screen changed, then a pending
    // scene reload. Returns false once the app should close.
    bool Frame(double dt);
    // The application is closing: every controller's quit step. It runs once
    // however often it is asked for between two frames (the phone sent the
    // app to the background, then the host closed it).
    void Quit();

    bool QuitRequested() const { return quitRequested_; }
    // How long the host may wait for input before the next frame, in
    // seconds: 0 after a frame that changed anything or when one was asked
    // for (WantNextFrame); otherwise until the next delayed call or advert
    // event is due, or infinity when none is.
    double IdleFor() const;
    int TargetFrameRate() const { return fps_; }
    uint64_t FrameCount() const { return frames_; }
    uint64_t DrawCount() const { return draws_; }

    Object* Find(std::string_view path) const;
    Controller* FindController(std::string_view name) const;
    template <class T>
    T* Get(std::string_view name) const
    {
        return dynamic_cast<T*>(FindController(name));
    }

    // Taps the centre of the object as a player would, during the next
    // frame's input. Fails if it is hidden, covered or disabled.
    TapResult TapObject(std::string_view path);
    // TapObject's checks without the tap; `centre` gets the point a tap
    // would press, on the reference screen.
    TapResult CanTap(std::string_view path, Vec2* centre = nullptr) const;
    // A press-and-release at a point of the reference screen.
    void InjectTap(Vec2 referencePoint);
    void InjectKey(Key key);
    // Whether the back key would leave the app now: nothing in reach answers
    // it, and the scene's way out ("back": "leave") can be reached.
    bool BackLeaves() const;
    // Draws now (if needed) and saves the frame as PNG.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // Every text label of the scene, shown or not (for the font check).
    std::vector<const Text*> AllTexts() const;

    // Services
    Store& Prefs() override;
    void Schedule(Controller& self, std::function<void()> call, double seconds, const Object* view) override;
    void ReloadScene() override;
    void SetTargetFrameRate(int fps) override;
    void WantNextFrame() override { frameWanted_ = true; }
    bool KeyPressed(Key key) const override;
    void CaptureScreen(const std::string& path) override;
    Ads& Advertising() override;
    void Prepare(const Object& view) override;

private:
    void PressBack();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Runtime*> alive_ = std::make_shared<Runtime*>(this);
    bool quitRequested_ = false;
    bool quitStepRan_ = false;
    bool frameWanted_ = false;
    bool busy_ = true;  // the last frame did something: the next one comes at the frame rate
    int fps_ = 60;
    double time_ = 0;
    uint64_t frames_ = 0;
    uint64_t draws_ = 0;
};

}  // namespace engine
