#pragma once
// Where the window opens: fitted to the display the first time, then where
// the player left it. Plain C++ (no SDL), so the rules are testable alone.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileSystem;

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WindowPlace {
    ScreenRect rect;  // the window's size and position when not fullscreen
    bool fullscreen = false;
};

// A portrait 9:16 window as tall as 85 % of the usable area allows (and
// narrower than the area), centred in it.
ScreenRect FitToDisplay(const ScreenRect& usable);

// Whether enough of the window's title strip lies on one of the displays
// for the player to grab it, and the window is smaller than that display:
// a monitor unplugged since must not leave the window out of reach.
bool Reachable(const ScreenRect& window, const std::vector<ScreenRect>& displays);

// Whether the window manager put the window's frame, rather than the
// window, at the place asked for (X11 managers do when a window opens or
// leaves fullscreen: the frame's corner goes there and the window sits
// lower by the title bar), so the window must be moved there to stop it
// slipping at every start. A window put anywhere else was placed on
// purpose and is left alone.
bool FramedAtAsked(const ScreenRect& asked, int x, int y, int borderTop, int borderLeft);

// The settings file: "key value" lines. Anything missing, unknown or out of
// range makes the whole file unusable.
std::string FormatPlace(const WindowPlace& place);
std::optional<WindowPlace> ParsePlace(const std::string& text);

// Reads `path`; nullopt when it is missing or broken.
std::optional<WindowPlace> LoadPlace(const std::string& path, FileSystem& fs);
// Writes a temporary file, syncs it and renames it over `path`, so a crash
// leaves the old settings or the new ones, never half of them.
bool SavePlace(const std::string& path, const WindowPlace& place, FileSystem& fs);

}  // namespace engine
