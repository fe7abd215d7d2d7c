#include "backend/sdl_draw.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "backend/picture_read.h"
#include "core/svg_check.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr size_t kMaxPictureBytes = 4 << 20;
constexpr int kMaxTextureSide = 4096;

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The rasteriser draws one picture on one core, and a full-screen picture
// is the slowest thing the game does: a wall seen for the first time, or the
// title at the first start after installing. A tall one is cut into bands of
// rows, each rasterised as a picture of its own on its own thread, and the
// bands are put back together. The cut is the same on every machine (not
// tied to its cores), so every machine draws the same pixels; without
// threads, as in a browser, the bands are drawn one after another.
constexpr int kBands = 4;
constexpr int kMinBandRows = 128;

SDL_Surface* RasteriseRows(const std::string& text, int w, int rows)
{
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, rows);
    SDL_RWclose(rw);
    return s;
}

// The whole picture at w x h from its bands, or nothing when it cannot be
// cut (a root the cut does not know, a size off the picture's shape, a band
// that failed): the caller then rasterises it whole and reports what fails.
// With `onto` (w x h), each band is blended over its rows of it instead, and
// `onto` comes back: an upper layer then never takes a picture's memory of
// its own.
SDL_Surface* RasteriseInBands(const std::string& data, int w, int h, SDL_Surface* onto = nullptr)
{
    const int bands = std::min(kBands, h / kMinBandRows);
    if (bands < 2) return nullptr;
    const std::optional<SvgFrame> frame = PlainSvgFrame(data);
    if (!frame) return nullptr;
    // The rasteriser keeps the shape: it scales by the smaller ratio, in
    // floats. Only a size that already has the picture's shape is cut.
    const float scale = std::min(float(w) / float(frame->w), float(h) / float(frame->h));
    if (int(std::ceil(float(frame->w) * scale)) != w || int(std::ceil(float(frame->h) * scale)) != h) return nullptr;

    std::vector<SDL_Surface*> parts(size_t(bands), nullptr);
    auto rowOf = [&](int k) { return int(int64_t(h) * k / bands); };
    auto draw = [&](int k) noexcept {
        const int top = rowOf(k), rows = rowOf(k + 1) - top;
        const double unitsPerRow = 1.0 / double(scale);  // the rasteriser's own scale, not h's
        try {
            parts[size_t(k)] = RasteriseRows(SvgRows(data, *frame, top * unitsPerRow, rows * unitsPerRow), w, rows);
        } catch (const std::bad_alloc&) {
            // Left empty: the picture is then rasterised whole.
        }
    };
#ifdef __EMSCRIPTEN__
    for (int k = 0; k < bands; ++k) draw(k);
#else
    {
        std::vector<std::thread> workers;
        if (std::thread::hardware_concurrency() > 1) {
            for (int k = 1; k < bands; ++k) {
                try {
                    workers.emplace_back(draw, k);
                } catch (const std::system_error&) {
                    break;  // no thread to be had: the rest are drawn here
                }
            }
        }
        draw(0);
        for (int k = int(workers.size()) + 1; k < bands; ++k) draw(k);
        for (std::thread& t : workers) t.join();
    }
#endif

    SDL_Surface* out = nullptr;
    bool ok = true;
    for (int k = 0; k < bands && ok; ++k) {
        const SDL_Surface* p = parts[size_t(k)];
        ok = p && p->w >= w && p->h >= rowOf(k + 1) - rowOf(k) && p->format->BytesPerPixel == 4 &&
             p->format->format == parts[0]->format->format;
    }
    if (ok && onto) {
        for (int k = 0; k < bands && ok; ++k) {
            SDL_Surface* p = parts[size_t(k)];
            SDL_Rect from{0, 0, w, rowOf(k + 1) - rowOf(k)}, to{0, rowOf(k), w, from.h};
            SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_BLEND);
            ok = SDL_BlitSurface(p, &from, onto, &to) == 0;
        }
        for (SDL_Surface* p : parts) SDL_FreeSurface(p);
        return ok ? onto : nullptr;
    }
    if (ok) out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, parts[0]->format->format);
    if (out) {
        for (int k = 0; k < bands; ++k) {
            const SDL_Surface* p = parts[size_t(k)];
            for (int y = rowOf(k); y < rowOf(k + 1); ++y)
                std::memcpy(static_cast<Uint8*>(out->pixels) + size_t(y) * size_t(out->pitch),
                            static_cast<const Uint8*>(p->pixels) + size_t(y - rowOf(k)) * size_t(p->pitch),
                            size_t(w) * 4);
        }
    }
    for (SDL_Surface* p : parts) SDL_FreeSurface(p);
    return out;
}

}  // namespace

SDL_Surface* RasteriseSvg(const std::string& text, int w, int h)
{
    if (SDL_Surface* s = RasteriseInBands(text, w, h)) return s;
    return RasteriseRows(text, w, h);
}

