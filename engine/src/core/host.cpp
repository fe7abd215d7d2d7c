// Command line and the two ways of running: a window for play, or a script
// driving the headless backend (demos, bug reports, tests).
//
// Script lines: see core/play_script.h.
//
// Lines after a restart or a kill form a section that starts from the
// title. --kill-after-save N kills the app right after its N-th save, starts
// it again and replays the section the kill fell in. Up to the line of the
// kill nothing is checked; to the end of the section, taps that can no
// longer be made (an item already taken, a question already answered) are
// skipped and counted; every check from the line of the kill on must pass as
// in the uninterrupted run. That is how a crash after any save is shown to
// leave a game that plays on. --lenient skips impossible taps everywhere.
#include "engine/host.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/play_script.h"
#include "engine/ads.h"
#include "engine/backend.h"
#include "engine/game_files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "backend/web/web_saves.h"
#include "core/layout.h"
#endif

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// How long the process had run when this file's statics were set up: exec
// and dynamic linking come first, and a player waits through them too. The
// kernel keeps the start to the clock tick (/proc/self/stat); the CPU time
// used so far, nearly all of it the linker's, places it within that tick.
std::chrono::nanoseconds RunBeforeStatics()
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    timespec cpu{}, boot{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) != 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return {};
    const double used = double(cpu.tv_sec) + double(cpu.tv_nsec) / 1e9;
    double ran = used;
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t name = stat.rfind(')');  // the program's name may hold spaces and brackets
    std::istringstream fields(name == std::string::npos ? std::string() : stat.substr(name + 1));
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 0; i < 20 && fields >> field; ++i)
        if (i == 19) ticks = std::strtoull(field.c_str(), nullptr, 10);  // starttime, the 22nd field
    const long hz = sysconf(_SC_CLK_TCK);
    if (ticks > 0 && hz > 0) {
        const double sinceTick = double(boot.tv_sec) + double(boot.tv_nsec) / 1e9 - double(ticks) / double(hz);
        if (sinceTick >= 0) ran = std::clamp(used, std::max(0.0, sinceTick - 1.0 / double(hz)), sinceTick);
    }
    return std::chrono::nanoseconds(int64_t(ran * 1e9));
#else
    return {};
#endif
}

const Clock::time_point g_processStart = Clock::now() - std::chrono::duration_cast<Clock::duration>(RunBeforeStatics());

constexpr double kHeadlessStep = 1.0 / 20;
constexpr double kLongestStep = 0.25;
constexpr double kLongestWait = 1.0;

struct Options {
    bool headless = false;
    std::string play, shots, dataDir, gameDir, cacheDir;
    bool gameDirGiven = false, cacheDirGiven = false;
    bool dev = false, verbose = false, timing = false, lenient = false, fullscreen = false;
    BackendOptions::Drawing drawing = BackendOptions::Drawing::Auto;
    int width = 540, height = 960;
    bool sizeGiven = false;
    long frames = -1;
    long killAfterSave = 0;
    // With no advertising provider set up, a player meets no pretend advert:
    // the stand-in stays off unless asked, so the hint comes as it would
    // with no advert to show. Its other modes are for trying failures.
    std::optional<StandInMode> ads;
    SalvageRanges saveRanges;
    std::string alreadyRunningText, cannotSaveText;  // GameInfo's
};

