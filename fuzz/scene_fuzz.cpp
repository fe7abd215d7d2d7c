// Fuzz target: the scene-file reader and the scene loader, over a whole game
// held in memory.
//
// An input is a small archive of files, each "NAME\nCONTENT", apart by NUL
// bytes. Every file is parsed as JSON on its own, then the scene is loaded
// from "scene.json" with the game's real controller types. Pictures and
// sounds are taken to exist (their bytes are the drawer's business, not the
// loader's), so a seed made from the real scene loads all the way through.
// A crash, a hang, a leak or a sanitizer report is a fault; a refused scene
// is not, but its message must be one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "core/files.h"
#include "core/loader.h"
#include "engine/game_files.h"
#include "engine/log.h"
#include "registry.h"
#include "scene/json.h"

namespace {

class MemoryFiles final : public engine::GameFiles {
public:
    std::map<std::string, std::string, std::less<>> files;

    bool Exists(std::string_view relative) override
    {
        if (!engine::files::IsSafeRelative(relative)) return false;
        for (std::string_view asset : {".svg", ".png", ".wav", ".ogg"})
            if (relative.ends_with(asset)) return true;
        return files.find(relative) != files.end();
    }
    bool Read(std::string_view relative, size_t maxBytes, std::string& out, std::string& error) override
    {
        const auto found = files.find(relative);
        if (found == files.end()) {
            error = "no file " + std::string(relative);
            return false;
        }
        if (found->second.size() > maxBytes) {
            error = std::string(relative) + " is too large";
            return false;
        }
        out = found->second;
        return true;
    }
    std::string Where() const override { return "memory"; }
};

const engine::Registry& GameRegistry()
{
    static const engine::Registry* registry = [] {
        auto* r = new engine::Registry;
        RegisterControllers(*r);
        return r;
    }();
    return *registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::log::SetEcho(false);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    MemoryFiles game;
    for (size_t start = 0; start <= input.size();) {
        size_t end = input.find('\0', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view file = input.substr(start, end - start);
        const size_t newline = file.find('\n');
        if (newline != std::string_view::npos)
            game.files.emplace(std::string(file.substr(0, newline)), std::string(file.substr(newline + 1)));
        start = end + 1;
    }

    for (const auto& [name, text] : game.files) {
        engine::json::Value doc;
        engine::json::Error error;
        if (!engine::json::Parse(text, doc, error) && (error.line < 1 || error.column < 1 || error.message.empty()))
            std::abort();
    }

    engine::LoadedScene loaded;
    std::string error;
    if (!engine::LoadScene(game, "scene.json", GameRegistry(), nullptr, nullptr, loaded, error)) {
        if (error.empty() || error.find('\n') != std::string::npos || loaded.scene) std::abort();
    } else if (!loaded.scene) {
        std::abort();
    }
    return 0;
}
