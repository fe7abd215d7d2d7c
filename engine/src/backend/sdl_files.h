#pragma once
#include <sys/stat.h>

#include <string>

#include "engine/game_files.h"

namespace engine {

// Opens `path` with `flags` (and `mode` when creating), never waiting on a
// FIFO, and keeps it only if it is a regular file; fills `info`. Returns the
// descriptor, or -1 with `error` naming the path and what is wrong.
int OpenRegularFile(const std::string& path, int flags, mode_t mode, struct stat& info, std::string& error);

// The game's data in a folder on a desktop: regular files only, opened
// without waiting (a FIFO or a device under a game file's name is refused).
class SdlFolderFiles final : public GameFiles {
public:
    explicit SdlFolderFiles(std::string folder) : folder_(std::move(folder)) {}
    bool Exists(std::string_view relative) override;
    bool Read(std::string_view relative, size_t maxBytes, std::string& out, std::string& error) override;
    std::string Where() const override { return folder_; }

private:
    std::string Join(std::string_view relative) const;
    std::string folder_;
};

// The game's data through SDL's file streams, which on a phone read the app
// package's own assets (a path relative to the package's asset root) and
// elsewhere the file system. Used where the data lives in a package; on a
// desktop the folder reader above also refuses what is not a regular file.
class SdlStreamFiles final : public GameFiles {
public:
    explicit SdlStreamFiles(std::string folder) : folder_(std::move(folder)) {}
    bool Exists(std::string_view relative) override;
    bool Read(std::string_view relative, size_t maxBytes, std::string& out, std::string& error) override;
    std::string Where() const override { return folder_.empty() ? "the app's package" : folder_; }

private:
    std::string Join(std::string_view relative) const;
    std::string folder_;
};

// What this platform reads the game's data with.
#ifdef __ANDROID__
using PlatformFiles = SdlStreamFiles;
#else
using PlatformFiles = SdlFolderFiles;
#endif

}  // namespace engine
