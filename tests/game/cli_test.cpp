// The game program run from the outside, as a bug report or a demo would:
// scripted play with restarts, and the messages for broken data.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/store.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;

using Result = testing_support::ProgramResult;

// Each test starts the real program as a separate process and judges it by exit status, output and
// the files it leaves. The test itself opens an engine::Store only to prepare or inspect the
// saves.
class CliTest : public ::testing::Test {
protected:
    CliTest() { engine::log::SetEcho(false); }

    // The env text goes in front of the program on the command line. It can therefore hold
    // variable settings, but also a wrapper such as timeout or a whole "cd folder && env ..."
    // prefix.
    Result Run(const std::string& args, const std::string& env = {})
    {
        return testing_support::RunProgram(args, work.Path(), env);
    }
    // There is one play.txt per test, and a later call overwrites it, so a script has to be
    // written just before the run that plays it. The temporary stream closes at the end of its
    // statement, so the file is complete when the path is returned.
    std::string Script(const std::string& text)
    {
        std::string p = work.Path() + "/play.txt";
        std::ofstream(p) << text;
        return p;
    }
    // Drawn pictures go to the test's own folder, shared by its runs, never
    // beside a save folder in the system's temp folder.
    std::string Pictures() { return " --cache-dir " + work.Path() + "/pictures"; }
    // Every run built with this uses the same save folder, so a second run in one test starts from
    // what the first one saved. Tests that need a clean start for each case make their own TempDir
    // instead.
    std::string Headless(const std::string& script)
    {
        return "--headless --size 216x384 --play " + Script(script) + " --data-dir " + saves.Path() + " --shots " +
               work.Path() + Pictures();
    }

    TempDir work, saves;
};

TEST_F(CliTest, ScriptedPlayRestartsFromWhatWasSaved)
{
    {
        testing_support::GameStore s(saves.Path());
        s.SetInt("KnifeSave", 1);
        s.SetInt("LighterSave", 1);
        ASSERT_TRUE(s.Flush());
    }
    Result r = Run(Headless(R"(# open the knife's close-up, restart, and find it again
tap Title/Continue
tap Play/UI/ItemBar/Slot1
tap Play/UI/ItemBar/Slot1
expect shown Play/UI/CloseUps/Knife
shot before.png
restart
expect hidden Play/UI
expect hidden Play/UI/CloseUps/Knife
tap Title/Continue
tap Play/UI/ItemBar/Slot2
tap Play/UI/ItemBar/Slot2
expect shown Play/UI/CloseUps/Lighter
wait 0.5
shot after.png
expect store KnifeSave 1
expect store ResetFlag 0
)"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::file_size(work.Path() + "/before.png") > 1000);
    EXPECT_TRUE(fs::file_size(work.Path() + "/after.png") > 1000);
}

TEST_F(CliTest, ScriptChecksReadWhatThePlayerSees)
{
    struct Case {
        const char* script;
        const char* message;  // empty: the run passes
    };
    const Case cases[] = {
        {"expect disabled Play/UI/ItemBar/Slot1\nexpect enabled Title/Continue\n", ""},
        {"expect enabled Play/UI/ItemBar/Slot1\n", ":1: expected Play/UI/ItemBar/Slot1 to be enabled"},
        {"expect enabled Title/Logo\n", ":1: Title/Logo is not a button"},
        {"expect picture Play/UI/ItemBar/Slot1/Picture none\n", ""},
        {"expect picture Title/Background pictures/title/background.svg\n", ""},
        {"expect picture Title/Background pictures/title/logo_frame.svg\n",
         ":1: expected Title/Background to show 'pictures/title/logo_frame.svg', found "
         "'pictures/title/background.svg'"},
        {"expect text Title/Continue/Label つづきから\n", ""},
        {"expect text Title/Logo/Name 九つの部屋\\nからの脱出\n", ""},
        {"expect text Title/Continue/Label はじめから\n", ":1: expected Title/Continue/Label to show 'はじめから'"},
        {"tap Title/Continue\ntap Play/Rooms/Room1/Wall/DoorSpot\nkey esc\nexpect shown Play/Rooms/Room1/Wall\n", ""},
        {"tap Title/Continue\ntap Play/Rooms/Room1/Wall/Binoculars\nkill\nexpect store BioSave 1\n"
         "expect shown Title\ntap Title/Continue\nexpect hidden Play/Rooms/Room1/Wall/Binoculars\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir data;
        Result r =
            Run("--headless --size 216x384 --play " + Script(c.script) + " --data-dir " + data.Path() + Pictures());
        if (*c.message) {
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
        }
    }
}

TEST_F(CliTest, LenientPlaySkipsTapsThatCannotBeMadeAndCountsThem)
{
    const std::string script = Script(
        "tap Title/Continue\ntap Play/Rooms/Room1/Wall/Binoculars\n"
        "tap Play/Rooms/Room1/Wall/Binoculars\nexpect store BioSave 1\n");
    for (bool lenient : {false, true}) {
        SCOPED_TRACE(lenient ? "lenient" : "strict");
        TempDir data;
        Result r = Run("--headless --size 216x384 --play " + script + " --data-dir " + data.Path() + Pictures() +
                       (lenient ? " --lenient" : ""));
        if (lenient) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find("1 saves, 1 taps skipped"), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(":3: cannot tap Play/Rooms/Room1/Wall/Binoculars: it is hidden"), std::string::npos)
                << r.err;
        }
    }
}

