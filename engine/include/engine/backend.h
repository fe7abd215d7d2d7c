#pragma once
// Platform backends. Both draw the same scene the same way; they differ in
// where pixels, input and sound come from and go to.
//
//   windowed   a resizable window, mouse and touch taps (each counted once),
//              the Space key, SDL_mixer audio, real time; F11 and Alt+Enter
//              switch fullscreen
//   headless   software rendering into an image of a fixed size, no audio
//              device (plays are recorded), taps injected by the host
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Scene;
class Object;
class AudioDevice;
class GameFiles;

struct PointerEvent {
    enum Type { Down, Move, Up } type;
    Vec2 pixel;
};

struct InputFrame {
    std::vector<PointerEvent> pointer;
    bool space = false;
    bool back = false;  // Esc, a phone's Back key, the mouse's back button
    bool quit = false;
    bool exposed = false;  // the window needs drawing again (resized, uncovered)
};

// A play recorded by the headless backend, for tests.
struct PlayRecord {
    int source;
    std::string clip;
    float volume;
    bool loop;
};

// What drawing has cost so far (for the bench): pictures rasterised from
// their files, pictures read back from the picture cache on disk, and the
// bytes of the textures kept now.
struct DrawCounts {
    uint64_t rasterised = 0, cacheReads = 0;
    size_t textureBytes = 0;
};

// What a phone's system tells the app about its life, as it happens: the
// app is about to leave the screen (it may never come back), or is ending.
enum class Lifecycle { Background, Terminating };

class Backend {
public:
    virtual ~Backend() = default;
    // Called the moment the platform reports it, which on a phone may be
    // the last chance to save; nullptr stops the calls. The headless
    // backend never calls it.
    virtual void OnLifecycle(std::function<void(Lifecycle)> handler) { (void)handler; }
    virtual void PollInput(InputFrame& in) = 0;
    // Pixel size of the drawing surface.
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    virtual void Draw(const Scene& scene) = 0;
    virtual bool SavePng(const std::string& path, std::string& error) = 0;
    virtual AudioDevice& Audio() = 0;
    // The game's data: the scene, pictures, sounds and font.
    virtual GameFiles& Files() = 0;
    // Seconds since the backend started.
    virtual double Now() const = 0;
    // Returns at `seconds` (which may be infinity) or as soon as an input
    // event comes, whichever is first.
    virtual void WaitUntil(double seconds) = 0;
    // What the headless backend was asked to play; empty for the windowed one.
    virtual const std::vector<PlayRecord>& Plays() const = 0;
    // Problems met while drawing (a missing or refused picture), each once.
    virtual std::vector<std::string> TakeProblems() = 0;
    // Whether the font has a glyph for every character of the UTF-8 text.
    virtual bool FontHasGlyphs(const std::string& text, std::string* missing) = 0;
    // Whether the back key now leaves the app (the scene is at its way out,
    // the title), told after every frame: there a phone's Back is handed
    // back to the system, and a page lets the browser's back leave it.
    virtual void SetBackLeaves(bool leaves) { (void)leaves; }
    // Tells the player something they must know (the game cannot start, or
    // cannot save), where a player started from a launcher looks: a message
    // box over the window. Waits until it is read. Nothing without a screen.
    virtual void TellPlayer(const std::string& text) { (void)text; }
    virtual DrawCounts Counts() const { return {}; }
    // Makes the pictures of `view` (in `scene`) ready as if it were shown,
    // without drawing.
    virtual void Prepare(const Scene& scene, const Object& view) { (void)scene, (void)view; }
};

struct BackendOptions {
    std::string gameDir;                        // the folder Files() reads
    std::string fontFile = "font/MTLmr3m.ttf";  // relative to fontDir
    // Where fontFile is read from; empty: gameDir. A build that has not been
    // installed reads the subset of the font it made (see CMakeLists.txt).
    std::string fontDir;
    int width = 540;
    int height = 960;
    std::string title = "escape";
    // Textures kept, in bytes: this much at least, four and a half screens'
    // worth on a larger screen (a ring's walls and a close-up).
    size_t textureBudgetBytes = 8u << 20;
    // Rasterised pictures kept between runs (the user's cache folder, never
    // the save folder); empty: none.
    std::string cacheDir;
    // About how much that folder holds; trims drop the least recently used.
    // Packed, every screen of the game takes about 9 MB at 1080 x 1920 and 4 MB
    // at 540 x 960 (`make bench`): this keeps the whole game at the screen's
    // size and another or two (a window resized, a phone's display changed),
    // and bounds a desktop cache that resizing a window fills with sizes
    // never seen again.
    size_t cacheBudgetBytes = 32u << 20;
    // Where earlier versions kept them, inside the save folder: the files they
    // left there are removed at start.
    std::string oldCacheDir;
    // How the windowed backend draws: with SDL's accelerated renderer where
    // real graphics hardware backs it, in software otherwise (Auto), or as
    // forced. A GL that rasterises on the processor (llvmpipe and its kind)
    // counts as none: it costs tens of megabytes and a tenth of a second at
    // start-up to draw what the software renderer draws as fast.
    enum class Drawing { Auto, Gpu, Software };
    Drawing drawing = Drawing::Auto;
    // The window. Without a size of its own it opens where the player left it
    // (placeFile, beside the saves), or fitted to the display the first time;
    // placeFile empty: nothing is remembered.
    bool sizeGiven = false;
    bool fullscreen = false;
    std::string placeFile;
    // The window's icon, a picture relative to gameDir; empty: none.
    std::string iconFile;
    // The desktop's name for the program, its launcher entry's id: the
    // window's class on X11 and its app id on Wayland, so that a desktop
    // ties the window to its launcher. Empty: SDL's default (the program's
    // file name). A value already in SDL's own variables wins.
    std::string appId;
};

// What the platform provides beyond a backend, each from the backend's own
// files (engine/src/backend/): the core finds and reads nothing itself.
//
// The folder the program was started from ("" when unknown, as in a phone's
// package), for finding the game's data beside an installed binary.
std::string ProgramDir();

// Sends the engine's log lines through the platform's log (SDL's): a phone's
// system log, which its tools show; a terminal's stdout and stderr as before
// on a desktop and in a browser's console.
void UsePlatformLog();

// The reader of the game's data in `folder`: a folder on a desktop, the
// package's assets on a phone (where `folder` is inside the package).
std::unique_ptr<GameFiles> OpenGameData(const std::string& folder);

// The per-user folder where saves and screenshots go (created if missing),
// always an absolute path: on Linux $XDG_DATA_HOME/<organisation>/<app>, on
// a phone the app's internal storage. Empty when there is none; `why` then
// says why.
std::string PlatformDataDir(const std::string& organisation, const std::string& app, std::string& why);

// The per-user folder for what can be made again (not created here, never
// backed up as saves are), always an absolute path: on Linux
// $XDG_CACHE_HOME/<organisation>/<app>, or ~/.cache/... when that is unset,
// empty or relative; on a phone the app's cache folder. Empty when there is
// none; `why` then says why.
std::string PlatformCacheDir(const std::string& organisation, const std::string& app, std::string& why);

std::unique_ptr<Backend> MakeWindowedBackend(const BackendOptions& options, std::string& error);
std::unique_ptr<Backend> MakeHeadlessBackend(const BackendOptions& options, std::string& error);

}  // namespace engine
