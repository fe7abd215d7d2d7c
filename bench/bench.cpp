// The speed and memory figures players get, each printed next to its aim:
//   first     process start (fork/exec) to the first frame presented, the
//             built `escape` as a child: headless and windowed, first start
//             (empty raster cache) and later starts
//   load      scene load (Runtime::Start: load, creation and start phases)
//   frames    one headless frame turning to another wall, and a still one,
//             at the screen sizes phones have, beside one opaque full-screen
//             copy at the same size; the picture-cache reads per turn once
//             every wall of the ring has been seen
//   fade      one frame of the title's white veil lifting, its advert shown,
//             at the same sizes and beside the same copy
//   stretch   tests/scripts/first_stretch.play headless, with and without
//             --shots
//   cpu       the windowed game's CPU on a still screen over 10 s, every
//             thread (the sound mixer's too)
//   memory    the windowed game's peak memory (max RSS) playing the whole
//             walkthrough, every room and close-up, at four sizes
//   store     a save-store flush beside a bare write of the same size
//   cache     the picture cache: its size on disk after the windowed game
//             has shown every screen, at two sizes, and a cached full-screen
//             picture's load against rasterising it
//   loader    the scene loader refusing a duplicate name among 20,000
//             siblings
// `escape_bench [SECTION...]` runs the sections named, all by default.
// Windowed figures need a display: without DISPLAY the bench runs itself
// again under xvfb-run when there is one, and otherwise says what it skipped.
// Figures never fail the run: the exit status is non-zero only when
// something could not be run at all. Run with `make bench`.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/raster_cache.h"
#include "backend/sdl_files.h"
#include "core/loader.h"
#include "engine/ads.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "registry.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Nearest-rank percentile; p = 50 is the median.
double Percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t rank = size_t(std::ceil(p / 100.0 * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}
double Median(const std::vector<double>& v) { return Percentile(v, 50); }
double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void Figure(const std::string& what, double value, const char* unit, const char* aim)
{
    std::printf("%-52s %9.2f %-3s  (%s)\n", what.c_str(), value, unit, aim);
    std::fflush(stdout);
}
void Note(const std::string& text)
{
    std::printf("    %s\n", text.c_str());
    std::fflush(stdout);
}

bool HasDisplay()
{
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// A fresh folder under the system's temp folder, removed afterwards.
struct TempDir {
    std::string path;
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "escape-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The game as a child process. Its stdout comes through a pipe, read as it
// arrives, so the moment a line appears is known; the clock starts just
// before fork, so every figure includes exec and dynamic linking.
class Child {
public:
    explicit Child(const std::vector<std::string>& args, const char* program = ESCAPE_BINARY)
    {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        start_ = Clock::now();
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);  // ALSA's and the game's complaints are not figures
            execv(program, argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Child()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    pid_t Pid() const { return pid_; }
    // Reads output until a line starting with `prefix` has come (returns
    // the milliseconds from fork to its arrival) or the output ends (-1).
    double WaitForLine(const std::string& prefix)
    {
        for (;;) {
            size_t at = 0;
            while (at < text_.size()) {
                size_t end = text_.find('\n', at);
                if (end == std::string::npos) break;
                if (text_.compare(at, prefix.size(), prefix) == 0 && seen_.insert(at).second) return arrival_;
                at = end + 1;
            }
            if (!ReadSome(-1)) return -1;
        }
    }
    // Reads everything up to the end, then reaps the child.
    void Finish(bool mustSucceed = true)
    {
        while (ReadSome(-1)) {
        }
        int status = 0;
        rusage usage{};
        if (wait4(pid_, &status, 0, &usage) != pid_) throw std::runtime_error("wait4 failed");
        pid_ = -1;
        wallMs = MsSince(start_);
        maxRssKb = usage.ru_maxrss;  // kilobytes on Linux
        if (mustSucceed && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
            throw std::runtime_error("escape failed (status " + std::to_string(status) + "): " + text_);
    }
    // Asks the game to close as a window manager would (SDL turns SIGTERM
    // into a quit event), then reaps it.
    void Stop()
    {
        kill(pid_, SIGTERM);
        Finish(false);
    }
    double wallMs = 0;
    long maxRssKb = 0;

private:
    bool ReadSome(int timeoutMs)
    {
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[4096];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return false;
        arrival_ = MsSince(start_);
        text_.append(buf, size_t(n));
        return true;
    }
    pid_t pid_ = -1;
    int out_ = -1;
    Clock::time_point start_;
    std::string text_;
    std::set<size_t> seen_;
    double arrival_ = 0;
};

// A window cannot appear before the display lets it: the windowed aims are
// set against that floor, "aim: <= 3x the bare window's 52 ms; 2.1x".
std::string TimesTheFloor(double times, double floorMs, double ms)
{
    char text[96];
    std::snprintf(text, sizeof text, "aim: <= %gx the bare window's %.0f ms; %.1fx", times, floorMs, ms / floorMs);
    return text;
}

// The first start after installing rasterises the title's pictures; later
// starts read them back from the picture cache. "first start" uses a new
// data and cache folder each run, "later starts" one shared pair whose cache
// a first run filled.
// floorMs: the bare window's first frame, which the windowed aims are set
// against (0: headless, whose aim is 50 ms).
void FirstFrame(bool windowed, const char* size, int runs, double floorMs = 0)
{
    std::string kind = std::string(windowed ? "windowed " : "headless ") + size;
    TempDir shared;
    for (bool warm : {false, true}) {
        std::vector<double> first, second, wall;
        for (int i = 0; i < runs + (warm ? 1 : 0); ++i) {
            TempDir fresh;
            const std::string& dir = warm ? shared.path : fresh.path;
            std::vector<std::string> args{"--frames",    "2",           "--timing",       "--size",
                                          size,          "--ads",       "none",           "--data-dir",
                                          dir + "/save", "--cache-dir", dir + "/pictures"};
            if (!windowed) args.insert(args.begin(), "--headless");
            Child child(args);
            double a = child.WaitForLine("first frame drawn");
            double b = child.WaitForLine("second frame drawn");
            child.Finish();
            if (a < 0 || b < 0) throw std::runtime_error("escape --timing printed no frame lines");
            if (warm && i == 0) continue;  // fills the shared cache
            first.push_back(a);
            second.push_back(b);
            wall.push_back(child.wallMs);
        }
        std::string when = warm ? "later starts" : "first start";
        const std::string aim = floorMs > 0 ? TimesTheFloor(warm ? 1.5 : 3, floorMs, Median(first)) : "aim: < 50 ms";
        Figure("first frame, " + kind + ", " + when + " median", Median(first), "ms", aim.c_str());
        Figure("first frame, " + kind + ", " + when + " max", Max(first), "ms", "no aim");
        Figure("second frame, " + kind + ", " + when + " median", Median(second), "ms",
               windowed ? "no aim; paced 50 ms after the first" : "no aim");
    }
}

// What no game can beat on this machine and display: this program, which
// links the same libraries, opening a window of the same size, clearing it
// and presenting once (the --bare-window mode in main).
double BareWindowFloor(const char* self, const char* size, int runs)
{
    std::vector<double> first;
    for (int i = 0; i < runs; ++i) {
        Child child({"--bare-window", size}, self);
        double a = child.WaitForLine("first frame drawn");
        child.Finish();
        if (a < 0) throw std::runtime_error("the bare window drew nothing");
        first.push_back(a);
    }
    Figure(std::string("bare SDL window, ") + size + ", cleared and presented, median", Median(first), "ms",
           "the floor: no SDL game on this display starts sooner");
    return Median(first);
}

int BareWindow(const char* size)
{
    int w = 0, h = 0;
    if (std::sscanf(size, "%dx%d", &w, &h) != 2) return 2;
    // As the game's software window: without the hint SDL's window surface
    // loads OpenGL, which costs a display like this one tens of
    // milliseconds and megabytes the game never spends.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("first frame drawn\n");
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

std::unique_ptr<engine::Backend> Headless(int w, int h, const std::string& cacheDir = {})
{
    engine::BackendOptions bo;
    bo.gameDir = ESCAPE_DATA_DIR;
    bo.cacheDir = cacheDir;
    bo.fontDir = ESCAPE_FONT_DIR;
    bo.width = w;
    bo.height = h;
    std::string error;
    auto backend = engine::MakeHeadlessBackend(bo, error);
    if (!backend) throw std::runtime_error("headless backend: " + error);
    return backend;
}

// One started game on a headless backend, with its own save and picture
// cache folders and the stand-in adverts filling, as a player has them.
struct Game {
    TempDir data;
    engine::Registry registry;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::StandInAds> ads = engine::MakeStandInAds(engine::StandInMode::Fill);
    std::unique_ptr<engine::Runtime> runtime;

    Game(int w, int h) : backend(Headless(w, h, data.path + "/pictures"))
    {
        RegisterControllers(registry);
        store = std::make_unique<engine::Store>(data.path);
        engine::RuntimeOptions ro;
        ro.dataDir = data.path;
        runtime = std::make_unique<engine::Runtime>(ro, registry, *store, *backend, ads.get());
        std::string error;
        if (!runtime->Start(error)) throw std::runtime_error("scene start: " + error);
        Frames(1);
    }
    ~Game() { runtime->Quit(); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 20);
    }
};

// The sizes phones and windows have: a window a little off 9:16, the common
// phone, 1440-wide phones of two shapes, and a 4K portrait.
const std::pair<int, int> kScreens[] = {{1000, 1778}, {1080, 1920}, {1440, 2560}, {1440, 3200}, {2160, 3840}};

std::string SizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// One opaque full-screen texture copied into a software renderer's target of
// the same size: the least a frame that changes the whole screen can cost,
// the yardstick for frames that do (measured once per size). Each copy is
// from a texture not touched since the others were copied, 128 MiB of them
// or more, as a wall's texture is when the player turns to it: a copy from a
// texture still in the processor's cache would be a yardstick no phone meets.
double OpaqueCopy(int w, int h)
{
    static std::map<std::pair<int, int>, double> measured;
    if (auto it = measured.find({w, h}); it != measured.end()) return it->second;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!r) throw std::runtime_error(std::string("opaque copy: ") + SDL_GetError());
    const size_t bytes = size_t(w) * size_t(h) * 4;
    const size_t count = std::max<size_t>(4, ((size_t(128) << 20) + bytes - 1) / bytes);
    std::vector<SDL_Texture*> textures;
    std::vector<Uint32> pixels(size_t(w) * size_t(h), 0xFF4080C0);
    for (size_t i = 0; i < count; ++i) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t || SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4) != 0)
            throw std::runtime_error(std::string("opaque copy: ") + SDL_GetError());
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        textures.push_back(t);
    }
    std::vector<double> ms;
    for (size_t i = 0; i < 10 * count; ++i) {
        Clock::time_point at = Clock::now();
        SDL_RenderCopy(r, textures[i % count], nullptr, nullptr);
        SDL_RenderFlush(r);
        ms.push_back(MsSince(at));
    }
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    const double copy = Median(ms);
    Figure("one opaque full-screen copy, " + SizeName(w, h) + " median", copy, "ms", "the yardstick below");
    return measured[{w, h}] = copy;
}

// "aim: <= 2.5x the copy (now 1.9x)"
std::string WithinCopies(double ms, double copyMs)
{
    char text[80];
    std::snprintf(text, sizeof text, "aim: <= 2.5x the copy; %.1fx", ms / copyMs);
    return text;
}

void SceneLoad(int runs)
{
    engine::Registry registry;
    RegisterControllers(registry);
    auto backend = Headless(540, 960);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        TempDir data;
        engine::Store store(data.path);
        engine::RuntimeOptions ro;
        ro.dataDir = data.path;
        engine::Runtime runtime(ro, registry, store, *backend);
        std::string error;
        Clock::time_point t = Clock::now();
        if (!runtime.Start(error)) throw std::runtime_error("scene start: " + error);
        ms.push_back(MsSince(t));
    }
    Figure("scene load (Runtime::Start) median", Median(ms), "ms", "no aim; part of the first frame");
}