void Usage(const GameInfo& info, FILE* to)
{
    std::fprintf(to,
                 "usage: %s [options]\n"
                 "  --headless         no window: draw into an image (needs --play or --frames)\n"
                 "  --play FILE        run the lines of a play script, then quit\n"
                 "  --shots DIR        where 'shot' lines save pictures (without it they save none)\n"
                 "  --data-dir DIR     where progress is saved (default: the per-user data folder)\n"
                 "  --cache-dir DIR    where drawn pictures are kept between runs (default: the\n"
                 "                     per-user cache folder; with --data-dir, DIR.cache/pictures\n"
                 "                     beside that folder)\n"
                 "  --game-dir DIR     where the scene, pictures, sounds and font are read from\n"
                 "                     (default: ../share/%s beside the program, %s or %s)\n"
                 "  --size WxH         window or image size in pixels, not remembered (default: the\n"
                 "                     window's last size, at first fitted to the screen; headless 1080x1920,\n"
                 "                     or 216x384 for a script without --shots)\n"
                 "  --fullscreen       start fullscreen (F11 or Alt+Enter switches; remembered)\n"
                 "  --frames N         quit after N frames\n"
                 "  --lenient          with --play: skip taps that cannot be made, and count them\n"
                 "  --kill-after-save N  with --play: kill the app right after its N-th save, start\n"
                 "                     it again and replay the section the kill fell in\n"
                 "  --ads MODE         how the stand-in adverts answer: none, fill, nofill,\n"
                 "                     failshow, slow, latereward, doublereward (default: none)\n"
                 "  --timing           print the time from the process's start to the first drawn frame\n"
                 "  --gpu              draw the window with the GPU even where it rasterises in software\n"
                 "  --software         draw the window in software even where there is a GPU (default:\n"
                 "                     the GPU when it is graphics hardware)\n"
                 "  --dev              developer keys: Space clears progress and saves a screenshot;\n"
                 "                     debug log lines on the terminal\n"
                 "  --verbose          debug log lines on the terminal\n"
                 "  --help             this list\n"
                 "  --version          the version\n",
                 info.name.c_str(), info.name.c_str(), info.defaultGameDir.c_str(), info.installedGameDir.c_str());
}

std::optional<Options> Parse(int argc, char** argv, const GameInfo& info, int& status)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs a value\n", info.name.c_str(), flag);
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (a == "--help") {
            Usage(info, stdout);
            status = 0;
            return std::nullopt;
        } else if (a == "--version") {
            std::printf("%s %s\n", info.name.c_str(), info.version.c_str());
            status = 0;
            return std::nullopt;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--lenient") {
            o.lenient = true;
        } else if (a == "--timing") {
            o.timing = true;
        } else if (a == "--gpu") {
            o.drawing = BackendOptions::Drawing::Gpu;
        } else if (a == "--software") {
            o.drawing = BackendOptions::Drawing::Software;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--play" || a == "--shots" || a == "--data-dir" || a == "--game-dir" || a == "--size" ||
                   a == "--frames" || a == "--kill-after-save" || a == "--ads" || a == "--cache-dir") {
            if (!(v = value(a.c_str()))) {
                status = 2;
                return std::nullopt;
            }
            if (a == "--play") o.play = *v;
            if (a == "--shots") o.shots = *v;
            // An empty folder name is most often a script's unset variable:
            // taken as "the default", it would play over the player's own
            // saves or cache.
            if ((a == "--data-dir" || a == "--cache-dir") && v->empty()) {
                std::fprintf(stderr, "%s: %s wants a folder\n", info.name.c_str(), a.c_str());
                status = 2;
                return std::nullopt;
            }
            if (a == "--data-dir") o.dataDir = *v;
            if (a == "--cache-dir") {
                o.cacheDir = *v;
                o.cacheDirGiven = true;
            }
            if (a == "--game-dir") {
                o.gameDir = *v;
                o.gameDirGiven = true;
            }
            if (a == "--ads") {
                StandInMode mode;
                if (!ParseStandInMode(*v, mode)) {
                    std::fprintf(stderr,
                                 "%s: --ads wants none, fill, nofill, failshow, slow, latereward or doublereward\n",
                                 info.name.c_str());
                    status = 2;
                    return std::nullopt;
                }
                o.ads = mode;
            }
            if (a == "--size") {
                int w = 0, h = 0;
                char x = 0;
                std::istringstream in(*v);
                if (!(in >> w >> x >> h) || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192) {
                    std::fprintf(stderr, "%s: --size wants WIDTHxHEIGHT, e.g. 720x1280\n", info.name.c_str());
                    status = 2;
                    return std::nullopt;
                }
                o.width = w;
                o.height = h;
                o.sizeGiven = true;
            }
            if (a == "--frames" || a == "--kill-after-save") {
                char* end = nullptr;
                long n = std::strtol(v->c_str(), &end, 10);
                if (*end || n < 1) {
                    std::fprintf(stderr, "%s: %s wants a positive number\n", info.name.c_str(), a.c_str());
                    status = 2;
                    return std::nullopt;
                }
                (a == "--frames" ? o.frames : o.killAfterSave) = n;
            }
        } else {
            std::fprintf(stderr, "%s: unknown option '%s' (see --help)\n", info.name.c_str(), a.c_str());
            status = 2;
            return std::nullopt;
        }
    }
    if (o.headless && o.play.empty() && o.frames < 0) {
        std::fprintf(stderr, "%s: --headless needs --play FILE or --frames N\n", info.name.c_str());
        status = 2;
        return std::nullopt;
    }
    if ((o.lenient || o.killAfterSave) && o.play.empty()) {
        std::fprintf(stderr, "%s: --lenient and --kill-after-save need --play FILE\n", info.name.c_str());
        status = 2;
        return std::nullopt;
    }
    if (o.headless && !o.sizeGiven) {
        // A script without --shots is looked at by nobody: its first frame
        // is drawn only to report pictures that cannot be drawn, and that
        // needs no phone-sized screen.
        const bool unseen = !o.play.empty() && o.shots.empty();
        o.width = unseen ? 216 : 1080;
        o.height = unseen ? 384 : 1920;
    }
    return o;
}

