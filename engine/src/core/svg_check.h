#pragma once
#include <string>
#include <string_view>

namespace engine {

// Refuses SVG features the rasteriser handles badly. Today: a gradient with
// fewer than two stops of its own, on which the rasteriser reads past its
// buffer, and the markup that could hide from this check what the
// rasteriser will read. Returns an empty string when the file is fine.
std::string CheckSvg(std::string_view text);

}  // namespace engine
