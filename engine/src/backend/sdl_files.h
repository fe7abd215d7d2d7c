#pragma once
#include <string>

#include "engine/game_files.h"

namespace engine {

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

}  // namespace engine
