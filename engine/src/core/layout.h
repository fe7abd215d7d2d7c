#pragma once
// Where objects are on the reference screen, and which one a tap hits.
#include <optional>

#include "core/scene.h"

namespace engine {

// 2D affine map: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    float RotationDegrees() const;
    Vec2 Scale() const;  // signed lengths of the mapped unit axes
};

// Maps the object's own coordinates (origin at its centre, reference units)
// to the reference screen.
Affine WorldTransform(const Object& o);

// Letterboxing of the reference screen into a surface of pw x ph pixels.
struct View {
    float scale = 1, offsetX = 0, offsetY = 0;
    Vec2 ToPixels(Vec2 r) const { return {offsetX + r.x * scale, offsetY + r.y * scale}; }
    Vec2 ToReference(Vec2 p) const { return {(p.x - offsetX) / scale, (p.y - offsetY) / scale}; }
};
View MakeView(int pixelWidth, int pixelHeight);

// An unturned box on screen in whole pixels: the pixels from (x, y) up to
// but not including (x + w, y + h).
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};
// Where the drawer puts the box of `size` local units centred on m's origin:
// each edge at the pixel boundary nearest to it, so that a picture made at
// the box's size is copied pixel for pixel, and two boxes that share an edge
// still share it on screen. Nothing when m turns or shears the box, which
// then has no such rectangle.
std::optional<PixelBox> SnappedBox(const Affine& m, Vec2 size, const View& v);

// Whether the point lies on the object. An object drawn with no area (a
// zero size or a scale of zero) contains no point: it cannot take taps.
// Given the view it is drawn with, an unturned object takes the pixels it is
// drawn on (its SnappedBox), neither more nor less.
bool ContainsPoint(const Object& o, Vec2 reference, const View* view = nullptr);

// Tap semantics: the topmost shown object under the point that takes taps
// (a button, a slider, or an image that blocks taps) receives it; drawing
// order decides "topmost" (later siblings and children lie on top). The tap
// then goes to the nearest object with a button or slider at or above the
// hit one, so a label or icon inside a button still works the button.
// Returns nullptr when nothing takes taps there. With the view, boxes are
// tested as drawn (see ContainsPoint).
const Object* HitTest(const Scene& scene, Vec2 reference, const View* view = nullptr);
const Object* TapOwner(const Object* hit);

// The topmost shown, enabled back control (a button the scene marks "back")
// inside `within`. With `reachableIn`, only one that a tap at its centre
// would reach in that scene counts; without, covered ones count too.
const Button* TopBackControl(const Object& within, const Scene* reachableIn);
// The topmost shown, enabled button marked as the back key's fallback that a
// tap at its centre would reach; nullptr when none can be.
const Button* BackFallback(const Scene& scene);
// The topmost shown, enabled button marked as where the back key leaves the
// app that a tap at its centre would reach; nullptr when none can be.
const Button* BackExit(const Scene& scene);

}  // namespace engine