TEST_F(CliTest, AFailingLineStopsTheRunNamingIt)
{
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\nexpect shown Play/UI\n", ":2: expected Play/UI to be shown"},
        {"tap Play/UI/RightButton\n", ":1: cannot tap Play/UI/RightButton: it is inside 'Play/UI', which is hidden"},
        {"tap Title/Continue\ntap Play/UI/ItemBar/Slot1\n",
         ":2: cannot tap Play/UI/ItemBar/Slot1: its button is disabled"},
        {"\n# nothing yet\ntap Title/Nowhere\n", ":3: cannot tap Title/Nowhere: no object"},
        {"dance\n", ":1: cannot read 'dance'"},
        {"shot ../x.png\n", ":1: shot wants a plain file name"},
        {"expect store KnifeSave 1\n", ":1: expected KnifeSave = 1, found 0"},
        // A misspelt key would read as never written, and pass.
        {"expect store KnifSave 0\n", ":1: no saved key 'KnifSave'"},
        {"tap Title/Continue\nexpect store KnifeSave 0 1\n", ":2: expect store wants KEY NUMBER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Result r = Run(Headless(c.script));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(CliTest, ABrokenSceneGivesOneMessageAndKeepsTheSave)
{
    TempDir game;
    fs::copy(ESCAPE_DATA_DIR, game.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string nav = game.Path() + "/navigation.json";
    std::string text = ReadAll(nav);
    text.replace(text.find("\"rightButtonK\""), 14, "\"rightButtonQ\"");
    std::ofstream(nav) << text;
    {
        testing_support::GameStore s(saves.Path());
        s.SetInt("KnifeSave", 2);
        ASSERT_TRUE(s.Flush());
    }
    Result r = Run(Headless("wait 1\n") + " --game-dir " + game.Path());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("navigation.json:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("RoomChanges has no field 'rightButtonQ'"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(testing_support::GameStore(saves.Path()).GetInt("KnifeSave"), 2);
}

TEST_F(CliTest, ACorruptSaveIsSetAsideAndTheOtherCopyPlays)
{
    {
        testing_support::GameStore s(saves.Path());
        s.SetInt("KnifeSave", 1);
        ASSERT_TRUE(s.Flush());
        s.SetInt("BioSave", 1);
        ASSERT_TRUE(s.Flush());
    }
    // Damage the newer copy, the one holding the binoculars.
    std::string newer;
    for (const auto& e : fs::directory_iterator(saves.Path()))
        if (ReadAll(e.path()).find("BioSave") != std::string::npos) newer = e.path();
    ASSERT_FALSE(newer.empty());
    std::string bytes = ReadAll(newer);
    bytes[bytes.size() / 2] ^= 0x55;
    std::ofstream(newer, std::ios::binary) << bytes;

    Result r = Run(Headless("expect store KnifeSave 1\nexpect store BioSave 0\ntap Title/Continue\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(newer), std::string::npos) << "names the damaged file: " << r.err;
    bool kept = false;
    for (const auto& e : fs::directory_iterator(saves.Path()))
        kept = kept || (e.path().string().find(".damaged") != std::string::npos && ReadAll(e.path()) == bytes);
    EXPECT_TRUE(kept) << "the damaged bytes are moved aside, not overwritten";
}

// The windowed backend, on SDL's display-less video driver: the same scene,
// taps and captures as on a desktop.
TEST_F(CliTest, TheWindowedBackendPlaysToo)
{
    Result r = Run("--size 270x480 --play " + Script("tap Title/Continue\ntap Play/UI/RightButton\nshot w.png\n") +
                       " --data-dir " + saves.Path() + " --shots " + work.Path() + Pictures(),
                   "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::file_size(work.Path() + "/w.png") > 1000);
    Result timed = Run("--frames 2 --timing --data-dir " + saves.Path() + Pictures(),
                       "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(timed.status, 0) << timed.err;
    EXPECT_NE(timed.out.find("first frame drawn"), std::string::npos) << timed.out;
}

// A machine with no sound card: ALSA's search for one is the debug log's, and
// stderr holds only what the game itself says (one "no sound" line).
TEST_F(CliTest, WithoutASoundDeviceStderrHoldsOnlyTheGamesOwnLines)
{
    Result r = Run("--frames 40 --size 270x480 --data-dir " + saves.Path() + Pictures(),
                   "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa");
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("escape: ", 0), 0u) << "not the game's own: " << line;
}

// The GPU draws what the software renderer draws: the same screens played
// with either, on SDL's off-screen video driver, which has a GL where Mesa
// is installed (there llvmpipe, forced with --gpu). Blending on a GPU may
// round a channel differently, by a step or two; a picture a pixel off, a
// scaled copy or a missing layer shows as far more.
TEST_F(CliTest, TheGpuDrawsWhatTheSoftwareRendererDraws)
{
    const std::string script = Script(
        "wait 6\nshot title.png\ntap Title/Continue\nwait 1\nshot wall.png\n"
        "tap Play/UI/MenuButton\nwait 1\nshot menu.png\n");
    for (const char* how : {"gpu", "software"}) {
        // Mesa's GL, loaded at run time and gone by the leak check, leaves
        // allocations no stack can name: under the sanitizers the GPU run is
        // not checked for leaks (the software run still is).
        const std::string env = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy") +
                                (std::string(how) == "gpu" ? " ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"" : "");
        TempDir save;
        fs::create_directories(work.Path() + "/" + how);
        Result r = Run(std::string("--") + how + " --verbose --size 270x480 --ads none --play " + script +
                           " --data-dir " + save.Path() + " --shots " + work.Path() + "/" + how + Pictures(),
                       env);
        ASSERT_EQ(r.status, 0) << r.err;
        if (std::string(how) == "gpu" && (r.out + r.err).find("drawing with SDL's opengl") == std::string::npos)
            GTEST_SKIP() << "no GL renderer here: " << r.out << r.err;
    }
    for (const char* shot : {"title.png", "wall.png", "menu.png"}) {
        SCOPED_TRACE(shot);
        SDL_Surface* loaded[2] = {IMG_Load((work.Path() + "/gpu/" + shot).c_str()),
                                  IMG_Load((work.Path() + "/software/" + shot).c_str())};
        ASSERT_TRUE(loaded[0] && loaded[1]) << IMG_GetError();
        SDL_Surface* a = SDL_ConvertSurfaceFormat(loaded[0], SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* b = SDL_ConvertSurfaceFormat(loaded[1], SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded[0]);
        SDL_FreeSurface(loaded[1]);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        int worst = 0, off = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) {
                const Uint32 p = static_cast<const Uint32*>(a->pixels)[y * a->pitch / 4 + x];
                const Uint32 q = static_cast<const Uint32*>(b->pixels)[y * b->pitch / 4 + x];
                int most = 0;
                for (int shift : {0, 8, 16})
                    most = std::max(most, std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)));
                worst = std::max(worst, most);
                if (most > 4) ++off;
            }
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        EXPECT_EQ(off, 0) << "pixels more than 4 apart in a channel; the worst " << worst;
    }
}

// The game states its keys' ranges, so a damaged sole save with a flipped
// bit (AngoSave 8) does not hand the controllers a value they never wrote.
TEST_F(CliTest, ADamagedSaveKeepsOnlyValuesTheGameCanHave)
{
    std::string text = "escape-progress/1 4\nAngoSave 8\nKnifeSave 1\nLighterSave 2\n";
    text += "crc32 00000000\n";
    std::ofstream(saves.Path() + "/progress.0.save", std::ios::binary) << text;
    Result r =
        Run(Headless("expect store AngoSave 0\nexpect store KnifeSave 1\nexpect store LighterSave 2\n"
                     "tap Title/Continue\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("kept 2 values that could still be read from damaged saves in " + saves.Path() +
                         "; lost AngoSave (8 is outside 0 to 2)"),
              std::string::npos)
        << r.err;
}

// A picture written to slip a one-stop gradient past the check (the second
// stop is in a comment) is refused by name, and the game plays on.
TEST_F(CliTest, AHostilePictureIsRefusedByName)
{
    TempDir game;
    fs::copy(ESCAPE_DATA_DIR, game.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string picture = game.Path() + "/pictures/title/background.svg";
    // Replaces the title's background in the copied data. The script then checks that the title
    // still comes up, and the status must be 0 because a refused picture does not end the run.
    std::ofstream(picture) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1080 1920'>"
                              "<linearGradient id='g'><stop offset='0' stop-color='#fff'/>"
                              "<!-- <stop offset='1' stop-color='#000'/> --></linearGradient>"
                              "<rect width='1080' height='1920' fill='url(#g)'/></svg>";
    Result r = Run(Headless("expect shown Title\n") + " --game-dir " + game.Path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("picture " + game.Path() + "/pictures/title/background.svg refused: a comment holding"),
              std::string::npos)
        << r.err;
}

// A FIFO in place of a game file used to hold the start in open(2), and a
// device could be read without end: each is refused by name. A scene file
// stops the game; a picture is left out and the game plays on.
TEST_F(CliTest, GameFilesThatAreNotFilesAreRefusedByName)
{
    struct Case {
        const char* what;
        const char* file;
        bool fifo;  // else a link to a device
        // A scene file is needed to build the game, so refusing it ends the run with 1. A picture
        // can be missing, so the run still ends with 0.
        int status;
    };
    const Case cases[] = {
        {"FIFO for a scene file", "rooms/room1.json", true, 1},
        {"FIFO for a picture", "pictures/title/background.svg", true, 0},
        {"device for a picture", "pictures/title/background.svg", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir game, data;
        fs::copy(ESCAPE_DATA_DIR, game.Path(), fs::copy_options::recursive);
        const std::string path = game.Path() + "/" + c.file;
        // The copied file has to go first, since neither mkfifo nor create_symlink replaces an
        // existing one.
        fs::remove(path);
        if (c.fifo)
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", path);
        // A hang is what went wrong: give up on it instead of waiting forever.
        Result r = Run("--headless --size 216x384 --play " + Script("expect shown Title\n") + " --data-dir " +
                           data.Path() + " --game-dir " + game.Path(),
                       "timeout 60");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(path + ": not a regular file"), std::string::npos) << r.err;
    }
}

// What a picture declares is read before it is decoded. A 20000 x 20000 PNG
// (tests/data/20000x20000.png, one bit a pixel, 48 KB) took 3 GiB and
// seconds to refuse; an SVG the rasteriser cannot size leaked what it had
// parsed, which valgrind (or, in the sanitizer build, LeakSanitizer) sees.
TEST_F(CliTest, PicturesAreRefusedByTheirDeclaredSizeAndLeakNothing)
{
    struct Case {
        const char* what;
        std::string picture;  // bytes for the title's background
        bool png;
        const char* message;  // empty: drawn
        bool underValgrind;
    };
    const std::string svgHead = "<svg xmlns='http://www.w3.org/2000/svg' ";
    const Case cases[] = {
        {"a PNG of 20000 x 20000", ReadAll(std::string(ESCAPE_SOURCE_DIR) + "/tests/data/20000x20000.png"), true,
         "refused: it declares 20000 × 20000 pixels, more than 8192 on a side", false},
        {"an SVG of 20000 x 20000", svgHead + "width='20000' height='20000'><rect width='9' height='9'/></svg>", false,
         "refused: it declares 20000 × 20000 pixels, more than 8192 on a side", false},
        {"an SVG of 8192 x 8192", svgHead + "viewBox='0 0 8192 8192'><rect width='9' height='9'/></svg>", false, "",
         false},
        {"not an SVG", "hello", false, "refused: no <svg> element", true},
        {"an SVG with no size", svgHead + "><rect width='9' height='9'/></svg>", false,
         "refused: its <svg> element declares no size", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir game, data;
        fs::copy(ESCAPE_DATA_DIR, game.Path(), fs::copy_options::recursive);
        std::string picture = game.Path() + "/pictures/title/background.svg";
        if (c.png) {
            const std::string title = game.Path() + "/title.json";
            std::string text = ReadAll(title);
            text.replace(text.find("pictures/title/background.svg"), 29, "pictures/title/background.png");
            std::ofstream(title) << text;
            picture = game.Path() + "/pictures/title/background.png";
        }
        std::ofstream(picture, std::ios::binary) << c.picture;
        std::string wrapper = "timeout 120";
#if !defined(__SANITIZE_ADDRESS__)
        // In a cross build valgrind would only watch the emulator.
        if (c.underValgrind && std::string(ESCAPE_EMULATOR).empty())
            wrapper +=
                " valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite"
                " --show-leak-kinds=definite --suppressions=" +
                std::string(ESCAPE_SOURCE_DIR) + "/tests/valgrind.supp";
#endif
        Result r = Run("--headless --size 216x384 --play " + Script("expect shown Title\nshot t.png\n") +
                           " --data-dir " + data.Path() + " --game-dir " + game.Path() + " --shots " + work.Path(),
                       wrapper);
        EXPECT_EQ(r.status, 0) << r.err;
        if (*c.message)
            EXPECT_NE(r.err.find("picture " + picture + " " + c.message), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err, "");
    }
}

TEST_F(CliTest, SecondCopyOnTheSameSaveFolderStopsAtOnce)
{
    {
        testing_support::GameStore s(saves.Path());
        s.SetInt("KnifeSave", 1);
        ASSERT_TRUE(s.Flush());
    }
    const std::string save = saves.Path() + "/progress.0.save";
    const std::string before = ReadAll(save);
    {
        engine::Store running(saves.Path());  // the first copy, still playing
        Result r = Run(Headless("tap Title/Continue\n"));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("the game is already running with the save folder " + saves.Path()), std::string::npos)
            << r.err;
    }
    EXPECT_EQ(ReadAll(save), before);
    EXPECT_FALSE(fs::exists(saves.Path() + "/progress.1.save"));

    Result alone = Run(Headless("expect store KnifeSave 1\n"));
    EXPECT_EQ(alone.status, 0) << alone.err;
}

// Without --data-dir, saves go under an absolute base folder or nowhere: a
// relative or empty XDG_DATA_HOME must not put them under the current folder
// or at the root of the disk.
TEST_F(CliTest, DefaultDataFolderNeedsAnAbsoluteBase)
{
    TempDir home;
    const std::string xdg = home.Path() + "/xdg";
    struct Case {
        const char* name;
        // Placed right after "env -u ...", so it can be more options for env, such as "-u HOME",
        // as well as variable settings.
        std::string env;
        std::string folder;  // empty: no folder can be found
    };
    const std::string homeIs = "HOME=" + home.Path();
    // A relative or empty XDG_DATA_HOME counts as unset, and the folder is then built from HOME.
    // When HOME is missing or relative too, nothing is left to build on and the run must stop with
    // a message that points to --data-dir.
    const std::vector<Case> cases = {
        {"relative XDG_DATA_HOME", homeIs + " XDG_DATA_HOME=rel", home.Path() + "/.local/share/nine-rooms/escape"},
        {"empty XDG_DATA_HOME", homeIs + " XDG_DATA_HOME=", home.Path() + "/.local/share/nine-rooms/escape"},
        {"absolute XDG_DATA_HOME", homeIs + " XDG_DATA_HOME=" + xdg, xdg + "/nine-rooms/escape"},
        {"no HOME", "-u HOME XDG_DATA_HOME=rel", ""},
        {"relative HOME", "HOME=rel XDG_DATA_HOME=", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program runs from a newly made empty folder, so that a folder such as "rel",
        // resolved against the current one, would be seen at once. The .local folder is removed
        // too, so finding it afterwards proves that this run made it.
        const std::string cwd = work.Path() + "/cwd";
        fs::remove_all(cwd);
        fs::remove_all(home.Path() + "/.local");
        fs::create_directories(cwd);
        Result r = Run("--headless --size 216x384 --frames 2",
                       "cd " + cwd + " && env -u XDG_DATA_HOME -u XDG_CACHE_HOME " + c.env);
        EXPECT_TRUE(fs::is_empty(cwd)) << "nothing is made in the current folder";
        if (c.folder.empty()) {
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find("cannot find a folder for saved progress"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(fs::is_directory(c.folder)) << c.folder;
        }
    }
}

// Drawn pictures are kept in the user's cache folder, which a phone does not
// back up, and never in the save folder, which it does; a run given a save
// folder of its own keeps them beside it, away from the user's home. What an
// earlier version cached in the save folder is cleared out on the way.
TEST_F(CliTest, PicturesAreCachedOutsideTheSaveFolder)
{
    TempDir home;
    const std::string homeIs = "HOME=" + home.Path(), xdg = home.Path() + "/xdg";
    const std::string usual = home.Path() + "/.local/share/nine-rooms/escape", given = home.Path() + "/saves";
    struct Case {
        const char* name;
        std::string env, args;
        std::string saves, pictures;
    };
    const std::vector<Case> cases = {
        {"absolute XDG_CACHE_HOME", homeIs + " XDG_CACHE_HOME=" + xdg, "", usual, xdg + "/nine-rooms/escape/pictures"},
        {"relative XDG_CACHE_HOME", homeIs + " XDG_CACHE_HOME=rel", "", usual,
         home.Path() + "/.cache/nine-rooms/escape/pictures"},
        {"empty XDG_CACHE_HOME", homeIs + " XDG_CACHE_HOME=", "", usual,
         home.Path() + "/.cache/nine-rooms/escape/pictures"},
        {"--data-dir", homeIs + " XDG_CACHE_HOME=" + xdg, " --data-dir " + given, given, given + ".cache/pictures"},
        {"--data-dir with a trailing slash", homeIs, " --data-dir " + given + "/", given, given + ".cache/pictures"},
        {"--cache-dir", homeIs + " XDG_CACHE_HOME=" + xdg,
         " --data-dir " + given + " --cache-dir " + home.Path() + "/mine", given, home.Path() + "/mine"},
    };
    const std::string cwd = work.Path() + "/cwd";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& p : fs::directory_iterator(home.Path())) fs::remove_all(p);
        fs::remove_all(cwd);
        fs::create_directories(cwd);
        fs::create_directories(c.saves + "/raster-cache");
        std::ofstream(c.saves + "/raster-cache/0123456789abcdef.px") << "pixels";
        {
            testing_support::GameStore s(c.saves);
            s.SetInt("KnifeSave", 1);
            ASSERT_TRUE(s.Flush());
        }
        Result r =
            Run("--headless --size 216x384 --play " + Script("expect store KnifeSave 1\ntap Title/Continue\n") + c.args,
                "cd " + cwd + " && env -u XDG_DATA_HOME -u XDG_CACHE_HOME " + c.env);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::is_empty(cwd)) << "nothing is made in the current folder";
        size_t entries = 0;
        if (fs::is_directory(c.pictures))
            for (const fs::path& p : fs::directory_iterator(c.pictures)) entries += p.extension() == ".pic";
        EXPECT_GE(entries, 3u) << c.pictures;
        for (const fs::directory_entry& e : fs::directory_iterator(c.saves))
            EXPECT_TRUE(e.is_regular_file() && e.path().filename().string().rfind("progress.", 0) == 0)
                << "the save folder holds only the saves: " << e.path();
        for (const std::string& cache : {xdg, home.Path() + "/.cache"})
            if (c.pictures.rfind(cache, 0) != 0) {
                EXPECT_FALSE(fs::exists(cache)) << "the user's cache is left alone: " << cache;
            }
    }
}

// A window with no screen to show it on would play to nobody, and hold the
// save folder for as long as it ran: with no display named, or one named
// that nothing answers at (a launcher's stale environment).
TEST_F(CliTest, WithoutADisplayTheGameSaysSoInsteadOfPlayingInvisibly)
{
    struct Case {
        const char* env;
        const char* says;
    };
    const Case cases[] = {
        {"-u DISPLAY -u WAYLAND_DISPLAY", "DISPLAY and WAYLAND_DISPLAY are unset"},
        {"-u WAYLAND_DISPLAY DISPLAY=:97", "nothing answers at DISPLAY=:97"},
        {"-u DISPLAY XDG_RUNTIME_DIR=/nonexistent WAYLAND_DISPLAY=wayland-97", "nothing answers at WAYLAND_DISPLAY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        // --frames would end an invisible game at once; a long run shows it was refused.
        Result r = Run("--frames 100000 --data-dir " + saves.Path(),
                       "env -u SDL_VIDEODRIVER " + std::string(c.env) + " SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.err.find("no display: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("; use --headless for scripted play"), std::string::npos) << r.err;
    }
    Result headless = Run(Headless("tap Title/Continue\n"), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(headless.status, 0) << headless.err;
}

TEST_F(CliTest, HelpVersionAndBadFlags)
{
    Result help = Run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag :
         {"--headless", "--play", "--shots", "--data-dir", "--cache-dir", "--game-dir", "--dev", "--help", "--version"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    Result version = Run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("escape ", 0), 0u) << version.out;
    EXPECT_EQ(Run("--frobnicate").status, 2);
    EXPECT_EQ(Run("--headless").status, 2) << "headless needs a script or a frame count";
    for (const char* flag : {"--cache-dir", "--data-dir"}) {
        Result empty = Run(std::string(flag) + " ''");
        EXPECT_EQ(empty.status, 2) << flag;
        EXPECT_NE(empty.err.find(std::string(flag) + " wants a folder"), std::string::npos) << empty.err;
    }
    Result folder = Run("--headless --play " + work.Path() + " --data-dir " + saves.Path() + Pictures());
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find(work.Path() + " is a folder"), std::string::npos) << folder.err;
}

}  // namespace

namespace {

// The message must name both the folder that was searched and the flag that changes it.
TEST_F(CliTest, WithoutItsDataTheGameNamesGameDir)
{
    TempDir empty;
    Result r = Run(Headless("wait 1\n") + " --game-dir " + empty.Path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--game-dir"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(empty.Path()), std::string::npos) << r.err;
}

}  // namespace
