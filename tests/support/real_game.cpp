/*
 * Builds registry, store and runtime on a backend it takes over, and takes them down again in
 * reverse. Starting ends any earlier game first, so one object can be started repeatedly.
 */
#include "support/real_game.h"

#include "registry.h"
#include "shell/ProgressKeys.h"

namespace testing_support {

engine::BackendOptions GameBackendOptions(int width, int height)
{
    engine::BackendOptions bo;
    bo.gameDir = ESCAPE_DATA_DIR;
    bo.fontDir = ESCAPE_FONT_DIR;
    bo.width = width;
    bo.height = height;
    return bo;
}

bool RealGame::Start(std::unique_ptr<engine::Backend> b, const std::string& saveDir, std::string& error)
{
    End();
    backend = std::move(b);
    if (!backend) {
        // Keeps the reason MakeHeadlessBackend may have given.
        if (error.empty()) error = "no backend";
        return false;
    }
    registry = {};
    RegisterControllers(registry);
    store = std::make_unique<engine::Store>(saveDir, nullptr, SaveRanges());
    engine::RuntimeOptions ro;
    ro.dataDir = saveDir;
    runtime = std::make_unique<engine::Runtime>(ro, registry, *store, *backend);
    return runtime->Start(error);
}

bool RealGame::StartHeadless(const engine::BackendOptions& options, const std::string& saveDir, std::string& error)
{
    // Start's own End would come too late: its backend argument is made before Start is entered.
    End();
    return Start(engine::MakeHeadlessBackend(options, error), saveDir, error);
}

void RealGame::End()
{
    // The store holds its folder, and the runtime both: they go first.
    runtime.reset();
    store.reset();
    backend.reset();
}

void RealGame::Frames(int n)
{
    // Each frame is a fixed 0.05 s, so 20 make one second of game time.
    for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 20);
}

}  // namespace testing_support
