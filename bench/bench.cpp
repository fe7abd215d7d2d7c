// The speed and memory figures we track, each printed next to its aim:
//   1. process start to the first drawn frame (the built `escape`, as a child)
//   2. scene load (Runtime::Start: load, creation and start phases)
//   3. one headless frame, redrawn and still, at two screen sizes
//   4. CPU used over 10 s of a still screen paced at the game's frame rate
//   5. peak memory of the game as a child process (ru_maxrss via wait4)
//   6. a save-store flush beside a bare write of the same size
//   7. the picture cache: its size on disk after every screen of the game at
//      two sizes, and a cached full-screen picture's load against
//      rasterising it
//   8. the scene loader refusing a duplicate name among 20,000 siblings
// Figures never fail the run: the exit status is non-zero only when
// something could not be run at all. Run with `make bench` (or
// build/escape_bench after building the escape_bench target).
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/raster_cache.h"
#include "backend/sdl_files.h"
#include "core/loader.h"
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

void Figure(const char* what, double value, const char* unit, const char* aim)
{
    std::printf("%-44s %9.2f %-3s  (%s)\n", what, value, unit, aim);
    std::fflush(stdout);
}
void Note(const std::string& text) { std::printf("    %s\n", text.c_str()); }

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

struct ChildRun {
    std::string out;  // what it printed on stdout
    double wallMs = 0;
    long maxRssKb = 0;
};

// fork/exec of the game with its stdout captured; the clock runs from just
// before fork to the reap, so it includes exec, dynamic linking and exit.
ChildRun RunGame(const std::vector<std::string>& args)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    std::vector<char*> argv{const_cast<char*>(ESCAPE_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ChildRun run;
    Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execv(ESCAPE_BINARY, argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) run.out.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4 failed");
    run.wallMs = MsSince(start);
    run.maxRssKb = usage.ru_maxrss;  // kilobytes on Linux
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string("escape failed (status ") + std::to_string(status) + ")");
    return run;
}

// The first start after installing rasterises the title's pictures; later
// starts read them back from the picture cache. Both are reported: "first
// start" uses a new data and cache folder each run, "later starts" one shared
// pair whose cache the first run filled.
void FirstFrame(bool windowed, int runs)
{
    std::string kind = windowed ? "windowed" : "headless";
    const char* aim = "aim: < 50 ms";
    TempDir shared;
    for (bool warm : {false, true}) {
        std::vector<double> drawn, wall;
        for (int i = 0; i < runs + (warm ? 1 : 0); ++i) {
            TempDir fresh;
            const std::string& dir = warm ? shared.path : fresh.path;
            std::vector<std::string> args{"--frames", "1", "--timing", "--size", "540x960", "--data-dir",
                                          dir + "/save", "--cache-dir", dir + "/pictures"};
            if (!windowed) args.insert(args.begin(), "--headless");
            ChildRun run = RunGame(args);
            if (warm && i == 0) continue;  // fills the shared cache
            double ms = 0;
            size_t at = run.out.find("first frame drawn ");
            if (at == std::string::npos || std::sscanf(run.out.c_str() + at, "first frame drawn %lf ms", &ms) != 1)
                throw std::runtime_error("escape --timing printed no first-frame line");
            drawn.push_back(ms);
            wall.push_back(run.wallMs);
        }
        std::string when = warm ? "later starts" : "first start";
        Figure(("first frame, " + kind + ", " + when + " median").c_str(), Median(drawn), "ms", aim);
        Figure(("first frame, " + kind + ", " + when + " max").c_str(), Max(drawn), "ms", aim);
        Figure(("whole run, " + kind + ", " + when + " (fork -> exit)").c_str(), Median(wall), "ms",
               "no aim; includes exec and exit");
    }
}