// Asked of the platform's reader: on a phone the data is in the package.
bool HoldsGame(const std::string& dir) { return !dir.empty() && OpenGameData(dir)->Exists("scene.json"); }

// The game's data: --game-dir, or beside the program when installed or
// unpacked anywhere, or the build's source tree, or where it installs.
std::string FindGameDir(const Options& o, const GameInfo& info, std::string& error)
{
    if (o.gameDirGiven) {
        if (HoldsGame(o.gameDir)) return o.gameDir;
        error = "no game data in " + o.gameDir + " (--game-dir): it holds no scene.json";
        return {};
    }
    std::vector<std::string> tried;
    if (std::string bin = ProgramDir(); !bin.empty()) tried.push_back(bin + "../share/" + info.name);
    tried.push_back(info.defaultGameDir);
    tried.push_back(info.installedGameDir);
    std::string list;
    for (const std::string& d : tried) {
        if (HoldsGame(d)) return std::filesystem::path(d).lexically_normal().string();
        if (!d.empty()) list += (list.empty() ? "" : ", ") + d;
    }
    error = "cannot find the game's data (looked in " + list + "); name its folder with --game-dir DIR";
    return {};
}

// Where drawn pictures are kept: --cache-dir; beside a save folder named with
// --data-dir (never inside it, which a phone backs up, and never in the
// user's own cache, which tests and scripts with a folder of their own must
// not touch); else the per-user cache folder. Empty: nowhere, which only
// makes starts slower.
std::string PictureCacheDir(const Options& o, const GameInfo& info)
{
    if (o.cacheDirGiven) return o.cacheDir;
    if (!o.dataDir.empty()) {
        std::error_code ec;
        std::string dir = std::filesystem::absolute(o.dataDir, ec).lexically_normal().string();
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        if (ec || dir == "/") return {};
        return dir + ".cache/pictures";
    }
    std::string why;
    std::string dir = PlatformCacheDir(info.organisation, info.name, why);
    if (dir.empty()) {
        log::Info("pictures are not kept between runs: " + why);
        return {};
    }
    return dir + "/pictures";
}

double MillisSinceStart() { return std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count(); }

// One app instance: the store and the runtime, closed and reopened by
// 'restart'.
struct App {
    std::unique_ptr<Store> store;
    std::unique_ptr<Runtime> runtime;
    uint64_t earlierWrites = 0;  // saves made by the stores closed before this one
    uint64_t Writes() const { return earlierWrites + (store ? store->Writes() : 0); }
};

