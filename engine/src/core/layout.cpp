/*
 * Turns each object's position, rotation and scale into an affine map to the reference screen, and
 * uses that map to decide which object a point hits. WorldTransform multiplies local maps from the
 * root down, and ContainsPoint tests a point against the result, in snapped pixels or through the
 * inverse map. HitTest walks the tree with that test, and the back-button searches use HitTest to
 * skip covered buttons. Nothing is cached, so results follow the tree as it stands at the call.
 */
#include "core/layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// The product applies o first and then this map, so a parent goes on the left and its child on the
// right.
Affine Affine::operator*(const Affine& o) const
{
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const
{
    float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine::RotationDegrees() const { return std::atan2(b, a) * 180.0f / std::numbers::pi_v<float>; }

Vec2 Affine::Scale() const
{
    float sx = std::hypot(a, b);
    float det = a * d - b * c;
    // sx is a length, so a mirror shows only in sy: a = -1, d = 1 gives (1, -1), which matches the
    // half turn RotationDegrees reports.
    float sy = sx == 0 ? 0 : det / sx;
    return {sx, sy};
}

static Affine Local(const Object& o)
{
    const Object* p = o.Parent();
    // Positions count from the parent's top-left corner, maps from its centre: in a 200 x 100
    // parent, position (100, 50) becomes translation (0, 0).
    Vec2 origin = p ? Vec2{p->Size().x / 2, p->Size().y / 2} : Vec2{0, 0};
    Vec2 pos = o.LocalPosition();
    float rad = o.LocalRotation() * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Vec2 s = o.LocalScale();
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, pos.x - origin.x, pos.y - origin.y};
}

Affine WorldTransform(const Object& o)
{
    if (!o.Parent()) return Local(o);
    return WorldTransform(*o.Parent()) * Local(o);
}

View MakeView(int pw, int ph)
{
    View v;
    v.scale = std::min(pw / kReferenceWidth, ph / kReferenceHeight);
    v.offsetX = (pw - kReferenceWidth * v.scale) / 2;
    v.offsetY = (ph - kReferenceHeight * v.scale) / 2;
    return v;
}

std::optional<PixelBox> SnappedBox(const Affine& m, Vec2 size, const View& v)
{
    // The test is exact, so even a 180 degree turn, whose float sine is not quite zero, gets no
    // box.
    if (m.b != 0 || m.c != 0) return std::nullopt;
    Vec2 a = v.ToPixels(m.Apply({-size.x / 2, -size.y / 2})), b = v.ToPixels(m.Apply({size.x / 2, size.y / 2}));
    // Edges are rounded, not the width: 10.4 to 20.6 becomes 10 to 21, 11 pixels wide.
    auto edge = [](float p) { return int(std::floor(p + 0.5f)); };
    // A negative scale swaps the corners; min and max keep w and h from going negative.
    const int x0 = edge(std::min(a.x, b.x)), x1 = edge(std::max(a.x, b.x));
    const int y0 = edge(std::min(a.y, b.y)), y1 = edge(std::max(a.y, b.y));
    return PixelBox{x0, y0, x1 - x0, y1 - y0};
}

bool ContainsPoint(const Object& o, Vec2 reference, const View* view)
{
    Affine m = WorldTransform(o);
    if (view) {
        if (std::optional<PixelBox> box = SnappedBox(m, o.Size(), *view)) {
            // Its edges included, as for a turned box: a slider dragged to
            // its very end is still held.
            Vec2 p = view->ToPixels(reference);
            return box->w > 0 && box->h > 0 && p.x >= float(box->x) && p.x <= float(box->x + box->w) &&
                   p.y >= float(box->y) && p.y <= float(box->y + box->h);
        }
    }
    Vec2 half{o.Size().x / 2, o.Size().y / 2};
    // A singular transform has no inverse: the object collapsed to a line or
    // a point, and would otherwise "contain" the whole screen.
    float area = std::fabs(m.a * m.d - m.b * m.c) * half.x * half.y;
    // Written as a negation so that a NaN area is refused too.
    if (!(area > 1e-6f)) return false;
    Vec2 p = m.Inverse().Apply(reference);
    return std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y;
}

static bool TakesTaps(const Object& o) { return o.button() || o.slider() || (o.image() && o.image()->blocksTaps); }

// Depth-first, children after their parent, so the last match is on top.
static void Hit(const Object& o, Vec2 p, const View* view, const Object*& top)
{
    if (!o.IsShown()) return;
    // Children are tested even when the parent is missed, so one lying outside its parent's box
    // still takes taps.
    if (o.Parent() && TakesTaps(o) && ContainsPoint(o, p, view)) top = &o;
    for (const auto& c : o.Children()) Hit(*c, p, view, top);
}

const Object* HitTest(const Scene& scene, Vec2 reference, const View* view)
{
    const Object* top = nullptr;
    Hit(scene.Root(), reference, view, top);
    return top;
}

// A blocking image with no button or slider above it gives nullptr, so it swallows the tap.
const Object* TapOwner(const Object* hit)
{
    for (const Object* o = hit; o; o = o->Parent())
        if (o->button() || o->slider()) return o;
    return nullptr;
}

static void FindBack(const Object& o, const Scene* scene, const Button*& top, bool Button::*mark)
{
    if (!o.IsShown()) return;
    if (const Button* b = o.button(); b && b->*mark && b->IsEnabled()) {
        // (0, 0) is the button's centre; a child drawn over it still counts, because TapOwner
        // climbs back to the button.
        bool reachable = !scene || TapOwner(HitTest(*scene, WorldTransform(o).Apply({0, 0}))) == &o;
        if (reachable) top = b;
    }
    for (const auto& c : o.Children()) FindBack(*c, scene, top, mark);
}

const Button* TopBackControl(const Object& within, const Scene* reachableIn)
{
    // FindBack only looks downward, so the state of the objects above must be checked here.
    if (!within.IsShownInTree()) return nullptr;
    const Button* top = nullptr;
    FindBack(within, reachableIn, top, &Button::back);
    return top;
}

const Button* BackFallback(const Scene& scene)
{
    const Button* top = nullptr;
    FindBack(scene.Root(), &scene, top, &Button::backFallback);
    return top;
}

const Button* BackExit(const Scene& scene)
{
    const Button* top = nullptr;
    FindBack(scene.Root(), &scene, top, &Button::backLeaves);
    return top;
}

}  // namespace engine
