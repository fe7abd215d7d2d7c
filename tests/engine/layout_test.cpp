// Where objects land on the reference screen and which one a tap reaches.
#include <gtest/gtest.h>

#include "core/layout.h"

namespace {

using engine::Object;
using engine::Vec2;

// Holds the scene a test builds, so a Tree declared inside a loop gives each case a fresh one.
struct Tree {
    engine::Scene scene;
    Object& Add(Object& parent, const char* name, float x, float y, float w, float h)
    {
        Object& o = parent.AddChild(name);
        o.SetSize({w, h});
        // The engine places an object by its centre, counted from the parent's top-left corner, so
        // half the size is added. The child at (0, 0) sized 100 by 50 gets (50, 25) and lands at
        // (150, 225) in a panel whose corner is (100, 200).
        o.SetLocalPosition({x + w / 2, y + h / 2});
        return o;
    }
};

TEST(Layout, TransformsComposeThroughTheTree)
{
    Tree t;
    Object& panel = t.Add(t.scene.Root(), "Panel", 100, 200, 400, 400);
    Object& child = t.Add(panel, "Child", 0, 0, 100, 50);
    struct Case {
        const char* what;
        float panelRotation;
        Vec2 panelScale;
        Vec2 childCentre;  // on the reference screen
    };
    // Scale also works about the panel's centre (300, 400): half size turns the child's offset
    // (-150, -175) into (-75, -87.5), and mirroring turns it into (150, -175).
    const Case cases[] = {
        {"plain", 0, {1, 1}, {150, 225}},
        // Turned a quarter clockwise about its centre (300, 400): the child's
        // offset (-150, -175) becomes (175, -150).
        {"quarter turn", 90, {1, 1}, {475, 250}},
        {"half size", 0, {0.5f, 0.5f}, {225, 312.5f}},
        {"mirrored", 0, {-1, 1}, {450, 225}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rotation and scale are both set in every case, so nothing carries over from the case
        // before.
        panel.SetLocalRotation(c.panelRotation);
        panel.SetLocalScale(c.panelScale);
        Vec2 centre = engine::WorldTransform(child).Apply({0, 0});
        EXPECT_NEAR(centre.x, c.childCentre.x, 0.01);
        EXPECT_NEAR(centre.y, c.childCentre.y, 0.01);
        EXPECT_TRUE(engine::ContainsPoint(child, c.childCentre));
    }
}

TEST(Layout, TapsReachTheTopmostButtonThroughLabels)
{
    Tree t;
    Object& back = t.Add(t.scene.Root(), "Back", 0, 0, 1080, 1920);
    back.AddImage();
    Object& button = t.Add(back, "Button", 100, 100, 200, 100);
    button.AddButton();
    Object& label = t.Add(button, "Label", 0, 0, 200, 100);
    label.AddText();
    Object& icon = t.Add(button, "Icon", 10, 10, 50, 50);
    icon.AddImage().blocksTaps = true;
    // Spans x from 250 to 350 and so overlaps the button's right edge, which ends at 300. Being
    // added later it lies on top, and the tap at (280, 150) must stop here although the button is
    // below.
    Object& cover = t.Add(t.scene.Root(), "Cover", 250, 100, 100, 100);
    cover.AddImage();

    struct Case {
        const char* what;
        Vec2 at;
        const Object* owner;
    };
    const Case cases[] = {
        {"on the label", {150, 170}, &button},
        {"on an icon inside the button", {120, 120}, &button},
        {"under a later image", {280, 150}, nullptr},
        {"on the background", {600, 600}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::TapOwner(engine::HitTest(t.scene, c.at)), c.owner);
    }
    button.Hide();
    EXPECT_EQ(engine::TapOwner(engine::HitTest(t.scene, {150, 170})), nullptr) << "hidden, with its children";
}

TEST(Layout, NothingWithoutAreaTakesTaps)
{
    // A lock that scales a bar to nothing must not leave behind an object
    // that catches every tap on the screen.
    struct Case {
        const char* what;
        Vec2 size;
        Vec2 scale;
        bool takes;
    };
    // A flat or pointlike bar still has its centre at (550, 550), the first point tried, so that
    // tap lands exactly on what is left of it and must still miss.
    const Case cases[] = {
        {"whole", {100, 100}, {1, 1}, true},
        {"scaled flat", {100, 100}, {1, 0}, false},
        {"scaled to a point", {100, 100}, {0, 0}, false},
        {"no height", {100, 0}, {1, 1}, false},
        {"mirrored", {100, 100}, {-1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t;
        Object& bar = t.Add(t.scene.Root(), "Bar", 500, 500, c.size.x, c.size.y);
        bar.SetLocalScale(c.scale);
        bar.AddButton();
        for (Vec2 at : {Vec2{550, 550}, Vec2{10, 10}, Vec2{1000, 1800}}) {
            bool onBar = at.x == 550;
            // Compared as two booleans, so the check also fails when the bar is hit by a tap far
            // outside it.
            EXPECT_EQ(engine::HitTest(t.scene, at) == &bar, c.takes && onBar) << at.x << "," << at.y;
        }
    }
}

TEST(Layout, TheBackKeyFindsTheTopmostBackControlAPlayerCanReach)
{
    Tree t;
    Object& room = t.Add(t.scene.Root(), "Room", 0, 0, 1080, 1920);
    Object& back = t.Add(room, "Back", 400, 1200, 200, 100);
    back.AddButton().back = true;
    Object& menu = t.Add(t.scene.Root(), "Menu", 0, 0, 1080, 1920);
    menu.AddImage();
    Object& close = t.Add(menu, "Close", 400, 800, 200, 100);
    close.AddButton().back = true;

    EXPECT_EQ(engine::TopBackControl(t.scene.Root(), &t.scene), close.button()) << "the menu's close, on top";
    close.button()->SetEnabled(false);
    // Passing the scene makes reach count: the menu's image still covers the room after its own
    // close button is disabled. With a null scene, as in the next check, the covered control is
    // found.
    EXPECT_EQ(engine::TopBackControl(t.scene.Root(), &t.scene), nullptr) << "the room's back lies under the menu";
    EXPECT_EQ(engine::TopBackControl(room, nullptr), back.button()) << "closing a view presses it anyway";
    menu.Hide();
    EXPECT_EQ(engine::TopBackControl(t.scene.Root(), &t.scene), back.button());
    back.Hide();
    EXPECT_EQ(engine::TopBackControl(t.scene.Root(), &t.scene), nullptr);
}

TEST(Layout, LetterboxingKeepsTheReferenceScreenWhole)
{
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    // The scale is the smaller of w / 1080 and h / 1920, and the rest is split evenly. For 1000 by
    // 960 that is 0.5, the picture is 540 wide, and (1000 - 540) / 2 = 230.
    const Case cases[] = {
        {1080, 1920, 1, 0, 0},
        {540, 960, 0.5f, 0, 0},
        {1000, 960, 0.5f, 230, 0},  // wide window: bars left and right
        {540, 1200, 0.5f, 0, 120},  // tall phone: bars top and bottom
    };
    for (const Case& c : cases) {
        engine::View v = engine::MakeView(c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_FLOAT_EQ(v.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(v.offsetY, c.offsetY);
        Vec2 back = v.ToReference(v.ToPixels({540, 960}));
        EXPECT_NEAR(back.x, 540, 0.01);
        EXPECT_NEAR(back.y, 960, 0.01);
    }
}

}  // namespace