void FrameTimes(int w, int h, int frames)
{
    const double copy = OpaqueCopy(w, h);
    Game game(w, h);
    game.Frames(110);  // let the title's veil finish lifting
    // The title's advert comes up after the veil: closed as a player closes
    // it, once its countdown lets them.
    for (int i = 0; i < 200 && !game.runtime->CanTap("Title/Continue").ok; ++i) {
        if (game.runtime->CanTap("Adverts/Card/Frame/Close").ok) game.runtime->TapObject("Adverts/Card/Frame/Close");
        game.Frames(1);
    }
    if (engine::TapResult r = game.runtime->TapObject("Title/Continue"); !r.ok)
        throw std::runtime_error("cannot tap Title/Continue: " + r.why);
    game.Frames(4);  // still: the walls either side are made ready
    // The first turn to a wall beside the first: made ready, not rasterised.
    if (!game.runtime->TapObject("Play/UI/RightButton").ok) throw std::runtime_error("cannot tap RightButton");
    const engine::DrawCounts beforeFirst = game.backend->Counts();
    Clock::time_point firstAt = Clock::now();
    game.runtime->Frame(1.0 / 20);
    const double firstTurn = MsSince(firstAt);
    const engine::DrawCounts afterFirst = game.backend->Counts();
    game.Frames(4);
    // Every wall once, so the frames below time drawing, not rasterising.
    for (int i = 0; i < 4; ++i) {
        if (!game.runtime->TapObject("Play/UI/RightButton").ok) throw std::runtime_error("cannot tap RightButton");
        game.Frames(1);
    }
    std::vector<double> redraw, still;
    uint64_t draws = game.runtime->DrawCount();
    const engine::DrawCounts before = game.backend->Counts();
    for (int i = 0; i < frames; ++i) {
        // Turning to the next wall changes what is on screen every frame.
        if (!game.runtime->TapObject("Play/UI/RightButton").ok) throw std::runtime_error("cannot tap RightButton");
        Clock::time_point t = Clock::now();
        game.runtime->Frame(1.0 / 20);
        redraw.push_back(MsSince(t));
    }
    const engine::DrawCounts after = game.backend->Counts();
    uint64_t redrawn = game.runtime->DrawCount() - draws;
    draws = game.runtime->DrawCount();
    for (int i = 0; i < frames; ++i) {
        Clock::time_point t = Clock::now();
        game.runtime->Frame(1.0 / 20);
        still.push_back(MsSince(t) * 1000);
    }
    uint64_t stillDrawn = game.runtime->DrawCount() - draws;
    const std::string size = SizeName(w, h);
    Figure("frame turning to another wall, " + size + " median", Median(redraw), "ms",
           WithinCopies(Median(redraw), copy).c_str());
    Figure("first turn to a wall beside the first, " + size, firstTurn, "ms", WithinCopies(firstTurn, copy).c_str());
    if (afterFirst.rasterised + afterFirst.cacheReads != beforeFirst.rasterised + beforeFirst.cacheReads)
        Note("that wall was not ready: it was made during the turn");
    Figure("  picture-cache reads per turn, the ring seen", double(after.cacheReads - before.cacheReads) / frames, "",
           "aim: 0");
    Figure("frame, still screen, " + size + " median", Median(still), "us", "no aim; should draw nothing");
    if (redrawn != uint64_t(frames) || stillDrawn != 0)
        Note("drew " + std::to_string(redrawn) + " of " + std::to_string(frames) + " changing frames and " +
             std::to_string(stillDrawn) + " of " + std::to_string(frames) + " still ones");
}

