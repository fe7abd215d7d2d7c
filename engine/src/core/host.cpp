// Command line and the two ways of running: a window for play, or a script
// driving the headless backend (demos, bug reports, tests).
//
// Script lines (one per line, '#' starts a comment):
//   tap PATH               tap the centre of the object as a player would;
//                          fails if it is hidden, covered or disabled
//   wait SECONDS           run frames for that much game time (1/20 s each)
//   shot NAME.png          save the screen into the shots folder
//   expect shown PATH      the object and all its parents are shown
//   expect hidden PATH     the object, or one of its parents, is hidden
//   expect store KEY N     the saved progress holds N under KEY
//   key space              press Space (acts only with --dev)
//   restart                close the app (its quit step runs) and start it
//                          again from what was saved
#include "engine/host.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_processStart = Clock::now();

constexpr double kHeadlessStep = 1.0 / 20;

struct Options {
    bool headless = false;
    std::string play, shots = ".", dataDir, gameDir;
    bool dev = false, timing = false, gpu = false;
    int width = 540, height = 960;
    bool sizeGiven = false;
    long frames = -1;
};

void Usage(const GameInfo& info, FILE* to)
{
    std::fprintf(to,
                 "usage: %s [options]\n"
                 "  --headless         no window: draw into an image (needs --play or --frames)\n"
                 "  --play FILE        run the lines of a play script, then quit\n"
                 "  --shots DIR        where 'shot' lines save pictures (default: .)\n"
                 "  --data-dir DIR     where progress is saved (default: the per-user data folder)\n"
                 "  --game-dir DIR     where the scene, pictures, sounds and font are read from\n"
                 "                     (default: %s)\n"
                 "  --size WxH         window or image size in pixels (default 540x960; headless 1080x1920)\n"
                 "  --frames N         quit after N frames\n"
                 "  --timing           print the time from start to the first drawn frame\n"
                 "  --gpu              draw the window with the GPU instead of in software\n"
                 "  --dev              developer keys: Space clears progress and saves a screenshot\n"
                 "  --help             this list\n"
                 "  --version          the version\n",
                 info.name.c_str(), info.defaultGameDir.c_str());
}

std::optional<Options> Parse(int argc, char** argv, const GameInfo& info, int& status)
{
    Options o;
    o.gameDir = info.defaultGameDir;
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
        } else if (a == "--timing") {
            o.timing = true;
        } else if (a == "--gpu") {
            o.gpu = true;
        } else if (a == "--play" || a == "--shots" || a == "--data-dir" || a == "--game-dir" || a == "--size" ||
                   a == "--frames") {
            if (!(v = value(a.c_str()))) {
                status = 2;
                return std::nullopt;
            }
            if (a == "--play") o.play = *v;
            if (a == "--shots") o.shots = *v;
            if (a == "--data-dir") o.dataDir = *v;
            if (a == "--game-dir") o.gameDir = *v;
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
            if (a == "--frames") {
                char* end = nullptr;
                o.frames = std::strtol(v->c_str(), &end, 10);
                if (*end || o.frames < 1) {
                    std::fprintf(stderr, "%s: --frames wants a positive number\n", info.name.c_str());
                    status = 2;
                    return std::nullopt;
                }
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
    if (o.headless && !o.sizeGiven) {
        o.width = 1080;
        o.height = 1920;
    }
    return o;
}

double MillisSinceStart()
{
    return std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count();
}

// One app instance: the store and the runtime, closed and reopened by
// 'restart'.
struct App {
    std::unique_ptr<Store> store;
    std::unique_ptr<Runtime> runtime;
};

bool Open(App& app, const Options& o, const Registry& registry, Backend& backend, std::string& error)
{
    app.store = std::make_unique<Store>(o.dataDir);
    RuntimeOptions ro;
    ro.gameDir = o.gameDir;
    ro.dataDir = o.dataDir;
    ro.dev = o.dev;
    app.runtime = std::make_unique<Runtime>(ro, registry, *app.store, backend);
    return app.runtime->Start(error);
}

void Close(App& app)
{
    if (app.runtime) app.runtime->Quit();
    app.runtime.reset();
    app.store.reset();
}

bool PlainFileName(const std::string& s)
{
    return !s.empty() && s.find('/') == std::string::npos && s != "." && s != "..";
}

int RunScript(const Options& o, const Registry& registry, Backend& backend, const GameInfo& info)
{
    std::ifstream in(o.play);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the play script %s\n", info.name.c_str(), o.play.c_str());
        return 2;
    }
    App app;
    std::string error;
    if (!Open(app, o, registry, backend, error)) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 1;
    }
    auto frames = [&](long n) {
        for (long i = 0; i < n; ++i) app.runtime->Frame(kHeadlessStep);
    };
    frames(1);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        std::string arg, rest;
        words >> arg;
        std::getline(words >> std::ws, rest);
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "%s:%d: %s\n", o.play.c_str(), number, why.c_str());
            Close(app);
            return 1;
        };
        if (verb == "tap" && !arg.empty() && rest.empty()) {
            TapResult r = app.runtime->TapObject(arg);
            if (!r.ok) return fail("cannot tap " + arg + ": " + r.why);
            frames(1);
        } else if (verb == "wait" && !arg.empty() && rest.empty()) {
            char* end = nullptr;
            double s = std::strtod(arg.c_str(), &end);
            if (*end || !(s >= 0 && s <= 3600)) return fail("wait wants seconds between 0 and 3600");
            frames(long(s / kHeadlessStep + 0.5));
        } else if (verb == "shot" && !arg.empty() && rest.empty()) {
            if (!PlainFileName(arg)) return fail("shot wants a plain file name such as title.png");
            std::string err;
            if (!app.runtime->SaveScreenshot(o.shots + "/" + arg, err)) return fail(err);
        } else if (verb == "expect" && (arg == "shown" || arg == "hidden") && !rest.empty()) {
            Object* obj = app.runtime->Find(rest);
            if (!obj) return fail("no object '" + rest + "'");
            bool shown = obj->IsShownInTree();
            if (shown != (arg == "shown")) return fail("expected " + rest + " to be " + arg);
        } else if (verb == "expect" && arg == "store" && !rest.empty()) {
            std::istringstream kv(rest);
            std::string key;
            long long want = 0;
            if (!(kv >> key >> want)) return fail("expect store wants KEY NUMBER");
            int32_t got = app.store->GetInt(key);
            if (got != want)
                return fail("expected " + key + " = " + std::to_string(want) + ", found " + std::to_string(got));
        } else if (verb == "key" && arg == "space" && rest.empty()) {
            app.runtime->InjectKey(Key::Space);
            frames(1);
        } else if (verb == "restart" && arg.empty()) {
            Close(app);
            if (!Open(app, o, registry, backend, error)) return fail(error);
            frames(1);
        } else {
            return fail("cannot read '" + line + "' (lines: tap, wait, shot, expect shown|hidden|store, key space, restart)");
        }
        if (app.runtime->QuitRequested()) break;
    }
    Close(app);
    return 0;
}

