#include "backend/sdl_draw.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/files.h"
#include "core/svg_check.h"

namespace engine {
namespace {

constexpr size_t kMaxPictureBytes = 4 << 20;
constexpr int kMaxTextureSide = 4096;

Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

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

}  // namespace

SdlDrawer::SdlDrawer(std::string gameDir, size_t budgetBytes) : gameDir_(std::move(gameDir)), budget_(budgetBytes) {}

SdlDrawer::~SdlDrawer()
{
    for (auto& [k, e] : cache_) SDL_DestroyTexture(e.texture);
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
}

bool SdlDrawer::LoadFont(const std::string& relative, std::string& error)
{
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    if (!files::Read(gameDir_, relative, 32u << 20, fontData_, error)) return false;
    if (!Font(32)) {
        error = "font " + gameDir_ + "/" + relative + " cannot be read: " + TTF_GetError();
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

void SdlDrawer::Keep(const std::string& key, SDL_Texture* t, int w, int h)
{
    size_t bytes = size_t(w) * size_t(h) * 4;
    order_.push_front(key);
    cache_[key] = Entry{t, w, h, bytes, order_.begin()};
    bytes_ += bytes;
    // Evict least recently used pictures, but never the one just made.
    while (bytes_ > budget_ && order_.size() > 1) {
        auto victim = cache_.find(order_.back());
        bytes_ -= victim->second.bytes;
        SDL_DestroyTexture(victim->second.texture);
        cache_.erase(victim);
        order_.pop_back();
    }
}

SDL_Surface* SdlDrawer::Rasterise(const std::string& path, int w, int h)
{
    std::string data, err;
    if (!files::Read(gameDir_, path, kMaxPictureBytes, data, err)) {
        Problem("picture " + path + ": " + err);
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    if (EndsWith(path, ".svg")) {
        std::string bad = CheckSvg(data);
        if (!bad.empty()) {
            Problem("picture " + gameDir_ + "/" + path + " refused: " + bad);
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
        s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
        s = IMG_Load_RW(rw, 1);
    }
    if (!s) {
        Problem("picture " + gameDir_ + "/" + path + " cannot be read: " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

SDL_Texture* SdlDrawer::Picture(SDL_Renderer* r, const SpriteData& sprite, int w, int h, int* tw, int* th)
{
    w = std::clamp(w, 1, kMaxTextureSide);
    h = std::clamp(h, 1, kMaxTextureSide);
    std::string key = "P" + std::to_string(w) + "x" + std::to_string(h) + ":" + sprite.label;
    if (Entry* e = Lookup(key)) {
        *tw = e->w;
        *th = e->h;
        return e->texture;
    }
    // Layers share one canvas: the first sets the size, the rest are
    // blended over it.
    SDL_Surface* base = nullptr;
    for (const std::string& layer : sprite.layers) {
        SDL_Surface* s = Rasterise(layer, w, h);
        if (!s) continue;
        if (!base) {
            base = s;
            continue;
        }
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{0, 0, base->w, base->h};
        SDL_BlitScaled(s, nullptr, base, &dst);
        SDL_FreeSurface(s);
    }
    if (!base) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, base);
    *tw = base->w;
    *th = base->h;
    SDL_FreeSurface(base);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Keep(key, t, *tw, *th);
    return t;
}

SDL_Texture* SdlDrawer::Label(SDL_Renderer* r, const Text& t, int px, int wrapPx, int* tw, int* th)
{
    if (t.Get().empty()) return nullptr;
    int align = t.align == Align::Start ? TTF_WRAPPED_ALIGN_LEFT
                : t.align == Align::End ? TTF_WRAPPED_ALIGN_RIGHT
                                        : TTF_WRAPPED_ALIGN_CENTER;
    std::string key = "T" + std::to_string(px) + "/" + std::to_string(wrapPx) + "/" + std::to_string(align) + ":" + t.Get();
    if (Entry* e = Lookup(key)) {
        *tw = e->w;
        *th = e->h;
        return e->texture;
    }
    TTF_Font* f = Font(px);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t.Get().c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrapPx));
    if (!s) {
        Problem("text '" + t.Get() + "' cannot be drawn: " + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, s);
    *tw = s->w;
    *th = s->h;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Keep(key, tex, *tw, *th);
    return tex;
}

void SdlDrawer::Quad(SDL_Renderer* r, const Affine& m, const View& v, float x0, float y0, float x1, float y1, Color c)
{
    SDL_Color col{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    if (col.a == 0) return;
    Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    SDL_Vertex vert[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 px = v.ToPixels(m.Apply(p[i]));
        vert[i] = SDL_Vertex{{px.x, px.y}, col, {0, 0}};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, vert, 4, idx, 6);
}

static void Blit(SDL_Renderer* r, SDL_Texture* t, const Affine& m, const View& v, float w, float h, Color c)
{
    Vec2 centre = v.ToPixels(m.Apply({0, 0}));
    Vec2 scale = m.Scale();
    float pw = w * std::fabs(scale.x) * v.scale, ph = h * std::fabs(scale.y) * v.scale;
    SDL_FRect dst{centre.x - pw / 2, centre.y - ph / 2, pw, ph};
    int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(t, Channel(c.a));
    SDL_RenderCopyExF(r, t, nullptr, &dst, m.RotationDegrees(), nullptr, SDL_RendererFlip(flip));
}

void SdlDrawer::DrawObject(SDL_Renderer* r, const Object& o, const View& view)
{
    if (!o.IsShown()) return;
    Affine m = WorldTransform(o);
    Vec2 scale = m.Scale();
    float w = o.Size().x, h = o.Size().y;
    float pixW = w * std::fabs(scale.x) * view.scale, pixH = h * std::fabs(scale.y) * view.scale;

    if (const Image* im = o.image()) {
        const Color& c = im->GetColor();
        if (im->GetSprite().IsNone()) {
            if (im->fillWhenEmpty) Quad(r, m, view, -w / 2, -h / 2, w / 2, h / 2, c);
        } else if (c.a > 0 && pixW >= 1 && pixH >= 1) {
            int tw = 0, th = 0;
            if (SDL_Texture* t = Picture(r, *im->GetSprite().Data(), int(std::ceil(pixW)), int(std::ceil(pixH)), &tw, &th)) {
                // The picture keeps its proportions, centred in the rectangle.
                float fit = std::min(pixW / tw, pixH / th);
                float dw = tw * fit / (std::fabs(scale.x) * view.scale), dh = th * fit / (std::fabs(scale.y) * view.scale);
                Blit(r, t, m, view, dw, dh, c);
            }
        }
    }
    if (const Slider* s = o.slider()) {
        float t = s->NormalizedValue();
        float th = h * 0.28f;
        Quad(r, m, view, -w / 2, -th / 2, w / 2, th / 2, s->track);
        Quad(r, m, view, -w / 2, -th / 2, -w / 2 + w * t, th / 2, s->fill);
        float kx = -w / 2 + w * t;
        Affine km = m * Affine{1, 0, 0, 1, kx, 0};
        int tw = 0, tht = 0;
        SDL_Texture* knob = s->knob.IsNone() ? nullptr
                                             : Picture(r, *s->knob.Data(), int(std::ceil(pixH)), int(std::ceil(pixH)), &tw, &tht);
        if (knob)
            Blit(r, knob, km, view, h, h, {1, 1, 1, 1});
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
                Blit(r, tex, m * Affine{1, 0, 0, 1, cx, cy}, view, lw, lh, t->color);
            }
    }
    if (const Outline* ol = o.outline(); ol && ol->IsEnabled()) {
        float b = ol->width;
        Quad(r, m, view, -w / 2 - b, -h / 2 - b, w / 2 + b, -h / 2, ol->color);
        Quad(r, m, view, -w / 2 - b, h / 2, w / 2 + b, h / 2 + b, ol->color);
        Quad(r, m, view, -w / 2 - b, -h / 2, -w / 2, h / 2, ol->color);
        Quad(r, m, view, w / 2, -h / 2, w / 2 + b, h / 2, ol->color);
    }
    for (const auto& c : o.Children()) DrawObject(r, *c, view);
}

void SdlDrawer::Draw(SDL_Renderer* r, const Scene& scene, int pw, int ph)
{
    if (renderer_ && renderer_ != r) {
        for (auto& [k, e] : cache_) SDL_DestroyTexture(e.texture);
        cache_.clear();
        order_.clear();
        bytes_ = 0;
    }
    renderer_ = r;
    View view = MakeView(pw, ph);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderClear(r);
    SDL_Rect clip{int(std::floor(view.offsetX)), int(std::floor(view.offsetY)),
                  int(std::ceil(kReferenceWidth * view.scale)), int(std::ceil(kReferenceHeight * view.scale))};
    SDL_RenderSetClipRect(r, &clip);
    for (const auto& c : scene.Root().Children()) DrawObject(r, *c, view);
    SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace engine
