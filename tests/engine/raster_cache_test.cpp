// The picture cache on disk: entries read back only when whole and made for
// the picture asked for, a damaged one rebuilt and the right picture drawn,
// least recently used entries trimmed first but never the title's, and old
// caches cleared out of the save folder.
#include "backend/raster_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/game_fixture.h"
#include "support/real_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;
using Bytes = std::vector<uint8_t>;

// Offsets in an entry (the layout at the top of raster_cache.cpp).
constexpr size_t kKeyLength = 8, kWidth = 12, kPacked = 36, kKeyAt = 40;

uint32_t Get32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Puts a fresh checksum on an entry changed on purpose, so that what is
// tested is the check after the checksum.
void Reseal(Bytes& b)
{
    uint64_t sum = engine::CacheChecksum({b.data(), b.size() - 8});
    for (int i = 0; i < 8; ++i) b[b.size() - 8 + i] = uint8_t(sum >> (8 * i));
}

Bytes FileBytes(const fs::path& p)
{
    std::string s = ReadAll(p);
    return Bytes(s.begin(), s.end());
}

void WriteBytes(const fs::path& p, const Bytes& b)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A picture of flat bands (so it packs) with some noise (so it is not all
// one run, and each seed differs).
Bytes Picture(int w, int h, uint32_t seed)
{
    Bytes px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        px[i] = uint8_t((i / 256) * 7 + (i % 16 == 0 ? seed >> 24 : 0));
    }
    return px;
}

// The damage done to one entry's bytes, with what the cache must say of it.
struct Damage {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* says;
};

const std::vector<Damage>& Damages()
{
    static const std::vector<Damage> damages = {
        {"a flipped bit in the header", [](Bytes& b) { b[kWidth] ^= 0x04; }, "damaged (checksum)"},
        {"a flipped byte in the key", [](Bytes& b) { b[kKeyAt + 3] ^= 0x20; }, "damaged (checksum)"},
        {"a flipped bit in the pixels", [](Bytes& b) { b[b.size() - 12] ^= 0x01; }, "damaged (checksum)"},
        {"cut short", [](Bytes& b) { b.resize(b.size() / 2); }, "cut short or overlong"},
        {"cut inside the header", [](Bytes& b) { b.resize(20); }, "cut short"},
        {"zero length", [](Bytes& b) { b.clear(); }, "empty"},
        {"bytes added at the end", [](Bytes& b) { b.push_back(0); }, "cut short or overlong"},
        {"the wrong magic (an earlier version)",
         [](Bytes& b) {
             b[7] = '2';
             Reseal(b);
         },
         "not an entry of this version"},
        {"garbage where the LZ4 block was",
         [](Bytes& b) {
             size_t at = kKeyAt + Get32(b, kKeyLength);
             for (size_t i = at; i < b.size() - 8; ++i) b[i] = uint8_t(0xF0 | (i & 0x0F));
             Reseal(b);
         },
         "pixels that do not unpack"},
        {"a part larger than the picture",
         [](Bytes& b) {
             b[kWidth + 16] = 0xFF;  // w
             Reseal(b);
         },
         "a size out of range"},
        {"a packed length past the end",
         [](Bytes& b) {
             b[kPacked + 2] = 0x10;
             Reseal(b);
         },
         "cut short or overlong"},
    };
    return damages;
}

TEST(CacheEntry, ReadsBackOnlyWhatWasWrittenForTheSameKey)
{
    const engine::PictureGeometry g{40, 30, 3, 2, 32, 24};
    const Bytes px = Picture(32, 24, 7);
    const std::string key = "32x24 argb8888 test\npictures/a.svg 10 0123456789abcdef";
    const Bytes entry = engine::EncodeCacheEntry(key, g, px);
    ASSERT_FALSE(entry.empty());
    EXPECT_LT(entry.size(), px.size()) << "packed";

    std::optional<engine::DecodedEntry> back = engine::DecodeCacheEntry(entry, key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->geometry.fullW, 40);
    EXPECT_EQ(back->geometry.fullH, 30);
    EXPECT_EQ(back->geometry.x, 3);
    EXPECT_EQ(back->geometry.y, 2);
    ASSERT_EQ(back->Bytes(), px.size());
    EXPECT_TRUE(std::equal(px.begin(), px.end(), back->pixels.get()));

    std::string why;
    EXPECT_FALSE(engine::DecodeCacheEntry(entry, key + "x", &why)) << "an entry found under another's name";
    EXPECT_EQ(why, "holds another picture");

    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        Bytes bad = entry;
        d.damage(bad);
        why.clear();
        EXPECT_FALSE(engine::DecodeCacheEntry(bad, key, &why));
        EXPECT_EQ(why, d.says);
    }
}