int RunInteractive(const Options& o, const Registry& registry, Backend& backend, const GameInfo& info)
{
    App app;
    std::string error;
    if (!Open(app, o, registry, backend, error)) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 1;
    }
    if (o.timing) std::printf("scene started %.1f ms after start\n", MillisSinceStart());
    double last = backend.Now();
    bool reported = false;
    for (long n = 0; o.frames < 0 || n < o.frames; ++n) {
        double now = backend.Now();
        double dt = o.headless ? kHeadlessStep : std::min(0.25, std::max(0.0, now - last));
        last = now;
        bool go = app.runtime->Frame(dt);
        if (o.timing && !reported && app.runtime->DrawCount() > 0) {
            std::printf("first frame drawn %.1f ms after start\n", MillisSinceStart());
            reported = true;
        }
        if (!go) break;
        if (!o.headless) backend.WaitUntil(last + 1.0 / app.runtime->TargetFrameRate());
    }
    Close(app);
    return 0;
}

}  // namespace

int Run(int argc, char** argv, const Registry& registry, const GameInfo& info)
{
    int status = 0;
    std::optional<Options> parsed = Parse(argc, argv, info, status);
    if (!parsed) return status;
    Options o = *parsed;
    if (o.dataDir.empty()) o.dataDir = PlatformDataDir(info.organisation, info.name);
    if (o.dataDir.empty()) {
        std::fprintf(stderr, "%s: no folder for saved progress; give one with --data-dir\n", info.name.c_str());
        return 1;
    }
    BackendOptions bo;
    bo.gameDir = o.gameDir;
    bo.width = o.width;
    bo.height = o.height;
    bo.title = info.title;
    bo.gpu = o.gpu;
    bo.cacheDir = o.dataDir + "/raster-cache";
    std::string error;
    std::unique_ptr<Backend> backend =
        o.headless ? MakeHeadlessBackend(bo, error) : MakeWindowedBackend(bo, error);
    if (o.timing) std::printf("backend ready %.1f ms after start\n", MillisSinceStart());
    if (!backend) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 1;
    }
    if (!o.play.empty()) return RunScript(o, registry, *backend, info);
    return RunInteractive(o, registry, *backend, info);
}

}  // namespace engine
