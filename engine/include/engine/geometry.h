#pragma once
// Plain value types shared by the scene, the controllers and the backends.
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
};

// Axis-aligned rectangle in reference units (the portrait reference screen is
// 1080 x 1920; the window scales it with letterboxing).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// Channels run from 0 to 1 and are clamped when drawn, so a colour of
// (255, 255, 255, a) saturates to white with opacity a.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;

}  // namespace engine