// The title's white veil lifting: a translucent full-screen fill over the
// title and its advert, redrawn every frame for five seconds.
void FadeFrame(int w, int h)
{
    const double copy = OpaqueCopy(w, h);
    Game game(w, h);
    game.Frames(12);  // the title's pictures rasterised under the veil's first steps; the advert filled
    std::vector<double> ms;
    uint64_t draws = game.runtime->DrawCount();
    for (int i = 0; i < 60; ++i) {
        Clock::time_point t = Clock::now();
        game.runtime->Frame(1.0 / 20);
        ms.push_back(MsSince(t));
    }
    const std::string size = SizeName(w, h);
    Figure("fade frame, " + size + " median", Median(ms), "ms", WithinCopies(Median(ms), copy).c_str());
    Figure("fade frame, " + size + " max", Max(ms), "ms", "aim: < 50 ms");
    if (game.runtime->DrawCount() - draws != 60) Note("the veil's frames were not all drawn");
}

void FirstStretch()
{
    const std::string script = std::string(ESCAPE_SOURCE_DIR) + "/tests/scripts/first_stretch.play";
    for (bool shots : {true, false}) {
        std::vector<double> ms;
        for (int i = 0; i < 3; ++i) {
            TempDir work;
            std::vector<std::string> args{
                "--headless",           "--play", script, "--data-dir", work.path + "/save", "--cache-dir",
                work.path + "/pictures"};
            if (shots) args.insert(args.end(), {"--shots", work.path + "/shots"});
            Child child(args);
            child.Finish();
            ms.push_back(child.wallMs / 1000);
        }
        Figure(std::string("first_stretch.play headless, ") + (shots ? "with --shots" : "no --shots") + " median",
               Median(ms), "s", shots ? "aim: well under 5 s" : "aim: < 0.2 s");
    }
}