bool Open(App& app, const Options& o, const Registry& registry, Backend& backend, Ads& ads, std::string& error)
{
#ifdef __EMSCRIPTEN__
    FileSystem* fs = &web::SaveFiles();
#else
    FileSystem* fs = nullptr;
#endif
    app.store = std::make_unique<Store>(o.dataDir, fs, o.saveRanges);
    if (app.store->InUseElsewhere()) {
        // Two copies on one folder would each save over the other's progress.
        error = "the game is already running with the save folder " + o.dataDir;
        app.store.reset();
        return false;
    }
    RuntimeOptions ro;
    ro.dataDir = o.dataDir;
    ro.dev = o.dev;
    ro.drawOnlyWhenLookedAt = o.headless && !o.play.empty();
    ro.cannotSaveText = o.cannotSaveText;
    app.runtime = std::make_unique<Runtime>(ro, registry, *app.store, backend, &ads);
    return app.runtime->Start(error);
}

void Close(App& app)
{
    if (app.runtime) app.runtime->Quit();
    app.earlierWrites = app.Writes();
    app.runtime.reset();
    app.store.reset();
}

// What a phone's kill leaves: whatever reached the disk. No quit step runs
// and the store is dropped unflushed.
void Kill(App& app)
{
    app.earlierWrites = app.Writes();
    app.runtime.reset();
    app.store.reset();
}