// The drawn title, the game at 180 x 320 with the given cache folder.
struct Title {
    std::string png;                    // the first frame, as PNG bytes
    std::vector<std::string> cacheLog;  // what the cache said on the debug log
};

Title DrawTitle(const std::string& cacheDir, const std::string& work, size_t budget = 32u << 20)
{
    engine::log::Clear();
    engine::BackendOptions bo = testing_support::GameBackendOptions(180, 320);
    bo.cacheDir = cacheDir;
    bo.cacheBudgetBytes = budget;
    testing_support::RealGame game;
    std::string error;
    EXPECT_TRUE(game.StartHeadless(bo, work + "/save", error)) << error;
    if (!game.runtime) return {};
    // The title's first frame is all white veil, which hides every picture
    // under it: look once the veil has lifted.
    game.Frames(110);
    std::string shot = work + "/frame.png";
    EXPECT_TRUE(game.runtime->SaveScreenshot(shot, error)) << error;
    Title t{ReadAll(shot), {}};
    for (const std::string& line : engine::log::Lines())
        if (line.find("picture cache") != std::string::npos) t.cacheLog.push_back(line);
    return t;
}

std::vector<fs::path> Entries(const std::string& dir)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::map<fs::path, ino_t> Inodes(const std::vector<fs::path>& files)
{
    std::map<fs::path, ino_t> out;
    for (const fs::path& p : files) {
        struct stat st;
        out[p] = ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    return out;
}

TEST(RasterCache, ADamagedEntryIsSaidOnceRebuiltAndTheRightPictureDrawn)
{
    engine::log::SetEcho(false);
    TempDir work;
    const std::string cache = work.Path() + "/pictures";
    const Title drawn = DrawTitle(cache, work.Path());
    const std::vector<fs::path> entries = Entries(cache);
    ASSERT_GE(entries.size(), 3u) << "background, plaque and button at least";
    std::map<fs::path, Bytes> pristine;
    for (const fs::path& p : entries) pristine[p] = FileBytes(p);

    const Title again = DrawTitle(cache, work.Path());
    EXPECT_EQ(again.png, drawn.png) << "read back, the same picture";
    EXPECT_TRUE(again.cacheLog.empty()) << again.cacheLog.front();

    struct FileDamage {
        const char* what;
        std::function<void(const std::vector<fs::path>&)> damage;
        const char* says;
    };
    std::vector<FileDamage> cases;
    for (const Damage& d : Damages())
        cases.push_back({d.what,
                         [&d](const std::vector<fs::path>& files) {
                             for (const fs::path& p : files) {
                                 Bytes b = FileBytes(p);
                                 d.damage(b);
                                 WriteBytes(p, b);
                             }
                         },
                         d.says});
    cases.push_back({"entries swapped round",
                     [&](const std::vector<fs::path>& files) {
                         for (size_t i = 0; i < files.size(); ++i)
                             WriteBytes(files[i], pristine[files[(i + 1) % files.size()]]);
                     },
                     "holds another picture"});
    // A FIFO under an entry's name used to hold the start in open(2).
    cases.push_back({"a FIFO in an entry's place",
                     [](const std::vector<fs::path>& files) {
                         for (const fs::path& p : files) {
                             fs::remove(p);
                             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
                         }
                     },
                     "not a regular file"});
    for (const FileDamage& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [p, b] : pristine) {
            fs::remove(p);
            WriteBytes(p, b);
        }
        c.damage(entries);
        const Title damaged = DrawTitle(cache, work.Path());
        EXPECT_EQ(damaged.png, drawn.png) << "drawn again, never from the damaged entry";
        EXPECT_EQ(damaged.cacheLog.size(), entries.size()) << "one line for each entry";
        for (const std::string& line : damaged.cacheLog) EXPECT_NE(line.find(c.says), std::string::npos) << line;
        for (const fs::path& p : entries)
            EXPECT_TRUE(std::any_of(damaged.cacheLog.begin(), damaged.cacheLog.end(),
                                    [&](const std::string& l) { return l.find(p.string()) != std::string::npos; }))
                << "names " << p;

        // The fresh entries replaced the bad ones and are read back as they are.
        EXPECT_EQ(Entries(cache), entries);
        const std::map<fs::path, ino_t> rebuilt = Inodes(entries);
        const Title later = DrawTitle(cache, work.Path());
        EXPECT_EQ(later.png, drawn.png);
        EXPECT_TRUE(later.cacheLog.empty()) << later.cacheLog.front();
        EXPECT_EQ(Inodes(entries), rebuilt) << "read back, not written again";
        for (const fs::path& p : entries) EXPECT_TRUE(fs::is_regular_file(p)) << p;
    }
}

