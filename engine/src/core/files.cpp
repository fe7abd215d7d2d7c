/*
 * Checks and derives file names purely as text, without touching the disk.
 */
#include "core/files.h"

namespace engine::files {

bool IsSafeRelative(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    // With "<=", a trailing slash is caught: "a/" gives a last, empty part at start 2.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string PackedPictureName(std::string_view path)
{
    // A bare ".svg" has no name before its extension and yields empty.
    if (path.size() <= 4 || path.substr(path.size() - 4) != ".svg") return {};
    return std::string(path) + "z";
}

}  // namespace engine::files