// CPU time of every thread of the process so far, in seconds (threads that
// have ended are no longer listed, and a still game starts none).
double ProcessCpuSeconds(pid_t pid)
{
    double total = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns) total += double(ns) / 1e9;
    }
    return total;
}

int ThreadCount(pid_t pid)
{
    std::error_code ec;
    int n = 0;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec); it != fs::directory_iterator();
         ++it)
        ++n;
    return n;
}

// Without a sound card the mixer cannot open and its thread never runs;
// SDL's dummy device mixes as a real one would, into nothing.
std::string AudioDriver()
{
    const char* d = std::getenv("SDL_AUDIODRIVER");
    return d && *d ? d : "dummy";
}

void StillCpu(double seconds)
{
    TempDir data;
    setenv("SDL_AUDIODRIVER", AudioDriver().c_str(), 1);
    Child child(
        {"--size", "540x960", "--data-dir", data.path + "/save", "--cache-dir", data.path + "/pictures", "--timing"});
    if (child.WaitForLine("first frame drawn") < 0) throw std::runtime_error("the windowed game drew nothing");
    // The title's veil lifts in five seconds; the adverts' stand-in answers
    // its loads within two.
    std::this_thread::sleep_for(std::chrono::seconds(7));
    double cpu = ProcessCpuSeconds(child.Pid());
    Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double used = ProcessCpuSeconds(child.Pid()) - cpu;
    double wall = MsSince(start) / 1000;
    int threads = ThreadCount(child.Pid());
    child.Stop();
    Figure("CPU on a still screen, windowed, 10 s, all threads", 100 * used / wall, "%", "aim: < 0.2 % of a core");
    // Most of what is left is the mixer keeping the music going in blocks
    // short enough that a tap's click is not heard late.
    Note(std::to_string(threads) + " threads; sound through SDL's " + AudioDriver() + " audio driver");
}

