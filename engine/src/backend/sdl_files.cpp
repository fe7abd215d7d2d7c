#include <SDL.h>

#include "core/files.h"

namespace engine::files {

bool IsSafeRelative(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

static std::string Join(const std::string& dir, std::string_view rel)
{
    std::string p = dir;
    if (!p.empty() && p.back() != '/') p += '/';
    p += rel;
    return p;
}

bool Exists(const std::string& gameDir, std::string_view relative)
{
    SDL_RWops* rw = SDL_RWFromFile(Join(gameDir, relative).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

bool Read(const std::string& gameDir, std::string_view relative, size_t maxBytes, std::string& out,
          std::string& error)
{
    std::string path = Join(gameDir, relative);
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = "cannot open " + path + ": " + SDL_GetError();
        return false;
    }
    Sint64 size = SDL_RWsize(rw);
    if (size < 0) {
        SDL_RWclose(rw);
        error = "cannot read " + path + ": " + SDL_GetError();
        return false;
    }
    if (size_t(size) > maxBytes) {
        SDL_RWclose(rw);
        error = path + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " allowed";
        return false;
    }
    out.resize(size_t(size));
    size_t got = size ? SDL_RWread(rw, out.data(), 1, out.size()) : 0;
    SDL_RWclose(rw);
    if (got != out.size()) {
        error = "cannot read " + path + ": short read";
        return false;
    }
    return true;
}

}  // namespace engine::files

#include "engine/host.h"

namespace engine {

std::string PlatformDataDir(const std::string& organisation, const std::string& app)
{
    char* p = SDL_GetPrefPath(organisation.c_str(), app.c_str());
    if (!p) return {};
    std::string s = p;
    SDL_free(p);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace engine
