// The two backends over SDL.
//
// Supported:            windowed                      headless
//   drawing             window renderer (GPU or sw)   software renderer into a surface
//   pixel size          window's drawable size        fixed at creation
//   taps                mouse (left) and touch,       injected by the host
//                       once each; no synthetic
//                       mouse events from touch
//   keys                Space; F11, Alt+Enter         injected by the host
//                       (fullscreen); back: Esc,
//                       a phone's Back, mouse X1
//   sound               SDL_mixer, opened lazily      recorded only
//   time                real clock                    the host's fixed step
//   quit                window close, app terminate   end of the script
//   lifecycle           going to the background or    -
//                       terminating saves at once
//                       (the runtime's quit step);
//                       a render reset or low memory
//                       drops the textures and redraws
//
// In a browser (the web build) the window is the page's canvas, drawn with
// WebGL at its pixel size; a page put out of sight goes to the background.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "backend/picture_read.h"
#include "backend/png_write.h"
#include "backend/raster_cache.h"
#include "backend/sdl_audio.h"
#include "backend/sdl_draw.h"
#include "backend/sdl_files.h"
#include "backend/window_place.h"
#include "engine/backend.h"
#include "engine/file_system.h"
#include "engine/log.h"

namespace engine {
namespace {

// Screenshots go into the data folder beside the saves, so they are made as
// private as the saves (0600) rather than as the umask leaves them; a FIFO
// under the name is refused instead of waited on.
bool SavePngFile(SDL_Surface* s, const std::string& path, std::string& error)
{
    struct stat info;
    const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600, info, error);
    if (fd < 0) return false;
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // Closed here, not by the encoder, so that an error at close is seen.
    std::string why;
    const bool saved = WriteScreenPng(s, f, why);
    const bool closed = std::fclose(f) == 0;
    if (!saved || !closed) {
        error = "cannot write " + path + ": " + (saved ? std::strerror(errno) : why);
        return false;
    }
    return true;
}

#ifndef __EMSCRIPTEN__
// The smallest window the game can be played in, 9:16. A page's canvas is
// the browser's to size.
constexpr struct {
    int w, h;
} kSmallestWindow{216, 384};
#endif

// Whether the machine may have graphics hardware to draw with. On Linux a
// GPU shows itself as a render node; without one, any GL is a software one,
// and asking for it would only load it. Elsewhere (a phone, another desktop
// system) the accelerated renderer is the hardware's.
bool MayHaveGraphicsHardware()
{
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

// Whether the renderer draws on the processor: SDL's software renderer, or a
// GL implemented in software (llvmpipe, softpipe, swrast), which `why` names.
bool DrawsInSoftware(SDL_Renderer* r, std::string& why)
{
    why.clear();
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return true;
    const std::string name = info.name ? info.name : "";
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    if (!text) return false;
    why = reinterpret_cast<const char*>(text);
    std::string lower = why;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
}

class SdlBackendBase : public Backend {
public:
    explicit SdlBackendBase(const BackendOptions& o)
        : files_(o.gameDir),
          fontFiles_(o.fontDir.empty() ? o.gameDir : o.fontDir),
          drawer_(files_, o.textureBudgetBytes, o.cacheDir, o.cacheBudgetBytes)
    {
        if (o.oldCacheDir.empty()) return;
        if (int n = RemoveOldPictureCache(o.oldCacheDir))
            log::Info("removed " + std::to_string(n) + " pictures an earlier version cached in " + o.oldCacheDir);
    }
    GameFiles& Files() override { return files_; }
    std::vector<std::string> TakeProblems() override { return drawer_.TakeProblems(); }
    bool FontHasGlyphs(const std::string& text, std::string* missing) override
    {
        return drawer_.HasGlyphs(text, missing);
    }
    double Now() const override
    {
        return double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
    }
    DrawCounts Counts() const override { return drawer_.Counts(); }

protected:
    PlatformFiles files_;  // before the drawer, which reads through it
    PlatformFiles fontFiles_;
    SdlDrawer drawer_;
    Uint64 start_ = SDL_GetPerformanceCounter();
};

class HeadlessBackend final : public SdlBackendBase {
public:
    explicit HeadlessBackend(const BackendOptions& o) : SdlBackendBase(o) {}
    ~HeadlessBackend() override
    {
        drawer_.ReleaseTextures();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Init(const BackendOptions& o, std::string& error)
    {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            error = std::string("cannot create the headless renderer: ") + SDL_GetError();
            return false;
        }
        return drawer_.LoadFont(fontFiles_, o.fontFile, error);
    }
    void PollInput(InputFrame&) override { drawer_.StoreFirstFrame(); }
    int PixelWidth() const override { return surface_->w; }
    int PixelHeight() const override { return surface_->h; }
    void Draw(const Scene& scene) override
    {
        drawer_.Draw(renderer_, scene, surface_->w, surface_->h, surface_);
        SDL_RenderPresent(renderer_);
    }
    void Prepare(const Scene&, const Object& view) override
    {
        drawer_.Prepare(renderer_, view, surface_->w, surface_->h);
    }
    bool SavePng(const std::string& path, std::string& error) override { return SavePngFile(surface_, path, error); }
    AudioDevice& Audio() override { return audio_; }
    void WaitUntil(double) override {}
    const std::vector<PlayRecord>& Plays() const override { return audio_.Plays(); }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RecordingAudio audio_;
};

class WindowedBackend final : public SdlBackendBase {
public:
    explicit WindowedBackend(const BackendOptions& o)
        : SdlBackendBase(o), audio_(files_), placeFile_(o.placeFile), title_(o.title)
    {
    }
    ~WindowedBackend() override
    {
        SDL_DelEventWatch(&WindowedBackend::Watch, this);
        if (window_) RememberPlace();
        drawer_.ReleaseTextures();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    bool Init(const BackendOptions& o, std::string& error)
    {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // A phone's Back key reaches the game as SDLK_AC_BACK instead of
        // closing the app.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        // The scene is a 9:16 portrait; a phone must not turn it on its side.
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
        const bool tryGpu = o.drawing == BackendOptions::Drawing::Gpu ||
                            (o.drawing == BackendOptions::Drawing::Auto && MayHaveGraphicsHardware());
        if (!tryGpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!o.appId.empty()) {
            SDL_setenv("SDL_VIDEO_X11_WMCLASS", o.appId.c_str(), 0);
            SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.appId.c_str(), 0);
        }
        // Without a display SDL falls back to drawing off-screen, and the
        // game would run with nothing to see, holding the save folder's lock:
        // with DISPLAY or WAYLAND_DISPLAY unset, or naming a server that does
        // not answer (a stale variable in a launcher's environment). Only a
        // driver asked for by name (the tests' dummy one) is meant.
        const std::string asked = SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "";
        std::string noDisplay = "no display: there is no screen to open the window on (";
        std::string servers;
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
            if (const char* v = SDL_getenv(name); v && *v)
                servers += std::string(servers.empty() ? "" : " or ") + name + "=" + v;
        noDisplay += servers.empty() ? "DISPLAY and WAYLAND_DISPLAY are unset" : "nothing answers at " + servers;
        noDisplay += "); use --headless for scripted play";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = asked.empty() ? noDisplay : std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && asked.find(driver) == std::string::npos) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            error = noDisplay;
            return false;
        }
        WindowPlace place = FirstPlace(o);
        windowed_ = place.rect;
        fullscreen_ = place.fullscreen;
        window_ = SDL_CreateWindow(
            o.title.c_str(), place.rect.x, place.rect.y, place.rect.w, place.rect.h,
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
#ifndef __EMSCRIPTEN__
        // Below a fifth of the reference screen the labels are too small to
        // read and the tap areas too small to hit: a window never gets
        // smaller (a remembered or asked-for size included).
        SDL_SetWindowMinimumSize(window_, kSmallestWindow.w, kSmallestWindow.h);
#endif
        if (!fullscreen_ && place.rect.x != int(SDL_WINDOWPOS_CENTERED)) Ask(place.rect);
        if (!o.iconFile.empty()) SetIcon(o.iconFile);
        std::string why;
        if (tryGpu) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ && o.drawing == BackendOptions::Drawing::Auto && DrawsInSoftware(renderer_, why)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            error = std::string("cannot draw into the window: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        log::Info(std::string("drawing with SDL's ") + (info.name ? info.name : "unnamed") + " renderer" +
                  (DrawsInSoftware(renderer_, why) && !why.empty() ? " (" + why + ")" : "") +
                  (!tryGpu && o.drawing == BackendOptions::Drawing::Auto ? ", no graphics hardware found" : ""));
        SDL_AddEventWatch(&WindowedBackend::Watch, this);
        return drawer_.LoadFont(fontFiles_, o.fontFile, error);
    }
    void OnLifecycle(std::function<void(Lifecycle)> handler) override { lifecycle_ = std::move(handler); }
    void PollInput(InputFrame& in) override
    {
        // Sound starts once the first picture is on screen; the pictures it
        // made are stored then too.
        if (last_) audio_.Begin();
        drawer_.StoreFirstFrame();
        SDL_Event e;
        auto next = [&] {
            if (!held_) return SDL_PollEvent(&e) == 1;
            e = *held_;
            held_.reset();
            return true;
        };
        while (next()) {
            switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: in.quit = true; break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_SPACE && !e.key.repeat) in.space = true;
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                      (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    SetFullscreen(!fullscreen_);
                    in.exposed = true;
                }
                if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat) {
#ifdef __ANDROID__
                    // At the title, Back is the system's again: it leaves the app.
                    if (e.key.keysym.sym == SDLK_AC_BACK && backLeaves_) {
                        SDL_AndroidBackButton();
                        break;
                    }
#endif
                    in.back = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // The mouse's back button is the back key, on its press.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_X1) {
                    if (e.type == SDL_MOUSEBUTTONDOWN) in.back = true;
                    break;
                }
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                in.pointer.push_back({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up,
                                      WindowToPixels(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                in.pointer.push_back({PointerEvent::Move, WindowToPixels(e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Only the first finger taps; a second finger on the glass is ignored.
                if (e.type == SDL_FINGERDOWN && finger_ != -1) break;
                if (e.type != SDL_FINGERDOWN && e.tfinger.fingerId != finger_) break;
                PointerEvent::Type t = e.type == SDL_FINGERDOWN ? PointerEvent::Down
                                       : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                                : PointerEvent::Move;
                finger_ = e.type == SDL_FINGERUP ? -1 : e.tfinger.fingerId;
                in.pointer.push_back({t, {e.tfinger.x * PixelWidth(), e.tfinger.y * PixelHeight()}});
                break;
            }
            // The textures died with the device's memory: draw them again.
            case SDL_RENDER_DEVICE_RESET:
            case SDL_RENDER_TARGETS_RESET:
            // A phone short of memory: every texture goes, and only the
            // screen's own come back, from the picture cache on disk rather
            // than rasterised again. Here, not in the event watch, which a
            // phone calls from another thread than the renderer's.
            case SDL_APP_LOWMEMORY:
                drawer_.ReleaseTextures();
                in.exposed = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    NoteWindowed();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    in.exposed = true;
                break;
            default: break;
            }
        }
        KeepAskedPlace();
    }
    int PixelWidth() const override
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return w;
    }
    int PixelHeight() const override
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return h;
    }
    void Draw(const Scene& scene) override
    {
        last_ = &scene;
        drawer_.Draw(renderer_, scene, PixelWidth(), PixelHeight(), SoftwareTarget());
        SDL_RenderPresent(renderer_);
    }
    void Prepare(const Scene&, const Object& view) override
    {
        drawer_.Prepare(renderer_, view, PixelWidth(), PixelHeight());
    }
    bool SavePng(const std::string& path, std::string& error) override
    {
        // The back buffer is undefined after presenting: draw again, read it.
        if (!last_) {
            error = "nothing drawn yet";
            return false;
        }
        int w = PixelWidth(), h = PixelHeight();
        drawer_.Draw(renderer_, *last_, w, h, SoftwareTarget());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
        if (!ok) error = "cannot write " + path + ": " + SDL_GetError();
        ok = ok && SavePngFile(s, path, error);
        if (s) SDL_FreeSurface(s);
        SDL_RenderPresent(renderer_);
        return ok;
    }
    AudioDevice& Audio() override { return audio_; }
    void TellPlayer(const std::string& text) override
    {
#ifndef __EMSCRIPTEN__
        // The page says its own; a driver with no screen has nobody to tell.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || !SDL_strcmp(driver, "dummy") || !SDL_strcmp(driver, "offscreen")) return;
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title_.c_str(), text.c_str(), window_) != 0)
            log::Info(std::string("cannot show a message box: ") + SDL_GetError());
#else
        (void)text;
#endif
    }
    void SetBackLeaves(bool leaves) override
    {
#ifdef __EMSCRIPTEN__
        // The page keeps a history entry for the back gesture only while the
        // game has a use for it (web/index.html).
        if (leaves != backLeaves_)
            EM_ASM(
                {
                    if (Module.escapeBackLeaves) Module.escapeBackLeaves(!!$0);
                },
                leaves);
#endif
        backLeaves_ = leaves;
    }
    // Any event ends the wait early; it is held for PollInput. An endless
    // wait (nothing due until the player acts) sleeps in the event queue.
    void WaitUntil(double t) override
    {
        double now = Now();
        if (t <= now || held_) return;
        double ms = std::ceil((t - now) * 1000);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, ms < 1e8 ? int(ms) : -1) == 1) held_ = e;
    }
    // Nothing is recorded here: a long session would only grow the list.
    const std::vector<PlayRecord>& Plays() const override
    {
        static const std::vector<PlayRecord> none;
        return none;
    }

