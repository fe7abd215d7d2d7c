#include "backend/raster_cache.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Rasterising a full-screen picture takes tens of milliseconds; reading its
// pixels back takes well under one, which is what lets the title appear at
// once from the second start on. A damaged entry fails its checks and is
// rasterised again; nothing here is precious.
constexpr char kCacheMagic[8] = {'E', 'S', 'C', 'P', 'X', '0', '0', '2'};
constexpr size_t kCacheBudgetBytes = 64u << 20;

struct CacheHeader {
    char magic[8];
    uint32_t fullW, fullH;  // the whole picture
    int32_t x, y;           // where the stored part lies in it
    uint32_t w, h;          // the stored part
    uint64_t sum;
};

uint64_t PixelSum(const void* pixels, size_t bytes)
{
    const uint32_t* p = static_cast<const uint32_t*>(pixels);
    uint64_t a = 1, b = 0;
    for (size_t i = 0; i < bytes / 4; ++i) {
        a += p[i];
        b += a;
    }
    return a ^ (b << 1);
}

}  // namespace

std::vector<uint8_t> EncodeCacheEntry(const PictureGeometry& g, std::span<const uint8_t> pixels)
{
    CacheHeader head;
    std::memcpy(head.magic, kCacheMagic, 8);
    head.fullW = uint32_t(g.fullW);
    head.fullH = uint32_t(g.fullH);
    head.x = g.x;
    head.y = g.y;
    head.w = uint32_t(g.w);
    head.h = uint32_t(g.h);
    head.sum = PixelSum(pixels.data(), pixels.size());
    std::vector<uint8_t> out(sizeof head + pixels.size());
    std::memcpy(out.data(), &head, sizeof head);
    std::memcpy(out.data() + sizeof head, pixels.data(), pixels.size());
    return out;
}

std::optional<DecodedEntry> DecodeCacheEntry(std::span<const uint8_t> bytes, int maxW, int maxH)
{
    CacheHeader head;
    if (bytes.size() < sizeof head) return std::nullopt;
    std::memcpy(&head, bytes.data(), sizeof head);
    bool sane = std::memcmp(head.magic, kCacheMagic, 8) == 0 && head.fullW > 0 && head.fullH > 0 &&
                head.fullW <= uint32_t(maxW) && head.fullH <= uint32_t(maxH) && head.w > 0 && head.h > 0 &&
                head.x >= 0 && head.y >= 0 && head.x + head.w <= head.fullW && head.y + head.h <= head.fullH;
    if (!sane) return std::nullopt;
    size_t size = size_t(head.w) * head.h * 4;
    if (bytes.size() - sizeof head != size) return std::nullopt;
    std::span<const uint8_t> pixels = bytes.subspan(sizeof head);
    if (PixelSum(pixels.data(), size) != head.sum) return std::nullopt;
    DecodedEntry e;
    e.geometry = {int(head.fullW), int(head.fullH), head.x, head.y, int(head.w), int(head.h)};
    e.pixels.assign(pixels.begin(), pixels.end());
    return e;
}

RasterCache::RasterCache(std::string dir) : dir_(std::move(dir))
{
    if (!dir_.empty()) mkdir(dir_.c_str(), 0700);
}

std::optional<DecodedEntry> RasterCache::Load(const std::string& name, int maxW, int maxH)
{
    // Only a regular file is an entry; anything else (a FIFO would hang the
    // start) is drawn afresh and replaced.
    std::string file = dir_ + "/" + name;
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info;
    std::vector<uint8_t> bytes;
    bool read = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= off_t(sizeof(CacheHeader)) + off_t(maxW) * maxH * 4;
    if (read) {
        bytes.resize(size_t(info.st_size));
        read = ::read(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    close(fd);
    if (!read) return std::nullopt;
    return DecodeCacheEntry(bytes, maxW, maxH);
}

void RasterCache::Store(const std::string& name, const PictureGeometry& g, std::span<const uint8_t> pixels)
{
    std::vector<uint8_t> bytes = EncodeCacheEntry(g, pixels);
    std::string file = dir_ + "/" + name;
    std::string tmp = file + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == ENOENT && mkdir(dir_.c_str(), 0700) == 0)  // the data folder came after us
        fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ok = close(fd) == 0 && ok;
    if (!ok || rename(tmp.c_str(), file.c_str()) != 0) {
        unlink(tmp.c_str());
        return;
    }
    Trim();
}

// Keeps the cache folder under its budget by dropping the oldest entries.
void RasterCache::Trim()
{
    DIR* d = opendir(dir_.c_str());
    if (!d) return;
    struct Entry {
        std::string path;
        time_t mtime;
        off_t size;
    };
    std::vector<Entry> entries;
    size_t total = 0;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() < 4 || name.compare(name.size() - 3, 3, ".px") != 0) continue;
        struct stat st;
        std::string path = dir_ + "/" + name;
        if (stat(path.c_str(), &st) != 0) continue;
        entries.push_back({path, st.st_mtime, st.st_size});
        total += size_t(st.st_size);
    }
    closedir(d);
    if (total <= kCacheBudgetBytes) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.mtime < b.mtime; });
    for (const Entry& e : entries) {
        if (total <= kCacheBudgetBytes * 3 / 4) break;
        if (unlink(e.path.c_str()) == 0) total -= size_t(e.size);
    }
}

}  // namespace engine