struct FolderSize {
    size_t files = 0;
    uintmax_t bytes = 0, onDisk = 0;  // apparent, and in allocated blocks
    uintmax_t unpacked = 0;           // picture-cache entries: their pixels
};

FolderSize SizeOf(const std::string& dir)
{
    FolderSize size;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        struct stat st;
        if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        ++size.files;
        size.bytes += uintmax_t(st.st_size);
        size.onDisk += uintmax_t(st.st_blocks) * 512;
        // An entry's stored part, w x h at bytes 28 and 32 of its header.
        unsigned char head[40] = {};
        std::ifstream(e.path(), std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
        auto at = [&](int i) {
            return uintmax_t(head[i]) | uintmax_t(head[i + 1]) << 8 | uintmax_t(head[i + 2]) << 16;
        };
        size.unpacked += at(28) * at(32) * 4;
    }
    return size;
}

// The windowed game playing the whole walkthrough, every room, close-up and
// lock, as a player would see them (a window draws every frame that
// changes; no screen captures, which no player takes), from a first start:
// its peak memory and the picture cache it leaves. Played once per size,
// for both sections that want it.
struct Walk {
    double peakMiB = 0;
    FolderSize cache;
};
const Walk& Walkthrough(const std::string& size)
{
    static std::map<std::string, Walk> played;
    if (auto it = played.find(size); it != played.end()) return it->second;
    TempDir data;
    setenv("SDL_AUDIODRIVER", AudioDriver().c_str(), 1);  // the sounds loaded, as a player has them
    const std::string script = std::string(ESCAPE_SOURCE_DIR) + "/tests/scripts/walkthrough.play";
    Child child({"--play", script, "--size", size, "--ads", "none", "--data-dir", data.path + "/save", "--cache-dir",
                 data.path + "/pictures"});
    child.Finish();
    return played[size] = Walk{child.maxRssKb / 1024.0, SizeOf(data.path + "/pictures")};
}

