// What the drawer puts on screen when it takes its short cuts: an opaque
// picture is copied instead of blended and hides what lies under it, which
// is then not drawn at all; anything see-through, rotated or faded is still
// blended over what it covers. Unturned boxes are drawn on whole pixels,
// and taps land on exactly the pixels drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/layout.h"
#include "engine/log.h"
#include "support/small_game.h"

namespace {

struct Rgb {
    int r, g, b;
};

class DrawingTest : public ::testing::Test, public testing_support::SmallGame {
protected:
    DrawingTest()
    {
        engine::log::SetEcho(false);
        // The log is not part of the fixture, so lines from an earlier test would fail the
        // empty-log check below.
        engine::log::Clear();
        // A full-screen blue wall, and one with a transparent hole in its middle.
        std::ofstream(game.Path() + "/wall.svg") << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1080 1920'>"
                                                    "<rect width='1080' height='1920' fill='#0000FF'/></svg>";
        // The inner outline lies inside the outer one, so evenodd leaves it unfilled. At a tenth
        // of the scale the hole spans 34 to 74 across and 76 to 116 down, around the centre pixel
        // (54, 96).
        std::ofstream(game.Path() + "/holed.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1080 1920'>"
               "<path fill-rule='evenodd' fill='#0000FF' d='M0 0H1080V1920H0Z M340 760H740V1160H340Z'/></svg>";
    }

    // Draws the scene's objects over a red full-screen fill; returns the
    // screen's pixel at each (x, y) of the screen (108 x 192 unless set).
    std::vector<Rgb> Draw(const std::string& objects, const std::vector<std::pair<int, int>>& at)
    {
        std::string error;
        EXPECT_TRUE(
            Start(R"({ "objects": [ { "name": "Under", "image": { "color": "#FF0000" } }, )" + objects + "] }", error))
            << error;
        std::string shot = data.Path() + "/shot.png";
        EXPECT_TRUE(runtime->SaveScreenshot(shot, error)) << error;
        SDL_Surface* loaded = IMG_Load(shot.c_str());
        EXPECT_TRUE(loaded) << IMG_GetError();
        std::vector<Rgb> out;
        if (!loaded) return out;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        for (auto [x, y] : at) {
            Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
            out.push_back({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
        }
        SDL_FreeSurface(s);
        return out;
    }
};

// Leaves room for rounding in a blend: alpha 0x80 is 128 of 255, so blue over red gives about 127,
// 0, 128.
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8; }

TEST_F(DrawingTest, OpaqueShortCutsShowWhatABlendedDrawingWould)
{
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, purple{128, 0, 128};
    struct Case {
        const char* what;
        std::string objects;
        Rgb centre, corner;
    };
    const Case cases[] = {
        {"an opaque wall hides the fill", R"({ "name": "Wall", "image": { "sprite": "wall.svg" } })", blue, blue},
        {"a wall with a hole shows the fill through it", R"({ "name": "Wall", "image": { "sprite": "holed.svg" } })",
         red, blue},
        {"a half-faded wall is blended",
         R"({ "name": "Wall", "image": { "sprite": "wall.svg", "color": "#FFFFFF80" } })", purple, purple},
        {"a turned wall leaves its corners to what is under it",
         R"({ "name": "Wall", "rect": [340, 760, 400, 400], "rotation": 45, "image": { "sprite": "wall.svg" } })", blue,
         red},
        {"an opaque fill over the wall hides it",
         R"({ "name": "Wall", "image": { "sprite": "wall.svg" } }, { "name": "Veil", "image": { "color": "#00FF00" } })",
         {0, 255, 0},
         {0, 255, 0}},
        {"a turned see-through fill after an opaque one is blended",
         R"({ "name": "Wall", "image": { "sprite": "wall.svg" } },
            { "name": "Dot", "rect": [0, 0, 10, 10], "image": { "color": "#00FF00" } },
            { "name": "Veil", "rect": [340, 760, 400, 400], "rotation": 30, "image": { "color": "#FF000080" } })",
         purple, blue},
        // A bar shrunk to nothing (a lock's empty slot) leaves no speck.
        {"a fill scaled to nothing draws nothing",
         R"({ "name": "Wall", "image": { "sprite": "wall.svg" } },
            { "name": "Bar", "rect": [500, 900, 80, 120], "scale": [0, 0], "image": { "color": "#00FF00" } })",
         blue, blue},
        {"a see-through fill over the wall is blended",
         R"({ "name": "Wall", "image": { "sprite": "wall.svg" } }, { "name": "Veil", "image": { "color": "#FF000080" } })",
         purple, purple},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rgb> got = Draw(c.objects, {{54, 96}, {1, 1}});
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(Near(got[0], c.centre)) << "centre " << got[0].r << "," << got[0].g << "," << got[0].b;
        EXPECT_TRUE(Near(got[1], c.corner)) << "corner " << got[1].r << "," << got[1].g << "," << got[1].b;
    }
    EXPECT_TRUE(engine::log::Lines().empty());
}

TEST_F(DrawingTest, ATextWithACharacterTheFontLacksIsReported)
{
    Draw(R"({ "name": "Label", "text": { "text": "OK \u2603" } })", {});
    bool named = false;
    for (const std::string& line : engine::log::Lines())
        named = named || line.find("text 'OK \xE2\x98\x83' has characters the font") != std::string::npos;
    EXPECT_TRUE(named) << "no report naming the text";
}

// On a screen a fraction of a pixel off the wall's shape (100 x 178: the
// wall is 177.8 rows), the wall still hides what lies under it, to its last
// row; a wall with a hole still shows it.
TEST_F(DrawingTest, AWallAFractionOfAPixelOffTheScreenStillCoversIt)
{
    width = 100;
    height = 178;
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    std::vector<Rgb> got =
        Draw(R"({ "name": "Wall", "image": { "sprite": "wall.svg" } })", {{50, 177}, {99, 177}, {50, 89}});
    ASSERT_EQ(got.size(), 3u);
    for (const Rgb& g : got)
        EXPECT_TRUE(g.r == blue.r && g.g == blue.g && g.b == blue.b) << g.r << "," << g.g << "," << g.b;
    got = Draw(R"({ "name": "Wall", "image": { "sprite": "holed.svg" } })", {{50, 89}});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(Near(got[0], red)) << "the hole";
}

// A room picture in the band between the top banner and the item bar, on a
// screen whose shape is off the game's (1000 x 1778): its box is snapped to
// whole pixels, a fraction of a pixel taller than the picture drawn to fit
// it, so its last row is only partly covered. A see-through layer blended
// over the opaque base leaves it a shade short of opaque here and there (the
// blend rounds down), and the last row must still hide what is under it, or
// a dark line shows between the room and the item bar.
TEST_F(DrawingTest, ALayeredRoomPictureOnAScreenOffTheGamesShapeCoversItsLastRow)
{
    std::ofstream(game.Path() + "/room.svg") << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1080 1340'>"
                                                "<rect width='1080' height='1340' fill='#0000FF'/></svg>";
    std::ofstream(game.Path() + "/glass.svg") << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1080 1340'>"
                                                 "<rect x='100' y='100' width='880' height='1140' fill='#00FF00' "
                                                 "fill-opacity='0.5'/></svg>";
    width = 1000;
    height = 1778;
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    std::string error;
    ASSERT_TRUE(Start(R"({ "sprites": { "room": ["room.svg", "glass.svg"] }, "objects": [
        { "name": "Under", "image": { "color": "#FF0000" } },
        { "name": "Room", "rect": [0, 160, 1080, 1340], "image": { "sprite": "room" } } ] })",
                      error))
        << error;
    std::string shot = data.Path() + "/shot.png";
    ASSERT_TRUE(runtime->SaveScreenshot(shot, error)) << error;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    auto at = [&](int x, int y) {
        Uint32 p = static_cast<const Uint32*>(px->pixels)[y * px->pitch / 4 + x];
        return Rgb{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    };
    const struct {
        int x, y;
        Rgb want;
    } probes[] = {{500, 148, blue}, {500, 1388, blue}, {999, 1388, blue}, {500, 147, red}, {500, 1389, red}};
    for (const auto& p : probes) {
        const Rgb g = at(p.x, p.y);
        EXPECT_TRUE(g.r == p.want.r && g.g == p.want.g && g.b == p.want.b)
            << p.x << "," << p.y << ": " << g.r << "," << g.g << "," << g.b;
    }
    SDL_FreeSurface(px);
}

// What SDL's own software renderer makes of `fills`, blended one after
// another over an opaque `under`: the yardstick for the drawer's own blends.
Rgb SdlBlend(SDL_Color under, std::initializer_list<SDL_Color> fills)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        ADD_FAILURE() << SDL_GetError();
        SDL_FreeSurface(s);
        return {-1, -1, -1};
    }
    SDL_SetRenderDrawColor(r, under.r, under.g, under.b, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (SDL_Color f : fills) {
        SDL_SetRenderDrawColor(r, f.r, f.g, f.b, f.a);
        SDL_RenderFillRect(r, nullptr);
    }
    SDL_RenderFlush(r);
    const Uint32 p = *static_cast<const Uint32*>(s->pixels);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
}

// A fill's colour as the scene spells it: #RRGGBBAA, or #RRGGBB when opaque.
std::string Hex(SDL_Color c)
{
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return c.a == 255 ? std::string(text, 7) : std::string(text);
}

// The software renderer's see-through fills are blended by the drawer
// itself: they must come out as SDL's own blended fill makes them, channel
// for channel, over the screen's fill and over a picture.
TEST_F(DrawingTest, SeeThroughFillsBlendAsSdlDoes)
{
    const struct {
        SDL_Color under, veil;
    } cases[] = {
        {{255, 0, 0, 255}, {48, 96, 192, 128}},
        {{255, 0, 0, 255}, {255, 255, 255, 3}},  // the fade's last steps
        {{0, 0, 255, 255}, {250, 20, 90, 250}},  // and its first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << int(c.veil.a));
        const Rgb want = SdlBlend(c.under, {c.veil});
        const std::vector<Rgb> got =
            Draw(R"({ "name": "Wall", "image": { "color": ")" + Hex(c.under) +
                     R"(" } }, { "name": "Veil", "image": { "color": ")" + Hex(c.veil) + R"(" } })",
                 {{54, 96}, {0, 0}, {107, 191}});
        ASSERT_EQ(got.size(), 3u);
        for (const Rgb& g : got) {
            EXPECT_EQ(g.r, want.r);
            EXPECT_EQ(g.g, want.g);
            EXPECT_EQ(g.b, want.b);
        }
    }
}