namespace {

bool EndsWith(const std::string& s, const char* e)
{
    size_t n = std::strlen(e);
    return s.size() >= n && s.compare(s.size() - n, n, e) == 0;
}

// Next code point of UTF-8 text; invalid bytes come back as U+FFFD.
Uint32 NextCodePoint(const std::string& s, size_t& i)
{
    unsigned char c = s[i++];
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    Uint32 cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (s[i] & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (s[i++] & 0x3F);
    }
    return cp;
}

// Most layers are mostly transparent (a door over a wall, an icon in a
// frame): textures keep only the bounding box of what is drawn.
SDL_Rect OpaquePart(const SDL_Surface* s)
{
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return {0, 0, 1, 1};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// A picture with no transparent pixel is copied rather than blended: at
// full screen a blended copy costs about ten times a plain one.
bool EveryPixelOpaque(const Uint32* argb, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if ((argb[i] >> 24) != 0xFF) return false;
    return true;
}

// A full-bleed picture made for a box whose shape is a fraction of a pixel
// off its own (1000 x 1778 for a 1080 x 1920 wall: 1777.8 rows) has its last
// row or column only partly covered, and would be blended where it could be
// copied, with everything under it drawn first. When all else is opaque,
// that row and column are made opaque too: the fraction of a pixel they
// leave see-through shows nothing a player could tell. A layer blended over
// an opaque base leaves pixels a shade short of opaque (the blit rounds
// down), which count as opaque and are made so with the edges.
void SealLastEdges(SDL_Surface* s)
{
    constexpr Uint32 kNearlyOpaque = 0xFC;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w < 2 || s->h < 2) return;
    auto row = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
    };
    bool partial = false;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* p = row(y);
        const int inner = y + 1 < s->h ? s->w - 1 : 0;
        for (int x = 0; x < inner; ++x) {
            if ((p[x] >> 24) < kNearlyOpaque) return;
            partial = partial || (p[x] >> 24) != 0xFF;
        }
        for (int x = inner; x < s->w; ++x) {
            if ((p[x] >> 24) == 0) return;  // a gap, not an edge
            partial = partial || (p[x] >> 24) != 0xFF;
        }
    }
    if (!partial) return;
    for (int y = 0; y < s->h; ++y) {
        Uint32* p = row(y);
        for (int x = 0; x < s->w; ++x) p[x] |= 0xFF000000u;
    }
}

SDL_Surface* CopyPart(SDL_Surface* s, const SDL_Rect& part)
{
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Rect src = part;
    SDL_BlitSurface(s, &src, out, nullptr);
    return out;
}

}  // namespace

SdlDrawer::SdlDrawer(GameFiles& files, size_t budgetBytes, std::string cacheDir, size_t cacheBudgetBytes)
    : files_(files), budget_(budgetBytes), disk_(std::move(cacheDir), cacheBudgetBytes)
{
#ifdef __GLIBC__
    // Pictures pass through buffers of several megabytes. glibc would take
    // them from its heap once the first is freed, and keep the memory after
    // they go; mapped and unmapped one by one, each is given back at once.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

SdlDrawer::~SdlDrawer()
{
    // The textures went with their renderer (ReleaseTextures); the fonts are
    // the drawer's own.
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    for (Unstored& u : unstored_) SDL_FreeSurface(u.pixels);
}

void SdlDrawer::StoreFirstFrame()
{
    if (firstPresented_ || !renderer_) return;
    for (Unstored& u : unstored_) {
        ToDiskCache(u.key, u.pixels, u.fullW, u.fullH, u.part);
        SDL_FreeSurface(u.pixels);
    }
    unstored_.clear();
    firstPresented_ = true;
    // What the first frame drew is the title's, kept by every trim.
    disk_.FirstFrameDrawn();
}

void SdlDrawer::ReleaseTextures()
{
    for (auto& [k, e] : cache_) SDL_DestroyTexture(e.texture);
    cache_.clear();
    order_.clear();
    bytes_ = 0;
    renderer_ = nullptr;
}

bool SdlDrawer::LoadFont(GameFiles& from, const std::string& relative, std::string& error)
{
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    if (!from.Read(relative, 32u << 20, fontData_, error)) return false;
    fontName_ = from.Where() + "/" + relative;
    if (!Font(32)) {
        error = "font " + from.Where() + "/" + relative + " cannot be read: " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* SdlDrawer::Font(int px)
{
    px = std::clamp(px, 4, 1000);
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), int(fontData_.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (f) fonts_[px] = f;
    return f;
}

bool SdlDrawer::HasGlyphs(const std::string& text, std::string* missing)
{
    TTF_Font* f = Font(32);
    if (!f) return false;
    bool ok = true;
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        Uint32 cp = NextCodePoint(text, i);
        if (cp == '\n' || cp == '\r') continue;
        if (cp == 0xFFFD || !TTF_GlyphIsProvided32(f, cp)) {
            ok = false;
            if (missing) *missing += text.substr(start, i - start);
        }
    }
    return ok;
}

void SdlDrawer::Problem(const std::string& p)
{
    ++problemCount_;
    if (reported_.insert(p).second) problems_.push_back(p);
}

std::vector<std::string> SdlDrawer::TakeProblems()
{
    std::vector<std::string> out;
    out.swap(problems_);
    return out;
}

SdlDrawer::Entry* SdlDrawer::Lookup(const std::string& key)
{
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second.lru);
    return &it->second;
}

// Tied to the screen: four and a half screens hold the walls of the ring
// the player is in (five at most, each the room's part of the screen, about
// seven tenths of it, with the pieces drawn over it) or a ring of four and a
// close-up open over one of its walls, with the interface, so that turning
// between walls already seen reads nothing back from the disk. Making a
// picture takes room for twice its size out of the same budget, reading one
// back room for its size (see Picture), so what a picture costs while it is
// made is never on top of a full budget: the budget bounds the drawer's
// memory. The window's own surface comes on top of it; more than this does
// not fit the memory a phone gives a game at 1440 x 2560 (`make bench`,
// peak memory).
size_t SdlDrawer::Budget() const { return std::max(budget_, kScreensKept * screenBytes_ / 2); }

// Evicts the least recently used pictures until `more` bytes fit in the
// budget, but never the last `keep` of them (the one just made).
void SdlDrawer::MakeRoom(size_t more, size_t keep)
{
    const size_t budget = Budget();
    while (bytes_ + more > budget && order_.size() > keep) {
        auto victim = cache_.find(order_.back());
        bytes_ -= victim->second.bytes;
        SDL_DestroyTexture(victim->second.texture);
        cache_.erase(victim);
        order_.pop_back();
    }
}

SdlDrawer::Entry* SdlDrawer::Keep(const std::string& key, SDL_Texture* t, int w, int h, SDL_Rect part)
{
    size_t bytes = size_t(part.w) * size_t(part.h) * 4;
    order_.push_front(key);
    Entry& kept = cache_[key] = Entry{t, w, h, part, false, bytes, order_.begin()};
    bytes_ += bytes;
    MakeRoom(0, 1);
    return &kept;
}

// What decides the pixels besides the files and the size, for the disk
// cache's keys. kComposeRevision counts changes to how this file rasterises
// and composes layers: bump it with any such change, so that pictures cached
// by the previous code are drawn again rather than read back.
std::string SdlDrawer::Rasteriser()
{
    // 2: upper layers blended from the rasteriser's pixel order; 3: tall
    // pictures rasterised in bands; 4: a last row or column only partly
    // covered made opaque (SealLastEdges); 5: layers over an opaque first
    // layer leave it opaque, and its last edges are sealed before they are
    // blended over it; 6: pixels a blend left a shade short of opaque count
    // as opaque when the last edges are sealed
    constexpr int kComposeRevision = 6;
    const SDL_version* v = IMG_Linked_Version();
    return "SDL_image " + std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->patch) +
           " compose " + std::to_string(kComposeRevision);
}

