// The engine's core and the game on a backend of nothing: no window, no sound
// device, and no game files but a table in memory. This program is built
// like the core and the game, with a stand-in for every SDL header in front of
// the system's (keep_sdl_out in CMakeLists.txt), and links no SDL and no
// file of engine/src/backend/. That it builds, finds the scene and plays is
// what says a phone's backend replaces that folder and nothing else.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/scene.h"
#include "engine/backend.h"
#include "engine/game_files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "registry.h"
#include "shell/ProgressKeys.h"

namespace {

namespace fs = std::filesystem;

class TableFiles final : public engine::GameFiles {
public:
    explicit TableFiles(std::map<std::string, std::string> table) : table_(std::move(table)) {}
    bool Exists(std::string_view relative) override { return table_.count(std::string(relative)) > 0; }
    bool Read(std::string_view relative, size_t maxBytes, std::string& out, std::string& error) override
    {
        auto it = table_.find(std::string(relative));
        if (it == table_.end()) {
            error = "no " + std::string(relative) + " in the table";
            return false;
        }
        if (it->second.size() > maxBytes) {
            error = std::string(relative) + " is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        out = it->second;
        read.insert(it->first);
        return true;
    }
    std::string Where() const override { return "the table"; }

    std::set<std::string> read;

private:
    std::map<std::string, std::string> table_;
};

class HeardAudio final : public engine::AudioDevice {
public:
    void PlayOneShot(int, const engine::ClipData& clip, float, float) override { played.push_back(clip.path); }
    void PlayLoop(int, const engine::ClipData& clip, float, float) override { played.push_back(clip.path); }
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    void SetPitch(int, float) override {}
    std::vector<std::string> played;
};

class NullBackend final : public engine::Backend {
public:
    explicit NullBackend(std::map<std::string, std::string> table) : files(std::move(table)) {}
    void PollInput(engine::InputFrame&) override {}
    int PixelWidth() const override { return 1080; }
    int PixelHeight() const override { return 1920; }
    void Draw(const engine::Scene&) override { ++draws; }
    bool SavePng(const std::string& path, std::string& error) override
    {
        error = "cannot write " + path + ": this backend has no pixels";
        return false;
    }
    engine::AudioDevice& Audio() override { return audio; }
    engine::GameFiles& Files() override { return files; }
    double Now() const override { return 0; }
    void WaitUntil(double) override {}
    const std::vector<engine::PlayRecord>& Plays() const override { return plays_; }
    std::vector<std::string> TakeProblems() override { return {}; }
    bool FontHasGlyphs(const std::string&, std::string*) override { return true; }
    void SetBackLeaves(bool leaves) override { backLeaves = leaves; }
    void TellPlayer(const std::string& text) override { told.push_back(text); }

    TableFiles files;
    HeardAudio audio;
    int draws = 0;
    bool backLeaves = false;
    std::vector<std::string> told;

private:
    std::vector<engine::PlayRecord> plays_;
};

// The game's data as a table: every file of the source tree's scene folder
// but the font, which only a drawing backend reads.
std::map<std::string, std::string> SceneTable()
{
    std::map<std::string, std::string> table;
    const fs::path root = ESCAPE_DATA_DIR;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() == ".ttf") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        table[fs::relative(e.path(), root).generic_string()] = bytes.str();
    }
    return table;
}