// Two see-through fills over the same pixels with nothing drawn between
// them (the title's fading veil under an advert's dimming) are blended in one
// pass: each channel within a step of what SDL's two fills make.
TEST_F(DrawingTest, StackedSeeThroughFillsComeOutAsSdlsTwoFills)
{
    const struct {
        SDL_Color under, first, second;
    } cases[] = {
        {{255, 0, 0, 255}, {255, 255, 255, 250}, {0, 0, 0, 153}},  // the veil's first steps under the dimming
        {{0, 0, 255, 255}, {255, 255, 255, 3}, {0, 0, 0, 153}},    // its last
        {{40, 200, 90, 255}, {48, 96, 192, 128}, {250, 20, 90, 77}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alphas " << int(c.first.a) << " then " << int(c.second.a));
        const Rgb want = SdlBlend(c.under, {c.first, c.second});

        const std::vector<Rgb> got = Draw(R"({ "name": "Wall", "image": { "color": ")" + Hex(c.under) + R"(" } },
                 { "name": "Veil", "image": { "color": ")" +
                                              Hex(c.first) + R"(" } },
                 { "name": "Group", "children": [ { "name": "Dim", "image": { "color": ")" +
                                              Hex(c.second) + R"(" } } ] })",
                                          {{54, 96}, {0, 0}, {107, 191}});
        ASSERT_EQ(got.size(), 3u);
        for (const Rgb& g : got) {
            EXPECT_NEAR(g.r, want.r, 1);
            EXPECT_NEAR(g.g, want.g, 1);
            EXPECT_NEAR(g.b, want.b, 1);
        }
    }
}