// A cached picture is unpacked straight into its texture where the renderer
// keeps textures in ordinary memory (SDL's software one): a streaming
// texture there is a plain surface, locked in place. Any other renderer
// keeps a copy of a streaming texture's pixels besides the texture, so its
// pictures are unpacked into one buffer, uploaded, and the buffer freed.
SDL_Texture* SdlDrawer::FromDiskCache(SDL_Renderer* r, const std::string& key, int* fullW, int* fullH, SDL_Rect* part,
                                      bool* opaque)
{
    SDL_RendererInfo info{};
    const bool inPlace = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_Texture* t = nullptr;
    std::unique_ptr<uint8_t[]> buffer;
    uint8_t* pixels = nullptr;  // where the pixels went: the locked texture or the buffer
    const std::optional<PictureGeometry> g = disk_.Load(key, [&](const PictureGeometry& at) -> uint8_t* {
        if (inPlace) {
            t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, at.w, at.h);
            void* locked = nullptr;
            int pitch = 0;
            if (t && SDL_LockTexture(t, nullptr, &locked, &pitch) == 0) {
                if (pitch == at.w * 4) return pixels = static_cast<uint8_t*>(locked);
                SDL_UnlockTexture(t);
            }
            if (t) SDL_DestroyTexture(t);
            t = nullptr;
        }
        buffer = std::unique_ptr<uint8_t[]>(new uint8_t[size_t(at.w) * size_t(at.h) * 4]);
        return pixels = buffer.get();
    });
    if (!g) {
        if (t) SDL_DestroyTexture(t);  // half unpacked: never drawn
        return nullptr;
    }
    ++cacheReads_;
    *opaque = g->x == 0 && g->y == 0 && g->w == g->fullW && g->h == g->fullH &&
              EveryPixelOpaque(reinterpret_cast<const Uint32*>(pixels), size_t(g->w) * size_t(g->h));
    if (t) {
        SDL_UnlockTexture(t);
    } else {
        t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, g->w, g->h);
        if (t && SDL_UpdateTexture(t, nullptr, buffer.get(), g->w * 4) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    *fullW = g->fullW;
    *fullH = g->fullH;
    *part = {g->x, g->y, g->w, g->h};
    return t;
}

void SdlDrawer::ToDiskCache(const std::string& key, SDL_Surface* s, int fullW, int fullH, SDL_Rect part)
{
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->pitch != s->w * 4) return;
    disk_.Store(key, {fullW, fullH, part.x, part.y, s->w, s->h},
                {static_cast<const uint8_t*>(s->pixels), size_t(s->pitch) * size_t(s->h)});
}