void PeakMemory(const std::string& size, double aimMiB)
{
    const std::string aim = "aim: <= " + std::to_string(int(aimMiB)) + " MiB";
    Figure("peak memory, windowed " + size + ", whole walkthrough", Walkthrough(size).peakMiB, "MiB", aim.c_str());
}

// The picture cache the windowed walkthrough leaves, in MB of 10^6 bytes
// on disk (the aim's unit).
void CacheSize(const std::string& size, const char* aim)
{
    const FolderSize& s = Walkthrough(size).cache;
    Figure("picture cache after every screen, windowed " + size, double(s.onDisk) / 1e6, "MB", aim);
    Note(std::to_string(s.files) + " entries, " + std::to_string(s.bytes >> 10) + " KiB; their pixels unpacked " +
         std::to_string(s.unpacked >> 20) + " MiB");
}

// A full-screen picture, the title's backdrop at 1080 x 1920: rasterised from
// its SVG, against read back from the cache and uploaded into a texture.
void CachedPictureLoad(int runs)
{
    const int w = 1080, h = 1920;
    const std::string file = std::string(ESCAPE_DATA_DIR) + "/pictures/title/background.svg";
    std::ifstream in(file, std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (svg.empty()) throw std::runtime_error("cannot read " + file);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!r) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());

    std::vector<double> rasterise, load, unpack;
    SDL_Surface* picture = nullptr;
    for (int i = 0; i < runs; ++i) {
        if (picture) SDL_FreeSurface(picture);
        Clock::time_point t = Clock::now();
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        picture = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (!picture || picture->pitch != picture->w * 4) throw std::runtime_error("cannot rasterise " + file);
        SDL_Texture* tex = SDL_CreateTextureFromSurface(r, picture);
        rasterise.push_back(MsSince(t));
        SDL_DestroyTexture(tex);
    }
    TempDir dir;
    engine::RasterCache cache(dir.path, 32u << 20);
    const std::string key = "bench " + file;
    const engine::PictureGeometry g{picture->w, picture->h, 0, 0, picture->w, picture->h};
    cache.Store(key, g, {static_cast<const uint8_t*>(picture->pixels), size_t(picture->pitch) * size_t(picture->h)});
    SDL_FreeSurface(picture);
    for (int i = 0; i < runs; ++i) {
        Clock::time_point t = Clock::now();
        std::optional<engine::DecodedEntry> e = cache.Load(key);
        if (!e) throw std::runtime_error("the cached picture does not read back");
        unpack.push_back(MsSince(t));
        SDL_Texture* tex =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, e->geometry.w, e->geometry.h);
        if (!tex || SDL_UpdateTexture(tex, nullptr, e->pixels.get(), e->geometry.w * 4) != 0)
            throw std::runtime_error(std::string("texture upload: ") + SDL_GetError());
        e.reset();
        load.push_back(MsSince(t));
        SDL_DestroyTexture(tex);
    }
    const uintmax_t entry = SizeOf(dir.path).bytes;
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    Figure("full-screen picture 1080x1920, rasterised median", Median(rasterise), "ms", "no aim; into a texture");
    Figure("full-screen picture 1080x1920, from cache median", Median(load), "ms", "aim: a small part of rasterising");
    Figure("  of which reading and unpacking", Median(unpack), "ms", "no aim; the rest is the texture");
    Note("its entry: " + std::to_string(entry >> 10) + " KiB, of " + std::to_string(size_t(w) * h * 4 >> 10) +
         " KiB of pixels");
}

