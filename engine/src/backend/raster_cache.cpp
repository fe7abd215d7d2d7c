// Entry layout (integers little-endian):
//
//   offset   bytes  what
//   0        8      magic "ESCPX003"
//   8        4      K, the key's length
//   12       4 x 6  fullW, fullH, x, y, w, h (PictureGeometry)
//   36       4      P, the packed pixels' length
//   40       K      the key (PictureCacheKey)
//   40+K     P      the w * h ARGB8888 pixels as one LZ4 block
//   40+K+P   8      CacheChecksum of every byte before it
//
// The checksum covers the header and the key as well as the pixels, so a
// flipped bit anywhere is caught; the stored key catches an entry under
// another's name. Entries are named by a hash of their key, so an edited
// picture or a new screen size simply misses. A failed check of any kind
// means the picture is rasterised again and a fresh entry replaces the bad
// one: nothing here is precious, and nothing in it is ever drawn unchecked.
//
// Flat-coloured vector art compresses many times over in LZ4, and LZ4 reads
// back at gigabytes a second: a full-screen picture loads in a millisecond or
// two against tens of milliseconds to rasterise it.
#include "backend/raster_cache.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <lz4.h>
#include <lz4hc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/log.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'E', 'S', 'C', 'P', 'X', '0', '0', '3'};
constexpr size_t kHeaderBytes = 40;
constexpr size_t kSumBytes = 8;
constexpr size_t kMaxKeyBytes = 64u << 10;
constexpr const char* kEntrySuffix = ".pic";