private:
    // SDL calls the watch when the event is reported, not when the loop
    // polls it: a phone may stop the app before the loop gets there. A
    // finger on the glass when the app leaves will never be lifted for it.
    static int SDLCALL Watch(void* self, SDL_Event* e)
    {
        auto* b = static_cast<WindowedBackend*>(self);
        if (e->type == SDL_APP_WILLENTERBACKGROUND) {
            b->finger_ = -1;
            b->RememberPlace();
            if (b->lifecycle_) b->lifecycle_(Lifecycle::Background);
#ifdef __EMSCRIPTEN__
        } else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN) {
            // A page put out of sight (another tab, the phone's home screen)
            // gets no more frames and may be discarded without a word.
            b->finger_ = -1;
            if (b->lifecycle_) b->lifecycle_(Lifecycle::Background);
#endif
        } else if (e->type == SDL_APP_TERMINATING) {
            b->RememberPlace();
            if (b->lifecycle_) b->lifecycle_(Lifecycle::Terminating);
        }
        return 1;
    }
    // --size wins for this run, and is not remembered; otherwise the place
    // the player left the window, if it still lies on a display, or a fit.
    WindowPlace FirstPlace(const BackendOptions& o)
    {
        std::vector<ScreenRect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
        }
        WindowPlace place;
        if (o.sizeGiven) {
            placeFile_.clear();
            place.rect = {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), o.width, o.height};
        } else if (auto kept = placeFile_.empty() ? std::nullopt : LoadPlace(placeFile_, fs_);
                   kept && Reachable(kept->rect, displays)) {
            place = *kept;
        } else if (!displays.empty()) {
            place.rect = FitToDisplay(displays.front());
        } else {
            place.rect = {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), o.width, o.height};
        }
        if (o.fullscreen) place.fullscreen = true;
        return place;
    }
    // SDL measures a window's place by its inside, as the place file does,
    // but an X11 window manager puts the frame's corner where a new window
    // asks to open, and may do so again when a window leaves fullscreen
    // before SDL has learnt the frame's size. For a moment after asking,
    // a window framed at the asked place is moved there itself, once.
    void Ask(const ScreenRect& r)
    {
        asked_ = r;
        askedUntil_ = Now() + 2;
    }
    void KeepAskedPlace()
    {
        if (!asked_) return;
        if (fullscreen_ || Now() > askedUntil_) {
            asked_.reset();
            return;
        }
        int x = 0, y = 0, top = 0, left = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0 &&
            FramedAtAsked(*asked_, x, y, top, left)) {
            // SDL takes the new place at once and reports no move to it.
            SDL_SetWindowPosition(window_, asked_->x, asked_->y);
            asked_.reset();
            NoteWindowed();
        }
    }
    // Rasterised at start from the game's own picture; a missing icon is
    // no reason not to play.
    void SetIcon(const std::string& file)
    {
        std::string data, err;
        if (!ReadPicture(files_, file, 1u << 20, data, err)) return;
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
        SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 64, 64);
        SDL_RWclose(rw);
        if (!icon) return;
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    void SetFullscreen(bool on)
    {
        if (!on == !fullscreen_) return;
        if (on) NoteWindowed();
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
        fullscreen_ = on;
        // Without a window manager to put it back, the window would keep
        // the screen's size.
        if (!on) {
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            Ask(windowed_);
        }
        RememberPlace();
    }
    // The size and place to come back to: the window's own, never the
    // screen it fills when fullscreen or maximised. Resize events still
    // arriving from a fullscreen just left carry the screen's size: a window
    // as big as its display is not remembered either.
    void NoteWindowed()
    {
        if (fullscreen_ ||
            (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
            return;
        ScreenRect now;
        SDL_GetWindowPosition(window_, &now.x, &now.y);
        SDL_GetWindowSize(window_, &now.w, &now.h);
        SDL_Rect display;
        int index = SDL_GetWindowDisplayIndex(window_);
        if (index >= 0 && SDL_GetDisplayBounds(index, &display) == 0 && now.w >= display.w && now.h >= display.h)
            return;
        windowed_ = now;
    }
    void RememberPlace()
    {
        if (placeFile_.empty()) return;
        NoteWindowed();
        SavePlace(placeFile_, {windowed_, fullscreen_}, fs_);
    }
    // SDL's software renderer draws into the window's surface, which the
    // drawer may then write too.
    SDL_Surface* SoftwareTarget()
    {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return nullptr;
        return SDL_GetWindowSurface(window_);
    }
    Vec2 WindowToPixels(int x, int y) const
    {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        return {x * float(PixelWidth()) / ww, y * float(PixelHeight()) / wh};
    }
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    MixerAudio audio_;
    const Scene* last_ = nullptr;
    std::optional<SDL_Event> held_;  // taken from the queue by WaitUntil
    SDL_FingerID finger_ = -1;
    std::function<void(Lifecycle)> lifecycle_;
    std::string placeFile_;
    std::string title_;
    RealFileSystem fs_;
    ScreenRect windowed_;
    bool fullscreen_ = false;
    bool backLeaves_ = false;
    std::optional<ScreenRect> asked_;
    double askedUntil_ = 0;
};

}  // namespace

std::string ProgramDir()
{
    char* p = SDL_GetBasePath();
    if (!p) return {};
    std::string s = p;
    SDL_free(p);
    return s;
}

std::unique_ptr<Backend> MakeHeadlessBackend(const BackendOptions& options, std::string& error)
{
    auto b = std::make_unique<HeadlessBackend>(options);
    if (!b->Init(options, error)) return nullptr;
    return b;
}

std::unique_ptr<Backend> MakeWindowedBackend(const BackendOptions& options, std::string& error)
{
    auto b = std::make_unique<WindowedBackend>(options);
    if (!b->Init(options, error)) return nullptr;
    return b;
}

}  // namespace engine