// The same durable-write steps without the store's bookkeeping (no folder
// fsync, no checksum), so the difference is the store's own cost.
double BareWrite(const std::string& dir, const std::string& buffer)
{
    std::string tmp = dir + "/bare.tmp", final = dir + "/bare.save";
    Clock::time_point t = Clock::now();
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("open " + tmp + " failed");
    if (write(fd, buffer.data(), buffer.size()) != ssize_t(buffer.size())) throw std::runtime_error("write failed");
    if (fsync(fd) != 0) throw std::runtime_error("fsync failed");
    close(fd);
    if (rename(tmp.c_str(), final.c_str()) != 0) throw std::runtime_error("rename failed");
    return MsSince(t);
}

void StoreFlush(int count)
{
    // The game's 22 keys: sixteen items, the sphinx tablet, the four
    // room-state flags and the title's reset flag.
    const char* keys[] = {"KnifeSave",    "BioSave",      "DriverSave",   "EmojiSave",      "LighterSave",
                          "KeyRedSave",   "KeyBlueSave",  "HummerSave",   "AngoSave",       "ICcardSave",
                          "Earring1Save", "Earring2Save", "MukiHintSave", "CrossPaperSave", "CrossArrowSave",
                          "CatSave",      "SfiSave",      "IsGet",        "IsCut",          "LeftEar",
                          "RightEar",     "ResetFlag"};
    TempDir dir;
    engine::Store store(dir.path + "/save");
    for (const char* k : keys) store.SetInt(k, 1);
    if (!store.Flush()) throw std::runtime_error("first flush failed");
    std::vector<double> flush, bare;
    for (int i = 0; i < count; ++i) {
        store.SetInt(keys[i % 22], 2 + i);  // a flush with nothing changed writes nothing
        Clock::time_point t = Clock::now();
        if (!store.Flush()) throw std::runtime_error("flush failed");
        flush.push_back(MsSince(t));
    }
    uintmax_t bytes = 0;
    for (const char* name : {"progress.0.save", "progress.1.save"}) {
        std::error_code ec;
        uintmax_t size = fs::file_size(dir.path + "/save/" + name, ec);
        if (!ec) bytes = std::max(bytes, size);
    }
    if (bytes == 0) throw std::runtime_error("no save file after flushing");
    std::string buffer(bytes, 'x');
    for (int i = 0; i < count; ++i) bare.push_back(BareWrite(dir.path, buffer));
    std::string size = " (" + std::to_string(bytes) + " B)";
    Figure("store flush, one key changed" + size + " median", Median(flush), "ms", "no aim; vs bare write below");
    Figure("store flush, one key changed p95", Percentile(flush, 95), "ms", "no aim");
    Figure("bare open+write+fsync+close+rename median", Median(bare), "ms", "for comparison");
    Figure("bare open+write+fsync+close+rename p95", Percentile(bare, 95), "ms", "for comparison");
}

