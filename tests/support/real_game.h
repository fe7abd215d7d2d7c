#pragma once
// The game's own scene on a backend of the test's choosing (headless at any
// size, or windowed on SDL's dummy driver), with a store of its own: for the
// engine tests that look at drawing, windows or the picture cache. Tests of
// play use GameTest (game_fixture.h), which taps through the same scene.
#include <memory>
#include <string>

#include "engine/backend.h"
#include "engine/controller.h"
#include "engine/runtime.h"
#include "engine/store.h"

namespace testing_support {

// The game's data and the font as the game loads it (cut to its texts), at
// `width` x `height` pixels; nothing else set.
engine::BackendOptions GameBackendOptions(int width, int height);

class RealGame {
public:
    // Starts the game on `backend` with its saves in `saveDir` (creation and
    // start phases, no frame yet), ending any earlier start first. False,
    // with the reason in `error`, when it does not start.
    bool Start(std::unique_ptr<engine::Backend> backend, const std::string& saveDir, std::string& error);
    // The same on a headless backend made from `options`.
    bool StartHeadless(const engine::BackendOptions& options, const std::string& saveDir, std::string& error);
    // Ends the game without its quit step, as a phone's kill does.
    void End();
    // `n` frames of the headless step (1/20 s).
    void Frames(int n);

    engine::Registry registry;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace testing_support
