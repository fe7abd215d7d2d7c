#pragma once
#include <optional>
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

// The frame of a picture whose one <svg> element is of the plain kind that
// can be cut into rows: a viewBox, a width and a height equal to its size in
// plain numbers, and no attributes but those and xmlns. `tagStart` and
// `tagEnd` are where that element's start tag lies in the text: its '<', and
// just past its '>'.
struct SvgFrame {
    double x = 0, y = 0, w = 0, h = 0;
    size_t tagStart = 0, tagEnd = 0;
};
std::optional<SvgFrame> PlainSvgFrame(std::string_view text);

// The same picture cut to the viewBox rows top … top + height: the text with
// its <svg> start tag replaced, so that rasterising it at the same scale
// gives those rows of the whole picture.
std::string SvgRows(std::string_view text, const SvgFrame& frame, double top, double height);

}  // namespace engine