// A view made ready while the screen is still is drawn, once shown, without
// making its picture again; making it ready draws nothing, and waits for a
// frame in which nothing else happens.
TEST_F(DrawingTest, AViewMadeReadyWhileStillShowsWithoutBeingMadeAgain)
{
    std::string error;
    ASSERT_TRUE(Start(R"({ "objects": [ { "name": "Here", "image": { "sprite": "wall.svg" } },
                                        { "name": "There", "shown": false, "children": [
                                          { "name": "Wall", "image": { "sprite": "holed.svg" } } ] } ] })",
                      error))
        << error;
    runtime->Frame(0.05);
    const uint64_t made = backend->Counts().rasterised, draws = runtime->DrawCount();
    engine::Object* there = runtime->Find("There");
    ASSERT_TRUE(there);
    runtime->Prepare(*there);
    runtime->InjectTap({540, 960});
    runtime->Frame(0.05);
    EXPECT_EQ(backend->Counts().rasterised, made) << "made during a frame with a tap";
    EXPECT_EQ(runtime->IdleFor(), 0) << "a window would sleep with a view still to prepare";
    runtime->Frame(0.05);
    EXPECT_EQ(backend->Counts().rasterised, made + 1) << "not made on the still frame";
    EXPECT_EQ(runtime->DrawCount(), draws) << "preparing drew the screen";
    there->Show();
    runtime->Frame(0.05);
    EXPECT_EQ(runtime->DrawCount(), draws + 1);
    EXPECT_EQ(backend->Counts().rasterised, made + 1) << "made again when shown";
}

