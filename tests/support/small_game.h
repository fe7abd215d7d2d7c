#pragma once
// A game of one scene part in a folder of its own, run headless on a 108 x 192
// screen (or one of `width` x `height`) with the game's font: for engine tests that need a scene and a frame
// loop, but not this game's scene.
#include <memory>
#include <string>

#include "engine/backend.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "support/game_fixture.h"

namespace testing_support {

class SmallGame {
public:
    SmallGame();  // the folder with its font and a scene index naming part.json

    // Writes part.json and starts the game on it, ending any earlier start
    // first; false, with the reason in `error`, if it does not start.
    bool Start(const std::string& part, std::string& error);

    TempDir game, data;  // more files may go into `game` before Start
    int width = 108, height = 192;
    engine::Registry registry;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace testing_support
