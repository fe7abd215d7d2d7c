#pragma once
// The disk cache of rasterised pictures, kept in the user's cache folder
// (never the save folder) so that later starts draw without rasterising.
//
// Entry bytes are made and read by pure functions (no SDL, no files), so any
// bytes at all can be fed to DecodeCacheEntry; RasterCache does the file work
// around them: atomic writes, least-recently-used trimming under a budget,
// and the title's pictures kept whatever the trim.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the stored part of a picture lies in the whole, in pixels: most
// layers are mostly transparent, and only the bounding box of what is drawn
// is kept.
struct PictureGeometry {
    int fullW = 0, fullH = 0;        // the whole picture
    int x = 0, y = 0, w = 0, h = 0;  // the stored part
};

struct DecodedEntry {
    PictureGeometry geometry;
    // w * h ARGB8888 pixels, rows packed (w * 4 bytes apart); left
    // uninitialised before decompressing, which fills every byte.
    std::unique_ptr<uint8_t[]> pixels;
    size_t Bytes() const { return size_t(geometry.w) * size_t(geometry.h) * 4; }
};

// Sides larger than this are refused when read (the drawer clamps to it).
constexpr int kMaxCachedSide = 4096;

// What decides a picture's pixels: the pixel size asked for, how the drawer
// rasterises and composes (`rasteriser`: library version and the drawer's
// own revision), and every layer's path and bytes. Stored in the entry and
// compared on read, so an entry found under another picture's name is
// never drawn.
std::string PictureCacheKey(int w, int h, std::string_view rasteriser, std::span<const std::string> layers,
                            std::span<const std::string> data);

// The bytes of an entry holding `pixels` (geometry.w * geometry.h * 4 bytes,
// rows packed) for `key`; empty if they cannot be packed.
std::vector<uint8_t> EncodeCacheEntry(std::string_view key, const PictureGeometry& g, std::span<const uint8_t> pixels);
// The picture the bytes hold, if they are one whole, undamaged entry of this
// version made for `key`; nothing otherwise, and *why (if given) says what is
// wrong with them.
std::optional<DecodedEntry> DecodeCacheEntry(std::span<const uint8_t> bytes, std::string_view key,
                                             std::string* why = nullptr);
// Where an entry's pixels are unpacked once its header is checked: room for
// geometry.w * geometry.h * 4 bytes, rows packed, or nullptr to give up. The
// drawer unpacks straight into a texture, so a full-screen picture read back
// is never in memory twice.
using PixelsFor = std::function<uint8_t*(const PictureGeometry&)>;
// As DecodeCacheEntry, into what `into` gives; the geometry, if every check
// passed and the pixels unpacked whole.
std::optional<PictureGeometry> DecodeCacheEntryInto(std::span<const uint8_t> bytes, std::string_view key,
                                                    const PixelsFor& into, std::string* why = nullptr);
// The checksum an entry ends with, over every byte before it.
uint64_t CacheChecksum(std::span<const uint8_t> bytes);

class RasterCache {
public:
    // dir empty: nothing is kept. The folder is made (with its parents) at
    // the first write.
    // budgetBytes: about how much the folder holds (BackendOptions says why
    // as much).
    RasterCache(std::string dir, size_t budgetBytes);
    bool Enabled() const { return !dir_.empty(); }

    // The picture kept for `key`, whose recency a hit refreshes. A damaged
    // or foreign entry is reported once on the debug log and missed; the
    // caller rasterises and stores a fresh one over it.
    std::optional<DecodedEntry> Load(const std::string& key);
    // The same, unpacked into what `into` gives (DecodeCacheEntryInto).
    std::optional<PictureGeometry> Load(const std::string& key, const PixelsFor& into);
    void Store(const std::string& key, const PictureGeometry& g, std::span<const uint8_t> pixels);
    // Ends the start's first frame: what was loaded or stored until now (the
    // title) is kept by every trim of this run, however long it plays.
    void FirstFrameDrawn() { firstFrame_ = false; }

    // The entry file for `key` (tests damage it).
    std::string FileFor(std::string_view key) const;

private:
    // Makes the folder and its parents; 0, or the first error that stopped it.
    int MakeFolder();
    size_t CountBytes(bool trim, const std::string& justWritten);
    void Report(const std::string& file, const std::string& why);

    std::string dir_;
    size_t budget_;
    bool firstFrame_ = true;
    std::set<std::string> kept_;      // names of the first frame's entries
    std::set<std::string> reported_;  // files already named on the log
    std::optional<size_t> total_;     // bytes of entries in the folder, counted at the first write
    bool writeReported_ = false;
};

// Earlier versions kept raw pixels in `dir`, a folder inside the save folder.
// Removes the files named as their entries were (and nothing else), then the
// folder if that empties it. Returns how many files went.
int RemoveOldPictureCache(const std::string& dir);

}  // namespace engine
