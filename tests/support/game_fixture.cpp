#include "support/game_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "escape-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

GameTest::GameTest()
{
    engine::log::SetEcho(false);
    engine::log::Clear();
    RegisterControllers(registry);
    engine::BackendOptions bo;
    bo.gameDir = ESCAPE_DATA_DIR;
    // Small pixels keep the tests quick; taps work in reference units anyway.
    bo.width = 216;
    bo.height = 384;
    std::string error;
    backend = engine::MakeHeadlessBackend(bo, error);
    if (!backend) throw std::runtime_error(error);
}

GameTest::~GameTest()
{
    if (runtime) runtime->Quit();
}

void GameTest::Open()
{
    if (!store) store = std::make_unique<engine::Store>(data->Path());
    engine::RuntimeOptions ro;
    ro.gameDir = ESCAPE_DATA_DIR;
    ro.dataDir = data->Path();
    ro.dev = dev;
    runtime = std::make_unique<engine::Runtime>(ro, registry, *store, *backend);
    std::string error;
    ASSERT_TRUE(runtime->Start(error)) << error;
    Frames(1);
}

void GameTest::Restart()
{
    runtime->Quit();
    runtime.reset();
    store.reset();
    Open();
}

void GameTest::Saved(std::initializer_list<std::pair<const char*, int>> values)
{
    engine::Store s(data->Path());
    for (auto& [k, v] : values) s.SetInt(k, v);
    ASSERT_TRUE(s.Flush());
}

engine::TapResult GameTest::TryTap(const std::string& path)
{
    engine::TapResult r = runtime->TapObject(path);
    if (r.ok) Frames(1);
    return r;
}

void GameTest::Tap(const std::string& path)
{
    engine::TapResult r = TryTap(path);
    ASSERT_TRUE(r.ok) << "tap " << path << ": " << r.why;
}

void GameTest::Frames(int n)
{
    for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 20);
}

bool GameTest::Shown(const std::string& path) const { return At(path).IsShownInTree(); }

engine::Object& GameTest::At(const std::string& path) const
{
    engine::Object* o = runtime->Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

void GameTest::Continue()
{
    Tap("Title/Continue");
}

}  // namespace testing_support

namespace testing_support {

void GameTest::Fresh()
{
    if (runtime) runtime->Quit();
    runtime.reset();
    store.reset();
    data = std::make_unique<TempDir>();
}

}  // namespace testing_support
