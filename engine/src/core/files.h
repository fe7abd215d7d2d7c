#pragma once
// Game data files (scene, pictures, sounds, font) are read through the
// platform's file API relative to the game folder, so a phone build can read
// them out of its package.
#include <string>
#include <string_view>

namespace engine::files {

// Rejects absolute paths, empty parts and "..": scene data names files
// inside the game folder only.
bool IsSafeRelative(std::string_view path);

bool Exists(const std::string& gameDir, std::string_view relative);

// Reads a whole file, refusing one larger than maxBytes.
bool Read(const std::string& gameDir, std::string_view relative, size_t maxBytes, std::string& out,
          std::string& error);

}  // namespace engine::files
