// Pictures rasterised once are read back from the cache on later starts,
// look the same, and a damaged cache entry is simply drawn again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "registry.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

// Starts the game with the given cache folder and returns the title's
// first frame as PNG bytes.
std::string TitleFrame(const std::string& cacheDir, const std::string& work)
{
    engine::Registry registry;
    RegisterControllers(registry);
    engine::BackendOptions bo;
    bo.gameDir = ESCAPE_DATA_DIR;
    bo.width = 180;
    bo.height = 320;
    bo.cacheDir = cacheDir;
    std::string error;
    auto backend = engine::MakeHeadlessBackend(bo, error);
    EXPECT_TRUE(backend) << error;
    engine::Store store(work + "/save");
    engine::RuntimeOptions ro;
    ro.dataDir = work;
    engine::Runtime runtime(ro, registry, store, *backend);
    EXPECT_TRUE(runtime.Start(error)) << error;
    // The title's first frame is all white veil, which hides every picture
    // under it: look once the veil has lifted.
    for (int i = 0; i < 110; ++i) runtime.Frame(1.0 / 20);
    std::string shot = work + "/frame.png";
    EXPECT_TRUE(runtime.SaveScreenshot(shot, error)) << error;
    return ReadAll(shot);
}

TEST(RasterCache, LaterStartsReadPicturesBackAndSurviveDamage)
{
    engine::log::SetEcho(false);
    engine::log::Clear();
    testing_support::TempDir work;
    std::string cache = work.Path() + "/raster-cache";

    std::string drawn = TitleFrame(cache, work.Path());
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(cache)) entries.push_back(e.path());
    ASSERT_GE(entries.size(), 3u) << "background, plaque and button at least";

    EXPECT_EQ(TitleFrame(cache, work.Path()), drawn) << "read back, the same picture";

    for (const fs::path& p : entries) {
        std::string bytes = ReadAll(p);
        bytes[bytes.size() - 7] ^= 0x5A;  // a damaged pixel
        std::ofstream(p, std::ios::binary) << bytes;
    }
    fs::resize_file(entries.front(), 10);  // and a cut-off entry
    EXPECT_EQ(TitleFrame(cache, work.Path()), drawn) << "damaged entries are drawn again";
    EXPECT_TRUE(engine::log::Lines().empty());
}

// A FIFO under an entry's name used to hold the start in open(2).
TEST(RasterCache, AnEntryThatIsNotAFileIsDrawnAgainAndReplaced)
{
    engine::log::SetEcho(false);
    engine::log::Clear();
    testing_support::TempDir work;
    std::string cache = work.Path() + "/raster-cache";
    std::string drawn = TitleFrame(cache, work.Path());
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(cache)) entries.push_back(e.path());
    ASSERT_FALSE(entries.empty());
    for (const fs::path& p : entries) {
        fs::remove(p);
        ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    }
    EXPECT_EQ(TitleFrame(cache, work.Path()), drawn);
    for (const fs::path& p : entries) EXPECT_TRUE(fs::is_regular_file(p)) << p;
    EXPECT_TRUE(engine::log::Lines().empty());
}

}  // namespace
