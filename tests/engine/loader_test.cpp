// The scene loader refuses every broken scene with one message naming the
// file, the line and the name at fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/loader.h"
#include "folder_files.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Has no fields or operations. It is there for Probe's "other" field to point at, and to show that
// a controller of another type is refused in its place.
class Other : public engine::Controller {
public:
    static void Describe(engine::Schema<Other>&) {}
};

// Carries one field of each kind the loader fills: object, component, picture, sound, number and
// another controller. Describe ties the names written in the scene to these members, and a field
// listed without a Need is required, as the case that drops "other" shows.
class Probe : public engine::Controller {
public:
    engine::Object* panel = nullptr;
    engine::Image* image = nullptr;
    engine::Sprite picture;
    engine::Clip sound;
    int32_t count = 0;
    Other* other = nullptr;
    engine::Object* spare = nullptr;
    // Leaves a trace a test can read: a tap bound to it raises the count of 2 from the scene to 3.
    void Go() { ++count; }
    static void Describe(engine::Schema<Probe>& s)
    {
        s.field("panel", &Probe::panel);
        s.field("image", &Probe::image);
        s.field("picture", &Probe::picture, engine::Need::Optional);
        s.field("sound", &Probe::sound, engine::Need::Optional);
        s.field("count", &Probe::count);
        s.field("other", &Probe::other);
        // Left out of the good scene on purpose, to show that an optional reference may stay null.
        s.field("spare", &Probe::spare, engine::Need::Optional);
        s.op("Go", &Probe::Go);
    }
};

// A lock whose targets the scene sets: three wheels of seven pictures and
// a four-press code of white and black.
class Lock : public engine::Controller {
public:
    std::vector<int32_t> wheels;
    std::string code;
    static void Describe(engine::Schema<Lock>& s)
    {
        // The rule reads as length, lowest, highest: exactly three numbers, each from 0 to 6.
        s.field("wheels", &Lock::wheels, engine::ListRule{3, 0, 6});
        // Exactly four characters, each of them W or B. Repeats are fine, as in "WBBW".
        s.field("code", &Lock::code, engine::TextRule{4, "WB"});
    }
};

// A small game folder: one picture, one sound, an index naming part.json.
class LoaderTest : public ::testing::Test {
protected:
    // Runs anew for every test, so each starts with its own folder and registry. The controller
    // types have to be registered before Load, since a scene naming an unregistered type is
    // refused.
    LoaderTest()
    {
        fs::create_directories(dir.Path() + "/pictures");
        fs::create_directories(dir.Path() + "/sounds");
        Write("pictures/a.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10'/></svg>");
        // The sound is a real one from the game's data. If it is missing there, copy_file throws
        // and the tests of this fixture fail before they begin.
        fs::copy_file(std::string(ESCAPE_DATA_DIR) + "/sounds/click1.ogg", dir.Path() + "/sounds/a.ogg");
        Write("scene.json", R"({ "files": ["part.json"] })");
        registry.Add<Probe>("Probe");
        registry.Add<Other>("Other");
        registry.Add<Lock>("Lock");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it. An existing file of that name is replaced whole.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir.Path() + "/" + name) << text; }
    // Rewrites only part.json. The index and other files stay as the fixture or the test last
    // wrote them, so a test that needs another index writes it before calling this.
    bool Load(const std::string& part, std::string& error)
    {
        Write("part.json", part);
        // Drops the scene of the load before, so a refused load cannot be mistaken for a good one.
        // Pointers a test took from the earlier scene must not be used after this.
        loaded = {};
        return engine::LoadScene(files, "scene.json", registry, nullptr, nullptr, loaded, error);
    }

    testing_support::TempDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in the order they
    // are declared.
    testing_support::FolderFiles files{dir.Path()};
    engine::Registry registry;
    engine::LoadedScene loaded;
};

// A valid part; each broken case below changes one thing in it.
const char* kGood = R"({
  "objects": [
    { "name": "Panel", "rect": [0, 0, 100, 100], "image": { "sprite": "pictures/a.svg" },
      "button": { "onTap": ["Probe.Go", "hide Panel"] }, "children": [{ "name": "Label" }] }
  ],
  "controllers": [
    { "type": "Other" },
    { "type": "Probe", "fields": {
        "panel": "Panel", "image": "Panel", "picture": ["pictures/a.svg", "pictures/a.svg"],
        "sound": "sounds/a.ogg", "count": 2, "other": "Other" } }
  ]
})";

