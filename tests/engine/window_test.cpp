// The desktop window: fitted to the screen the first time, then opened where
// the player left it; fullscreen by key, remembered too. The windowed
// backend runs here on SDL's display-less video driver.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>

#include "backend/window_place.h"
#include "core/layout.h"
#include "engine/backend.h"
#include "engine/file_system.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "support/game_fixture.h"
#include "support/real_game.h"

namespace {

using engine::ScreenRect;
using engine::WindowPlace;
using testing_support::ReadAll;
using testing_support::TempDir;

// Each expected rectangle is a 9:16 window centred in the usable area, with its size cut down to
// whole pixels.
TEST(WindowPlace, TheFirstWindowIsAPortraitThatFitsTheUsableArea)
{
    struct Case {
        ScreenRect usable;
        ScreenRect want;
    };
    // For the laptop, 85% of 741 is 629.85, cut to 629 rows, and 629 * 9 / 16 gives 353 columns.
    // In the narrow case 850 rows would need 478 columns, so the width is held to 95% of 400,
    // which is 380, and the height follows as 675.
    const Case cases[] = {
        // A laptop under a top panel: the height decides.
        {{0, 27, 1366, 741}, {(1366 - 353) / 2, 27 + (741 - 629) / 2, 353, 629}},
        // A second monitor to the right, offset downwards.
        {{1920, 200, 1920, 1080}, {1920 + (1920 - 516) / 2, 200 + (1080 - 918) / 2, 516, 918}},
        // Narrow and tall: the width decides, still 9:16.
        {{0, 0, 400, 1000}, {(400 - 380) / 2, (1000 - 675) / 2, 380, 675}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.w << "x" << c.usable.h);
        ScreenRect r = engine::FitToDisplay(c.usable);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(r.h, c.want.h);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        // The extra pixel leaves room for rounding, so this bound does not depend on which way the
        // size was rounded.
        EXPECT_LE(r.h, c.usable.h * 0.85 + 1);
        EXPECT_LE(r.w, c.usable.w);
    }
}

TEST(WindowPlace, ARememberedWindowMustStillBeWithinReach)
{
    const std::vector<ScreenRect> laptop{{0, 0, 1366, 768}};
    struct Case {
        ScreenRect window;
        bool reachable;
    };
    const Case cases[] = {
        {{100, 50, 400, 700}, true},
        {{1300, 50, 400, 700}, true},    // mostly off to the right, its strip still grabbable
        {{1340, 50, 400, 700}, false},   // too little of it left on the screen
        {{2200, 100, 400, 700}, false},  // on a monitor that is gone
        {{100, -40, 400, 700}, false},   // title bar above the screen
        {{100, 760, 400, 700}, false},   // below it
        {{0, 0, 1366, 768}, false},      // the screen's size: left over from fullscreen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y);
        EXPECT_EQ(engine::Reachable(c.window, laptop), c.reachable);
    }
}

TEST(WindowPlace, AWindowFramedWhereItAskedToBeIsMovedThereItself)
{
    // The position and size that were requested; the cases then give the position reported back,
    // together with the frame's top and left thickness.
    const ScreenRect asked{500, 58, 366, 652};
    struct Case {
        const char* what;
        int x, y, top, left;
        bool move;
    };
    // True needs the offset to match the frame on both axes: 501 - 500 is the left border of 1 and
    // 78 - 58 is the top of 20. At y 98 the offset is 40, twice the frame, so something else
    // placed the window. With no frame a zero offset matches trivially and must still give false.
    const Case cases[] = {
        {"where it asked", 500, 58, 20, 1, false},
        {"lower by the frame's title bar and border", 501, 78, 20, 1, true},
        {"no frame", 500, 58, 0, 0, false},
        {"placed elsewhere by the window manager", 40, 30, 20, 1, false},
        {"lower by more than the frame", 501, 98, 20, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::FramedAtAsked(asked, c.x, c.y, c.top, c.left), c.move);
    }
}

TEST(WindowPlace, TheSettingsFileReadsBackAndAnythingBrokenIsRefused)
{
    WindowPlace p{{-20, 40, 420, 746}, true};
    std::optional<WindowPlace> back = engine::ParsePlace(engine::FormatPlace(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rect.x, -20);
    EXPECT_EQ(back->rect.y, 40);
    EXPECT_EQ(back->rect.w, 420);
    EXPECT_EQ(back->rect.h, 746);
    EXPECT_TRUE(back->fullscreen);

    const char* broken[] = {
        "",
        "x 1\ny 2\nwidth 400\nheight 700\n",                        // a key missing
        "x 1\ny 2\nwidth 400\nheight 700\nfullscreen 0\nzoom 2\n",  // one too many
        "x 1\ny 2\nwidth 400\nheight 700\nfullscreen 0\nx 5\n",     // twice
        "x 1\ny 2\nwidth 4\nheight 700\nfullscreen 0\n",            // too small to use
        "x 1\ny 2\nwidth 400\nheight 99999\nfullscreen 0\n",
        "x 1\ny 2\nwidth 400\nheight 700\nfullscreen 2\n",
        "x 1\ny two\nwidth 400\nheight 700\nfullscreen 0\n",
        "x 1 3\ny 2\nwidth 400\nheight 700\nfullscreen 0\n",
        "x 1\ny 2\nwidth 400\nhei",  // cut short by a crash
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(engine::ParsePlace(text));
    }
}

TEST(WindowPlace, SavingReplacesTheFileWhole)
{
    TempDir dir;
    engine::RealFileSystem fs;
    const std::string file = dir.Path() + "/window.txt";
    EXPECT_FALSE(engine::LoadPlace(file, fs)) << "no file yet";
    ASSERT_TRUE(engine::SavePlace(file, {{10, 20, 400, 700}, false}, fs));
    ASSERT_TRUE(engine::SavePlace(file, {{30, 40, 300, 540}, true}, fs));
    std::optional<WindowPlace> p = engine::LoadPlace(file, fs);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->rect.w, 300);
    EXPECT_TRUE(p->fullscreen);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    // Whatever lies at the temporary name (here a FIFO, whose plain open
    // waits for a reader) is replaced, not written into.
    ASSERT_EQ(mkfifo((file + ".tmp").c_str(), 0600), 0);
    ASSERT_TRUE(engine::SavePlace(file, {{50, 60, 360, 640}, false}, fs));
    p = engine::LoadPlace(file, fs);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->rect.w, 360);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

// The windowed backend itself, on the dummy video driver (a 1024x768
// display).
class WindowedBackendTest : public ::testing::Test {
protected:
    WindowedBackendTest()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::unique_ptr<engine::Backend> Open(bool fullscreen = false)
    {
        engine::BackendOptions bo;
        bo.gameDir = ESCAPE_DATA_DIR;
        bo.placeFile = File();
        bo.fullscreen = fullscreen;
        std::string error;
        auto b = engine::MakeWindowedBackend(bo, error);
        EXPECT_TRUE(b) << error;
        return b;
    }
    std::optional<WindowPlace> Kept() const
    {
        engine::RealFileSystem fs;
        return engine::LoadPlace(File(), fs);
    }
    std::string File() const { return dir.Path() + "/window.txt"; }
    static void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    TempDir dir;
};

TEST_F(WindowedBackendTest, TheWindowOpensFittedThenWhereItWasLeft)
{
    // The backend is destroyed at once, and the file is looked at only after it is gone.
    Open().reset();
    std::optional<WindowPlace> first = Kept();
    ASSERT_TRUE(first) << ReadAll(File());
    // Whole pixels cannot hit the ratio exactly: 366 by 652 gives 8.98, hence the tolerance.
    EXPECT_NEAR(first->rect.w * 16.0 / first->rect.h, 9.0, 0.05) << "9:16";
    EXPECT_LE(first->rect.h, 768 * 0.85 + 1);
    EXPECT_GE(first->rect.h, 768 * 0.8);
    EXPECT_FALSE(first->fullscreen);

    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the next window opens.
    std::ofstream(File()) << engine::FormatPlace({{40, 30, 300, 540}, false});
    Open().reset();
    std::optional<WindowPlace> kept = Kept();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rect.w, 300);
    EXPECT_EQ(kept->rect.h, 540);
    EXPECT_EQ(kept->rect.x, 40);

