#pragma once
// Plays the real scene headless, as a player would: taps objects by path
// (refused when hidden, covered or disabled), advances frames, restarts the
// app from what was saved, and looks at what is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "core/play_script.h"
#include "engine/ads.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "inventory/ItemController.h"
#include "registry.h"
#include "shell/ProgressKeys.h"

namespace testing_support {

// A whole file's bytes; empty if it cannot be read.
std::string ReadAll(const std::filesystem::path& p);

// The shell command that starts a program built here: the program itself,
// or in a cross build the emulator that runs it (CMake's
// CMAKE_CROSSCOMPILING_EMULATOR), since this machine cannot start it alone.
std::string ProgramCommand(const std::string& program);

// The game program run once with `args` (and `env` before it), its status
// (-1 if it did not exit by itself) and what it printed, kept in `workDir`.
struct ProgramResult {
    int status = -1;
    std::string out, err;
};
ProgramResult RunProgram(const std::string& args, const std::string& workDir, const std::string& env = {});

// A fresh folder under the system's temp folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

using Where = std::source_location;

// Fails the running test at the caller's line and stops it there, as an
// ASSERT_ in the test itself would.
[[noreturn]] void FailAt(const Where& where, const std::string& message);

// A saved key as a test names it: the game's own ProgressKey, or its saved
// name as text. A name that is not one of the game's keys fails the test
// where it is used: read, it would be 0, which an expected 0 passes.
class TestKey {
public:
    TestKey(ProgressKey key) : name_(KeyName(key)), known_(true) {}
    TestKey(const char* name) : TestKey(std::string(name)) {}
    TestKey(std::string name);
    // The saved name; stops the test at `where` if the name is no key.
    const std::string& Name(const Where& where) const;

private:
    std::string name_;
    bool known_ = false;
};

// The game's store as tests reach it: every read and write names a key of
// the game's.
class GameStore : public engine::Store {
public:
    explicit GameStore(std::string folder) : engine::Store(std::move(folder), nullptr, SaveRanges()) {}
    int32_t GetInt(const TestKey& key, Where where = Where::current()) const
    {
        return engine::Store::GetInt(key.Name(where));
    }
    void SetInt(const TestKey& key, int32_t value, Where where = Where::current())
    {
        engine::Store::SetInt(key.Name(where), value);
    }
};

class GameTest : public ::testing::Test {
public:
    GameTest();
    ~GameTest() override;

    // The helpers below that can fail report the test's own line and stop
    // the test.

    // Starts the app (creation and start phases, first frame).
    void Open(Where where = Where::current());
    // Closes the app (quit step), reopens the store from disk, starts again.
    void Restart(Where where = Where::current());
    // Ends the app as a phone kills it: no quit step, nothing more written;
    // then starts it again from what reached the disk.
    void KillAndReopen(Where where = Where::current());
    // Writes progress keys as an earlier session would have left them.
    void Saved(std::initializer_list<std::pair<ProgressKey, int>> values, Where where = Where::current());
    // The same by saved name; an unknown name fails the test.
    void Saved(std::initializer_list<std::pair<const char*, int>> values, Where where = Where::current());

    void Tap(const std::string& path, Where where = Where::current());
    engine::TapResult TryTap(const std::string& path);
    void Frames(int n);
    // Game time at the rate the game asked for.
    void Seconds(double s);
    bool Shown(const std::string& path, Where where = Where::current()) const;
    engine::Object& At(const std::string& path, Where where = Where::current()) const;
    template <class T>
    T& Controller(const std::string& name) const
    {
        T* c = runtime->Get<T>(name);
        if (!c) throw std::runtime_error("no controller " + name);
        return *c;
    }
    // The lines of tests/scripts/NAME, read by the game program's own reader
    // (a misspelt store key among them is refused there).
    std::vector<engine::ScriptLine> ScriptLines(const std::string& name, Where where = Where::current()) const;
    // Does what a play-script line does to the game, as the game program
    // would: a tap (its result says whether it could be made), a wait, a
    // key, a restart, a kill. Checks and shots do nothing here: they are the
    // business of the program's runs of the script.
    engine::TapResult PlayLine(const engine::ScriptLine& line, Where where = Where::current());
    // From the title, straight into play with what was saved.
    void Continue(Where where = Where::current());
    // From the title through room 3's door (both keys already in it) into
    // room 5, the first room of the second ring.
    void IntoSecondRing(Where where = Where::current());

    // What the player sees and hears: the picture an image shows
    // ("a.svg+b.svg", or "none"), the picture in item slot n, the last sound.
    std::string Look(const std::string& path, Where where = Where::current()) const;
    std::string SlotShows(int n, Where where = Where::current()) const;
    std::string LastSound() const;
    ItemController& Bar() const { return Controller<ItemController>("ItemController"); }
    // Closes the app and forgets everything saved: a new install.
    void Fresh();
    const std::string& DataPath() const { return data->Path(); }

    std::unique_ptr<TempDir> data = std::make_unique<TempDir>();
    // Drawn pictures are kept here, as a player's are in their cache folder.
    TempDir pictures;
    bool dev = true;  // developer keys on, as in a --dev run
    // Draw only the first frame and screen captures, as a scripted run does:
    // for tests that play long and look only at what objects show.
    bool drawOnlyWhenLookedAt = false;
    engine::Registry registry;
    std::unique_ptr<engine::Backend> backend;
    // No adverts unless a test sets another mode; kept across restarts.
    std::unique_ptr<engine::StandInAds> ads = engine::MakeStandInAds(engine::StandInMode::Off);
    std::unique_ptr<GameStore> store;
    std::unique_ptr<engine::Runtime> runtime;

private:
    void SaveAll(const std::vector<std::pair<std::string, int>>& values, const Where& where);
};

}  // namespace testing_support
