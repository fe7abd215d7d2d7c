#include "backend/sdl_files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/files.h"
#include "engine/backend.h"
#include "engine/log.h"

namespace engine {

int OpenRegularFile(const std::string& path, int flags, mode_t mode, struct stat& info, std::string& error)
{
    // O_NONBLOCK: a FIFO put in place of a file would otherwise hold the open
    // until something wrote to it, and a device could be read forever.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) {
        error = std::string((flags & O_ACCMODE) == O_RDONLY ? "cannot open " : "cannot write ") + path + ": " +
                std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = path + ": not a regular file";
        return -1;
    }
    return fd;
}

std::string SdlFolderFiles::Join(std::string_view relative) const
{
    std::string p = folder_;
    if (!p.empty() && p.back() != '/') p += '/';
    p += relative;
    return p;
}

bool SdlFolderFiles::Exists(std::string_view relative)
{
    // Only a look at the name: opening a FIFO here would wait for a writer.
    // Whatever is found is checked when it is read.
    struct stat info;
    return files::IsSafeRelative(relative) && ::stat(Join(relative).c_str(), &info) == 0;
}

bool SdlFolderFiles::Read(std::string_view relative, size_t maxBytes, std::string& out, std::string& error)
{
    std::string path = Join(relative);
    // The loader checks names before asking; this guards every other reader.
    if (!files::IsSafeRelative(relative)) {
        error = "'" + log::Excerpt(relative) + "' is not a path inside " + folder_;
        return false;
    }
    struct stat info;
    const int fd = OpenRegularFile(path, O_RDONLY, 0, info, error);
    if (fd < 0) return false;
    if (uint64_t(info.st_size) > maxBytes) {
        ::close(fd);
        error = path + " is " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                " allowed";
        return false;
    }
    out.resize(size_t(info.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got != out.size()) {
        error = "cannot read " + path + ": short read";
        return false;
    }
    return true;
}

std::string SdlStreamFiles::Join(std::string_view relative) const
{
    std::string p = folder_;
    if (!p.empty() && p.back() != '/') p += '/';
    p += relative;
    return p;
}

bool SdlStreamFiles::Exists(std::string_view relative)
{
    if (!files::IsSafeRelative(relative)) return false;
    SDL_RWops* rw = SDL_RWFromFile(Join(relative).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

bool SdlStreamFiles::Read(std::string_view relative, size_t maxBytes, std::string& out, std::string& error)
{
    const std::string path = Join(relative);
    if (!files::IsSafeRelative(relative)) {
        error = "'" + log::Excerpt(relative) + "' is not a path inside " + Where();
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = "cannot open " + path + ": " + SDL_GetError();
        return false;
    }
    const Sint64 size = SDL_RWsize(rw);
    if (size < 0) {
        error = "cannot read " + path + ": " + SDL_GetError();
        SDL_RWclose(rw);
        return false;
    }
    if (uint64_t(size) > maxBytes) {
        SDL_RWclose(rw);
        error = path + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        return false;
    }
    out.resize(size_t(size));
    size_t got = 0;
    while (got < out.size()) {
        const size_t n = SDL_RWread(rw, out.data() + got, 1, out.size() - got);
        if (n == 0) break;
        got += n;
    }
    SDL_RWclose(rw);
    if (got != out.size()) {
        error = "cannot read " + path + ": short read";
        return false;
    }
    return true;
}

std::unique_ptr<GameFiles> OpenGameData(const std::string& folder) { return std::make_unique<PlatformFiles>(folder); }

namespace {

bool Absolute(const char* path) { return path && path[0] == '/'; }

// A base folder by the XDG rules: the variable when it holds an absolute
// path, else $HOME with the standard suffix.
[[maybe_unused]] std::string XdgBase(const char* variable, const char* underHome, std::string& why)
{
    if (const char* xdg = std::getenv(variable); Absolute(xdg)) return xdg;
    if (const char* home = std::getenv("HOME"); Absolute(home)) return std::string(home) + underHome;
    why = std::string("neither ") + variable + " nor HOME is an absolute path";
    return {};
}

}  // namespace

std::string PlatformDataDir(const std::string& organisation, const std::string& app, std::string& why)
{
    std::string s;
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL takes XDG_DATA_HOME as it is: a relative value would put saves under
    // whatever folder the game was started from, and an empty one at the root
    // of the disk. Such a value is not a base directory, so it is ignored.
    s = XdgBase("XDG_DATA_HOME", "/.local/share", why);
    if (s.empty()) return {};
    s += "/" + organisation + "/" + app;
    // Made as SDL would make it; the store and the raster cache report any failure.
    for (size_t i = 1; i <= s.size(); ++i)
        if (i == s.size() || (s[i] == '/' && s[i - 1] != '/')) ::mkdir(s.substr(0, i).c_str(), 0700);
#else
    char* p = SDL_GetPrefPath(organisation.c_str(), app.c_str());
    if (!p) {
        why = std::string("the system names no per-user data folder: ") + SDL_GetError();
        return {};
    }
    s = p;
    SDL_free(p);
    if (!Absolute(s.c_str())) {
        why = "the system's per-user data folder '" + s + "' is not an absolute path";
        return {};
    }
#endif
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string PlatformCacheDir(const std::string& organisation, const std::string& app, std::string& why)
{
#if defined(__linux__) && !defined(__ANDROID__)
    // The same rule as for XDG_DATA_HOME above: only an absolute value is a base.
    std::string s = XdgBase("XDG_CACHE_HOME", "/.cache", why);
    if (s.empty()) return {};
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s + "/" + organisation + "/" + app;
#elif defined(__ANDROID__)
    // The app's own cache folder (Context.getCacheDir()), beside its
    // internal storage where the saves are: the system may empty it when
    // space runs short, and never backs it up.
    const char* internal = SDL_AndroidGetInternalStoragePath();
    std::string s = internal ? internal : "";
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    const size_t cut = s.rfind('/');
    if (!Absolute(s.c_str()) || cut == 0 || cut == std::string::npos) {
        why = "the app's internal storage '" + s + "' has no folder beside it: " + SDL_GetError();
        return {};
    }
    return s.substr(0, cut) + "/cache";
#else
    why = "this system has no per-user cache folder the game knows of";
    return {};
#endif
}

}  // namespace engine
