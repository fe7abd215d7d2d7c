/*
 * Lays out a small game folder once, then lets each Start replace its scene part and rebuild
 * backend, store and runtime, the runtime last because it is built on the other two.
 */
#include "support/small_game.h"

#include <filesystem>
#include <fstream>

namespace testing_support {

SmallGame::SmallGame()
{
    std::filesystem::create_directories(game.Path() + "/font");
    std::filesystem::copy_file(std::string(ESCAPE_FONT_DIR) + "/font/MTLmr3m.ttf", game.Path() + "/font/MTLmr3m.ttf");
    std::ofstream(game.Path() + "/scene.json") << R"({ "files": ["part.json"] })";
}

// Nothing here empties `data`, so a second Start opens its store on the same folder as the first.
bool SmallGame::Start(const std::string& part, std::string& error)
{
    // The store holds its folder: the earlier one must let go first.
    runtime.reset();
    store.reset();
    backend.reset();
    // The temporary stream truncates the old part and closes at the semicolon, so the text is
    // written out before the runtime starts.
    std::ofstream(game.Path() + "/part.json") << part;
    engine::BackendOptions bo;
    bo.gameDir = game.Path();
    bo.width = width;
    bo.height = height;
    backend = engine::MakeHeadlessBackend(bo, error);
    if (!backend) return false;
    store = std::make_unique<engine::Store>(data.Path());
    runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{}, registry, *store, *backend);
    return runtime->Start(error);
}

}  // namespace testing_support
