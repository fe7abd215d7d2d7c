#pragma once
#include <string>
#include <string_view>

namespace engine {

// The largest width or height, in pixels, a picture may declare. Drawn
// pictures are at most 4096 on a side; a declared size past this is an
// attack on memory (a 20000 x 20000 PNG decodes to 1.6 GB) or a mistake.
constexpr double kMaxPictureSide = 8192;

// Refuses SVG features the rasteriser handles badly. Today: a gradient with
// fewer than two stops of its own, on which the rasteriser reads past its
// buffer; the markup that could hide from this check what the rasteriser
// will read; a file without an <svg> element that declares a size, which
// the rasteriser refuses only after leaking what it parsed; and a declared
// size past kMaxPictureSide. Returns an empty string when the file is fine.
std::string CheckSvg(std::string_view text);

// Reads a PNG's declared size from its header, before anything is decoded:
// refuses a file that is not a PNG (the decoder would take any format it
// knows, with no such check) and one past kMaxPictureSide on a side.
std::string CheckPng(std::string_view bytes);

}  // namespace engine