std::unique_ptr<engine::Backend> Headless(int w, int h)
{
    engine::BackendOptions bo;
    bo.gameDir = ESCAPE_DATA_DIR;
    bo.width = w;
    bo.height = h;
    std::string error;
    auto backend = engine::MakeHeadlessBackend(bo, error);
    if (!backend) throw std::runtime_error("headless backend: " + error);
    return backend;
}

// One started game on a headless backend, with its own save folder.
struct Game {
    TempDir data;
    engine::Registry registry;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;

    Game(int w, int h) : backend(Headless(w, h))
    {
        RegisterControllers(registry);
        store = std::make_unique<engine::Store>(data.path);
        engine::RuntimeOptions ro;
        ro.dataDir = data.path;
        runtime = std::make_unique<engine::Runtime>(ro, registry, *store, *backend);
        std::string error;
        if (!runtime->Start(error)) throw std::runtime_error("scene start: " + error);
        Frames(1);
    }
    ~Game() { runtime->Quit(); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 20);
    }
    void Tap(const char* path)
    {
        engine::TapResult r = runtime->TapObject(path);
        if (!r.ok) throw std::runtime_error(std::string("cannot tap ") + path + ": " + r.why);
        Frames(1);
    }
};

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
    Figure("scene load (Runtime::Start) median", Median(ms), "ms", "no aim; part of the first frame's 50 ms");
}

void FrameTimes(int w, int h, int frames)
{
    Game game(w, h);
    game.Tap("Title/Continue");
    game.Frames(110);  // let the title's veil finish lifting
    std::vector<double> redraw, still;
    uint64_t draws = game.runtime->DrawCount();
    for (int i = 0; i < frames; ++i) {
        // Turning to the next wall changes what is on screen every frame.
        if (!game.runtime->TapObject("Play/UI/RightButton").ok) throw std::runtime_error("cannot tap RightButton");
        Clock::time_point t = Clock::now();
        game.runtime->Frame(1.0 / 20);
        redraw.push_back(MsSince(t) * 1000);
    }
    uint64_t redrawn = game.runtime->DrawCount() - draws;
    draws = game.runtime->DrawCount();
    for (int i = 0; i < frames; ++i) {
        Clock::time_point t = Clock::now();
        game.runtime->Frame(1.0 / 20);
        still.push_back(MsSince(t) * 1000);
    }
    uint64_t stillDrawn = game.runtime->DrawCount() - draws;
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    Figure(("frame with redraw, " + size + " median").c_str(), Median(redraw), "us", "no aim; budget 50000 us at 20 fps");
    Figure(("frame, still screen, " + size + " median").c_str(), Median(still), "us", "no aim; should draw nothing");
    if (redrawn != uint64_t(frames) || stillDrawn != 0)
        Note("drew " + std::to_string(redrawn) + " of " + std::to_string(frames) + " changing frames and " +
             std::to_string(stillDrawn) + " of " + std::to_string(frames) + " still ones");
}

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void StillCpu(double seconds)
{
    Game game(540, 960);
    game.Frames(110);  // the title screen, once its veil has lifted
    int fps = game.runtime->TargetFrameRate();
    uint64_t draws = game.runtime->DrawCount();
    double cpu = CpuSeconds();
    Clock::time_point start = Clock::now(), next = start;
    auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    long frames = 0;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        game.runtime->Frame(1.0 / fps);
        ++frames;
        next += step;
        std::this_thread::sleep_until(next);
    }
    double wall = MsSince(start) / 1000;
    double used = CpuSeconds() - cpu;
    Figure("CPU on a still screen, 10 s paced", 100 * used / wall, "%", "aim: almost none, < 1 % of a core");
    Note(std::to_string(frames) + " frames at " + std::to_string(fps) + " fps, " +
         std::to_string(game.runtime->DrawCount() - draws) + " drawn (should be 0)");
}

