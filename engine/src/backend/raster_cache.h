#pragma once
// The disk cache of rasterised pictures, kept between runs so that later
// starts draw without rasterising. Entry bytes are encoded and decoded by
// pure functions (no SDL, no files), so any bytes at all can be fed to
// DecodeCacheEntry; RasterCache does the file work around them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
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
    std::vector<uint8_t> pixels;  // w * h ARGB8888 pixels, rows packed
};

// The bytes of an entry holding `pixels` (w * h * 4 bytes, rows packed).
std::vector<uint8_t> EncodeCacheEntry(const PictureGeometry& g, std::span<const uint8_t> pixels);
// The picture an entry holds, if the bytes are a whole entry of this version
// no larger than maxW x maxH; nothing otherwise.
std::optional<DecodedEntry> DecodeCacheEntry(std::span<const uint8_t> bytes, int maxW, int maxH);

class RasterCache {
public:
    // dir empty: nothing is kept.
    explicit RasterCache(std::string dir);
    bool Enabled() const { return !dir_.empty(); }
    // `name` is the entry's file name inside the folder.
    std::optional<DecodedEntry> Load(const std::string& name, int maxW, int maxH);
    void Store(const std::string& name, const PictureGeometry& g, std::span<const uint8_t> pixels);

private:
    void Trim();
    std::string dir_;
};

}  // namespace engine