// A screen whose scale puts every edge of the box between pixels (100 x 178:
// 0.0926 pixels a unit, the picture 0.11 pixels down; the box from 10.46 to
// 41.94 across, 20.57 to 44.83 down): it is drawn on whole pixels, with
// nothing of it blended into the pixels around it, a pixel off its exact
// size at most, and a tap on any pixel reaches it exactly when the pixel
// shows it. The picture has the shape of the 32 x 24 pixels it gets.
TEST_F(DrawingTest, BoxesLandOnWholePixelsAndTapsOnWhatIsDrawn)
{
    std::ofstream(game.Path() + "/green.svg") << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 320 240'>"
                                                 "<rect width='320' height='240' fill='#00FF00'/></svg>";
    width = 100;
    height = 178;
    const char* rect = R"("rect": [113, 221, 340, 262])";
    const struct {
        const char* what;
        std::string object;
    } cases[] = {
        {"a picture",
         std::string(R"({ "name": "Box", )") + rect + R"(, "image": { "sprite": "green.svg" }, "button": {} })"},
        {"a mirrored picture", std::string(R"({ "name": "Box", )") + rect +
                                   R"(, "scale": [-1, 1], "image": { "sprite": "green.svg" }, "button": {} })"},
        {"a fill", std::string(R"({ "name": "Box", )") + rect + R"(, "image": { "color": "#00FF00" }, "button": {} })"},
    };
    std::vector<std::pair<int, int>> around;
    for (int y = 17; y < 49; ++y)
        for (int x = 7; x < 47; ++x) around.push_back({x, y});
    const engine::View view = engine::MakeView(width, height);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rgb> got = Draw(c.object, around);
        ASSERT_EQ(got.size(), around.size());
        const engine::Object* box = runtime->Find("Box");
        ASSERT_TRUE(box);
        int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1, blended = 0, mismatched = 0;
        for (size_t i = 0; i < around.size(); ++i) {
            const auto [x, y] = around[i];
            const bool green = got[i].g == 255 && got[i].r == 0, red = got[i].r == 255 && got[i].g == 0;
            if (!green && !red) ++blended;
            if (green) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            const engine::Vec2 at = view.ToReference({x + 0.5f, y + 0.5f});
            if (engine::ContainsPoint(*box, at, &view) != green) ++mismatched;
        }
        EXPECT_EQ(blended, 0) << "pixels neither the box's nor the fill's: a scaled or blended edge";
        EXPECT_EQ(mismatched, 0) << "pixels where a tap and the drawing disagree";
        EXPECT_NEAR(x1 + 1 - x0, 340 * view.scale, 1.0) << "columns drawn";
        EXPECT_NEAR(y1 + 1 - y0, 262 * view.scale, 1.0) << "rows drawn";
    }
}

}  // namespace
