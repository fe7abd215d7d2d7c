// Tall pictures are rasterised in bands of rows on worker threads and put
// back together. What must hold: the bands make the same picture as one
// rasterisation would, at any size, and a picture the cut does not know
// how to cut is rasterised whole.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backend/sdl_draw.h"
#include "core/svg_check.h"

namespace {

// Stripes whose edges fall between and across the band cuts, bars and a
// gradient down the whole height: an offset band, a band out of order or a
// row lost at a seam each shows up as a wrong stripe edge. Only upright
// edges: the rasteriser steps a slanted edge down from where its shape
// starts, so a band that starts it lower places it a fraction of a pixel
// apart from a whole rasterisation (the title below has such edges).
const std::string kStripes =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1080 1920" width="1080" height="1920">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#204060"/><stop offset="1" stop-color="#E0C080"/></linearGradient></defs>
<rect width="1080" height="1920" fill="url(#g)"/>
<rect y="237" width="1080" height="3" fill="#FF0000"/>
<rect y="479" width="1080" height="3" fill="#00FF00"/>
<rect y="960" width="1080" height="1" fill="#0000FF"/>
<rect y="1439" width="1080" height="4" fill="#FFFF00"/>
<rect x="101" y="13" width="37" height="1900" fill="#000000" opacity="0.5"/>
<rect x="700" y="400" width="200" height="1111" fill="#FFFFFF"/>
</svg>)svg";

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

SDL_Surface* Whole(const std::string& text, int w, int h)
{
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

struct Difference {
    long pixels = 0;  // differing at all
    int most = 0;     // the largest difference of one channel
};

Difference Compare(SDL_Surface* a, SDL_Surface* b)
{
    Difference d;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const Uint8*>(a->pixels) + size_t(y) * size_t(a->pitch);
        const auto* rb = static_cast<const Uint8*>(b->pixels) + size_t(y) * size_t(b->pitch);
        for (int x = 0; x < a->w; ++x) {
            int most = 0;
            for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(ra[4 * x + c] - rb[4 * x + c]));
            d.pixels += most > 0;
            d.most = std::max(d.most, most);
        }
    }
    return d;
}

TEST(BandedRaster, TheBandsMakeThePictureOneRasterisationWould)
{
    const std::string title = Read(std::string(ESCAPE_SOURCE_DIR) + "/scene/pictures/title/background.svg");
    ASSERT_FALSE(title.empty());
    // Stripes must come out as one rasterisation draws them; the title, with
    // its slanted edges, the same to the eye.
    struct Case {
        const char* what;
        const std::string& text;
        int w, h;
        int most;  // the largest difference allowed in one channel
    };
    const Case cases[] = {
        {"stripes, half size", kStripes, 540, 960, 2},
        {"stripes, full size", kStripes, 1080, 1920, 2},
        {"stripes, a scale no band edge falls on exactly", kStripes, 1170, 2080, 2},
        {"stripes, rows not a multiple of the band count", kStripes, 563, 1001, 2},
        {"stripes, a size off the picture's shape", kStripes, 500, 960, 0},
        {"stripes, too short to cut", kStripes, 108, 192, 0},
        {"the title's background, half size", title, 540, 960, 48},
        {"the title's background, full size", title, 1080, 1920, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* banded = engine::RasteriseSvg(c.text, c.w, c.h);
        SDL_Surface* whole = Whole(c.text, c.w, c.h);
        ASSERT_TRUE(banded && whole) << SDL_GetError();
        ASSERT_EQ(banded->w, whole->w);
        ASSERT_EQ(banded->h, whole->h);
        ASSERT_EQ(banded->format->format, whole->format->format);
        const Difference d = Compare(banded, whole);
        EXPECT_LE(d.most, c.most);
        EXPECT_LT(d.pixels, long(whole->w) * whole->h / 100);
        SDL_FreeSurface(banded);
        SDL_FreeSurface(whole);
    }
}

TEST(BandedRaster, OnlyAPlainRootIsCut)
{
    const std::string body = "><rect width='10' height='20'/></svg>";
    struct Case {
        const char* what;
        std::string text;
        bool cut;
    };
    const Case cases[] = {
        {"viewBox with width and height equal to it",
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 20' width='10' height='20'" + body, true},
        {"after a declaration and a comment",
         "<?xml version='1.0'?><!-- a wall --><svg viewBox='0 0 10 20' width='10' height='20'" + body, true},
        {"a viewBox not at the origin", "<svg viewBox='-5 7 10 20' width='10' height='20'" + body, true},
        {"no width or height", "<svg viewBox='0 0 10 20'" + body, false},
        {"a width in other units", "<svg viewBox='0 0 10 20' width='10mm' height='20'" + body, false},
        {"a size other than the viewBox's", "<svg viewBox='0 0 10 20' width='20' height='40'" + body, false},
        {"an aspect rule", "<svg viewBox='0 0 10 20' width='10' height='20' preserveAspectRatio='none'" + body, false},
        {"a transform on the root", "<svg viewBox='0 0 10 20' width='10' height='20' transform='scale(2)'" + body,
         false},
        {"a nested <svg>",
         "<svg viewBox='0 0 10 20' width='10' height='20'><svg viewBox='0 0 1 1' width='5' height='5'/></svg>", false},
        {"a root that closes itself", "<svg viewBox='0 0 10 20' width='10' height='20'/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(engine::CheckSvg(c.text), "");
        const auto frame = engine::PlainSvgFrame(c.text);
        EXPECT_EQ(frame.has_value(), c.cut);
        if (!frame) continue;
        // The cut keeps everything but the root's start tag.
        const std::string rows = engine::SvgRows(c.text, *frame, 5, 10);
        EXPECT_EQ(engine::CheckSvg(rows), "");
        EXPECT_TRUE(rows.ends_with(c.text.substr(frame->tagEnd)));
        EXPECT_NE(rows.find("viewBox=\"" + std::to_string(int(frame->x)) + " " + std::to_string(int(frame->y) + 5) +
                            " 10 10\""),
                  std::string::npos)
            << rows;
    }
}

}  // namespace