void PeakMemory()
{
    {
        TempDir data;
        ChildRun run = RunGame({"--headless", "--frames", "200", "--size", "540x960", "--data-dir", data.path + "/save"});
        Figure("peak memory, title, 200 frames", run.maxRssKb / 1024.0, "MB", "aim: < 55 MB");
    }
    TempDir data;
    std::string script = data.path + "/walls.play";
    {
        std::ofstream out(script);
        out << "tap Title/Continue\n";
        for (int i = 0; i < 4; ++i) out << "tap Play/UI/RightButton\n";
        out << "tap Play/UI/MenuButton\ntap Menu/Card/Settings\nwait 1\n";
        if (!out) throw std::runtime_error("cannot write " + script);
    }
    ChildRun run = RunGame({"--headless", "--play", script, "--size", "540x960", "--data-dir", data.path + "/save"});
    Figure("peak memory, four walls + settings", run.maxRssKb / 1024.0, "MB", "aim: < 55 MB");
}

struct FolderSize {
    size_t files = 0;
    uintmax_t bytes = 0, onDisk = 0;  // apparent, and in allocated blocks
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
    }
    return size;
}

// The walkthrough script visits every room, close-up and lock of the game
// and captures each, which is what makes a scripted run draw it.
void CacheSize(int w, int h)
{
    TempDir dir;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    RunGame({"--headless", "--play", std::string(ESCAPE_SOURCE_DIR) + "/tests/scripts/walkthrough.play", "--size", size,
             "--data-dir", dir.path + "/save", "--cache-dir", dir.path + "/pictures", "--shots", dir.path + "/shots"});
    FolderSize s = SizeOf(dir.path + "/pictures");
    Figure(("picture cache after every screen, " + size).c_str(), double(s.onDisk) / (1 << 20), "MB",
           w >= 1080 ? "aim: well under 20 MB" : "no aim; below the 1080x1920 figure");
    // Each entry's stored part, w x h at bytes 28 and 32 of its header.
    uintmax_t raw = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path + "/pictures")) {
        unsigned char head[40] = {};
        std::ifstream(e.path(), std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
        auto at = [&](int i) { return uintmax_t(head[i]) | uintmax_t(head[i + 1]) << 8 | uintmax_t(head[i + 2]) << 16; };
        raw += at(28) * at(32) * 4;
    }
    Note(std::to_string(s.files) + " entries, " + std::to_string(s.bytes >> 10) + " KB; their pixels unpacked " +
         std::to_string(raw >> 20) + " MB");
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
        SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, e->geometry.w, e->geometry.h);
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
    Note("its entry: " + std::to_string(entry >> 10) + " KB, of " + std::to_string(size_t(w) * h * 4 >> 10) +
         " KB of pixels");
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
    const char* keys[] = {"KnifeSave",    "BioSave",        "DriverSave",     "EmojiSave", "LighterSave", "KeyRedSave",
                          "KeyBlueSave",  "HummerSave",     "AngoSave",       "ICcardSave", "Earring1Save", "Earring2Save",
                          "MukiHintSave", "CrossPaperSave", "CrossArrowSave", "CatSave",   "SfiSave",     "IsGet",
                          "IsCut",        "LeftEar",        "RightEar",       "ResetFlag"};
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
    Figure(("store flush, one key changed" + size + " median").c_str(), Median(flush), "ms", "no aim; vs bare write below");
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

}  // namespace

int main()
{
    engine::log::SetEcho(false);
    try {
        FirstFrame(false, 15);
        if (std::getenv("DISPLAY") && *std::getenv("DISPLAY"))
            FirstFrame(true, 15);
        else
            Note("windowed first frame skipped: no X display (DISPLAY is not set)");
        SceneLoad(20);
        FrameTimes(540, 960, 60);
        FrameTimes(1080, 1920, 60);
        StillCpu(10);
        PeakMemory();
        StoreFlush(200);
        CachedPictureLoad(15);
        CacheSize(540, 960);
        CacheSize(1080, 1920);
        ManySiblings(5);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "escape_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