// Changes the first match only, so a pattern must be long enough to name the place meant:
// "pictures/a.svg" alone would always hit the panel's image and never the Probe's picture.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    // A pattern that no longer matches fails the test here. Otherwise the unchanged text would
    // load and the case would seem to blame the loader. It is an EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(LoaderTest, LoadsAGoodSceneAndWiresIt)
{
    std::string error;
    ASSERT_TRUE(Load(kGood, error)) << error;
    ASSERT_EQ(loaded.controllers.size(), 2u);
    // Controllers keep the order of the file, so Other is 0 and Probe is 1. The cast also proves
    // that the registry built the right type.
    auto* probe = dynamic_cast<Probe*>(loaded.controllers[1].controller.get());
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->count, 2);
    EXPECT_EQ(probe->panel, loaded.scene->Find("Panel"));
    // The scene names the object "Panel" for both fields. The type of the member decides whether
    // the object itself or its image is handed over.
    EXPECT_EQ(probe->image, probe->panel->image());
    // The scene gives a list of two pictures, and a sprite made of layers describes itself as
    // their names joined by a plus sign.
    EXPECT_EQ(probe->picture.Describe(), "pictures/a.svg+pictures/a.svg");
    EXPECT_EQ(probe->sound.Path(), "sounds/a.ogg");
    EXPECT_EQ(probe->other, loaded.controllers[0].controller.get());
    EXPECT_EQ(probe->spare, nullptr);
    // One tap runs the whole "onTap" list: the operation raises the count and the second entry
    // hides the panel. Both effects are checked below.
    probe->panel->button()->Tap();
    EXPECT_EQ(probe->count, 3);
    EXPECT_FALSE(probe->panel->IsShown());
}

// An installed game has its pictures gzipped beside the names the scene uses.
TEST_F(LoaderTest, APictureShippedPackedIsFoundUnderTheSceneName)
{
    // After this only the packed name exists on disk, while the scene still asks for a.svg. The
    // bytes stay plain SVG, so the test is about finding the file.
    fs::rename(dir.Path() + "/pictures/a.svg", dir.Path() + "/pictures/a.svgz");
    std::string error;
    ASSERT_TRUE(Load(kGood, error)) << error;
    auto* probe = dynamic_cast<Probe*>(loaded.controllers[1].controller.get());
    ASSERT_TRUE(probe);
    // The sprite must go on calling itself by the scene's name, not by the name found on disk.
    EXPECT_EQ(probe->picture.Describe(), "pictures/a.svg+pictures/a.svg");
}

