#include "backend/sdl_files.h"

#include <SDL.h>

#include "core/files.h"
#include "engine/host.h"

namespace engine {

std::string SdlFolderFiles::Join(std::string_view relative) const
{
    std::string p = folder_;
    if (!p.empty() && p.back() != '/') p += '/';
    p += relative;
    return p;
}

bool SdlFolderFiles::Exists(std::string_view relative)
{
    if (!files::IsSafeRelative(relative)) return false;
    SDL_RWops* rw = SDL_RWFromFile(Join(relative).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

bool SdlFolderFiles::Read(std::string_view relative, size_t maxBytes, std::string& out, std::string& error)
{
    std::string path = Join(relative);
    // The loader checks names before asking; this guards every other reader.
    if (!files::IsSafeRelative(relative)) {
        error = "'" + std::string(relative) + "' is not a path inside " + folder_;
        return false;
    }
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