int RunScript(const Options& o, const Registry& registry, Backend& backend, Ads& ads, const GameInfo& info)
{
    std::vector<ScriptLine> lines;
    std::string error;
    // A script that cannot be read at all is a bad command line (2); one
    // with a line that cannot be played fails as a failing line does (1).
    if (ScriptRead r = ReadPlayScript(o.play, o.saveRanges, lines, error); r != ScriptRead::Ok) {
        if (r == ScriptRead::NoFile)
            std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        else
            std::fprintf(stderr, "%s\n", error.c_str());
        return r == ScriptRead::NoFile ? 2 : 1;
    }

    App app;
    if (!Open(app, o, registry, backend, ads, error)) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 1;
    }
    size_t sectionStart = 0;
    size_t catchUpTo = 0;          // replaying after a kill: lines before this one were run once already
    bool forgiveTaps = o.lenient;  // until the section ends, after a kill
    bool killPending = o.killAfterSave > 0;
    bool killedNow = false;
    long skipped = 0;
    auto frames = [&](long n) {
        for (long i = 0; i < n && !killedNow; ++i) {
            app.runtime->Frame(kHeadlessStep);
            if (killPending && app.Writes() >= uint64_t(o.killAfterSave)) {
                killPending = false;
                killedNow = true;
            }
        }
    };
    auto reopen = [&](bool quitStep) {
        if (quitStep)
            Close(app);
        else
            Kill(app);
        if (!Open(app, o, registry, backend, ads, error)) return false;
        frames(1);
        return true;
    };
    frames(1);
    for (size_t i = 0; i < lines.size(); ++i) {
        const ScriptLine& line = lines[i];
        const bool replaying = i < catchUpTo;
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "%s:%d: %s\n", o.play.c_str(), line.number, why.c_str());
            Close(app);
            return 1;
        };
        using Verb = ScriptLine::Verb;
        Object* obj = line.path.empty() ? nullptr : app.runtime->Find(line.path);
        if (!line.path.empty() && !obj && line.verb != Verb::Tap)
            return fail("no object '" + log::Excerpt(line.path) + "'");
        switch (line.verb) {
        case Verb::Tap: {
            TapResult r = app.runtime->TapObject(line.path);
            if (r.ok)
                frames(1);
            else if (forgiveTaps)
                ++skipped;
            else
                return fail("cannot tap " + log::Excerpt(line.path) + ": " + r.why);
            break;
        }
        case Verb::Wait: frames(long(line.seconds / kHeadlessStep + 0.5)); break;
        case Verb::Shot:
            if (!replaying && !o.shots.empty()) {
                std::error_code ec;
                std::filesystem::create_directories(o.shots, ec);
                if (ec) return fail("cannot make the shots folder " + o.shots + ": " + ec.message());
                std::string err;
                if (!app.runtime->SaveScreenshot(o.shots + "/" + line.what, err)) return fail(err);
            }
            break;
        case Verb::ExpectShown:
        case Verb::ExpectHidden:
            if (obj->IsShownInTree() != (line.verb == Verb::ExpectShown) && !replaying)
                return fail("expected " + line.path + " to be " +
                            (line.verb == Verb::ExpectShown ? "shown" : "hidden"));
            break;
        case Verb::ExpectEnabled:
        case Verb::ExpectDisabled: {
            const bool enabled = line.verb == Verb::ExpectEnabled;
            if (!obj->button()) return fail(line.path + " is not a button");
            if (obj->button()->IsEnabled() != enabled && !replaying)
                return fail("expected " + line.path + " to be " + (enabled ? "enabled" : "disabled"));
            break;
        }
        case Verb::ExpectPicture:
        case Verb::ExpectText: {
            std::string got;
            if (line.verb == Verb::ExpectPicture) {
                if (!obj->image()) return fail(line.path + " has no image");
                got = obj->image()->GetSprite().Describe();
            } else {
                if (!obj->text()) return fail(line.path + " has no label");
                got = obj->text()->Get();
            }
            if (got != line.what && !replaying)
                return fail("expected " + log::Excerpt(line.path) + " to show '" + log::Excerpt(line.what) +
                            "', found '" + log::Excerpt(got) + "'");
            break;
        }
        case Verb::ExpectStore: {
            const int32_t got = app.store->GetInt(line.what);
            if (got != line.value && !replaying)
                return fail("expected " + line.what + " = " + std::to_string(line.value) + ", found " +
                            std::to_string(got));
            break;
        }
        case Verb::Key:
            app.runtime->InjectKey(line.key);
            frames(1);
            break;
        case Verb::Restart:
        case Verb::Kill:
            if (!reopen(line.verb == Verb::Restart)) return fail(error);
            sectionStart = i + 1;
            forgiveTaps = o.lenient;
            break;
        }
        if (killedNow) {
            killedNow = false;
            std::fprintf(stderr, "%s:%d: killed after save %ld; replaying from line %d\n", o.play.c_str(), line.number,
                         o.killAfterSave, sectionStart < lines.size() ? lines[sectionStart].number : line.number + 1);
            if (!reopen(false)) return fail(error);
            catchUpTo = i + 1;
            forgiveTaps = true;
            i = sectionStart - 1;  // the loop's step lands on the section's first line (unsigned wrap at 0)
            continue;
        }
        if (app.runtime->QuitRequested()) break;
    }
    std::printf("played %s: %llu saves, %ld taps skipped\n", o.play.c_str(),
                static_cast<unsigned long long>(app.Writes()), skipped);
    Close(app);
    return 0;
}

// Windowed play, one frame at a time: the desktop's loop below calls Step
// and then waits for the next frame; a browser calls it on its own frames.
struct Interactive {
    const Options& o;
    App& app;
    Backend& backend;
    double last = 0;
    long frames = 0;
    uint64_t reported = 0;
    // A frame's step is capped, so a stall (a window being dragged) does not
    // jump the game ahead; across a wait for input the game's clock follows
    // the real one, as it did when the loop woke for every frame.
    double longestStep = kLongestStep;
};