    // Neither text parses, so the window has to fall back to the fitted size measured at the
    // start, not to the 300 by 540 used just before.
    for (const char* broken : {"width 300\n", "\x01\x02garbage"}) {
        std::ofstream(File()) << broken;
        Open().reset();
        std::optional<WindowPlace> again = Kept();
        ASSERT_TRUE(again) << "a broken file is replaced by a good one";
        EXPECT_EQ(again->rect.w, first->rect.w);
        EXPECT_EQ(again->rect.h, first->rect.h);
    }
}

// Below 216 x 384 the labels cannot be read nor the buttons hit: a window
// remembered smaller opens at that size, and is remembered so.
TEST_F(WindowedBackendTest, AWindowIsNeverSmallerThanTheGameCanBePlayedIn)
{
    std::ofstream(File()) << engine::FormatPlace({{40, 30, 120, 200}, false});
    auto b = Open();
    ASSERT_TRUE(b);
    EXPECT_GE(b->PixelWidth(), 216);
    EXPECT_GE(b->PixelHeight(), 384);
    b.reset();
    std::optional<WindowPlace> kept = Kept();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rect.w, 216);
    EXPECT_EQ(kept->rect.h, 384);
}

TEST_F(WindowedBackendTest, FullscreenKeysSwitchAndAreRemembered)
{
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        bool switches;
    };
    const Case cases[] = {
        {"F11", SDLK_F11, KMOD_NONE, true},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, true},
        {"Enter alone", SDLK_RETURN, KMOD_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the fullscreen state remembered from the previous case would be the
        // starting point, and the same key would switch back to a window.
        std::filesystem::remove(File());
        auto b = Open();
        Key(c.key, c.mod);
        engine::InputFrame in;
        b->PollInput(in);
        b.reset();
        std::optional<WindowPlace> kept = Kept();
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->fullscreen, c.switches);
        EXPECT_LT(kept->rect.w, 1024) << "the windowed size is kept, not the screen's";
    }
    // The last case left a windowed place in the file, so fullscreen here comes from the option
    // alone, and it is remembered as well.
    Open(true).reset();
    ASSERT_TRUE(Kept());
    EXPECT_TRUE(Kept()->fullscreen) << "--fullscreen";

    // The file now says fullscreen while the option is off. Ending up windowed after one F11
    // proves that the window opened fullscreen; had it opened windowed, the key would have
    // switched it on.
    auto b = Open();
    Key(SDLK_F11);
    engine::InputFrame in;
    b->PollInput(in);
    b.reset();
    ASSERT_TRUE(Kept());
    EXPECT_FALSE(Kept()->fullscreen) << "F11 on a remembered fullscreen window goes back to the window";
}

}  // namespace