// Sets the entry file's last use to `ago` seconds before now.
void LastUsed(const std::string& file, int ago)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const struct timespec times[2] = {now, {now.tv_sec - ago, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

TEST(RasterCache, TrimsDropTheLeastRecentlyUsedAndAHitCountsAsAUse)
{
    engine::log::SetEcho(false);
    TempDir work;
    const std::string dir = work.Path() + "/pictures";
    const engine::PictureGeometry g{64, 64, 0, 0, 64, 64};
    const Bytes px[] = {Picture(64, 64, 1), Picture(64, 64, 2), Picture(64, 64, 3), Picture(64, 64, 4)};
    const std::string keys[] = {"A", "B", "C", "D"};
    size_t one = 0;
    for (int i = 0; i < 4; ++i) one = std::max(one, engine::EncodeCacheEntry(keys[i], g, px[i]).size());
    const size_t budget = one * 3 + one / 4;  // three fit, a fourth does not
    {
        engine::RasterCache cache(dir, budget);
        cache.FirstFrameDrawn();
        for (int i = 0; i < 3; ++i) cache.Store(keys[i], g, px[i]);
    }
    engine::RasterCache cache(dir, budget);  // a later run
    LastUsed(cache.FileFor("A"), 300);
    LastUsed(cache.FileFor("B"), 200);
    LastUsed(cache.FileFor("C"), 100);
    cache.FirstFrameDrawn();
    ASSERT_TRUE(cache.Load("A")) << "A, written first, is used again";
    cache.Store("D", g, px[3]);

    EXPECT_TRUE(fs::exists(cache.FileFor("A"))) << "recently hit";
    EXPECT_FALSE(fs::exists(cache.FileFor("B"))) << "the least recently used";
    EXPECT_FALSE(fs::exists(cache.FileFor("C"))) << "the trim leaves room for more than one";
    EXPECT_TRUE(fs::exists(cache.FileFor("D"))) << "just written";
    std::optional<engine::DecodedEntry> a = cache.Load("A");
    ASSERT_TRUE(a);
    EXPECT_TRUE(std::equal(px[0].begin(), px[0].end(), a->pixels.get()));
}

// What the cache says when it cannot keep a picture is what happened; a
// folder removed while the game runs is made again by the next write.
TEST(RasterCache, AFailedWriteSaysWhatIsTrue)
{
    engine::log::SetEcho(false);
    const engine::PictureGeometry g{8, 8, 0, 0, 8, 8};
    const Bytes px = Picture(8, 8, 1);
    auto said = [] {
        std::vector<std::string> lines;
        for (const std::string& line : engine::log::Lines())
            if (line.find("picture cache") != std::string::npos) lines.push_back(line);
        return lines;
    };
    {
        TempDir work;
        std::ofstream(work.Path() + "/file") << "not a folder";
        const std::string dir = work.Path() + "/file/cache/pictures";
        engine::log::Clear();
        engine::RasterCache cache(dir, 1u << 20);
        cache.Store("A", g, px);
        cache.Store("B", g, px);
        ASSERT_EQ(said().size(), 1u) << "said once";
        EXPECT_NE(said()[0].find("picture cache: cannot make the folder " + dir + ": Not a directory;"),
                  std::string::npos)
            << said()[0];
    }
    {
        TempDir work;
        const std::string dir = work.Path() + "/pictures";
        engine::log::Clear();
        engine::RasterCache cache(dir, 1u << 20);
        cache.Store("A", g, px);
        fs::remove_all(dir);
        cache.Store("B", g, px);
        EXPECT_TRUE(cache.Load("B")) << "the folder is made again";
        EXPECT_TRUE(said().empty()) << said()[0];
    }
}

// Plays on past the title with a cache far too small for all it draws: the
// trims must never take the title's pictures, which the next start needs
// first.
TEST(RasterCache, TheTitlesPicturesSurviveEveryTrim)
{
    engine::log::SetEcho(false);
    TempDir work;
    const std::string cache = work.Path() + "/pictures";
    DrawTitle(cache, work.Path());
    const std::vector<fs::path> title = Entries(cache);
    size_t titleBytes = 0;
    for (const fs::path& p : title) titleBytes += fs::file_size(p);
    // The title's entries are the oldest: only a hit at start (and its mark)
    // keeps them.
    for (const fs::path& p : title) LastUsed(p.string(), 600);

    const size_t budget = titleBytes + titleBytes / 2;
    engine::BackendOptions bo = testing_support::GameBackendOptions(180, 320);
    bo.cacheDir = cache;
    bo.cacheBudgetBytes = budget;
    testing_support::RealGame game;
    std::string error;
    ASSERT_TRUE(game.StartHeadless(bo, work.Path() + "/save", error)) << error;
    engine::Runtime& runtime = *game.runtime;
    runtime.Frame(0.05);
    ASSERT_TRUE(runtime.TapObject("Title/Continue").ok);
    runtime.Frame(0.05);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(runtime.TapObject("Play/UI/RightButton").ok);
        for (int f = 0; f < 5; ++f) runtime.Frame(0.05);
    }
    runtime.Quit();

    for (const fs::path& p : title) EXPECT_TRUE(fs::exists(p)) << p;
    size_t total = 0;
    for (const fs::path& p : Entries(cache)) total += fs::file_size(p);
    EXPECT_LE(total, budget) << "trimmed as it went";
    EXPECT_GT(Entries(cache).size(), title.size()) << "the walls were kept too, as room allowed";
}

TEST(RasterCache, OldCachesInTheSaveFolderGoAndNothingElseDoes)
{
    TempDir work;
    const std::string saves = work.Path() + "/saves", old = saves + "/raster-cache";
    fs::create_directories(old);
    const char* oldEntries[] = {"0123456789abcdef.px", "fedcba9876543210.px", "00000000ffffffff.px.tmp"};
    for (const char* n : oldEntries) std::ofstream(old + "/" + n) << "pixels";
    std::ofstream(saves + "/progress.0.save") << "progress";

    // A folder that holds only old entries goes with them.
    EXPECT_EQ(engine::RemoveOldPictureCache(old), 3);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(ReadAll(saves + "/progress.0.save"), "progress");

    // Anything not named as an old entry, or not a file, stays, and so does
    // the folder that holds it.
    fs::create_directories(old + "/0123456789abcdef.px");
    const char* others[] = {"notes.txt", "0123456789ABCDEF.px", "0123456789abcdef.pxx", "123.px", "progress.0.save"};
    for (const char* n : others) std::ofstream(old + "/" + n) << "mine";
    std::ofstream(old + "/fedcba9876543210.px") << "pixels";
    EXPECT_EQ(engine::RemoveOldPictureCache(old), 1);
    for (const char* n : others) EXPECT_EQ(ReadAll(old + "/" + n), "mine") << n;
    EXPECT_TRUE(fs::is_directory(old + "/0123456789abcdef.px"));

    // A link in the old folder's place is not followed.
    const std::string elsewhere = work.Path() + "/elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere + "/0123456789abcdef.px") << "someone else's";
    fs::remove_all(old);
    fs::create_directory_symlink(elsewhere, old);
    EXPECT_EQ(engine::RemoveOldPictureCache(old), 0);
    EXPECT_TRUE(fs::exists(elsewhere + "/0123456789abcdef.px"));
}

}  // namespace
