// The game's data as shipped: every picture and sound the scene can use is
// sound, and the font has every character of every text.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/svg_check.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameTest;
using testing_support::ReadAll;

// Looks through all subfolders too. `ext` is compared with the path's own extension, so it must
// carry the dot: ".svg" finds files, "svg" would find none. A folder that does not exist makes the
// iterator throw, which fails the calling test.
std::vector<fs::path> FilesUnder(const std::string& sub, const std::string& ext)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(std::string(ESCAPE_DATA_DIR) + "/" + sub))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    // The order in which a directory is walked is unspecified; sorting makes every run check and
    // report the files in the same order.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(AssetCheck, EveryPictureIsAcceptedAndDrawsSomething)
{
    auto pictures = FilesUnder("pictures", ".svg");
    // With no files the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(pictures.empty());
    for (const fs::path& p : pictures) {
        SCOPED_TRACE(p.string());
        std::string text = ReadAll(p);
        EXPECT_EQ(engine::CheckSvg(text), "");
        // Words are drawn by the game's labels, never baked into pictures.
        EXPECT_EQ(text.find("<text"), std::string::npos);
        // The stream reads straight from `text` without copying it, so the string must stay alive
        // and unchanged until the stream is closed.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
        // The loader leaves the stream open, which is why it is closed here by hand, whether or
        // not the picture was decoded.
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 96, 96);
        SDL_RWclose(rw);
        // The conversion below needs a surface, so a picture that fails to decode ends the test
        // here and later pictures are not looked at.
        ASSERT_TRUE(s) << IMG_GetError();
        // In this format alpha is the top byte of each 32-bit pixel, whatever format the loader
        // returned, and the shift by 24 below relies on that.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        int opaque = 0;
        // The pitch is the length of a row in bytes and may include padding, so it is divided by 4
        // to step in pixels rather than using the width. Any alpha above 0 counts: 0x01000000 is
        // counted, 0x00FFFFFF is not.
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                opaque += (static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24) > 0;
        EXPECT_GT(opaque, 0) << "an empty picture";
        SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }
}

// Decoded by the mixer the game plays them with: a build whose mixer lacks
// the shipped format fails here, not silently in play.
TEST(AssetCheck, EverySoundDecodes)
{
    auto sounds = FilesUnder("sounds", ".ogg");
    ASSERT_GE(sounds.size(), 11u);
    // The dummy driver lets the test run on a machine without a sound device. The hint has to be
    // set before the audio subsystem starts, since the driver is chosen then.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Loaded clips are converted to the format opened here, so the length check below depends on
    // it: 22050 mono samples of two bytes make 44100 bytes a second, and 50 ms comes to about
    // 2204. Another rate or channel count needs another limit.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    for (const fs::path& p : sounds) {
        SCOPED_TRACE(p.string());
        // Despite its name this call also decodes Ogg, provided the mixer was built with support
        // for it.
        Mix_Chunk* c = Mix_LoadWAV(p.string().c_str());
        ASSERT_TRUE(c) << Mix_GetError();
        // The shortest sound lasts 50 ms: 1102 samples of two bytes.
        EXPECT_GE(c->alen, 2204u);
        Mix_FreeChunk(c);
    }
    // Closed in the reverse order of opening, after the last chunk has been freed.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(SvgCheck, RefusesGradientsTheRasteriserMisreads)
{
    struct Case {
        const char* what;
        const char* svg;
        bool ok;
    };
    // Only stops that really belong to the gradient count: one inside a comment, a CDATA section
    // or a quoted attribute does not make up the second. The check is also stricter than XML,
    // refusing any '>' inside a comment and a gradient nested in another, even where the outer one
    // has two stops of its own.
    const Case cases[] = {
        {"flat shapes", "<svg><rect width='1' height='1'/></svg>", true},
        {"two stops", "<svg><linearGradient id='g'><stop offset='0'/><stop offset='1'/></linearGradient></svg>", true},
        {"one stop", "<svg><linearGradient id='g'><stop offset='0'/></linearGradient></svg>", false},
        {"radial, one stop", "<svg><radialGradient id='g'>\n<stop offset='0'/>\n</radialGradient></svg>", false},
        {"self-closed, no stops", "<svg><linearGradient id='g' href='#h'/></svg>", false},
        {"second gradient broken",
         "<svg><linearGradient><stop/><stop/></linearGradient><linearGradient><stop/></linearGradient></svg>", false},
        {"unclosed", "<svg><linearGradient id='g'><stop/><stop/>", false},
        {"two stops and a comment",
         "<svg><!-- a gradient --><linearGradient><stop offset='0'/>\n<stop offset='1'>"
         "</stop></linearGradient></svg>",
         true},
        {"a stop commented out",
         "<svg><linearGradient><stop offset='0'/><!-- <stop offset='1'/> -->"
         "</linearGradient></svg>",
         false},
        {"a stop in a declaration",
         "<svg><linearGradient><stop offset='0'/><![CDATA[<stop offset='1'/>]]>"
         "</linearGradient></svg>",
         false},
        {"a stop inside a quote",
         "<svg><linearGradient id='<stop offset=\"1\"/>'><stop offset='0'/>"
         "</linearGradient></svg>",
         false},
        {"a '>' in a comment", "<svg><!-- a > b --><rect/></svg>", false},
        {"unended comment", "<svg><linearGradient><stop offset='0'/><stop offset='1'/><!-- </linearGradient>", false},
        {"stops of a nested gradient",
         "<svg><linearGradient><stop offset='0'/><radialGradient><stop offset='0'/>"
         "<stop offset='1'/></radialGradient><stop offset='1'/></linearGradient></svg>",
         false},
        {"a gradient closed twice",
         "<svg><linearGradient><stop offset='0'/></linearGradient><stop offset='1'/>"
         "</linearGradient></svg>",
         false},
    };
    for (const Case& c : cases) {
        std::string svg = c.svg;
        // Swaps the first five characters, so every case must begin with exactly "<svg>". Without
        // the size even the good cases would be refused, and for a reason that has nothing to do
        // with gradients.
        svg.replace(0, 5, "<svg viewBox='0 0 1 1'>");  // a size, which every picture must declare
        EXPECT_EQ(engine::CheckSvg(svg).empty(), c.ok) << c.what;
    }
}

