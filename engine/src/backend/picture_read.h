#pragma once
// Pictures as the game ships them: an SVG named in the scene may be in the
// game's data gzipped, under the name files::PackedPictureName gives it.
#include <cstddef>
#include <string>

#include "engine/game_files.h"

namespace engine {

// Reads picture `path` (relative to `files`): the file by that name, or,
// when the data has none, its gzipped copy, inflated. Either way `out` holds
// the picture itself, at most maxBytes of it; on failure `error` names the
// file read and what is wrong with it.
bool ReadPicture(GameFiles& files, const std::string& path, size_t maxBytes, std::string& out, std::string& error);

}  // namespace engine
