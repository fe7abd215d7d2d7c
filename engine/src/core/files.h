#pragma once
// Checks on the file names scene data may use. Reading is the platform's
// (engine/game_files.h); what a name may look like is decided here, once,
// for every platform.
#include <string>
#include <string_view>

namespace engine::files {

// Rejects absolute paths, empty parts, "." and "..", backslashes and drive
// letters: scene data names files inside the game's data only.
bool IsSafeRelative(std::string_view path);

// The name a picture is shipped under, gzipped: "pictures/a.svg" as
// "pictures/a.svgz", which SVG tools open as they are. Empty for a file the
// game does not ship packed. The scene names the picture itself; the data
// holds either.
std::string PackedPictureName(std::string_view path);

}  // namespace engine::files