// The size a picture declares is read before it is decoded. The rasteriser
// leaked what it parsed of a file that gave it no size, and a huge one is
// refused before it can take memory.
TEST(SvgCheck, EveryPictureDeclaresASizeWithinBounds)
{
    struct Case {
        const char* svg;
        const char* problem;  // empty: fine
    };
    // A side of 8192 is still accepted. Lengths are turned into pixels at 96 to the inch, so 90in
    // gives 90 × 96 = 8640 and is refused, while 2in gives 192. A missing width or height is taken
    // from the viewBox, and nested <svg> elements are held to the same limit.
    const Case cases[] = {
        {"<svg viewBox='0 0 1080 1920'/>", ""},
        {"<?xml version='1.0'?><!-- art --><svg width='8192' height='10' viewBox='0 0 1 1'/>", ""},
        {"<svg width='2in' height='96pt'/>", ""},
        {"<svg viewBox='-5,-5, 10,10'><svg viewBox='0 0 8192 8192'/></svg>", ""},
        {"<svg width='20000' height='20000' viewBox='0 0 1 1'/>",
         "it declares 20000 × 20000 pixels, more than 8192 on a side"},
        {"<svg viewBox='0 0 30000 100'/>", "it declares 30000 × 100 pixels"},
        {"<svg width='90in' viewBox='0 0 1 1'/>", "it declares 8640 × 1 pixels"},
        {"<svg viewBox='0 0 10 10'><svg width='9000' height='1'/></svg>", "it declares 9000 × 1 pixels"},
        {"<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>",
         "its <svg> element declares no size (width and height, or a viewBox)"},
        {"<svg width='10'/>", "declares no size"},
        {"<svg width='-5' height='5' viewBox='0 0 1 1'/>", "its <svg> width '-5' is not a positive length"},
        {"<svg width='100%' height='5' viewBox='0 0 1 1'/>", "its <svg> width '100%' is not a positive length"},
        {"<svg height='1e999' viewBox='0 0 1 1'/>", "its <svg> height '1e999' is not a positive length"},
        {"<svg viewBox='0 0 0 10'/>", "its <svg> viewBox '0 0 0 10' is not four numbers with a positive size"},
        {"<svg viewBox='0 0 nan 10'/>", "is not four numbers"},
        {"hello", "no <svg> element"},
        {"<html><svg viewBox='0 0 1 1'/></html>", "its first element is <html>, not <svg>"},
    };
    for (const Case& c : cases) {
        const std::string problem = engine::CheckSvg(c.svg);
        // An empty string is found in any text, so the accepted cases need an exact comparison.
        // The others may quote just part of the message.
        if (!*c.problem)
            EXPECT_EQ(problem, "") << c.svg;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.svg << ": " << problem;
    }
}

class SceneTextTest : public GameTest {};

TEST_F(SceneTextTest, TheFontHasEveryCharacterOfEveryText)
{
    Open();
    // A character the font lacks must be reported as such, or the loop below would prove nothing.
    // Null is passed because the list of missing characters is not wanted here.
    ASSERT_FALSE(backend->FontHasGlyphs("\xF0\x9F\x98\x80", nullptr)) << "the check can fail";
    auto texts = runtime->AllTexts();
    ASSERT_GT(texts.size(), 10u);
    for (const engine::Text* t : texts) {
        std::string missing;
        EXPECT_TRUE(backend->FontHasGlyphs(t->Get(), &missing))
            << t->Owner().Path() << ": \"" << t->Get() << "\" lacks " << missing;
    }
}

TEST_F(SceneTextTest, DrawingTheWholeGameReportsNoProblem)
{
    // One held item for each of the four slots of the item bar, so that every slot has a picture
    // to draw.
    Saved({{"KnifeSave", 1}, {"BioSave", 1}, {"DriverSave", 1}, {"ICcardSave", 1}});
    Open();
    Continue();
    for (int i = 0; i < 4; ++i) Tap("Play/UI/RightButton");
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/Settings");
    Frames(2);
    // Each logged line becomes a failure of its own, so one run shows them all.
    for (const std::string& line : engine::log::Lines()) ADD_FAILURE() << line;
}

}  // namespace
