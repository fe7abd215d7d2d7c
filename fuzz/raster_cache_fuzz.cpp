// Fuzz target: the picture cache's entry decoder (backend/raster_cache.h).
//
// An input is one entry file. Its checksum is sealed again over what the
// fuzzer made of the rest, and the key it is compared with is the one the
// entry holds, so mutations reach the header checks and the decompressor
// instead of all failing the checksum. A decoded entry must hold as many
// pixels as its geometry says, within the sides the cache allows, and must
// decode the same after being packed again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "backend/raster_cache.h"

namespace {

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    std::string_view key;
    if (bytes.size() >= 48) {
        const uint64_t sum = engine::CacheChecksum(std::span(bytes).first(bytes.size() - 8));
        for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = uint8_t(sum >> (8 * i));
        const size_t keyBytes = Get32(bytes.data() + 8);
        if (keyBytes <= bytes.size() - 48) key = {reinterpret_cast<const char*>(bytes.data() + 40), keyBytes};
    }
    const auto entry = engine::DecodeCacheEntry(bytes, key);
    if (!entry) return 0;
    const engine::PictureGeometry& g = entry->geometry;
    if (g.w <= 0 || g.h <= 0 || g.w > engine::kMaxCachedSide || g.h > engine::kMaxCachedSide) std::abort();
    const std::span<const uint8_t> pixels(entry->pixels.get(), entry->Bytes());
    const std::vector<uint8_t> again = engine::EncodeCacheEntry(key, g, pixels);
    const auto back = engine::DecodeCacheEntry(again, key);
    if (!back || back->Bytes() != entry->Bytes() || std::memcmp(back->pixels.get(), pixels.data(), pixels.size()) != 0)
        std::abort();
    return 0;
}
