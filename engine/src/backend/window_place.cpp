/*
 * Works out where the window opens and keeps that place in a small text file between runs. A
 * loaded place has passed ParsePlace's range checks, but whether it still fits the displays
 * connected now is a separate question that Reachable answers. FitToDisplay computes a place from
 * the display alone. Nothing here holds state: file access goes through the FileSystem passed in,
 * and failures come back as nullopt or false.
 */
#include "backend/window_place.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/file_system.h"

namespace engine {

namespace {

constexpr double kHeightShare = 0.85;
constexpr double kWidthShare = 0.95;
constexpr int kMinSide = 120;
constexpr int kMaxSide = 16384;
constexpr int kGrip = 48;  // of the title strip that must stay on a display

}  // namespace

ScreenRect FitToDisplay(const ScreenRect& usable)
{
    double h = std::floor(usable.h * kHeightShare);
    double w = std::floor(h * 9 / 16);
    // On a narrow area the width decides instead: 400x1000 first gives 478x850, but 478 exceeds
    // 380, so the window becomes 380x675.
    if (w > usable.w * kWidthShare) {
        w = std::floor(usable.w * kWidthShare);
        h = std::floor(w * 16 / 9);
    }
    ScreenRect r;
    r.w = std::max(kMinSide, int(w));
    r.h = std::max(kMinSide, int(h));
    r.x = usable.x + (usable.w - r.w) / 2;
    r.y = usable.y + (usable.h - r.h) / 2;
    return r;
}

bool Reachable(const ScreenRect& window, const std::vector<ScreenRect>& displays)
{
    for (const ScreenRect& d : displays) {
        int left = std::max(window.x, d.x), right = std::min(window.x + window.w, d.x + d.w);
        // The top edge itself must be on the display, at least 24 pixels above its bottom.
        bool topOnIt = window.y >= d.y && window.y < d.y + d.h - kGrip / 2;
        if (right - left >= kGrip && topOnIt && window.w < d.w && window.h < d.h) return true;
    }
    return false;
}

bool FramedAtAsked(const ScreenRect& asked, int x, int y, int borderTop, int borderLeft)
{
    // Without the border test, an unframed window sitting exactly where asked would match too.
    // Asked for 100,50 with borders 30 and 4, a window at 104,80 matches.
    return (borderTop > 0 || borderLeft > 0) && x == asked.x + borderLeft && y == asked.y + borderTop;
}

std::string FormatPlace(const WindowPlace& p)
{
    std::ostringstream out;
    out << "x " << p.rect.x << "\ny " << p.rect.y << "\nwidth " << p.rect.w << "\nheight " << p.rect.h
        << "\nfullscreen " << (p.fullscreen ? 1 : 0) << "\n";
    return out.str();
}

std::optional<WindowPlace> ParsePlace(const std::string& text)
{
    std::map<std::string, long> seen;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string key, extra;
        long value = 0;
        if (!(words >> key >> value) || (words >> extra)) return std::nullopt;
        // A repeated key spoils the file, even with the same value.
        if (!seen.emplace(key, value).second) return std::nullopt;
    }
    const char* keys[] = {"x", "y", "width", "height", "fullscreen"};
    // Five distinct keys, with each expected one present, leave no room for an unknown key.
    if (seen.size() != std::size(keys)) return std::nullopt;
    for (const char* k : keys)
        if (!seen.count(k)) return std::nullopt;
    auto inRange = [](long v, long lo, long hi) { return v >= lo && v <= hi; };
    // Checked as long, before the narrowing to int below. Negative positions are valid.
    if (!inRange(seen["x"], -kMaxSide, kMaxSide) || !inRange(seen["y"], -kMaxSide, kMaxSide) ||
        !inRange(seen["width"], kMinSide, kMaxSide) || !inRange(seen["height"], kMinSide, kMaxSide) ||
        !inRange(seen["fullscreen"], 0, 1))
        return std::nullopt;
    WindowPlace p;
    p.rect = {int(seen["x"]), int(seen["y"]), int(seen["width"]), int(seen["height"])};
    p.fullscreen = seen["fullscreen"] == 1;
    return p;
}

std::optional<WindowPlace> LoadPlace(const std::string& path, FileSystem& fs)
{
    std::string text;
    if (fs.ReadFile(path, 4096, text) < 0) return std::nullopt;
    return ParsePlace(text);
}

bool SavePlace(const std::string& path, const WindowPlace& place, FileSystem& fs)
{
    const std::string tmp = path + ".tmp";
    const std::string text = FormatPlace(place);
    // The temporary name is ours: whatever lies there (a file left by a
    // crash, or a FIFO, whose open would wait for a reader and hang the
    // quit) goes, and the file is made new, so it is a regular file.
    fs.Unlink(tmp);
    int fd = fs.Open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = fs.Write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried from the same offset; a write of zero bytes counts as
        // failure, so the loop cannot spin.
        if (n == -EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    // The call stands before "&& ok" so that the descriptor is closed even after a failed write.
    ok = fs.Fsync(fd) == 0 && ok;
    ok = fs.Close(fd) == 0 && ok;
    if (!ok || fs.Rename(tmp, path) != 0) {
        fs.Unlink(tmp);
        return false;
    }
    std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    if (!folder.empty()) fs.SyncDir(folder);
    return true;
}

}  // namespace engine