namespace {

TEST_F(WindowedBackendTest, EveryBackKeyIsTheOneBackAction)
{
    auto b = Open();
    struct Case {
        const char* what;
        SDL_Event event;
        bool back;
    };
    auto key = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return e;
    };
    auto mouse = [](Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        // SDL marks mouse events it makes from touches with a special id; 0 keeps this one an
        // ordinary mouse.
        e.button.which = 0;
        return e;
    };
    const Case cases[] = {
        {"Esc", key(SDLK_ESCAPE), true},
        {"a phone's Back", key(SDLK_AC_BACK), true},
        {"the mouse's back button", mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1), true},
        {"... let go", mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1), false},
        {"the forward button", mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2), false},
        {"Backspace", key(SDLK_BACKSPACE), false},
    };
    // Taken by value because SDL_PushEvent wants a non-const pointer and the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        SDL_PushEvent(&c.event);
        // A new frame per case, so a back flag set by one event cannot carry over to the next.
        engine::InputFrame in;
        b->PollInput(in);
        EXPECT_EQ(in.back, c.back);
        EXPECT_TRUE(in.pointer.empty()) << "no tap either";
    }
}

}  // namespace

namespace {

// On a screen of another shape than the game's 9:16, the bars around it are
// the play screen's backdrop, not black: on a 20:9 phone they are a fifth of
// the screen.
TEST(Letterbox, TheBarsTakeTheBackdropColour)
{
    struct Case {
        const char* what;
        int w, h;
        int barX, barY;  // a pixel inside a bar
    };
    const Case cases[] = {
        {"a 20:9 phone", 216, 480, 108, 3},
        {"a landscape window", 480, 270, 3, 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        testing_support::RealGame game;
        std::string error;
        ASSERT_TRUE(game.StartHeadless(testing_support::GameBackendOptions(c.w, c.h), work.Path() + "/save", error))
            << error;
        engine::Runtime& runtime = *game.runtime;
        const std::string shot = work.Path() + "/frame.png";
        ASSERT_TRUE(runtime.SaveScreenshot(shot, error)) << error;
        engine::Color want = runtime.Find("Play/Backdrop")->image()->GetColor();

        SDL_Surface* loaded = IMG_Load(shot.c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(px);
        const Uint8* p = static_cast<const Uint8*>(px->pixels) + c.barY * px->pitch + c.barX * 4;
        EXPECT_NEAR(p[0], want.r * 255, 1);
        EXPECT_NEAR(p[1], want.g * 255, 1);
        EXPECT_NEAR(p[2], want.b * 255, 1);
        SDL_FreeSurface(px);
    }
}

}  // namespace

namespace {

// A phone's lifecycle as SDL reports it, played on the dummy driver: the
// game plays in the windowed backend and the test sends what the system
// would.
class LifecycleTest : public WindowedBackendTest {
protected:
    void Start(std::initializer_list<std::pair<const char*, int>> saved = {})
    {
        game.End();
        {
            testing_support::GameStore s(saves.Path());
            for (auto [k, v] : saved) s.SetInt(k, v);
            ASSERT_TRUE(s.Flush());
        }
        std::string error;
        ASSERT_TRUE(game.Start(Open(), saves.Path(), error)) << error;
        game.Frames(1);
    }
    static void Send(Uint32 type)
    {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    // A finger at the centre of the object.
    void Finger(Uint32 type, const std::string& path)
    {
        engine::Vec2 ref = engine::WorldTransform(*runtime->Find(path)).Apply({0, 0});
        engine::View v = engine::MakeView(backend->PixelWidth(), backend->PixelHeight());
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = (v.offsetX + ref.x * v.scale) / backend->PixelWidth();
        e.tfinger.y = (v.offsetY + ref.y * v.scale) / backend->PixelHeight();
        SDL_PushEvent(&e);
    }
    // What a phone that kills the app now would start from.
    int32_t OnDisk(ProgressKey key) const { return testing_support::GameStore(saves.Path()).GetInt(key); }

    TempDir saves;
    testing_support::RealGame game;
    std::unique_ptr<engine::Backend>& backend = game.backend;
    std::unique_ptr<engine::Store>& store = game.store;
    std::unique_ptr<engine::Runtime>& runtime = game.runtime;
};

TEST_F(LifecycleTest, LeavingTheScreenOrEndingSavesAtOnceAndTheQuitStepRunsOnce)
{
    for (Uint32 event : {Uint32(SDL_APP_WILLENTERBACKGROUND), Uint32(SDL_APP_TERMINATING)}) {
        SCOPED_TRACE(event == SDL_APP_TERMINATING ? "terminating" : "to the background");
        // The title's quit step clears this flag and saves.
        Start({{"ResetFlag", 1}});
        ASSERT_EQ(OnDisk(ProgressKey::ResetFlag), 1);
        Send(event);
        EXPECT_EQ(OnDisk(ProgressKey::ResetFlag), 0) << "saved before the loop polls the event";
        uint64_t writes = store->Writes();
        runtime->Quit();
        EXPECT_EQ(store->Writes(), writes) << "the host's own quit step finds nothing more to do";
        bool goesOn = runtime->Frame(0.05);
        EXPECT_EQ(goesOn, event == SDL_APP_WILLENTERBACKGROUND) << "only an ending app stops";
    }
}

TEST_F(LifecycleTest, AFingerDownAsTheAppLeavesTapsNothing)
{
    for (bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "the app left between press and release" : "a plain tap");
        Start();
        Finger(SDL_FINGERDOWN, "Title/Continue");
        runtime->Frame(0.05);
        if (leaves) Send(SDL_APP_WILLENTERBACKGROUND);
        Finger(SDL_FINGERUP, "Title/Continue");
        runtime->Frame(0.05);
        EXPECT_EQ(runtime->Find("Title")->IsShownInTree(), leaves);
    }
}

// A phone that reset its GPU, or is short of memory, loses (or gives up)
// every texture: the screen is drawn again at once from the pictures.
TEST_F(LifecycleTest, ARenderResetOrLowMemoryDrawsEverythingAgain)
{
    Start();
    // Until the title's veil has lifted and the screen is still.
    uint64_t draws = 0;
    for (int i = 0; i < 400 && draws != runtime->DrawCount(); ++i) {
        draws = runtime->DrawCount();
        runtime->Frame(0.05);
    }
    ASSERT_EQ(runtime->DrawCount(), draws) << "the title never came to rest";
    for (Uint32 event :
         {Uint32(SDL_RENDER_TARGETS_RESET), Uint32(SDL_RENDER_DEVICE_RESET), Uint32(SDL_APP_LOWMEMORY)}) {
        Send(event);
        runtime->Frame(0.05);
        EXPECT_EQ(runtime->DrawCount(), ++draws);
    }
}

}  // namespace