TEST_F(LoaderTest, RefusesBrokenScenesWithFileLineAndName)
{
    struct Case {
        const char* what;
        std::string from, to;
        int line;
        const char* message;
    };
    // Some values would slip past a careless check. 4294967296 is 2 to the power 32 and would
    // become 0 if cut to 32 bits. The line break inside a name must come out as \x0A, or the
    // message would no longer be one line. Two controllers of one type clash because a controller
    // without a name of its own goes by its type.
    const Case cases[] = {
        {"misspelt object key", R"("rect": [0, 0)", R"("rekt": [0, 0)", 3, "unknown key 'rekt'"},
        {"unknown object path", R"("panel": "Panel")", R"("panel": "Panle")", 9, "no object 'Panle'"},
        {"line break in a name", R"("panel": "Panel")", R"("panel": "Pa\nnel")", 9, "no object 'Pa\\x0Anel'"},
        {"unknown controller type", R"({ "type": "Other" })", R"({ "type": "Othre" })", 7,
         "unknown controller type 'Othre'"},
        {"unknown field", R"("count": 2)", R"("cuont": 2)", 10, "Probe has no field 'cuont'"},
        {"unknown operation", "Probe.Go", "Probe.Jump", 4, "Probe has no operation 'Jump'"},
        {"unknown controller in a binding", "Probe.Go", "Prob.Go", 4, "no controller 'Prob'"},
        {"unknown object to hide", "hide Panel", "hide Pane", 4, "no object 'Pane'"},
        {"missing picture", R"("sprite": "pictures/a.svg")", R"("sprite": "pictures/b.svg")", 3,
         "file 'pictures/b.svg' not found"},
        {"missing sound", "sounds/a.ogg", "sounds/b.ogg", 10, "file 'sounds/b.ogg' not found"},
        {"picture outside the game folder", R"("sprite": "pictures/a.svg")", R"("sprite": "../a.svg")", 3,
         "not a path inside the game folder"},
        {"unknown sprite name", R"("sprite": "pictures/a.svg")", R"("sprite": "wall")", 3, "unknown sprite 'wall'"},
        {"component the object lacks", R"("image": "Panel")", R"("image": "Panel/Label")", 9,
         "object 'Panel/Label' has no image"},
        {"controller of the wrong type", R"("other": "Other")", R"("other": "Probe")", 10,
         "'Probe' is a Probe, not a Other"},
        {"required reference missing", R"(, "other": "Other")", "", 8, "required field 'other' is not set"},
        {"required reference null", R"("other": "Other")", R"("other": null)", 10, "is a required reference"},
        {"number out of range", R"("count": 2)", R"("count": 4294967296)", 10, "fits in 32 bits"},
        {"fraction for an integer", R"("count": 2)", R"("count": 2.5)", 10, "whole number"},
        {"duplicate key", R"("count": 2,)", R"("count": 2, "count": 3,)", 10, "duplicate key 'count'"},
        {"two siblings with one name", R"({ "name": "Panel", "rect")", R"({ "name": "A" }, { "name": "A", "rect")", 3,
         "'A' is already a child"},
        {"wrong kind of value", R"("rect": [0, 0, 100, 100])", R"("rect": [0, 0, 100, 100], "shown": "yes")", 3,
         "\"shown\" must be boolean"},
        {"bad colour", R"("sprite": "pictures/a.svg")", R"("sprite": "pictures/a.svg", "color": "red")", 3,
         "'red' is not a #RRGGBB"},
        {"syntax error", R"("rect": [0, 0, 100, 100],)", R"("rect": [0, 0, 100, 100],,)", 3, "part.json:3:"},
        {"back neither a flag nor a mark", R"("button": { "onTap")", R"("button": { "back": "menu", "onTap")", 4,
         "\"back\" is true, false, \"fallback\" or \"leave\", not 'menu'"},
        {"two controllers with one name", R"({ "type": "Other" })", R"({ "type": "Other" }, { "type": "Other" })", 7,
         "a second controller named 'Other'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_FALSE(Load(Replace(kGood, c.from, c.to), error));
        EXPECT_NE(error.find("part.json:" + std::to_string(c.line) + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        EXPECT_FALSE(loaded.scene) << "nothing half-built is handed out";
    }
}

// Sprite tables that used to crash the loader: a null used as a layer, and
// names standing for names far deeper than any scene writes them.
TEST_F(LoaderTest, RefusesSpriteTablesThatCannotBeDrawn)
{
    // Builds a table in which s0 stands for s1, s1 for s2 and so on, and only the last name is a
    // picture. With asLists each name is wrapped in a list of one layer, so that the limit cannot
    // be avoided by going through lists.
    auto chain = [](int length, bool asLists) {
        std::string table;
        for (int i = 0; i < length; ++i) {
            const std::string next = "\"s" + std::to_string(i + 1) + "\"";
            table += "\n    \"s" + std::to_string(i) + "\": " + (asLists ? "[" + next + "]" : next) + ",";
        }
        return table + "\n    \"s" + std::to_string(length) + "\": \"pictures/a.svg\"";
    };
    auto part = [](const std::string& table, const std::string& sprite) {
        return R"({ "sprites": {)" + table + R"( },
  "objects": [ { "name": "Panel", "image": { "sprite": )" +
               sprite + " } } ] }";
    };
    struct Case {
        const char* what;
        std::string part;
        const char* message;  // empty: it loads
        int line;
    };
    // A null entry is a valid sprite when it is used by itself, meaning no picture. It is refused
    // only as one layer among others, whether the list stands in the table or in the object.
    const Case cases[] = {
        {"null as a layer", part(R"( "none": null, "wall": ["pictures/a.svg", "none"])", R"("wall")"),
         "sprite 'wall': sprite 'none' is null (no picture) and cannot be one layer of a list", 1},
        {"null used directly", part(R"( "none": null)", R"("none")"), "", 0},
        {"null in the object's own list", part(R"( "none": null)", R"(["pictures/a.svg", "none"])"),
         "image sprite: sprite 'none' is null", 2},
        {"short chain of names", part(chain(10, false), R"("s0")"), "", 0},
        {"30000 names in a row", part(chain(30000, false), R"("s0")"), "more than 64 sprite names in a row", 65},
        {"30000 one-layer lists in a row", part(chain(30000, true), R"("s0")"), "more than 64 sprite names in a row",
         65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const bool ok = Load(c.part, error);
        // An empty message marks a case that has to load. The continue keeps it away from the
        // checks on the error text.
        if (!*c.message) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        ASSERT_FALSE(ok);
        EXPECT_NE(error.find("part.json:" + std::to_string(c.line) + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A part under "Box" (declared by the file before it) that names objects
// from there with "./".
const char* kRelative = R"({
  "parent": "Box",
  "objects": [
    { "name": "Panel", "image": {}, "button": { "onTap": ["hide ./Panel/Label"] },
      "children": [{ "name": "Label" }] }
  ],
  "controllers": [
    { "type": "Other" },
    { "type": "Probe", "fields": {
        "panel": "./Panel", "image": "./Panel", "spare": "Box/Lid", "other": "Other" } }
  ]
})";

// Adds a second file to the fixture, so that part.json can hang its objects under an object it did
// not declare.
class RelativePathTest : public LoaderTest {
protected:
    RelativePathTest()
    {
        // The base constructor has already run and written an index with one file, which this
        // replaces. box.json comes first because "parent" in part.json names its Box.
        Write("scene.json", R"({ "files": ["box.json", "part.json"] })");
        Write("box.json", R"({ "objects": [{ "name": "Box", "children": [{ "name": "Lid" }] }] })");
    }
    // Call it only after a load that succeeded: it takes the second controller without checking
    // that there is one. In the scene used here that is the Probe, after Other.
    Probe* probe() const { return dynamic_cast<Probe*>(loaded.controllers[1].controller.get()); }
};

TEST_F(RelativePathTest, DotSlashStartsFromTheFilesParent)
{
    std::string error;
    ASSERT_TRUE(Load(kRelative, error)) << error;
    // "./Panel" in the file becomes "Box/Panel", because the file's parent is Box.
    engine::Object* panel = loaded.scene->Find("Box/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(probe()->panel, panel);
    EXPECT_EQ(probe()->image, panel->image());
    // Written without "./", so it counts from the root even though the file has a parent.
    EXPECT_EQ(probe()->spare, loaded.scene->Find("Box/Lid"));
    ASSERT_EQ(panel->button()->bindings.size(), 1u);
    // The label shows the path after it was worked out, not the "./Panel/Label" the scene wrote.
    EXPECT_EQ(panel->button()->bindings[0].label, "hide Box/Panel/Label");
    panel->button()->Tap();
    EXPECT_FALSE(loaded.scene->Find("Box/Panel/Label")->IsShown());

    // Without a parent, "./" starts from the root.
    ASSERT_TRUE(Load(Replace(kRelative, R"("parent": "Box",)", ""), error)) << error;
    // box.json is still loaded, so "Box/Lid" goes on resolving. Only the panel has moved, from
    // under Box to the top level.
    EXPECT_EQ(probe()->panel, loaded.scene->Find("Panel"));
}

TEST_F(RelativePathTest, RefusesBrokenRelativePaths)
{
    struct Case {
        std::string from, to;
        int line;
        const char* message;
    };
    // Messages give the path as written and, in brackets, what it became. "./Label" fails although
    // the panel has a Label, because the start is the file's parent and not the object that holds
    // the button. "../" has no special meaning here and is simply not found.
    const Case cases[] = {
        {R"("panel": "./Panel")", R"("panel": "./Panle")", 10, "Probe.panel: no object './Panle' (Box/Panle)"},
        {"hide ./Panel/Label", "hide ./Label", 4, "onTap: no object './Label' (Box/Label)"},
        {R"("image": "./Panel")", R"("image": "./Panel/Label")", 10, "object './Panel/Label' has no image"},
        {R"("spare": "Box/Lid")", R"("spare": "./")", 10, "Probe.spare: './' must be followed by a path"},
        {R"("panel": "./Panel")", R"("panel": "../Panel")", 10, "no object '../Panel'"},
        {R"("parent": "Box")", R"("parent": "./Box")", 2, "\"parent\" is a path from the root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string error;
        ASSERT_FALSE(Load(Replace(kRelative, c.from, c.to), error));
        EXPECT_NE(error.find("part.json:" + std::to_string(c.line) + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Templates declared in one file and used from another, directly, inside
// children, and inside a template.
const char* kTemplates = R"(// Shared by every part.
{
  "templates": {
    "card": { "name": "${name}", "rect": "${rect}",
      "button": { "onTap": ["hide ${at}/Label"] },
      "children": [
        { "name": "Label", "text": { "text": "${label}です" } },
        { "name": "Picture", "image": { "sprite": "pictures/${picture}.svg" } }
      ] },
    "row": { "name": "${row}", "children": [
      { "use": "card", "with": { "name": "Left", "at": "${row}/Left", "rect": [0, 0, 50, 10], "label": "${row}", "picture": "a" } }
    ] }
  },
  "objects": [{ "name": "Stage" }]
})";

// Each use hands over "at", the path of the object it makes, because the template's tap names the
// label by path: "Box/B" gives "hide Box/B/Label". The row template fills it in for its own card,
// so "Row" gives "Row/Left". The rect is a list, which works because "${rect}" is the entire value
// in the template.
const char* kUses = R"({
  "objects": [
    { "use": "card", "with": { "name": "A", "at": "A", "rect": [0, 0, 10, 20], "label": "え", "picture": "a" } },
    { "name": "Box", "children": [
      { "use": "card", "with": {
          "name": "B", "at": "Box/B", "rect": [5, 5, 10, 10],
          "label": "び", "picture": "a" } } ] },
    { "use": "row", "with": { "row": "Row" } }
  ]
})";

class TemplateTest : public LoaderTest {
protected:
    // Replaces the index of the base fixture. Later loads rewrite part.json alone, so
    // templates.json stays in place until a test writes another.
    TemplateTest()
    {
        Write("scene.json", R"({ "files": ["templates.json", "part.json"] })");
        Write("templates.json", kTemplates);
    }
};

TEST_F(TemplateTest, AUseIsTheTemplateWithItsValues)
{
    std::string error;
    ASSERT_TRUE(Load(kUses, error)) << error;
    struct Case {
        const char* path;
        const char* label;
        engine::Vec2 size;
        int line;  // where the scene file wrote the use
    };
    // Row/Left is made by a use inside another template, yet its line is 8, where part.json uses
    // the row, and not the line in templates.json. The sizes are the last two numbers of each
    // rect.
    const Case cases[] = {
        {"A", "えです", {10, 20}, 3},
        {"Box/B", "びです", {10, 10}, 5},
        {"Row/Left", "Rowです", {50, 10}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Object* o = loaded.scene->Find(c.path);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->Size().x, c.size.x);
        EXPECT_EQ(o->Size().y, c.size.y);
        EXPECT_EQ(o->sourceFile, "part.json");
        EXPECT_EQ(o->sourceLine, c.line);
        ASSERT_TRUE(o->Child("Label") && o->Child("Label")->text());
        EXPECT_EQ(o->Child("Label")->text()->Get(), c.label);
        EXPECT_EQ(o->Child("Picture")->image()->GetSprite().Describe(), "pictures/a.svg");
        ASSERT_EQ(o->button()->bindings.size(), 1u);
        EXPECT_EQ(o->button()->bindings[0].label, "hide " + std::string(c.path) + "/Label");
        // Each copy must hide its own label, which shows that the path was filled in separately
        // for every use.
        o->button()->Tap();
        EXPECT_FALSE(o->Child("Label")->IsShown());
    }

    // In a template, "./" starts from the parent of the part that uses it.
    ASSERT_TRUE(Load(R"({ "parent": "Stage", "objects": [
        { "use": "card", "with": { "name": "A", "at": "./A", "rect": [0, 0, 1, 1], "label": "", "picture": "a" } } ] })",
                     error))
        << error;
    ASSERT_TRUE(loaded.scene->Find("Stage/A"));
    // The value "./A" turns the template's tap into "hide ./A/Label". It resolves under Stage, the
    // parent of the file with the use, although templates.json has no parent at all.
    EXPECT_EQ(loaded.scene->Find("Stage/A")->button()->bindings[0].label, "hide Stage/A/Label");
}

TEST_F(TemplateTest, RefusesBrokenTemplatesAndUses)
{
    struct Case {
        const char* what;
        bool inTemplates;  // the change is to templates.json, else to part.json
        std::string from, to;
        int line;  // in part.json, unless the message says otherwise
        std::string message;
    };
    const Case cases[] = {
        {"unknown template", false, R"("use": "card", "with": { "name": "A")",
         R"("use": "crad", "with": { "name": "A")", 3, "no template 'crad'"},
        {"placeholder without a value", false, R"(, "label": "え")", "", 3,
         "template 'card' needs a value for '${label}'"},
        {"value for no placeholder", false, R"("label": "び",)", R"("label": "び", "colour": "#FFFFFF",)", 7,
         "template 'card' has no placeholder '${colour}'"},
        {"other keys beside the use", false, R"({ "use": "row", "with")", R"({ "use": "row", "shown": false, "with")",
         8, "unknown key 'shown' in a template use"},
        {"a number inside a text", false, R"("label": "え")", R"("label": 5)", 3,
         "template 'card': '${label}' stands inside a longer text, so its value must be a text, not number"},
        {"bad value, text from the template", false, R"("label": "え", "picture": "a")",
         R"("label": "え", "picture": "b")", 3,
         "in template 'card' (templates.json:8): image sprite: file 'pictures/b.svg' not found"},
        {"bad value, given whole", false, "[0, 0, 10, 20]", "[0, 0, -1, 20]", 3,
         "in template 'card': rect width must be between"},
        {"wrong path in the template, found when binding taps", true, "hide ${at}/Label", "hide ${at}/Lable", 3,
         "in template 'card' (templates.json:5): onTap: no object 'A/Lable'"},
        {"problem two templates deep", true, R"("${row}", "picture": "a")", R"("${row}", "picture": "b")", 8,
         "in template 'row' > 'card' (templates.json:8): image sprite: file 'pictures/b.svg' not found"},
        {"template that uses itself", true, R"({ "use": "card", "with": { "name": "Left")",
         R"({ "use": "row", "with": { "name": "Left")", 8,
         "in template 'row' (templates.json:11): template 'row' uses itself"},
        {"unclosed placeholder", true, "${label}です", "${label です", 0,
         "templates.json:7: template 'card': '${' must open a placeholder"},
        {"template declared twice", false, "{\n  \"objects\"",
         "{\n  \"templates\": { \"card\": { \"name\": \"X\" } },\n  \"objects\"", 2,
         "template 'card' is defined twice (first in templates.json)"},
        {"template name", false, "{\n  \"objects\"",
         "{\n  \"templates\": { \"a-b\": { \"name\": \"X\" } },\n  \"objects\"", 2,
         "template name 'a-b' must be letters, digits and '_'"},
        {"template that is no object", false, "{\n  \"objects\"", "{\n  \"templates\": { \"x\": [] },\n  \"objects\"",
         2, "template 'x' must be object, not array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for every case, so a template broken by one case is not left for the next.
        Write("templates.json", c.inTemplates ? Replace(kTemplates, c.from, c.to) : kTemplates);
        std::string error;
        ASSERT_FALSE(Load(c.inTemplates ? kUses : Replace(kUses, c.from, c.to), error));
        if (c.line > 0) {
            // Searching backwards from position 0 can only match at the very start. That matters
            // because a message may name templates.json and its line further on, and the use has
            // to come first.
            EXPECT_EQ(error.rfind("part.json:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(TemplateTest, RefusesUsesThatWouldCopyTooMuch)
{
    // Each use copies a long text: a small file, a huge scene.
    std::string part = R"({ "templates": { "big": { "name": "${n}", "text": { "text": ")" + std::string(60000, 'x') +
                       R"(" } } }, "objects": [)";
    // 300 uses of 60,000 characters make 18,000,000, above the 16,777,216 of 16 MiB, while
    // part.json itself stays well under 100 KB. The limit therefore has to count what the
    // templates expand to, not what was read. The names N0 to N299 differ, so no clash between
    // siblings can be the error instead.
    for (int i = 0; i < 300; ++i)
        part += std::string(i ? "," : "") + R"({ "use": "big", "with": { "n": "N)" + std::to_string(i) + R"(" } })";
    part += "] }";
    std::string error;
    ASSERT_FALSE(Load(part, error));
    EXPECT_NE(error.find("templates expand to more than 16 MiB"), std::string::npos) << error;
}

TEST_F(LoaderTest, LockTargetsMustFollowTheirRules)
{
    auto part = [](const std::string& wheels, const std::string& code) {
        return "{\n  \"controllers\": [\n    { \"type\": \"Lock\", \"fields\": {\n        \"wheels\": " + wheels +
               ",\n        \"code\": " + code + " } }\n  ]\n}";
    };
    std::string error;
    ASSERT_TRUE(Load(part("[0, 6, 3]", R"("WBBW")"), error)) << error;
    auto* lock = dynamic_cast<Lock*>(loaded.controllers[0].controller.get());
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->wheels, (std::vector<int32_t>{0, 6, 3}));
    EXPECT_EQ(lock->code, "WBBW");

    const char* wheels = "Lock.wheels must list 3 whole numbers from 0 to 6";
    const char* code = "Lock.code must be 4 characters from \"WB\"";
    struct Case {
        std::string wheels, code;
        int line;
        std::string message;
    };
    // 4294967299 is 2 to the power 32 plus 3, so cutting it to 32 bits would give 3, a wheel
    // position that is allowed. The code counts characters and not bytes: "WB白W" has the right
    // length of four, and its fault is character 3. Items are counted from 1, and a line break is
    // shown by its code point.
    const Case cases[] = {
        {"[0, 6]", R"("WBBW")", 4, std::string(wheels) + " (found 2)"},
        {"[0, 6, 3, 1]", R"("WBBW")", 4, std::string(wheels) + " (found 4)"},
        {"[]", R"("WBBW")", 4, std::string(wheels) + " (found 0)"},
        {"[0, 7, 3]", R"("WBBW")", 4, std::string(wheels) + " (item 2 is 7)"},
        {"[-1, 0, 3]", R"("WBBW")", 4, std::string(wheels) + " (item 1 is -1)"},
        {"[0, 1.5, 3]", R"("WBBW")", 4, std::string(wheels) + " (item 2 is 1.5)"},
        {"[0, 1, 4294967299]", R"("WBBW")", 4, std::string(wheels) + " (item 3 is 4294967299)"},
        {R"([0, "1", 3])", R"("WBBW")", 4, std::string(wheels) + " (item 2 is a text)"},
        {"[0,\n 1,\n 9]", R"("WBBW")", 6, std::string(wheels) + " (item 3 is 9)"},
        {R"("063")", R"("WBBW")", 4, std::string(wheels) + " (found a text)"},
        {"null", R"("WBBW")", 4, std::string(wheels) + " (found null)"},
        {"[0, 6, 3]", R"("WBW")", 5, std::string(code) + " (found 3)"},
        {"[0, 6, 3]", R"("WBBWW")", 5, std::string(code) + " (found 5)"},
        {"[0, 6, 3]", R"("WBxW")", 5, std::string(code) + " (character 3 is 'x')"},
        {"[0, 6, 3]", R"("WB白W")", 5, std::string(code) + " (character 3 is '白')"},
        {"[0, 6, 3]", R"("WB\nW")", 5, std::string(code) + " (character 3 is U+000A)"},
        {"[0, 6, 3]", "[1, 0, 0, 1]", 5, std::string(code) + " (found a list)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheels + " " + c.code);
        ASSERT_FALSE(Load(part(c.wheels, c.code), error));
        // The whole message is compared, not just a part of it. As error is shared by all the
        // loads of this test, this also shows that each refusal replaces the text of the one
        // before.
        EXPECT_EQ(error, "part.json:" + std::to_string(c.line) + ": " + c.message);
    }

    // A target has no default to fall back on.
    ASSERT_FALSE(Load(R"({ "controllers": [ { "type": "Lock", "fields": { "wheels": [1, 2, 3] } } ] })", error));
    EXPECT_NE(error.find("part.json:1: Lock 'Lock': required field 'code' is not set"), std::string::npos) << error;
}

// A name in the index that leads out of the game folder is the index's
// fault, and is reported at its line there.
TEST_F(LoaderTest, RefusesIndexEntriesOutsideTheGameFolder)
{
    // The third name starts inside the folder and still ends above it: "rooms/.." is back at the
    // start and the next ".." leaves. Looking only at how a name begins would let it through. The
    // empty name points at no file.
    for (const char* name : {"/etc/passwd", "../../x", "rooms/../../x", ""}) {
        SCOPED_TRACE(name);
        Write("scene.json", std::string("{ \"files\": [\n  \"part.json\",\n  \"") + name + "\"\n] }");
        std::string error;
        ASSERT_FALSE(Load(kGood, error));
        EXPECT_EQ(error, std::string("scene.json:3: '") + name + "' is not a path inside the game folder");
    }
}

// The index names the game's words and objects that the engine shows for it.
TEST_F(LoaderTest, TheIndexNamesWhatTheEngineShowsForTheGame)
{
    struct Case {
        const char* index;
        const char* error;  // empty: it loads
    };
    const Case cases[] = {
        {R"({ "files": ["part.json"], "rewardedAdvert": "a hint", "savingOff": "Panel/Label" })", ""},
        {R"({ "files": ["part.json"],
  "savingOff": "Panel/Nowhere" })",
         "scene.json:2: "},
        {R"({ "files": ["part.json"],
  "rewardedAdvert": 3 })",
         "scene.json:2: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Write("scene.json", c.index);
        std::string error;
        if (!*c.error) {
            ASSERT_TRUE(Load(kGood, error)) << error;
            EXPECT_EQ(loaded.scene->rewardedAdvert, "a hint");
            EXPECT_EQ(loaded.scene->savingOff, loaded.scene->Find("Panel/Label"));
        } else {
            EXPECT_FALSE(Load(kGood, error));
            // Only the start is compared, so the place is fixed and the wording after it is free.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

// Names and texts from the scene are quoted by their first 60 characters:
// a 64 KB one used to be repeated whole, twice in places.
TEST_F(LoaderTest, MessagesQuoteOnlyTheStartOfALongName)
{
    const std::string longName = "N" + std::string(65000, 'x');
    // The N and 59 more characters make the 60 that are quoted. The ellipsis comes before the
    // closing quote and marks that the name goes on.
    const std::string shown = "'N" + std::string(59, 'x') + "…'";
    // The long name stands in a different role each time, such as key, object path, sprite, field,
    // type, tap action or sibling name, because each of them leads to its own message.
    const std::string cases[] = {
        Replace(kGood, R"("rect": [0, 0)", "\"" + longName + R"(": 1, "rect": [0, 0)"),
        Replace(kGood, R"("panel": "Panel")", "\"panel\": \"" + longName + "\""),
        Replace(kGood, R"("sprite": "pictures/a.svg")", "\"sprite\": \"" + longName + "\""),
        Replace(kGood, R"("count": 2)", "\"" + longName + "\": 2"),
        Replace(kGood, R"({ "type": "Other" })", "{ \"type\": \"" + longName + "\" }"),
        Replace(kGood, "hide Panel", longName),
        Replace(kGood, R"("count": 2,)", "\"" + longName + "\": 2, \"" + longName + "\": 3,"),
        Replace(kGood, R"({ "name": "Panel", "rect")",
                "{ \"name\": \"" + longName + "\" }, { \"name\": \"" + longName + R"(", "rect")"),
    };
    for (const std::string& part : cases) {
        std::string error;
        ASSERT_FALSE(Load(part, error));
        // Cut short, so a failing check does not print a name of 65,000 characters.
        SCOPED_TRACE(error.substr(0, 200));
        EXPECT_NE(error.find(shown), std::string::npos);
        // Leaves room for the place, the wording and two shortened quotes, but not for a single
        // name repeated whole.
        EXPECT_LT(error.size(), 400u);
    }
}

TEST_F(LoaderTest, RefusesOversizedAndMissingFiles)
{
    std::string error;
    // 2 << 20 is 2 MiB and not 1 MiB. The spaces make the file large without adding a syntax error
    // that could be reported instead.
    ASSERT_FALSE(Load("[" + std::string(2 << 20, ' ') + "]", error));
    EXPECT_NE(error.find("more than the"), std::string::npos) << error;

    // The first file of this index is good, so the test shows that one file that cannot be found
    // refuses the whole scene.
    Write("scene.json", R"({ "files": ["part.json", "gone.json"] })");
    ASSERT_FALSE(Load(kGood, error));
    EXPECT_NE(error.find("gone.json"), std::string::npos) << error;
}

}  // namespace
