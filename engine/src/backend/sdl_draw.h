#pragma once
// Drawing the scene tree with an SDL renderer: shared by the windowed and the
// headless backend. Pictures are rasterised lazily, at the pixel size they
// are drawn at, and kept in a texture cache bounded in bytes.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/raster_cache.h"
#include "core/layout.h"
#include "core/scene.h"
#include "engine/backend.h"
#include "engine/game_files.h"

namespace engine {

// An SVG's text rasterised at w x h: a tall picture in bands of rows on
// worker threads, any other at once. Nothing when the rasteriser refuses it
// (SDL's error says why). The caller checks the text first (CheckSvg).
SDL_Surface* RasteriseSvg(const std::string& text, int w, int h);

class SdlDrawer {
public:
    // cacheDir: where rasterised pictures are kept between runs (empty: none),
    // in about cacheBudgetBytes.
    SdlDrawer(GameFiles& files, size_t budgetBytes, std::string cacheDir, size_t cacheBudgetBytes);
    ~SdlDrawer();
    // Textures belong to the renderer they were made for: the backend calls
    // this before it destroys that renderer, which frees them all.
    void ReleaseTextures();
    bool LoadFont(GameFiles& from, const std::string& relative, std::string& error);
    // target: what r draws into when it is SDL's software renderer, which
    // the drawer then also writes directly (see-through fills); nullptr
    // for any other renderer.
    void Draw(SDL_Renderer* r, const Scene& scene, int pw, int ph, SDL_Surface* target = nullptr);
    // Makes the pictures of `view` and what it holds ready, as they would be
    // drawn were it shown on a pw x ph screen, without drawing; for the
    // renderer the last Draw used only.
    void Prepare(SDL_Renderer* r, const Object& view, int pw, int ph);
    // Called once the first frame drawn is on screen (the backend: at the
    // next frame's input): it stores the pictures that frame made in the
    // picture cache. Pictures made later are stored as they are made.
    void StoreFirstFrame();
    std::vector<std::string> TakeProblems();
    bool HasGlyphs(const std::string& text, std::string* missing);
    size_t CacheBytes() const { return bytes_; }
    DrawCounts Counts() const { return {rasterised_, cacheReads_, bytes_}; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;     // the whole picture's pixel size
        SDL_Rect part{};      // the non-transparent part the texture holds
        bool opaque = false;  // every pixel of the whole picture fully opaque
        size_t bytes = 0;
        std::list<std::string>::iterator lru;
    };
    // One shown object in drawing order, with where it lies.
    struct Item {
        const Object* object;
        Affine m;
    };
    // Where FittedPicture puts a picture: whole pixels when unturned.
    struct Placed {
        bool snapped = false;
        SDL_Rect whole{};      // snapped: the whole picture on screen
        float dw = 0, dh = 0;  // turned: its size in local units
    };
    void Collect(const Object& o, std::vector<Item>& out) const;
    bool CoversScreen(SDL_Renderer* r, const Item& item, const View& view, const SDL_Rect& screen);
    void DrawItem(SDL_Renderer* r, const Item& item, const View& view);
    bool SeeThroughFill(const Item& item, const View& view, SDL_Rect& rect, SDL_Color& col) const;
    static bool DrawsNothing(const Object& o);
    const Entry* Picture(SDL_Renderer* r, const SpriteData& s, int w, int h);
    const Entry* FittedPicture(SDL_Renderer* r, const Item& item, const View& view, Placed& at);
    static SDL_Rect PictureRect(const Entry& e, const PixelBox& box);
    void DrawPictureAt(SDL_Renderer* r, const Entry& e, const Affine& m, const SDL_Rect& whole, Color c);
    void DrawPicture(SDL_Renderer* r, const Entry& e, const Affine& m, const View& v, float w, float h, Color c);
    SDL_Texture* Label(SDL_Renderer* r, const Text& t, int px, int wrapPx, int* tw, int* th);
    // The picture at w x h; with `onto`, blended over it where that spares
    // memory, and then `onto` itself comes back.
    SDL_Surface* Rasterise(const std::string& path, const std::string& data, int w, int h, SDL_Surface* onto = nullptr);
    TTF_Font* Font(int px);
    Entry* Keep(const std::string& key, SDL_Texture* t, int w, int h, SDL_Rect part);
    size_t Budget() const;
    void MakeRoom(size_t more, size_t keep);
    static constexpr size_t kScreensKept = 9;  // half screens' worth (Budget)
    Entry* Lookup(const std::string& key);
    void Problem(const std::string& p);
    void Quad(SDL_Renderer* r, const Affine& m, const View& v, float x0, float y0, float x1, float y1, Color c);

    static std::string Rasteriser();
    SDL_Texture* FromDiskCache(SDL_Renderer* r, const std::string& key, int* fullW, int* fullH, SDL_Rect* part,
                               bool* opaque);
    void ToDiskCache(const std::string& key, SDL_Surface* s, int fullW, int fullH, SDL_Rect part);

    GameFiles& files_;
    size_t budget_;
    size_t screenBytes_ = 0;
    RasterCache disk_;
    size_t bytes_ = 0;
    std::unordered_map<std::string, Entry> cache_;
    std::list<std::string> order_;  // most recently used first
    std::vector<Item> items_;       // the frame's drawing order, kept to spare allocations
    bool picturesBuilt_ = false;    // during this Draw
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // during Draw: the software target, if written directly
    SDL_Rect clip_{};                // during Draw: the reference screen's pixels
    std::string fontData_;
    std::string fontName_;  // where it was read, for messages
    std::map<int, TTF_Font*> fonts_;
    std::set<std::string> reported_;
    std::vector<std::string> problems_;
    uint64_t problemCount_ = 0;  // every Problem() call, repeats too
    uint64_t rasterised_ = 0, cacheReads_ = 0;
    // Pictures the first frame made, for the picture cache once it is on
    // screen.
    struct Unstored {
        std::string key;
        SDL_Surface* pixels;
        int fullW, fullH;
        SDL_Rect part;
    };
    std::vector<Unstored> unstored_;
    bool firstPresented_ = false;
};

}  // namespace engine