SDL_Surface* SdlDrawer::Rasterise(const std::string& path, const std::string& data, int w, int h, SDL_Surface* onto)
{
    SDL_Surface* s = nullptr;
    if (EndsWith(path, ".svg")) {
        std::string bad = CheckSvg(data);
        if (!bad.empty()) {
            Problem("picture " + files_.Where() + "/" + path + " refused: " + bad);
            return nullptr;
        }
        if (onto && onto->w == w && onto->h == h && RasteriseInBands(data, w, h, onto)) return onto;
        s = RasteriseSvg(data, w, h);
    } else {
        // The header's size is read before anything is decoded.
        std::string bad = CheckPng(data);
        if (!bad.empty()) {
            Problem("picture " + files_.Where() + "/" + path + " refused: " + bad);
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
        s = IMG_Load_RW(rw, 1);
    }
    if (!s) {
        Problem("picture " + files_.Where() + "/" + path + " cannot be read: " + IMG_GetError());
        return nullptr;
    }
    return s;
}

const SdlDrawer::Entry* SdlDrawer::Picture(SDL_Renderer* r, const SpriteData& sprite, int w, int h)
{
    w = std::clamp(w, 1, kMaxTextureSide);
    h = std::clamp(h, 1, kMaxTextureSide);
    std::string key = "P" + std::to_string(w) + "x" + std::to_string(h) + ":" + sprite.label;
    if (Entry* e = Lookup(key)) return e;
    picturesBuilt_ = true;
    std::vector<std::string> data(sprite.layers.size());
    const uint64_t problemsBefore = problemCount_;
    for (size_t i = 0; i < sprite.layers.size(); ++i) {
        std::string err;
        if (!ReadPicture(files_, sprite.layers[i], kMaxPictureBytes, data[i], err))
            Problem("picture " + sprite.layers[i] + ": " + err);
    }
    // Read back, a picture goes straight into its texture (FromDiskCache);
    // made, it is whole in memory once besides its texture. Room for what it
    // takes is made first.
    const size_t pictureBytes = size_t(w) * size_t(h) * 4;
    MakeRoom(pictureBytes, 0);
    const std::string diskKey = disk_.Enabled() ? PictureCacheKey(w, h, Rasteriser(), sprite.layers, data) : "";
    int fullW = 0, fullH = 0;
    SDL_Rect part{};
    bool opaque = false;
    SDL_Texture* t = diskKey.empty() ? nullptr : FromDiskCache(r, diskKey, &fullW, &fullH, &part, &opaque);
    SDL_Surface* kept = nullptr;
    if (!t) {
        ++rasterised_;
        MakeRoom(2 * pictureBytes, 0);
        // Layers share one canvas: the first sets the size, the rest are
        // blended over it straight from the rasteriser's pixel order.
        SDL_Surface* base = nullptr;
        bool opaqueBase = false;
        for (size_t i = 0; i < sprite.layers.size(); ++i) {
            if (data[i].empty()) continue;
            SDL_Surface* s = Rasterise(sprite.layers[i], data[i], w, h, base);
            if (!s || s == base) continue;
            if (!base) {
                base = s->format->format == SDL_PIXELFORMAT_ARGB8888
                           ? s
                           : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                if (base != s) SDL_FreeSurface(s);
                if (!base) return nullptr;
                SealLastEdges(base);
                opaqueBase = base->pitch == base->w * 4 && EveryPixelOpaque(static_cast<const Uint32*>(base->pixels),
                                                                            size_t(base->w) * size_t(base->h));
                continue;
            }
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_Rect dst{0, 0, base->w, base->h};
            SDL_BlitScaled(s, nullptr, base, &dst);
            SDL_FreeSurface(s);
        }
        if (!base) return nullptr;
        // Anything blended over an opaque picture leaves it opaque, but SDL's
        // blend rounds the alpha of a layer's soft edges down a step (254
        // for 255), and a wall with its furniture drawn over it would be
        // blended at every turn where it can be copied, at a quarter of the
        // cost. The alpha is put back to what the blend means.
        if (opaqueBase) {
            Uint32* px = static_cast<Uint32*>(base->pixels);
            for (size_t k = 0, n = size_t(base->w) * size_t(base->h); k < n; ++k) px[k] |= 0xFF000000u;
        }
        SealLastEdges(base);
        fullW = base->w;
        fullH = base->h;
        part = OpaquePart(base);
        if (part.w * part.h < fullW * fullH * 9 / 10) {
            kept = CopyPart(base, part);
            SDL_FreeSurface(base);
            if (!kept) return nullptr;
        } else {
            kept = base;
            part = {0, 0, fullW, fullH};
        }
        // A picture drawn with a problem is not kept: the next start meets
        // the problem again and says so.
        // The start's first frame stores its pictures once it is on screen
        // (StoreFirstFrame): packing them is no part of what the player
        // waits for.
        const bool store = !diskKey.empty() && problemCount_ == problemsBefore;
        if (store && !firstPresented_) {
            unstored_.push_back({diskKey, kept, fullW, fullH, part});
        } else if (store) {
            ToDiskCache(diskKey, kept, fullW, fullH, part);
        }
        opaque = part.w == fullW && part.h == fullH && kept->pitch == kept->w * 4 &&
                 EveryPixelOpaque(static_cast<const Uint32*>(kept->pixels), size_t(kept->w) * size_t(kept->h));
        t = SDL_CreateTextureFromSurface(r, kept);
        if (!store || firstPresented_) SDL_FreeSurface(kept);
    }
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Entry* e = Keep(key, t, fullW, fullH, part);
    e->opaque = opaque;
    return e;
}

SDL_Texture* SdlDrawer::Label(SDL_Renderer* r, const Text& t, int px, int wrapPx, int* tw, int* th)
{
    if (t.Get().empty()) return nullptr;
    int align = t.align == Align::Start ? TTF_WRAPPED_ALIGN_LEFT
                : t.align == Align::End ? TTF_WRAPPED_ALIGN_RIGHT
                                        : TTF_WRAPPED_ALIGN_CENTER;
    // Drawn in its colour rather than white tinted at every copy: a tinted
    // copy takes SDL's slowest path, which cost a title frame more than
    // everything else on it. Its alpha is still applied at the copy.
    const SDL_Color ink{Channel(t.color->r), Channel(t.color->g), Channel(t.color->b), 255};
    char inkName[8];
    std::snprintf(inkName, sizeof inkName, "%02X%02X%02X", ink.r, ink.g, ink.b);
    std::string key = "T" + std::to_string(px) + "/" + std::to_string(wrapPx) + "/" + std::to_string(align) + "/" +
                      inkName + ":" + t.Get();
    if (Entry* e = Lookup(key)) {
        *tw = e->w;
        *th = e->h;
        return e->texture;
    }
    TTF_Font* f = Font(px);
    if (!f) return nullptr;
    // The font is cut to the characters the game's sources hold: a text
    // made some other way may ask for one it lacks.
    if (std::string missing; !HasGlyphs(t.Get(), &missing))
        Problem("text '" + t.Get() + "' has characters the font " + fontName_ + " lacks: " + missing);
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t.Get().c_str(), ink, Uint32(wrapPx));
    if (!s) {
        Problem("text '" + log::Excerpt(t.Get()) + "' cannot be drawn: " + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, s);
    *tw = s->w;
    *th = s->h;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Keep(key, tex, *tw, *th, SDL_Rect{0, 0, *tw, *th});
    return tex;
}

namespace {

// The formats BlendFill writes: four bytes, eight bits a channel, red at
// the top of the three (the software targets' ARGB8888 and XRGB8888).
bool BlendsDirectly(const SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
}

// A see-through fill as BlendFill lays it: each channel of a pixel becomes
// d * keep / 255 + add, the channels in memory order of a pixel whose red is
// at bits 16-23 (blue, green, red, alpha).
struct Veil {
    uint16_t keep;
    uint16_t add[4];
};

// A fill of c, as SDL's own blended fill computes it (each channel
// d * (255 - a) / 255 + c * a / 255, alpha too).
Veil VeilOf(SDL_Color c)
{
    const uint16_t a = c.a;
    return {uint16_t(255 - a), {uint16_t(c.b * a / 255), uint16_t(c.g * a / 255), uint16_t(c.r * a / 255), a}};
}

// `top` laid over `under` as one fill: a fade's veil and an advert's dimming
// over the same screen cost one pass instead of two. Each pixel may come out
// a step off the two passes' rounding, which no eye can tell.
Veil Over(const Veil& under, const Veil& top)
{
    Veil v;
    v.keep = uint16_t((under.keep * top.keep + 127) / 255);
    for (int k = 0; k < 4; ++k)
        v.add[k] = uint16_t(std::min(255 - v.keep, top.add[k] + (under.add[k] * top.keep + 127) / 255));
    return v;
}

// A see-through fill over part of a software target, four pixels at a time
// in vector registers: SDL's goes pixel by pixel, and a fade's full-screen
// veil took three quarters of its frame. t / 255 is (t + 1 + (t >> 8)) >> 8
// for every t up to 255 * 255, in 16 bits.
void BlendFill(SDL_Surface* s, const SDL_Rect& at, const Veil& v)
{
    const uint16_t keep = v.keep;
    const uint16_t* add = v.add;
    auto blend = [&](uint16_t d, int channel) {
        const uint16_t t = uint16_t(d * keep);
        return uint8_t(((t + 1 + (t >> 8)) >> 8) + add[channel]);
    };
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    for (int y = at.y; y < at.y + at.h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(at.x) * 4;
        int x = 0;
#if defined(__GNUC__)
        using Bytes = uint8_t __attribute__((vector_size(16)));
        using Words = uint16_t __attribute__((vector_size(32)));
        const Words keeps = Words{} + keep;
        const Words adds = {add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3],
                            add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3]};
        const int w = at.w;
        for (; x + 4 <= w; x += 4) {
            Bytes in;
            std::memcpy(&in, row + x * 4, sizeof in);
            const Words t = __builtin_convertvector(in, Words) * keeps;
            const Words out = ((t + 1 + (t >> 8)) >> 8) + adds;
            const Bytes packed = __builtin_convertvector(out, Bytes);
            std::memcpy(row + x * 4, &packed, sizeof packed);
        }
#endif
        for (; x < at.w; ++x)
            for (int k = 0; k < 4; ++k) row[x * 4 + k] = blend(row[x * 4 + k], k);
    }
    if (locked) SDL_UnlockSurface(s);
}

}  // namespace

