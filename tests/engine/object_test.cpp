// What the screen shows is redrawn whenever anything it shows is written.
#include <gtest/gtest.h>

#include <functional>

#include "core/scene.h"

namespace {

// Runs a table of writes against one object's image, text, outline and slider, and watches the
// scene's revision number around each. Every write runs twice: the first must raise the revision,
// the second, with the value already in place, must leave it alone. The components are shared by
// all rows, so a row sees what earlier rows wrote.
TEST(Components, EveryDrawnSettingMarksTheScreenChanged)
{
    engine::Scene scene;
    engine::Object& o = scene.Root().AddChild("Thing");
    engine::Image& image = o.AddImage();
    engine::Text& text = o.AddText();
    engine::Outline& outline = o.AddOutline();
    engine::Slider& slider = o.AddSlider();
    const engine::Color teal{0.2f, 0.5f, 0.5f, 1};

    struct Case {
        const char* what;
        std::function<void()> write;
    };
    // Each value must differ from what the component holds when its row is reached, or the first
    // write changes nothing and the row fails.
    const Case cases[] = {
        {"image fill", [&] { image.fillWhenEmpty = false; }},
        {"image colour", [&] { image.SetColor(teal); }},
        {"text", [&] { text.Set("ヒント"); }},
        {"text size", [&] { text.size = 60; }},
        {"text colour", [&] { text.color = teal; }},
        {"text alignment", [&] { text.align = engine::Align::Start; }},
        {"text vertical alignment", [&] { text.valign = engine::Align::End; }},
        {"text wrapping", [&] { text.wrap = false; }},
        {"outline colour", [&] { outline.color = teal; }},
        {"outline width", [&] { outline.width = 3; }},
        {"outline on", [&] { outline.SetEnabled(true); }},
        {"slider track", [&] { slider.track = teal; }},
        {"slider fill", [&] { slider.fill = teal; }},
        {"slider range", [&] { slider.max = 2; }},
        {"slider value", [&] { slider.SetValue(0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint64_t before = scene.Revision();
        c.write();
        EXPECT_GT(scene.Revision(), before) << "a new value redraws";
        // Taken again after the first write, so the second is measured alone.
        before = scene.Revision();
        c.write();
        EXPECT_EQ(scene.Revision(), before) << "the same value again does not";
    }
}

}  // namespace
