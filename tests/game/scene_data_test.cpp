// The game's data as shipped: every picture and sound the scene can use is
// sound, and the font has every character of every text.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/svg_check.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::GameTest;

std::vector<fs::path> FilesUnder(const std::string& sub, const std::string& ext)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(std::string(ESCAPE_DATA_DIR) + "/" + sub))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(AssetCheck, EveryPictureIsAcceptedAndDrawsSomething)
{
    auto pictures = FilesUnder("pictures", ".svg");
    ASSERT_FALSE(pictures.empty());
    for (const fs::path& p : pictures) {
        SCOPED_TRACE(p.string());
        std::string text = ReadAll(p);
        EXPECT_EQ(engine::CheckSvg(text), "");
        // Words are drawn by the game's labels, never baked into pictures.
        EXPECT_EQ(text.find("<text"), std::string::npos);
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 96, 96);
        SDL_RWclose(rw);
        ASSERT_TRUE(s) << IMG_GetError();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        int opaque = 0;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                opaque += (static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24) > 0;
        EXPECT_GT(opaque, 0) << "an empty picture";
        SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }
}

TEST(AssetCheck, EverySoundDecodes)
{
    auto sounds = FilesUnder("sounds", ".wav");
    ASSERT_GE(sounds.size(), 11u);
    for (const fs::path& p : sounds) {
        SCOPED_TRACE(p.string());
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_TRUE(SDL_LoadWAV(p.string().c_str(), &spec, &buf, &len)) << SDL_GetError();
        EXPECT_GT(len, 0u);
        SDL_FreeWAV(buf);
    }
}

TEST(SvgCheck, RefusesGradientsTheRasteriserMisreads)
{
    struct Case {
        const char* what;
        const char* svg;
        bool ok;
    };
    const Case cases[] = {
        {"flat shapes", "<svg><rect width='1' height='1'/></svg>", true},
        {"two stops", "<svg><linearGradient id='g'><stop offset='0'/><stop offset='1'/></linearGradient></svg>", true},
        {"one stop", "<svg><linearGradient id='g'><stop offset='0'/></linearGradient></svg>", false},
        {"radial, one stop", "<svg><radialGradient id='g'>\n<stop offset='0'/>\n</radialGradient></svg>", false},
        {"self-closed, no stops", "<svg><linearGradient id='g' href='#h'/></svg>", false},
        {"second gradient broken", "<svg><linearGradient><stop/><stop/></linearGradient><linearGradient><stop/></linearGradient></svg>", false},
        {"unclosed", "<svg><linearGradient id='g'><stop/><stop/>", false},
        {"two stops and a comment", "<svg><!-- a gradient --><linearGradient><stop offset='0'/>\n<stop offset='1'>"
                                    "</stop></linearGradient></svg>", true},
        {"a stop commented out", "<svg><linearGradient><stop offset='0'/><!-- <stop offset='1'/> -->"
                                 "</linearGradient></svg>", false},
        {"a stop in a declaration", "<svg><linearGradient><stop offset='0'/><![CDATA[<stop offset='1'/>]]>"
                                    "</linearGradient></svg>", false},
        {"a stop inside a quote", "<svg><linearGradient id='<stop offset=\"1\"/>'><stop offset='0'/>"
                                  "</linearGradient></svg>", false},
        {"a '>' in a comment", "<svg><!-- a > b --><rect/></svg>", false},
        {"unended comment", "<svg><linearGradient><stop offset='0'/><stop offset='1'/><!-- </linearGradient>", false},
        {"stops of a nested gradient", "<svg><linearGradient><stop offset='0'/><radialGradient><stop offset='0'/>"
                                       "<stop offset='1'/></radialGradient><stop offset='1'/></linearGradient></svg>", false},
        {"a gradient closed twice", "<svg><linearGradient><stop offset='0'/></linearGradient><stop offset='1'/>"
                                    "</linearGradient></svg>", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::CheckSvg(c.svg).empty(), c.ok) << c.what;
}

class SceneTextTest : public GameTest {};

TEST_F(SceneTextTest, TheFontHasEveryCharacterOfEveryText)
{
    Open();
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
    Saved({{"KnifeSave", 1}, {"BioSave", 1}, {"DriverSave", 1}, {"ICcardSave", 1}});
    Open();
    Continue();
    for (int i = 0; i < 4; ++i) Tap("Play/UI/RightButton");
    Tap("Play/UI/MenuButton");
    Tap("Menu/Card/Settings");
    Frames(2);
    for (const std::string& line : engine::log::Lines()) ADD_FAILURE() << line;
}

}  // namespace