void SdlDrawer::Quad(SDL_Renderer* r, const Affine& m, const View& v, float x0, float y0, float x1, float y1, Color c)
{
    SDL_Color col{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    if (col.a == 0) return;
    const Affine at = m * Affine{1, 0, 0, 1, (x0 + x1) / 2, (y0 + y1) / 2};
    if (std::optional<PixelBox> box = SnappedBox(at, {std::fabs(x1 - x0), std::fabs(y1 - y0)}, v)) {
        // Not turned: the plain fill is far cheaper, on the pixels a picture
        // in the same box would take.
        if (box->w <= 0 || box->h <= 0) return;
        SDL_Rect rect{box->x, box->y, box->w, box->h};
        if (col.a != 255 && target_) {
            SDL_Rect in;
            if (!SDL_IntersectRect(&rect, &clip_, &in)) return;
            SDL_RenderFlush(r);  // what is queued lies under the fill
            BlendFill(target_, in, VeilOf(col));
            return;
        }
        SDL_SetRenderDrawBlendMode(r, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);  // opaque: a plain fill
        SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
        SDL_RenderFillRect(r, &rect);
        return;
    }
    Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    SDL_Vertex vert[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 px = v.ToPixels(m.Apply(p[i]));
        vert[i] = SDL_Vertex{{px.x, px.y}, col, {0, 0}};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);  // the edges of a turned quad are see-through
    SDL_RenderGeometry(r, nullptr, vert, 4, idx, 6);
}

namespace {

void SetTint(SDL_Texture* t, Color c, bool copy)
{
    SDL_SetTextureBlendMode(t, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(t, Channel(c.a));
}

// A turned texture: w x h local units centred on m's origin, at fractional
// pixels (a turned picture cannot be copied one to one anyway). Its corners
// show what lies under it, so it is always blended.
void BlitTurned(SDL_Renderer* r, SDL_Texture* t, const Affine& m, const View& v, float w, float h, Color c)
{
    Vec2 centre = v.ToPixels(m.Apply({0, 0}));
    Vec2 scale = m.Scale();
    float pw = w * std::fabs(scale.x) * v.scale, ph = h * std::fabs(scale.y) * v.scale;
    SDL_FRect dst{centre.x - pw / 2, centre.y - ph / 2, pw, ph};
    int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    SetTint(t, c, false);
    SDL_RenderCopyExF(r, t, nullptr, &dst, m.RotationDegrees(), nullptr, SDL_RendererFlip(flip));
}

// An unturned texture at whole pixels. A mirrored one is flipped; any other
// goes through the plain copy, which the software renderer does without
// scaling when dst has the texture's size. An opaque texture is copied
// without blending unless faded.
void BlitAt(SDL_Renderer* r, SDL_Texture* t, const Affine& m, const SDL_Rect& dst, Color c, bool opaque)
{
    SetTint(t, c, opaque && Channel(c.a) == 255);
    const int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d < 0 ? SDL_FLIP_VERTICAL : 0);
    if (flip)
        SDL_RenderCopyEx(r, t, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
    else
        SDL_RenderCopy(r, t, nullptr, &dst);
}

}  // namespace

// The whole picture's place on screen in box: at its own size, centred, when
// it was made for the box (an SVG; the rasteriser's rounding may leave it a
// pixel larger or smaller than the box), otherwise scaled to fit (a PNG at
// its own size).
SDL_Rect SdlDrawer::PictureRect(const Entry& e, const PixelBox& box)
{
    if (e.w <= box.w + 1 && e.h <= box.h + 1) return {box.x + (box.w - e.w) / 2, box.y + (box.h - e.h) / 2, e.w, e.h};
    const double fit = std::min(double(box.w) / e.w, double(box.h) / e.h);
    const int w = int(std::lround(e.w * fit)), h = int(std::lround(e.h * fit));
    return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
}

// Draws the part the texture holds of a picture placed at `whole`; mirrored,
// the part lies on the other side of the whole.
void SdlDrawer::DrawPictureAt(SDL_Renderer* r, const Entry& e, const Affine& m, const SDL_Rect& whole, Color c)
{
    SDL_Rect part = e.part;
    if (m.a < 0) part.x = e.w - part.x - part.w;
    if (m.d < 0) part.y = e.h - part.y - part.h;
    SDL_Rect dst;
    if (whole.w == e.w && whole.h == e.h) {
        dst = {whole.x + part.x, whole.y + part.y, part.w, part.h};
    } else {
        const double sx = double(whole.w) / e.w, sy = double(whole.h) / e.h;
        const int x0 = int(std::lround(part.x * sx)), y0 = int(std::lround(part.y * sy));
        dst = {whole.x + x0, whole.y + y0, int(std::lround((part.x + part.w) * sx)) - x0,
               int(std::lround((part.y + part.h) * sy)) - y0};
    }
    BlitAt(r, e.texture, m, dst, c, e.opaque);
}

// Draws a turned picture fitted into w x h local units (keeping its
// proportions, centred), of which the texture holds only the opaque part.
void SdlDrawer::DrawPicture(SDL_Renderer* r, const Entry& e, const Affine& m, const View& v, float w, float h, Color c)
{
    float ux = w / e.w, uy = h / e.h;  // local units per picture pixel
    float cx = -w / 2 + (e.part.x + e.part.w / 2.0f) * ux;
    float cy = -h / 2 + (e.part.y + e.part.h / 2.0f) * uy;
    BlitTurned(r, e.texture, m * Affine{1, 0, 0, 1, cx, cy}, v, e.part.w * ux, e.part.h * uy, c);
}

// The image's picture at the pixel size it is drawn at, and where it goes:
// unturned, made at the size of the object's box in whole pixels and placed
// in it (`whole`); turned, at its pixel size rounded up, with the size in
// local units it is drawn with (`dw` x `dh`). Either way it keeps its
// proportions, centred in the object's rectangle.
const SdlDrawer::Entry* SdlDrawer::FittedPicture(SDL_Renderer* r, const Item& item, const View& view, Placed& at)
{
    const Image* im = item.object->image();
    if (im->GetSprite().IsNone() || im->GetColor().a <= 0) return nullptr;
    if (std::optional<PixelBox> box = SnappedBox(item.m, item.object->Size(), view)) {
        if (box->w < 1 || box->h < 1) return nullptr;
        const Entry* e = Picture(r, *im->GetSprite().Data(), box->w, box->h);
        if (!e) return nullptr;
        at.snapped = true;
        at.whole = PictureRect(*e, *box);
        return e;
    }
    Vec2 scale = item.m.Scale();
    float sx = std::fabs(scale.x) * view.scale, sy = std::fabs(scale.y) * view.scale;
    float pixW = item.object->Size().x * sx, pixH = item.object->Size().y * sy;
    if (pixW < 1 || pixH < 1) return nullptr;
    const Entry* e = Picture(r, *im->GetSprite().Data(), int(std::ceil(pixW)), int(std::ceil(pixH)));
    if (!e) return nullptr;
    float fit = std::min(pixW / e->w, pixH / e->h);
    at.snapped = false;
    at.dw = e->w * fit / sx;
    at.dh = e->h * fit / sy;
    return e;
}

void SdlDrawer::Collect(const Object& o, std::vector<Item>& out) const
{
    if (!o.IsShown()) return;
    out.push_back({&o, WorldTransform(o)});
    for (const auto& c : o.Children()) Collect(*c, out);
}

// Whether the item's picture or fill, drawn first of the item, hides the
// whole screen: then nothing drawn before it can show.
bool SdlDrawer::CoversScreen(SDL_Renderer* r, const Item& item, const View& view, const SDL_Rect& screen)
{
    const Image* im = item.object->image();
    if (!im || im->GetColor().a < 1) return false;
    bool fill = im->GetSprite().IsNone();
    if (fill && !im->fillWhenEmpty) return false;
    const std::optional<PixelBox> box = SnappedBox(item.m, item.object->Size(), view);
    if (!box) return false;  // turned: its corners show what is under it
    auto covers = [&](const SDL_Rect& p) {
        return p.x <= screen.x && p.y <= screen.y && p.x + p.w >= screen.x + screen.w &&
               p.y + p.h >= screen.y + screen.h;
    };
    if (!covers({box->x, box->y, box->w, box->h})) return false;  // before rasterising anything
    if (fill) return true;
    Placed at;
    const Entry* e = FittedPicture(r, item, view, at);
    return e && e->opaque && covers(at.whole);
}

// Whether the item is only a see-through, unturned fill, and then the
// screen's pixels it covers and its colour.
bool SdlDrawer::SeeThroughFill(const Item& item, const View& view, SDL_Rect& rect, SDL_Color& col) const
{
    const Object& o = *item.object;
    const Image* im = o.image();
    if (!im || !im->GetSprite().IsNone() || !im->fillWhenEmpty || o.slider() ||
        (o.text() && !o.text()->Get().empty()) || (o.outline() && o.outline()->IsEnabled()))
        return false;
    const Color c = im->GetColor();
    col = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    if (col.a == 0 || col.a == 255) return false;
    const std::optional<PixelBox> box = SnappedBox(item.m, o.Size(), view);
    if (!box || box->w <= 0 || box->h <= 0) return false;
    const SDL_Rect whole{box->x, box->y, box->w, box->h};
    return SDL_IntersectRect(&whole, &clip_, &rect);
}

// Whether the object draws nothing at all (a group that only holds others).
bool SdlDrawer::DrawsNothing(const Object& o)
{
    const Image* im = o.image();
    const bool noImage = !im || Channel(im->GetColor().a) == 0 || (im->GetSprite().IsNone() && !im->fillWhenEmpty);
    return noImage && !o.slider() && (!o.text() || o.text()->Get().empty()) &&
           (!o.outline() || !o.outline()->IsEnabled());
}

void SdlDrawer::DrawItem(SDL_Renderer* r, const Item& item, const View& view)
{
    const Object& o = *item.object;
    const Affine& m = item.m;
    Vec2 scale = m.Scale();
    float w = o.Size().x, h = o.Size().y;
    float pixW = w * std::fabs(scale.x) * view.scale, pixH = h * std::fabs(scale.y) * view.scale;

    if (const Image* im = o.image()) {
        Placed at;
        if (im->GetSprite().IsNone()) {
            if (im->fillWhenEmpty) Quad(r, m, view, -w / 2, -h / 2, w / 2, h / 2, im->GetColor());
        } else if (const Entry* e = FittedPicture(r, item, view, at)) {
            if (at.snapped)
                DrawPictureAt(r, *e, m, at.whole, im->GetColor());
            else
                DrawPicture(r, *e, m, view, at.dw, at.dh, im->GetColor());
        }
    }
    if (const Slider* s = o.slider()) {
        float t = s->NormalizedValue();
        float th = h * 0.28f;
        Quad(r, m, view, -w / 2, -th / 2, w / 2, th / 2, s->track);
        Quad(r, m, view, -w / 2, -th / 2, -w / 2 + w * t, th / 2, s->fill);
        float kx = -w / 2 + w * t;
        Affine km = m * Affine{1, 0, 0, 1, kx, 0};
        const std::optional<PixelBox> box = SnappedBox(km, {h, h}, view);
        const Entry* knob = nullptr;
        if (!s->knob->IsNone()) {
            if (box && box->w >= 1 && box->h >= 1)
                knob = Picture(r, *s->knob->Data(), box->w, box->h);
            else if (!box)
                knob = Picture(r, *s->knob->Data(), int(std::ceil(pixH)), int(std::ceil(pixH)));
        }
        if (knob && box)
            DrawPictureAt(r, *knob, km, PictureRect(*knob, *box), {1, 1, 1, 1});
        else if (knob)
            DrawPicture(r, *knob, km, view, h, h, {1, 1, 1, 1});
        else
            Quad(r, km, view, -h / 2, -h / 2, h / 2, h / 2, s->fill);
    }
    if (const Text* t = o.text()) {
        int px = int(std::lround(t->size * std::fabs(scale.y) * view.scale));
        int wrapPx = t->wrap ? std::max(1, int(pixW)) : 0;
        int tw = 0, th = 0;
        if (px >= 1)
            if (SDL_Texture* tex = Label(r, *t, px, wrapPx, &tw, &th)) {
                float sx = std::fabs(scale.x) * view.scale, sy = std::fabs(scale.y) * view.scale;
                float lw = tw / sx, lh = th / sy;
                float cx = t->align == Align::Start ? -w / 2 + lw / 2 : t->align == Align::End ? w / 2 - lw / 2 : 0;
                float cy = t->valign == Align::Start ? -h / 2 + lh / 2 : t->valign == Align::End ? h / 2 - lh / 2 : 0;
                const Affine lm = m * Affine{1, 0, 0, 1, cx, cy};
                if (m.b == 0 && m.c == 0) {
                    // At its own pixel size, its corner on a whole pixel.
                    Vec2 centre = view.ToPixels(lm.Apply({0, 0}));
                    SDL_Rect dst{int(std::floor(centre.x - tw / 2.0f + 0.5f)),
                                 int(std::floor(centre.y - th / 2.0f + 0.5f)), tw, th};
                    BlitAt(r, tex, lm, dst, {1, 1, 1, t->color->a}, false);
                } else {
                    BlitTurned(r, tex, lm, view, lw, lh, {1, 1, 1, t->color->a});
                }
            }
    }
    if (const Outline* ol = o.outline(); ol && ol->IsEnabled()) {
        float b = ol->width;
        Quad(r, m, view, -w / 2 - b, -h / 2 - b, w / 2 + b, -h / 2, ol->color);
        Quad(r, m, view, -w / 2 - b, h / 2, w / 2 + b, h / 2 + b, ol->color);
        Quad(r, m, view, -w / 2 - b, -h / 2, -w / 2, h / 2, ol->color);
        Quad(r, m, view, w / 2, -h / 2, w / 2 + b, h / 2, ol->color);
    }
}

void SdlDrawer::Prepare(SDL_Renderer* r, const Object& view, int pw, int ph)
{
    if (!r || r != renderer_) return;
    screenBytes_ = size_t(pw) * size_t(ph) * 4;
    const View v = MakeView(pw, ph);
    items_.clear();
    // The view itself as if shown; what it holds as it is.
    items_.push_back({&view, WorldTransform(view)});
    for (const auto& c : view.Children()) Collect(*c, items_);
    for (const Item& item : items_) {
        Placed at;
        if (item.object->image()) FittedPicture(r, item, v, at);
    }
    items_.clear();
#ifdef __GLIBC__
    if (picturesBuilt_) malloc_trim(0);
#endif
    picturesBuilt_ = false;
}

void SdlDrawer::Draw(SDL_Renderer* r, const Scene& scene, int pw, int ph, SDL_Surface* target)
{
    if (renderer_ && renderer_ != r) ReleaseTextures();
    renderer_ = r;
    screenBytes_ = size_t(pw) * size_t(ph) * 4;
    View view = MakeView(pw, ph);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    auto channel = [](float c) { return Uint8(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f); };
    SDL_SetRenderDrawColor(r, channel(scene.letterbox.r), channel(scene.letterbox.g), channel(scene.letterbox.b), 255);
    SDL_RenderSetClipRect(r, nullptr);
    // The reference screen's pixels, snapped as every box is: a full-screen
    // picture covers exactly these.
    const PixelBox screen = *SnappedBox(Affine{1, 0, 0, 1, kReferenceWidth / 2, kReferenceHeight / 2},
                                        {kReferenceWidth, kReferenceHeight}, view);
    const SDL_Rect clip{screen.x, screen.y, screen.w, screen.h};
    items_.clear();
    for (const auto& c : scene.Root().Children()) Collect(*c, items_);
    // Start at the topmost picture or fill that hides the whole screen (a
    // room's wall over the rooms under it, a close-up over its room).
    size_t first = items_.size();
    while (first > 0 && !CoversScreen(r, items_[first - 1], view, clip)) --first;
    const bool covered = first > 0;
    if (first > 0) --first;
    target_ = target && target->w == pw && target->h == ph && BlendsDirectly(target) ? target : nullptr;
    if (covered && target_) {
        // In software, clearing what the cover is about to hide costs as
        // much as drawing it: only the letterbox bands are cleared.
        const SDL_Rect bands[] = {{0, 0, pw, clip.y},
                                  {0, clip.y + clip.h, pw, ph - clip.y - clip.h},
                                  {0, clip.y, clip.x, clip.h},
                                  {clip.x + clip.w, clip.y, pw - clip.x - clip.w, clip.h}};
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        for (const SDL_Rect& b : bands)
            if (b.w > 0 && b.h > 0) SDL_RenderFillRect(r, &b);
    } else {
        SDL_RenderClear(r);
    }
    clip_ = clip;
    SDL_RenderSetClipRect(r, &clip);
    for (size_t i = first; i < items_.size(); ++i) {
        // See-through fills over the same pixels, with nothing drawn between
        // them (a fade's veil and an advert's dimming, both over the whole
        // screen), are blended as one.
        SDL_Rect rect;
        SDL_Color col;
        if (target_ && SeeThroughFill(items_[i], view, rect, col)) {
            Veil veil = VeilOf(col);
            size_t last = i;
            for (size_t j = i + 1; j < items_.size(); ++j) {
                SDL_Rect next;
                if (DrawsNothing(*items_[j].object)) continue;
                if (!SeeThroughFill(items_[j], view, next, col) || !SDL_RectEquals(&next, &rect)) break;
                veil = Over(veil, VeilOf(col));
                last = j;
            }
            if (last > i) {
                SDL_RenderFlush(r);  // what is queued lies under the fills
                BlendFill(target_, rect, veil);
                i = last;
                continue;
            }
        }
        DrawItem(r, items_[i], view);
    }
    SDL_RenderSetClipRect(r, nullptr);
#ifdef __GLIBC__
    // What building pictures left free in the heap goes back to the system.
    if (picturesBuilt_) malloc_trim(0);
#endif
    picturesBuilt_ = false;
}

}  // namespace engine
