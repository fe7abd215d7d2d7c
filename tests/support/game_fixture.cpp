/*
 * Runs the game for tests, either as a separate process whose output lands in files, or in this
 * process on a headless backend. A test may save values first, then opens the runtime and acts on
 * objects by path; a tap that succeeds is followed by one frame so its effect can be looked at.
 * Backend and data folder outlive a restart, while store and runtime are built again from disk.
 * The runtime refers to the store and backend, so it goes before them. The caller's source
 * location travels down to FailAt, which reports there and throws.
 */
#include "support/game_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shell/ProgressKeys.h"
#include "support/real_game.h"

namespace testing_support {

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string ProgramCommand(const std::string& program)
{
    const std::string emulator = ESCAPE_EMULATOR;
    return emulator.empty() ? program : emulator + " " + program;
}

ProgramResult RunProgram(const std::string& args, const std::string& workDir, const std::string& env)
{
    // The shell splits this line, so args can hold several arguments, and env in front of the
    // command sets variables for this run alone.
    const std::string cmd =
        env + " " + ProgramCommand(ESCAPE_BINARY) + " " + args + " >" + workDir + "/out 2>" + workDir + "/err";
    const int raw = std::system(cmd.c_str());
    ProgramResult r;
    // std::system returns a wait status, not an exit code: exit(3) comes out as 3 only through
    // WEXITSTATUS.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadAll(workDir + "/out");
    r.err = ReadAll(workDir + "/err");
    return r;
}

void FailAt(const Where& where, const std::string& message)
{
    // Takes file and line from the caller, so the failure points at the test. The throw is what
    // leaves the helpers in between; a return would let them carry on.
    GTEST_MESSAGE_AT_(where.file_name(), int(where.line()), message.c_str(), ::testing::TestPartResult::kFatalFailure);
    // Already reported above; GoogleTest ends the test on this quietly.
    throw ::testing::AssertionException(::testing::TestPartResult(
        ::testing::TestPartResult::kFatalFailure, where.file_name(), int(where.line()), message.c_str()));
}

TestKey::TestKey(std::string name) : name_(std::move(name))
{
    // Tries the keys from 0 through kLastProgressKey and stops at the first match. No match is not
    // reported here, where no test location is known; Name does that.
    for (int k = 0; k <= int(kLastProgressKey) && !known_; ++k) known_ = name_ == KeyName(ProgressKey(k));
}

const std::string& TestKey::Name(const Where& where) const
{
    if (!known_) FailAt(where, "'" + name_ + "' is not one of the game's saved keys (shell/ProgressKeys.h)");
    return name_;
}

TempDir::TempDir()
{
    // mkdtemp replaces the X's in place, so the pattern must be writable and afterwards holds the
    // real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "escape-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // With an error code, remove_all does not throw on a file it cannot remove; a throw would
    // escape the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    // A game run with --data-dir alone keeps its pictures beside it.
    std::filesystem::remove_all(path_ + ".cache", ec);
}

GameTest::GameTest()
{
    engine::log::SetEcho(false);
    engine::log::Clear();
    RegisterControllers(registry);
    // Small pixels keep the tests quick; taps work in reference units anyway.
    engine::BackendOptions bo = GameBackendOptions(216, 384);
    bo.cacheDir = pictures.Path();
    std::string error;
    backend = engine::MakeHeadlessBackend(bo, error);
    if (!backend) throw std::runtime_error(error);
}

GameTest::~GameTest()
{
    // The quit step needs store and backend alive, so it runs before the members are destroyed.
    if (runtime) runtime->Quit();
}

void GameTest::Open(Where where)
{
    if (!store) store = std::make_unique<GameStore>(data->Path());
    engine::RuntimeOptions ro;
    ro.dataDir = data->Path();
    // Both switches are read here: set them before Open, or they count from the next restart.
    ro.dev = dev;
    ro.drawOnlyWhenLookedAt = drawOnlyWhenLookedAt;
    runtime = std::make_unique<engine::Runtime>(ro, registry, *store, *backend, ads.get());
    std::string error;
    if (!runtime->Start(error)) FailAt(where, "the game does not start: " + error);
    Frames(1);
}

void GameTest::Restart(Where where)
{
    // Quit runs while the store is still there; then the runtime goes before the store it refers
    // to.
    runtime->Quit();
    runtime.reset();
    store.reset();
    Open(where);
}

void GameTest::KillAndReopen(Where where)
{
    runtime.reset();
    store.reset();
    Open(where);
}

void GameTest::Saved(std::initializer_list<std::pair<ProgressKey, int>> values, Where where)
{
    std::vector<std::pair<std::string, int>> named;
    for (auto& [k, v] : values) named.emplace_back(KeyName(k), v);
    SaveAll(named, where);
}

void GameTest::Saved(std::initializer_list<std::pair<const char*, int>> values, Where where)
{
    std::vector<std::pair<std::string, int>> named;
    // Names are checked before SaveAll runs, so an unknown one stops the test with nothing
    // written.
    for (auto& [k, v] : values) named.emplace_back(TestKey(k).Name(where), v);
    SaveAll(named, where);
}

void GameTest::SaveAll(const std::vector<std::pair<std::string, int>>& values, const Where& where)
{
    // While the game runs, its store holds the save folder: a second store
    // there could not write, so the values go through the game's own (the
    // game reads them at its next start).
    std::unique_ptr<engine::Store> own;
    // s only points; own keeps a temporary store alive until the function ends, when the game is
    // not open.
    engine::Store* s = store.get();
    if (!s) s = (own = std::make_unique<engine::Store>(data->Path())).get();
    for (auto& [k, v] : values) s->SetInt(k, v);
    // Flushing now puts the values on disk, where KillAndReopen finds them too.
    if (!s->Flush()) FailAt(where, "cannot save into " + data->Path());
}

engine::TapResult GameTest::TryTap(const std::string& path)
{
    engine::TapResult r = runtime->TapObject(path);
    if (r.ok) Frames(1);
    return r;
}

void GameTest::Tap(const std::string& path, Where where)
{
    engine::TapResult r = TryTap(path);
    if (!r.ok) FailAt(where, "cannot tap " + path + ": " + r.why);
}

void GameTest::Frames(int n)
{
    // The rate is asked for again at each frame, so a change by the game counts at once.
    for (int i = 0; i < n; ++i) runtime->Frame(1.0 / runtime->TargetFrameRate());
}

// Rounds to the nearest whole frame: at 60 frames a second, 0.51 s is 30.6 and runs 31.
void GameTest::Seconds(double s) { Frames(int(s * runtime->TargetFrameRate() + 0.5)); }

bool GameTest::Shown(const std::string& path, Where where) const { return At(path, where).IsShownInTree(); }

engine::Object& GameTest::At(const std::string& path, Where where) const
{
    engine::Object* o = runtime->Find(path);
    if (!o) FailAt(where, "no object " + path);
    return *o;
}

std::vector<engine::ScriptLine> GameTest::ScriptLines(const std::string& name, Where where) const
{
    std::vector<engine::ScriptLine> lines;
    std::string error;
    if (engine::ReadPlayScript(std::string(ESCAPE_SOURCE_DIR) + "/tests/scripts/" + name, SaveRanges(), lines, error) !=
        engine::ScriptRead::Ok)
        FailAt(where, error);
    return lines;
}

engine::TapResult GameTest::PlayLine(const engine::ScriptLine& line, Where where)
{
    using Verb = engine::ScriptLine::Verb;
    switch (line.verb) {
    // Only a tap can hand back a refusal; a failed restart stops the test itself.
    case Verb::Tap: return TryTap(line.path);
    case Verb::Wait: Seconds(line.seconds); break;
    case Verb::Key:
        runtime->InjectKey(line.key);
        Frames(1);
        break;
    case Verb::Restart: Restart(where); break;
    case Verb::Kill: KillAndReopen(where); break;
    default: break;
    }
    return {true, {}};
}

void GameTest::Continue(Where where) { Tap("Title/Continue", where); }

void GameTest::IntoSecondRing(Where where)
{
    Continue(where);
    Tap("Play/UI/RightButton", where);
    Tap("Play/UI/RightButton", where);
    Tap("Play/Rooms/Room3/Wall/Door", where);
    Tap("Play/Rooms/Room3/DoorPanel/Open", where);
    Tap("Play/Rooms/Room3/DoorPanel/Open", where);
}

std::string GameTest::Look(const std::string& path, Where where) const
{
    const engine::Image* image = At(path, where).image();
    if (!image) FailAt(where, path + " has no image");
    return image->GetSprite().Describe();
}

std::string GameTest::SlotShows(int n, Where where) const
{
    return Look("Play/UI/ItemBar/Slot" + std::to_string(n) + "/Picture", where);
}

std::string GameTest::LastSound() const { return backend->Plays().empty() ? "" : backend->Plays().back().clip; }

}  // namespace testing_support

namespace testing_support {

void GameTest::Fresh()
{
    // Assigning data deletes the old folder, so runtime and store let go of it first. Nothing is
    // started: call Open next.
    if (runtime) runtime->Quit();
    runtime.reset();
    store.reset();
    data = std::make_unique<TempDir>();
}

}  // namespace testing_support
