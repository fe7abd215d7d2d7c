#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/scene.h"
#include "engine/controller.h"
#include "engine/game_files.h"

namespace engine {

struct ControllerSlot {
    std::unique_ptr<Controller> controller;
    const TypeInfo* type = nullptr;
    // The object the controller belongs to, if the scene gives one; see
    // controller.h.
    Object* object = nullptr;
    bool started = false;
    bool wasShown = false;
};

struct LoadedScene {
    std::unique_ptr<Scene> scene;
    std::vector<ControllerSlot> controllers;  // in scene order
    std::vector<AudioSource*> autoplay;       // sources with playOnStart
};

// Reads the scene's index file and every file it lists from `files`, builds
// the tree and the controllers and sets every field. On the first problem
// returns false with "FILE:LINE: what is wrong" in error, and leaves `out`
// empty.
bool LoadScene(GameFiles& files, const std::string& indexFile, const Registry& registry, AudioDevice* audio,
               Services* services, LoadedScene& out, std::string& error);

}  // namespace engine