// One frame; false once the game should close (or --frames ran out).
bool Step(Interactive& s)
{
    if (s.o.frames >= 0 && s.frames >= s.o.frames) return false;
    ++s.frames;
    double now = s.backend.Now();
    double dt = s.o.headless ? kHeadlessStep : std::min(s.longestStep, std::max(0.0, now - s.last));
    s.last = now;
    bool go = s.app.runtime->Frame(dt);
    // The title's first frame is its white veil; the second is the first to
    // show the title's pictures. Flushed at once: the benchmark times each
    // line's arrival.
    if (s.o.timing && s.reported < 2 && s.app.runtime->DrawCount() > s.reported) {
        std::printf("%s frame drawn %.1f ms after start\n", s.reported == 0 ? "first" : "second", MillisSinceStart());
        std::fflush(stdout);
        s.reported = s.app.runtime->DrawCount();
    }
    return go;
}

// With nothing moving and no delayed call due, wait for the player (or the
// next call) rather than waking for every frame; but look again every
// second, so that a wake-up the platform missed costs a second, not the game.
void WaitForNextFrame(Interactive& s)
{
    double frame = 1.0 / s.app.runtime->TargetFrameRate();
    double wait = std::max(frame, std::min(kLongestWait, s.app.runtime->IdleFor()));
    s.longestStep = std::max(kLongestStep, wait + frame);
    s.backend.WaitUntil(s.last + wait);
}

int RunInteractive(const Options& o, const Registry& registry, Backend& backend, Ads& ads, const GameInfo& info)
{
    App app;
    std::string error;
    if (!Open(app, o, registry, backend, ads, error)) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        // A second copy started from a launcher has no terminal to say it in.
        if (!app.store && !info.alreadyRunningText.empty())
            backend.TellPlayer(info.alreadyRunningText + "\n\n" + o.dataDir);
        return 1;
    }
    if (o.timing) std::printf("scene started %.1f ms after start\n", MillisSinceStart());
    Interactive s{o, app, backend, backend.Now()};
    while (Step(s))
        if (!o.headless) WaitForNextFrame(s);
    Close(app);
    return 0;
}

#ifdef __EMSCRIPTEN__
// In a browser the page owns the loop: it calls BrowserFrame on its
// animation frames, and Run returns to the page at once. What the frames use
// lives on the heap for as long as the page does. Quitting means nothing
// there: a page that was left may come back from the browser's cache.
struct BrowserPlay {
    Options o;
    Registry registry;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<StandInAds> ads;
    App app;
    std::optional<Interactive> step;
    int interval = 0;
};
BrowserPlay* g_browser = nullptr;

void BrowserFrame(void* arg)
{
    BrowserPlay& p = *static_cast<BrowserPlay*>(arg);
    (void)Step(*p.step);
    // Animation frames come at the display's rate, mostly 60 a second: the
    // game's own rate is every few of them.
    const int interval = std::max(1, int(60.0 / p.app.runtime->TargetFrameRate() + 0.5));
    if (interval != p.interval) emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
    p.interval = interval;
}

int RunInBrowser(const Options& o, const Registry& registry, std::unique_ptr<Backend> backend,
                 std::unique_ptr<StandInAds> ads, const GameInfo& info)
{
    auto* p = new BrowserPlay;
    p->o = o;
    p->registry = registry;
    p->backend = std::move(backend);
    p->ads = std::move(ads);
    std::string error;
    if (!Open(p->app, p->o, p->registry, *p->backend, *p->ads, error)) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 1;
    }
    p->step.emplace(Interactive{p->o, p->app, *p->backend, p->backend->Now()});
    g_browser = p;
    emscripten_set_main_loop_arg(&BrowserFrame, p, 0, 1);
    return 0;
}
#endif

}  // namespace