uint64_t Fnv(std::string_view bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

std::string Hex(uint64_t v)
{
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

void Set32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

void Set64(uint8_t* p, uint64_t v)
{
    Set32(p, uint32_t(v));
    Set32(p + 4, uint32_t(v >> 32));
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t Get64(const uint8_t* p) { return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32; }

bool IsEntryName(std::string_view name)
{
    const size_t n = std::strlen(kEntrySuffix);
    return name.size() == 16 + n && name.substr(16) == kEntrySuffix &&
           name.substr(0, 16).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool Older(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

}  // namespace

uint64_t CacheChecksum(std::span<const uint8_t> bytes)
{
    // Eight bytes a step through a bijective mix, so any one changed word
    // always changes the result; a final avalanche spreads it.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ bytes.size();
    auto step = [&h](uint64_t word) {
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    };
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) step(Get64(bytes.data() + i));
    uint64_t tail = 0;
    for (size_t k = 0; i + k < bytes.size(); ++k) tail |= uint64_t(bytes[i + k]) << (8 * k);
    step(tail);
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

std::string PictureCacheKey(int w, int h, std::string_view rasteriser, std::span<const std::string> layers,
                            std::span<const std::string> data)
{
    std::string key = std::to_string(w) + "x" + std::to_string(h) + " argb8888 " + std::string(rasteriser);
    for (size_t i = 0; i < layers.size(); ++i) {
        std::string_view bytes = i < data.size() ? std::string_view(data[i]) : std::string_view();
        key += "\n" + layers[i] + " " + std::to_string(bytes.size()) + " " + Hex(Fnv(bytes));
    }
    return key;
}

std::vector<uint8_t> EncodeCacheEntry(std::string_view key, const PictureGeometry& g, std::span<const uint8_t> pixels)
{
    const int bound = LZ4_compressBound(int(pixels.size()));
    // Packed into room for the worst case, left unset: a full-screen
    // picture's bound is as large as its pixels, but only the pages the
    // packer writes are ever taken from the system.
    std::unique_ptr<uint8_t[]> scratch(new uint8_t[size_t(bound)]);
    // The strong packer's lowest level: entries a quarter smaller than the
    // fast one's for about 10 ms more on a full screen at 1080 x 1920, paid
    // once when the picture is first drawn; it reads back as fast.
    const int packed = LZ4_compress_HC(reinterpret_cast<const char*>(pixels.data()),
                                       reinterpret_cast<char*>(scratch.get()), int(pixels.size()), bound, 3);
    if (packed <= 0) return {};
    std::vector<uint8_t> out(kHeaderBytes + key.size() + size_t(packed) + kSumBytes);
    uint8_t* p = out.data();
    std::memcpy(p, kMagic, 8);
    Set32(p + 8, uint32_t(key.size()));
    const int fields[] = {g.fullW, g.fullH, g.x, g.y, g.w, g.h};
    for (int i = 0; i < 6; ++i) Set32(p + 12 + 4 * i, uint32_t(fields[i]));
    std::memcpy(p + kHeaderBytes, key.data(), key.size());
    const size_t at = kHeaderBytes + key.size();
    std::memcpy(p + at, scratch.get(), size_t(packed));
    Set32(p + 36, uint32_t(packed));
    const size_t summed = at + size_t(packed);
    Set64(p + summed, CacheChecksum({p, summed}));
    return out;
}

std::optional<PictureGeometry> DecodeCacheEntryInto(std::span<const uint8_t> bytes, std::string_view key,
                                                    const PixelsFor& into, std::string* why)
{
    auto fail = [why](const char* what) -> std::optional<PictureGeometry> {
        if (why) *why = what;
        return std::nullopt;
    };
    if (bytes.empty()) return fail("empty");
    if (bytes.size() < kHeaderBytes + kSumBytes) return fail("cut short");
    const uint8_t* p = bytes.data();
    if (std::memcmp(p, kMagic, 8) != 0) return fail("not an entry of this version");
    const uint64_t keyBytes = Get32(p + 8), packed = Get32(p + 36);
    if (kHeaderBytes + keyBytes + packed + kSumBytes != bytes.size()) return fail("cut short or overlong");
    const size_t summed = bytes.size() - kSumBytes;
    if (CacheChecksum(bytes.first(summed)) != Get64(p + summed)) return fail("damaged (checksum)");
    if (std::string_view(reinterpret_cast<const char*>(p + kHeaderBytes), keyBytes) != key)
        return fail("holds another picture");
    PictureGeometry g;
    int* fields[] = {&g.fullW, &g.fullH, &g.x, &g.y, &g.w, &g.h};
    for (int i = 0; i < 6; ++i) {
        const uint32_t v = Get32(p + 12 + 4 * i);
        if (v > uint32_t(kMaxCachedSide)) return fail("a size out of range");
        *fields[i] = int(v);
    }
    if (g.w < 1 || g.h < 1 || g.x + g.w > g.fullW || g.y + g.h > g.fullH) return fail("a size out of range");
    uint8_t* out = into(g);
    if (!out) return fail("no room to unpack it");
    const int size = g.w * g.h * 4;
    const int got = LZ4_decompress_safe(reinterpret_cast<const char*>(p + kHeaderBytes + keyBytes),
                                        reinterpret_cast<char*>(out), int(packed), size);
    if (got != size) return fail("pixels that do not unpack");
    return g;
}

std::optional<DecodedEntry> DecodeCacheEntry(std::span<const uint8_t> bytes, std::string_view key, std::string* why)
{
    DecodedEntry e;
    const std::optional<PictureGeometry> g = DecodeCacheEntryInto(
        bytes, key,
        [&e](const PictureGeometry& at) {
            // Left unset, as LZ4 writes every byte (make_unique_for_overwrite,
            // which says so, is missing from libc++ 14, the browser build's).
            e.pixels = std::unique_ptr<uint8_t[]>(new uint8_t[size_t(at.w) * size_t(at.h) * 4]);
            return e.pixels.get();
        },
        why);
    if (!g) return std::nullopt;
    e.geometry = *g;
    return e;
}

RasterCache::RasterCache(std::string dir, size_t budgetBytes) : dir_(std::move(dir)), budget_(budgetBytes)
{
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
}

std::string RasterCache::FileFor(std::string_view key) const { return dir_ + "/" + Hex(Fnv(key)) + kEntrySuffix; }

void RasterCache::Report(const std::string& file, const std::string& why)
{
    if (reported_.insert(file).second) log::Info("picture cache: " + file + ": " + why + "; drawn again");
}

std::optional<DecodedEntry> RasterCache::Load(const std::string& key)
{
    DecodedEntry e;
    const std::optional<PictureGeometry> g = Load(key, [&e](const PictureGeometry& at) {
        e.pixels = std::unique_ptr<uint8_t[]>(new uint8_t[size_t(at.w) * size_t(at.h) * 4]);
        return e.pixels.get();
    });
    if (!g) return std::nullopt;
    e.geometry = *g;
    return e;
}

std::optional<PictureGeometry> RasterCache::Load(const std::string& key, const PixelsFor& into)
{
    if (!Enabled()) return std::nullopt;
    const std::string file = FileFor(key);
    // Only a regular file is an entry: a FIFO would hang the start in
    // open(2) without O_NONBLOCK, and a link might lead anywhere.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT) Report(file, std::string("cannot be opened: ") + std::strerror(errno));
        return std::nullopt;
    }
    std::string why;
    std::vector<uint8_t> bytes;
    struct stat info;
    const size_t most =
        kHeaderBytes + kMaxKeyBytes + size_t(LZ4_compressBound(kMaxCachedSide * kMaxCachedSide * 4)) + kSumBytes;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
    } else if (size_t(info.st_size) > most) {
        why = "larger than any entry";
    } else {
        bytes.resize(size_t(info.st_size));
        size_t got = 0;
        for (ssize_t n; got < bytes.size() && (n = read(fd, bytes.data() + got, bytes.size() - got)) > 0;)
            got += size_t(n);
        if (got != bytes.size()) why = "cannot be read";
    }
    std::optional<PictureGeometry> e;
    if (why.empty()) e = DecodeCacheEntryInto(bytes, key, into, &why);
    if (e) {
        // The hit makes it the most recently used: trims go by mtime.
        const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
        futimens(fd, times);
        if (firstFrame_) kept_.insert(file);
    }
    close(fd);
    if (!e) Report(file, why);
    return e;
}

int RasterCache::MakeFolder()
{
    // The first failure is the cause: every folder below it then fails with
    // "No such file or directory", which says nothing.
    int first = 0;
    for (size_t i = 1; i <= dir_.size(); ++i)
        if ((i == dir_.size() || dir_[i] == '/') && ::mkdir(dir_.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST &&
            !first)
            first = errno;
    struct stat info;
    if (stat(dir_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return 0;
    return first ? first : ENOTDIR;
}

void RasterCache::Store(const std::string& key, const PictureGeometry& g, std::span<const uint8_t> pixels)
{
    if (!Enabled() || pixels.size() != size_t(g.w) * size_t(g.h) * 4) return;
    const std::vector<uint8_t> bytes = EncodeCacheEntry(key, g, pixels);
    if (bytes.empty()) return;
    const std::string file = FileFor(key);
    // Written whole under a name of this process's own, then renamed over the
    // entry: a reader sees the old entry or the new one, never half of one.
    // Not synced: an entry lost or torn by a power cut fails its checksum and
    // is drawn again.
    const std::string tmp = file + "." + std::to_string(getpid()) + ".tmp";
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    int fd = open(tmp.c_str(), flags, 0600);
    int err = fd < 0 ? errno : 0;
    int folderErr = 0;
    if (err == ENOENT || err == ENOTDIR) {  // the folder, or one above it, is not there
        folderErr = MakeFolder();
        if (!folderErr) fd = open(tmp.c_str(), flags, 0600);
        err = folderErr ? folderErr : fd < 0 ? errno : 0;
    }
    if (fd >= 0) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n != ssize_t(bytes.size())) err = n < 0 ? errno : ENOSPC;
        if (close(fd) != 0 && !err) err = errno;
    }
    struct stat old;
    const bool replaces = !err && lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (!err && rename(tmp.c_str(), file.c_str()) != 0) err = errno;
    if (err) {
        if (fd >= 0) unlink(tmp.c_str());
        // Said once a run; every later write tries again (the folder is
        // made again if it went), so this is not said to last.
        if (!writeReported_) {
            writeReported_ = true;
            log::Problem(folderErr
                             ? "picture cache: cannot make the folder " + dir_ + ": " + std::strerror(folderErr) +
                                   "; pictures drawn while it cannot be made are rasterised again at a later start"
                             : "picture cache: cannot write " + tmp + ": " + std::strerror(err) +
                                   "; pictures it cannot keep are rasterised again at a later start");
        }
        return;
    }
    if (firstFrame_) kept_.insert(file);
    if (!total_) {
        total_ = CountBytes(false, {});  // the new entry among them
    } else {
        *total_ += bytes.size();
        if (replaces) *total_ -= std::min(*total_, size_t(old.st_size));
    }
    if (*total_ > budget_) total_ = CountBytes(true, file);
}

// The bytes of all entries in the folder. Trimming, it first removes the least
// recently used entries (oldest mtime; a hit refreshes it) until they fit in
// three quarters of the budget, so that trims do not come at every write;
// the first frame's entries are never removed, nor the one just written. Temporary files left by a run
// that stopped mid-write go too, once they are an hour old.
size_t RasterCache::CountBytes(bool trim, const std::string& justWritten)
{
    DIR* d = opendir(dir_.c_str());
    if (!d) return 0;
    struct Found {
        std::string name;
        timespec used;
        size_t bytes;
    };
    std::vector<Found> found;
    size_t total = 0;
    const time_t hourAgo = std::time(nullptr) - 3600;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        struct stat info;
        if (fstatat(dirfd(d), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (IsEntryName(name)) {
            found.push_back({name, info.st_mtim, size_t(info.st_size)});
            total += size_t(info.st_size);
        } else if (trim && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 &&
                   IsEntryName(name.substr(0, 16 + std::strlen(kEntrySuffix))) && info.st_mtime < hourAgo) {
            unlinkat(dirfd(d), name.c_str(), 0);
        }
    }
    if (trim && total > budget_) {
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return Older(a.used, b.used); });
        for (const Found& f : found) {
            if (total <= budget_ / 4 * 3) break;
            const std::string file = dir_ + "/" + f.name;
            if (file == justWritten || kept_.count(file)) continue;
            if (unlinkat(dirfd(d), f.name.c_str(), 0) == 0) total -= f.bytes;
        }
    }
    closedir(d);
    return total;
}

int RemoveOldPictureCache(const std::string& dir)
{
    // Opened without following a link, and emptied through that handle: a
    // link named like the old folder is left alone with what it leads to.
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* d = fdopendir(fd);
    if (!d) {
        close(fd);
        return 0;
    }
    // Old entries were "<16 hex digits>.px", written through "<...>.px.tmp".
    auto oldEntry = [](std::string_view n) {
        if (n.size() > 4 && n.substr(n.size() - 4) == ".tmp") n.remove_suffix(4);
        return n.size() == 19 && n.substr(16) == ".px" &&
               n.substr(0, 16).find_first_not_of("0123456789abcdef") == std::string_view::npos;
    };
    std::vector<std::string> names;
    bool others = false;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat info;
        if (oldEntry(name) && fstatat(dirfd(d), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            names.push_back(name);
        else
            others = true;
    }
    int removed = 0;
    for (const std::string& name : names) removed += unlinkat(dirfd(d), name.c_str(), 0) == 0;
    closedir(d);
    if (!others) rmdir(dir.c_str());
    return removed;
}

}  // namespace engine