class NullBackendTest : public ::testing::Test {
protected:
    NullBackendTest()
    {
        engine::log::SetEcho(false);
        char name[] = "/tmp/escape-null-XXXXXX";
        saves = mkdtemp(name);
        RegisterControllers(registry);
    }
    ~NullBackendTest() override
    {
        runtime.reset();
        store.reset();
        fs::remove_all(saves);
        engine::log::SetEcho(true);
    }
    bool Open(std::map<std::string, std::string> table, std::string& error, std::string folder = "")
    {
        if (folder.empty()) folder = saves + "/save";
        backend = std::make_unique<NullBackend>(std::move(table));
        store = std::make_unique<engine::Store>(folder, nullptr, SaveRanges());
        engine::RuntimeOptions options;
        options.dataDir = folder;
        options.cannotSaveText = "cannot save";
        runtime = std::make_unique<engine::Runtime>(options, registry, *store, *backend);
        return runtime->Start(error);
    }
    void Seconds(double s)
    {
        for (int i = 0; i < int(s * 20 + 0.5); ++i) runtime->Frame(0.05);
    }
    void Tap(const std::string& path)
    {
        // A screen may still be fading in: a player waits for it, up to a few seconds.
        engine::TapResult r;
        for (int i = 0; i < 100 && !(r = runtime->CanTap(path)).ok; ++i) runtime->Frame(0.05);
        ASSERT_TRUE(r.ok) << "cannot tap " << path << ": " << r.why;
        ASSERT_TRUE(runtime->TapObject(path).ok);
        runtime->Frame(0.05);
    }

    std::string saves;
    engine::Registry registry;
    std::unique_ptr<NullBackend> backend;
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
};

// From the title into a new game, the binoculars picked up and saved: the
// scene, its pictures' sizes and its sounds all came from the table.
TEST_F(NullBackendTest, PlaysANewGameFromATableInMemory)
{
    std::string error;
    ASSERT_TRUE(Open(SceneTable(), error)) << error;
    Seconds(1);
    EXPECT_TRUE(backend->backLeaves) << "back at the title leaves the app";
    for (const char* path : {"Title/NewGame", "Title/ResetPanel/Dialog/Yes", "Title/NewGame",
                             "Title/GoNewGamePanel/Dialog/Start", "Play/Rooms/Room1/Wall/Binoculars"})
        ASSERT_NO_FATAL_FAILURE(Tap(path));
    Seconds(1);
    EXPECT_EQ(store->GetInt("BioSave"), 1);
    EXPECT_FALSE(runtime->Find("Play/Rooms/Room1/Wall/Binoculars")->IsShownInTree());
    EXPECT_FALSE(backend->backLeaves) << "in a room, back is the game's";
    EXPECT_GT(backend->draws, 0);
    EXPECT_FALSE(backend->audio.played.empty());
    EXPECT_TRUE(backend->files.read.count("scene.json"));
    EXPECT_TRUE(backend->files.read.count("rooms/room1.json"));
    EXPECT_TRUE(backend->told.empty());
}

// A save folder that cannot be written is said on screen, once, naming the
// folder; the game plays on.
TEST_F(NullBackendTest, ProgressThatCannotBeSavedIsToldToThePlayerOnce)
{
    std::string error;
    const std::string folder = "/dev/null/save";  // not a folder, even for root
    ASSERT_TRUE(Open(SceneTable(), error, folder)) << error;
    for (const char* path :
         {"Title/NewGame", "Title/ResetPanel/Dialog/Yes", "Title/NewGame", "Title/GoNewGamePanel/Dialog/Start",
          "Play/Rooms/Room1/Wall/Binoculars", "Play/UI/RightButton"})
        ASSERT_NO_FATAL_FAILURE(Tap(path));
    Seconds(1);
    ASSERT_EQ(backend->told.size(), 1u);
    EXPECT_EQ(backend->told[0], "cannot save\n\n" + folder);
    EXPECT_FALSE(runtime->Find("Play/Rooms/Room1/Wall/Binoculars")->IsShownInTree()) << "played on";
}

// What is not in the table is not found anywhere else: the loader names it.
TEST_F(NullBackendTest, AFileMissingFromTheTableIsNamed)
{
    for (const char* missing : {"rooms/room4.json", "pictures/room1/wall.svg"}) {
        SCOPED_TRACE(missing);
        std::map<std::string, std::string> table = SceneTable();
        ASSERT_EQ(table.erase(missing), 1u);
        std::string error;
        EXPECT_FALSE(Open(std::move(table), error));
        EXPECT_NE(error.find(missing), std::string::npos) << error;
    }
}

}  // namespace