// A part of 20,000 siblings whose last one repeats the first one's name: a
// scan of the siblings for each new one made this take over half a second.
void ManySiblings(int runs)
{
    TempDir game;
    std::string part = "{ \"objects\": [\n";
    for (int i = 0; i < 19999; ++i) part += "  { \"name\": \"N" + std::to_string(i) + "\" },\n";
    part += "  { \"name\": \"N0\" }\n] }\n";
    std::ofstream(game.path + "/part.json") << part;
    std::ofstream(game.path + "/scene.json") << R"({ "files": ["part.json"] })";
    engine::SdlFolderFiles files(game.path);
    engine::Registry registry;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        engine::LoadedScene loaded;
        std::string error;
        Clock::time_point t = Clock::now();
        const bool ok = engine::LoadScene(files, "scene.json", registry, nullptr, nullptr, loaded, error);
        ms.push_back(MsSince(t));
        if (ok || error.find("'N0' is already a child") == std::string::npos)
            throw std::runtime_error("20,000 siblings: the duplicate was not refused: " + error);
    }
    Figure("refusing a duplicate among 20,000 siblings", Median(ms), "ms", "aim: < 100 ms");
}

bool OnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0) return BareWindow(argv[2]);
    const std::vector<std::string> all{"first", "load",   "frames", "fade",  "stretch",
                                       "cpu",   "memory", "store",  "cache", "loader"};
    std::set<std::string> chosen;
    for (int i = 1; i < argc; ++i) {
        if (std::find(all.begin(), all.end(), argv[i]) == all.end()) {
            std::fprintf(stderr,
                         "escape_bench: unknown section '%s' (sections: first load frames fade stretch cpu "
                         "memory store cache loader)\n",
                         argv[i]);
            return 2;
        }
        chosen.insert(argv[i]);
    }
    if (chosen.empty()) chosen.insert(all.begin(), all.end());
    auto wants = [&](const char* s) { return chosen.count(s) > 0; };
    const bool needsWindow = wants("first") || wants("cpu") || wants("memory") || wants("cache");
    // The windowed figures want a display: a virtual one will do.
    if (needsWindow && !HasDisplay() && !std::getenv("ESCAPE_BENCH_UNDER_XVFB") && OnPath("xvfb-run")) {
        setenv("ESCAPE_BENCH_UNDER_XVFB", "1", 1);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 2200x3900x24 -nolisten tcp"), argv[0]};
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        std::fflush(stdout);
        execvp("xvfb-run", args.data());
    }
    const bool display = HasDisplay();
    if (std::getenv("ESCAPE_BENCH_UNDER_XVFB")) Note("windowed figures under xvfb-run (no display of its own)");
    engine::log::SetEcho(false);
    try {
        if (wants("first")) {
            FirstFrame(false, "540x960", 10);
            if (display) {
                for (const char* size : {"540x960", "1080x1920"}) {
                    double floorMs = BareWindowFloor(argv[0], size, 10);
                    FirstFrame(true, size, 10, floorMs);
                }
            } else {
                Note("windowed first frame skipped: no display, and no xvfb-run to make one");
            }
        }
        if (wants("load")) SceneLoad(20);
        if (wants("frames"))
            for (auto [w, h] : kScreens) FrameTimes(w, h, 40);
        if (wants("fade"))
            for (auto [w, h] : kScreens) FadeFrame(w, h);
        if (wants("stretch")) FirstStretch();
        if (wants("cpu")) {
            if (display)
                StillCpu(10);
            else
                Note("still-screen CPU skipped: no display, and no xvfb-run to make one");
        }
        if (wants("memory")) {
            if (display) {
                PeakMemory("540x960", 48);
                PeakMemory("1080x1920", 80);
                PeakMemory("1440x2560", 110);
                PeakMemory("2160x3840", 220);
            } else {
                Note("peak memory skipped: no display, and no xvfb-run to make one");
            }
        }
        if (wants("store")) StoreFlush(200);
        if (wants("cache")) {
            CachedPictureLoad(15);
            if (display) {
                CacheSize("540x960", "no aim; below the 1080x1920 figure");
                CacheSize("1080x1920", "aim: <= 10 MB");
            } else {
                Note("picture cache size skipped: no display, and no xvfb-run to make one");
            }
        }
        if (wants("loader")) ManySiblings(5);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "escape_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