int Run(int argc, char** argv, const Registry& registry, const GameInfo& info)
{
    int status = 0;
    std::optional<Options> parsed = Parse(argc, argv, info, status);
    if (!parsed) return status;
    Options o = *parsed;
    o.saveRanges = info.saveRanges;
    o.alreadyRunningText = info.alreadyRunningText;
    o.cannotSaveText = info.cannotSaveText;
    log::SetInfoEcho(o.dev || o.verbose);
    if (!o.cacheDirGiven) o.cacheDir = PictureCacheDir(o, info);
    if (o.dataDir.empty()) {
        std::string why;
        o.dataDir = PlatformDataDir(info.organisation, info.name, why);
        if (o.dataDir.empty()) {
            std::fprintf(stderr, "%s: cannot find a folder for saved progress (%s); give one with --data-dir DIR\n",
                         info.name.c_str(), why.c_str());
            return 1;
        }
    }
    std::string error;
    o.gameDir = FindGameDir(o, info, error);
    if (o.gameDir.empty()) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 1;
    }
    BackendOptions bo;
    bo.gameDir = o.gameDir;
    if (!info.defaultFontDir.empty() &&
        o.gameDir == std::filesystem::path(info.defaultGameDir).lexically_normal().string())
        bo.fontDir = info.defaultFontDir;
    bo.iconFile = info.iconFile;
    bo.appId = info.appId;
    bo.width = o.width;
    bo.height = o.height;
    bo.title = info.title;
    bo.drawing = o.drawing;
    bo.cacheDir = o.cacheDir;
    bo.oldCacheDir = o.dataDir + "/raster-cache";
    bo.sizeGiven = o.sizeGiven;
    bo.fullscreen = o.fullscreen;
    bo.placeFile = o.dataDir + "/window.txt";
#ifdef __EMSCRIPTEN__
    // A page: drawn with WebGL at the canvas's own pixels (the software
    // renderer draws at CSS pixels, a third of a phone's), no window to
    // place or give an icon, and no picture cache. A page's files live in
    // its memory, bar the saves' folder, which goes to IndexedDB: a cache
    // there would be megabytes of it after one screen, and one in memory
    // would only hold the textures' pictures twice.
    bo.drawing = BackendOptions::Drawing::Gpu;
    bo.cacheDir.clear();
    bo.oldCacheDir.clear();
    bo.placeFile.clear();
    bo.iconFile.clear();
#endif
    std::unique_ptr<Backend> backend = o.headless ? MakeHeadlessBackend(bo, error) : MakeWindowedBackend(bo, error);
    if (o.timing) std::printf("backend ready %.1f ms after start\n", MillisSinceStart());
    if (!backend) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 1;
    }
    std::unique_ptr<StandInAds> ads = MakeStandInAds(o.ads.value_or(StandInMode::Off));
    if (!o.play.empty()) return RunScript(o, registry, *backend, *ads, info);
#ifdef __EMSCRIPTEN__
    return RunInBrowser(o, registry, std::move(backend), std::move(ads), info);
#endif
    return RunInteractive(o, registry, *backend, *ads, info);
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// For the page's test, which plays the native play scripts' lines through
// the touch screen: where to tap an object, or why it cannot be tapped yet
// ("ready X Y" in the canvas's drawing-buffer pixels, or "not: WHY"), and
// how many frames have run (a script's waits count frames, as headless).
extern "C" EMSCRIPTEN_KEEPALIVE const char* escape_locate(const char* path)
{
    static std::string answer;
    engine::BrowserPlay* p = engine::g_browser;
    if (!p) return "not: the game has not started";
    engine::Vec2 centre;
    engine::TapResult r = p->app.runtime->CanTap(path, &centre);
    if (!r.ok) {
        answer = "not: " + r.why;
        return answer.c_str();
    }
    const engine::View view = engine::MakeView(p->backend->PixelWidth(), p->backend->PixelHeight());
    const engine::Vec2 at = view.ToPixels(centre);
    answer = "ready " + std::to_string(at.x) + " " + std::to_string(at.y);
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double escape_frames()
{
    return engine::g_browser ? double(engine::g_browser->app.runtime->FrameCount()) : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int escape_store(const char* key)
{
    return engine::g_browser ? engine::g_browser->app.store->GetInt(key) : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int escape_shown(const char* path)
{
    const engine::Object* o = engine::g_browser ? engine::g_browser->app.runtime->Find(path) : nullptr;
    return o ? o->IsShownInTree() : -1;
}
#endif
