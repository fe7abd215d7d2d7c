#pragma once
// The game's own data (scene files, pictures, sounds, the font), read-only.
// The platform provides it: the desktop backends read a folder, a phone
// build reads its app package. Paths are relative to the game's data, with
// '/' between parts; engine/src/core/files.h says which ones are allowed.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class GameFiles {
public:
    virtual ~GameFiles() = default;
    virtual bool Exists(std::string_view relative) = 0;
    // Reads a whole file, refusing one larger than maxBytes; on failure
    // `error` says why, naming the file.
    virtual bool Read(std::string_view relative, size_t maxBytes, std::string& out, std::string& error) = 0;
    // Where the files come from, for messages: a folder, a package.
    virtual std::string Where() const = 0;
};

}  // namespace engine
