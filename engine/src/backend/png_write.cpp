/*
 * Saves a screen surface as PNG with an encoder picked at compile time: SDL_image under
 * Emscripten, libpng elsewhere. The libpng path checks the pixel format, allocates one RGB row and
 * passes it to Encode, which converts and writes the picture row by row. A libpng error jumps back
 * into Encode, which cleans up and returns false, and the message reaches the caller through why.
 */
#include "backend/png_write.h"

#ifdef __EMSCRIPTEN__
// The browser build carries no libpng: SDL_image's own encoder writes the
// capture there, where speed matters less (the browser's tests take their
// shots from the page).
#include <SDL_image.h>

namespace engine {

bool WriteScreenPng(SDL_Surface* s, FILE* f, std::string& why)
{
    // SDL_FALSE keeps f open for the caller when the wrapper is closed, which the 1 passed to
    // IMG_SavePNG_RW asks for.
    SDL_RWops* out = SDL_RWFromFP(f, SDL_FALSE);
    if (!out) {
        why = SDL_GetError();
        return false;
    }
    if (IMG_SavePNG_RW(s, out, 1) != 0) {
        why = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
#else
#include <png.h>

#include <vector>

namespace engine {
namespace {

struct PngError {
    std::string message;
};

// libpng requires that its error handler not return, hence the jump; the message is stored first.
void OnError(png_structp png, png_const_charp message)
{
    static_cast<PngError*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Kept apart from WriteScreenPng so that no object with a destructor lives
// in the frame libpng's longjmp leaves.
bool Encode(FILE* f, SDL_Surface* s, std::vector<png_byte>& row, PngError& failure)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        failure.message = "out of memory";
        return false;
    }
    // Control comes back here with a nonzero value when OnError jumps.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(s->w), png_uint_32(s->h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < s->h; ++y) {
        // pitch counts bytes and can exceed 4 * w, so the row's start is worked out in bytes.
        const Uint32* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // The shifts work on the 32-bit value, whatever the machine's byte order: 0xFF336699
            // gives 0x33, 0x66, 0x99.
            row[3 * x] = png_byte(in[x] >> 16);
            row[3 * x + 1] = png_byte(in[x] >> 8);
            row[3 * x + 2] = png_byte(in[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteScreenPng(SDL_Surface* s, FILE* f, std::string& why)
{
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        why = "the screen is not in ARGB8888";
        return false;
    }
    std::vector<png_byte> row(size_t(s->w) * 3);
    PngError failure;
    if (!Encode(f, s, row, failure)) {
        why = failure.message;
        return false;
    }
    return true;
}

}  // namespace engine
#endif
