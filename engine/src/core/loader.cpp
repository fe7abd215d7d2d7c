// Scene loader.
//
// The scene is an index file listing part files, each a JSON document with
// comments:
//
//   index:  { "files": [ "shell.json", "rooms/room1.json", ... ],
//             "letterbox": "#RRGGBB",    the bars around the screen, default black
//             "rewardedAdvert": "TEXT",  what a stand-in rewarded advert promises
//             "savingOff": "PATH" }      shown at start when the saved progress
//                                        cannot be read, so nothing is saved
//   part:   { "parent":      "Play/Rooms",             optional, default root
//             "sprites":     { "wall1": ["room1/wall.svg", "room1/door.svg"] },
//             "templates":   { "closeUp": OBJECT, ... },
//             "objects":     [ OBJECT or USE, ... ],
//             "controllers": [ { "type": "SaveController", "name": "...",
//                                "object": PATH,
//                                "fields": { "field": VALUE, ... } } ] }
//           "object": the controller belongs to that object: it starts when
//           the object is first shown and runs only while it is shown.
//   OBJECT: { "name": "Title", "rect": [x, y, w, h], "shown": true,
//             "scale": [sx, sy], "rotation": deg,
//             "image":   { "sprite": SPRITE, "color": "#RRGGBB[AA]",
//                          "fill": true, "taps": true },
//             "text":    { "text": "...", "size": 48, "color": ..., "align":
//                          "left|center|right", "valign": "top|middle|bottom",
//                          "wrap": true },
//             "button":  { "enabled": true, "back": false, "onTap": ["Controller.Op",
//                          "show PATH", "hide PATH", "close PATH", ...] },
//                          run in order; "back": the view's way back, which
//                          the back key presses; "back": "fallback": what the
//                          back key presses when no way back can be reached;
//                          "back": "leave": while this can be reached and
//                          neither of those can, the back key leaves the app;
//                          "close PATH" presses the back controls shown inside
//                          PATH until none is left
//             "outline": { "enabled": false, "color": ..., "width": 10 },
//             "slider":  { "min": 0, "max": 1, "value": 1, "track": ..., "fill": ...,
//                          "knob": SPRITE, "onRelease": [calls as onTap] },
//             "audio":   { "volume": 1, "pitch": 1, "loop": "sounds/x.wav",
//                          "playOnStart": false },
//             "children": [ OBJECT or USE, ... ] }
//   USE:    { "use": "closeUp", "with": { "name": "Knife", "label": "ナイフ" } }
//           stands for the template's OBJECT with each "${name}" (letters,
//           digits, '_') in its texts replaced by the value given for it. A text that is just
//           "${x}" takes the value whole (a number, a list, ...); inside a
//           longer text the value must be a text. Every placeholder needs a
//           value and every value a placeholder. Template names are shared
//           by the whole scene, like sprite names, so a template declared in
//           one part can be used in any other; templates may use templates,
//           but not themselves. Placeholders stand in values, never in keys,
//           and a template's texts cannot hold a "${" of their own. A problem
//           inside a use is reported at the use's line, naming the template.
//   SPRITE: null (none), "pictures/path.svg", a name from a "sprites" table,
//           or a list of those, drawn bottom to top.
//   PATH:   an object path from the root, "Play/Rooms/Room1/Wall", or from
//           the part's parent when it starts with "./" ("./Room1/Wall" in a
//           part under "Play/Rooms"; from the root in a part without one;
//           inside a template, from the parent of the part using it).
//           "parent" itself is always from the root.
//   Field VALUE by the field's kind: an object PATH for objects and
//   components, a controller name, a SPRITE, a sound path, a number, a
//   boolean, a text, or, for a scene event, a list of calls written as a
//   button's "onTap" list. A lock target is a list of whole numbers ([3, 2, 4])
//   or a text ("WWB"), of exactly the length and range its class registered
//   (ListRule, TextRule), and must be given.
//
// Every name is checked: unknown keys, objects, controllers, templates,
// placeholders, fields and operations, missing files, wrong kinds and unset
// required references are refused with the file and line at fault. The
// files are loaded in index order; a file's objects are drawn in the order
// it lists them, children over their parent. Sprite and template tables are
// read from every file before any object is built, so a file may use what a
// later one declares.
#include "core/loader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/files.h"
#include "core/layout.h"
#include "engine/log.h"
#include "scene/json.h"

namespace engine {
namespace {

using json::Value;

constexpr size_t kMaxSceneFileBytes = 1 << 20;
constexpr int kMaxObjects = 20000;
// What template uses may copy in all, counted in values and text bytes: a
// template used inside a template can multiply a small file many times over.
constexpr size_t kMaxExpandedSize = 16 << 20;
// Sprite names that stand for other names are resolved by recursion, one
// level per name: a scene's chain is two or three long, and a longer one
// must not be able to run the stack out.
constexpr int kMaxSpriteDepth = 64;

struct Failure {
    std::string message;
};

// A name or text from the scene, quoted in a message: a short prefix only,
// so that a 64 KB string cannot fill the one line that reports it.
std::string Quoted(std::string_view s) { return "'" + log::Excerpt(s) + "'"; }

struct Part {
    std::string file;
    std::string text;
    Value doc;
    Object* parent = nullptr;
};

class Loader {
public:
    Loader(GameFiles& files, const Registry& registry, AudioDevice* audio, Services* services)
        : files_(files), registry_(registry), audio_(audio), services_(services)
    {
    }

    void Run(const std::string& indexFile, LoadedScene& out);

private:
    // Inside a template the message points at the use as the part file
    // writes it, names the templates being expanded and, for a value from a
    // template's own text, says where that text is.
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        if (expanding_.empty()) throw Failure{file_ + ":" + std::to_string(line) + ": " + what};
        std::string in = "in template ";
        for (size_t i = 0; i < expanding_.size(); ++i) in += (i ? " > " : "") + Quoted(expanding_[i].name);
        if (line > 0) in += " (" + expanding_.back().file + ":" + std::to_string(line) + ")";
        throw Failure{file_ + ":" + std::to_string(expanding_.front().useLine) + ": " + in + ": " + what};
    }

    Part ReadPart(const std::string& file);
    void CheckKeys(const Value& v, std::initializer_list<const char*> allowed, const char* what) const;
    const Value& Expect(const Value& v, Value::Kind kind, const std::string& what) const;
    float Number(const Value& v, const std::string& what, double lo, double hi) const;
    bool Boolean(const Value& v, const std::string& what) const;
    const std::string& String(const Value& v, const std::string& what) const;
    Color ParseColor(const Value& v, const std::string& what) const;
    Sprite ParseSprite(const Value& v, const std::string& what);
    Clip ParseClip(const Value& v, const std::string& what);
    std::string CheckedAsset(const Value& v, const std::string& what, std::initializer_list<const char*> exts);
    void CollectSprites(const Value& table);
    void CollectTemplates(const Value& table);
    void BuildObject(const Value& v, Object& parent, int depth);
    void UseTemplate(const Value& v, Object& parent, int depth);
    Value Substitute(const Value& v, const std::map<std::string, const json::Member*>& with, const std::string& name);
    Value SubstituteText(const Value& v, const std::map<std::string, const json::Member*>& with,
                         const std::string& name);
    void Count(size_t size);
    void BuildComponents(const Value& v, Object& o);
    void CreateControllers(const Value& list, LoadedScene& out);
    void SetFields(LoadedScene& out);
    void BindButtons(LoadedScene& out);
    Button::Binding ParseCall(const Value& item, LoadedScene& out);
    Object* ResolveObject(const Value& v, const std::string& what) const;
    Object* FindObject(const std::string& path, int line, const std::string& what, std::string* full = nullptr) const;
    std::vector<int32_t> RuledList(const Value& v, const std::string& what, const ListRule& rule) const;
    std::string RuledText(const Value& v, const std::string& what, const TextRule& rule) const;

    GameFiles& files_;
    const Registry& registry_;
    AudioDevice* audio_;
    Services* services_;
    Scene* scene_ = nullptr;
    std::string file_;
    const Object* base_ = nullptr;  // what "./" paths start from: the part's parent
    int objectCount_ = 0;
    int spriteDepth_ = 0;

    struct SpriteDef {
        const Value* value;
        std::string file;
        Sprite sprite;
        bool resolving = false;
    };
    std::map<std::string, SpriteDef> sprites_;
    std::map<std::string, std::shared_ptr<const ClipData>> clips_;

    struct TemplateDef {
        const Value* value;
        std::string file;
        std::set<std::string> placeholders;
    };
    std::map<std::string, TemplateDef> templates_;
    // The uses being expanded, outermost first; useLine is the line of the
    // use in the file (or template) that wrote it.
    struct Expansion {
        std::string name;
        std::string file;  // where the template is declared
        int useLine;
    };
    std::vector<Expansion> expanding_;
    std::deque<Value> expanded_;  // the bodies built so far; buttons point into them
    size_t expandedSize_ = 0;

    // A button's onTap or a slider's onRelease, bound once every controller exists.
    struct PendingButton {
        std::vector<Button::Binding>* calls;
        const Value* onTap;
        std::string file;
        const Object* base;
        std::vector<Expansion> expanding;
    };
    std::vector<PendingButton> buttons_;

    struct PendingController {
        size_t index;
        const Value* decl;
        std::string file;
        const Object* base;
    };
    std::vector<PendingController> pending_;
    std::unordered_map<std::string, size_t> controllerByName_;
    std::vector<Part> parts_;
    // The names taken under each object built so far: asking the object
    // would scan its children, once per child, and a part with thousands of
    // siblings would take seconds to load.
    std::unordered_map<const Object*, std::unordered_set<std::string>> childNames_;
};

Part Loader::ReadPart(const std::string& file)
{
    Part p;
    p.file = file;
    file_ = file;
    if (!files::IsSafeRelative(file)) Fail(0, Quoted(file) + " is not a path inside the game folder");
    std::string err;
    if (!files_.Read(file, kMaxSceneFileBytes, p.text, err)) throw Failure{err};
    json::Error jerr;
    if (!json::Parse(p.text, p.doc, jerr))
        throw Failure{file + ":" + std::to_string(jerr.line) + ":" + std::to_string(jerr.column) + ": " + jerr.message};
    if (p.doc.kind != Value::Kind::Object) Fail(p.doc.line, "the file must hold one object");
    return p;
}

void Loader::CheckKeys(const Value& v, std::initializer_list<const char*> allowed, const char* what) const
{
    for (const json::Member& m : v.members) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || m.key == a;
        if (!ok) {
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
            Fail(m.line, "unknown key " + Quoted(m.key) + " in " + what + " (known: " + list + ")");
        }
    }
}

const Value& Loader::Expect(const Value& v, Value::Kind kind, const std::string& what) const
{
    if (v.kind != kind) Fail(v.line, what + " must be " + Value::KindName(kind) + ", not " + v.KindName());
    return v;
}

float Loader::Number(const Value& v, const std::string& what, double lo, double hi) const
{
    Expect(v, Value::Kind::Number, what);
    if (!(v.number >= lo && v.number <= hi))
        Fail(v.line, what + " must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    return float(v.number);
}

bool Loader::Boolean(const Value& v, const std::string& what) const
{
    return Expect(v, Value::Kind::Bool, what).boolean;
}

const std::string& Loader::String(const Value& v, const std::string& what) const
{
    return Expect(v, Value::Kind::String, what).string;
}

Color Loader::ParseColor(const Value& v, const std::string& what) const
{
    const std::string& s = String(v, what);
    auto hex = [&](size_t i) {
        int x = 0;
        auto [p, ec] = std::from_chars(s.data() + i, s.data() + i + 2, x, 16);
        if (ec != std::errc() || p != s.data() + i + 2)
            Fail(v.line, what + ": " + Quoted(s) + " is not a #RRGGBB colour");
        return float(x) / 255.0f;
    };
    if (s.size() != 7 && s.size() != 9) Fail(v.line, what + ": " + Quoted(s) + " is not a #RRGGBB or #RRGGBBAA colour");
    if (s[0] != '#') Fail(v.line, what + ": " + Quoted(s) + " must start with #");
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
}

std::string Loader::CheckedAsset(const Value& v, const std::string& what, std::initializer_list<const char*> exts)
{
    const std::string& path = String(v, what);
    if (!files::IsSafeRelative(path))
        Fail(v.line, what + ": " + Quoted(path) + " is not a path inside the game folder");
    bool extOk = false;
    for (const char* e : exts) {
        std::string_view ext(e);
        extOk = extOk || (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0);
    }
    if (!extOk) Fail(v.line, what + ": " + Quoted(path) + " has an unsupported file type");
    const std::string packed = files::PackedPictureName(path);
    if (!files_.Exists(path) && (packed.empty() || !files_.Exists(packed)))
        Fail(v.line, what + ": file " + Quoted(path) + " not found in " + files_.Where());
    return path;
}

Sprite Loader::ParseSprite(const Value& v, const std::string& what)
{
    if (v.kind == Value::Kind::Null) return {};
    std::vector<const Value*> items;
    if (v.kind == Value::Kind::Array) {
        if (v.items.empty()) Fail(v.line, what + ": an empty list of layers (use null for no picture)");
        for (const Value& i : v.items) items.push_back(&i);
    } else {
        items.push_back(&v);
    }
    auto data = std::make_shared<SpriteData>();
    for (const Value* item : items) {
        const std::string& s = String(*item, what);
        if (s.find('.') == std::string::npos) {
            auto it = sprites_.find(s);
            if (it == sprites_.end()) Fail(item->line, what + ": unknown sprite " + Quoted(s));
            SpriteDef& def = it->second;
            if (def.resolving) Fail(item->line, what + ": sprite " + Quoted(s) + " refers to itself");
            if (def.sprite.IsNone()) {
                if (spriteDepth_ >= kMaxSpriteDepth)
                    Fail(item->line, what + ": sprite " + Quoted(s) + " is reached through more than " +
                                         std::to_string(kMaxSpriteDepth) + " sprite names in a row");
                // The table is plain scene text, wherever the name was used.
                std::string saved = file_;
                std::vector<Expansion> savedUses;
                savedUses.swap(expanding_);
                file_ = def.file;
                def.resolving = true;
                ++spriteDepth_;
                def.sprite = ParseSprite(*def.value, "sprite " + Quoted(s));
                --spriteDepth_;
                def.resolving = false;
                file_ = saved;
                expanding_.swap(savedUses);
            }
            if (items.size() == 1) return def.sprite;
            if (def.sprite.IsNone())
                Fail(item->line,
                     what + ": sprite " + Quoted(s) + " is null (no picture) and cannot be one layer of a list");
            for (const std::string& l : def.sprite.Data()->layers) data->layers.push_back(l);
        } else {
            data->layers.push_back(CheckedAsset(*item, what, {".svg", ".png"}));
        }
    }
    for (const std::string& l : data->layers) data->label += (data->label.empty() ? "" : "+") + l;
    return Sprite(std::move(data));
}

Clip Loader::ParseClip(const Value& v, const std::string& what)
{
    if (v.kind == Value::Kind::Null) return {};
    std::string path = CheckedAsset(v, what, {".wav", ".ogg"});
    auto& slot = clips_[path];
    if (!slot) slot = std::make_shared<ClipData>(ClipData{path});
    return Clip(slot);
}

void Loader::CollectSprites(const Value& table)
{
    Expect(table, Value::Kind::Object, "\"sprites\"");
    for (const json::Member& m : table.members) {
        if (m.key.empty() || m.key.find('.') != std::string::npos)
            Fail(m.line, "sprite name " + Quoted(m.key) + " must be non-empty and contain no '.'");
        if (sprites_.count(m.key)) Fail(m.line, "sprite " + Quoted(m.key) + " is defined twice");
        sprites_[m.key] = SpriteDef{&m.value, file_, {}, false};
    }
}

bool IsPlaceholderName(std::string_view n)
{
    if (n.empty() || (n[0] >= '0' && n[0] <= '9')) return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Calls f(start, length, name) for each "${name}" in s; returns false at the
// first "${" that does not open one.
template <class F>
bool EachPlaceholder(const std::string& s, F f)
{
    for (size_t at = s.find("${"); at != std::string::npos; at = s.find("${", at)) {
        size_t close = s.find('}', at + 2);
        if (close == std::string::npos || !IsPlaceholderName(std::string_view(s).substr(at + 2, close - at - 2)))
            return false;
        f(at, close + 1 - at, s.substr(at + 2, close - at - 2));
        at = close + 1;
    }
    return true;
}

void Loader::CollectTemplates(const Value& table)
{
    Expect(table, Value::Kind::Object, "\"templates\"");
    for (const json::Member& m : table.members) {
        if (!IsPlaceholderName(m.key))
            Fail(m.line, "template name " + Quoted(m.key) + " must be letters, digits and '_'");
        if (auto it = templates_.find(m.key); it != templates_.end())
            Fail(m.line, "template " + Quoted(m.key) + " is defined twice (first in " + it->second.file + ")");
        Expect(m.value, Value::Kind::Object, "template " + Quoted(m.key));
        TemplateDef def{&m.value, file_, {}};
        std::vector<const Value*> stack{&m.value};
        while (!stack.empty()) {
            const Value* v = stack.back();
            stack.pop_back();
            for (const Value& i : v->items) stack.push_back(&i);
            for (const json::Member& c : v->members) stack.push_back(&c.value);
            if (v->kind == Value::Kind::String &&
                !EachPlaceholder(v->string, [&](size_t, size_t, std::string n) { def.placeholders.insert(n); }))
                Fail(v->line, "template " + Quoted(m.key) + ": '${' must open a placeholder such as '${name}'");
        }
        templates_.emplace(m.key, std::move(def));
    }
}

void Loader::Count(size_t size)
{
    expandedSize_ += size;
    if (expandedSize_ > kMaxExpandedSize)
        Fail(0, "templates expand to more than " + std::to_string(kMaxExpandedSize >> 20) + " MiB of scene text");
}

Value Loader::SubstituteText(const Value& v, const std::map<std::string, const json::Member*>& with,
                             const std::string& name)
{
    struct Slot {
        size_t at, length;
        const json::Member* value;
    };
    std::vector<Slot> slots;
    EachPlaceholder(v.string, [&](size_t at, size_t length, std::string n) {
        auto it = with.find(n);
        if (it == with.end())
            Fail(v.line, "template " + Quoted(name) + " needs a value for '${" + log::Excerpt(n) + "}'");
        slots.push_back({at, length, it->second});
    });
    // A text that is one placeholder and nothing else takes the value whole,
    // whatever its kind: a number, a list, an object.
    if (slots.size() == 1 && slots[0].length == v.string.size()) {
        Value whole = slots[0].value->value;
        std::vector<Value*> stack{&whole};
        while (!stack.empty()) {
            Value* w = stack.back();
            stack.pop_back();
            // Its own line is in the use, which the message names anyway.
            w->line = 0;
            Count(1 + w->string.size());
            for (Value& i : w->items) stack.push_back(&i);
            for (json::Member& c : w->members) stack.push_back(&c.value);
        }
        return whole;
    }
    Value out = v;
    out.string.clear();
    size_t from = 0;
    for (const Slot& slot : slots) {
        const Value& value = slot.value->value;
        if (value.kind != Value::Kind::String)
            Fail(value.line, "template " + Quoted(name) + ": '${" + log::Excerpt(slot.value->key) +
                                 "}' stands inside a longer text, so its value must be a text, not " +
                                 value.KindName());
        out.string += v.string.substr(from, slot.at - from);
        out.string += value.string;
        from = slot.at + slot.length;
    }
    out.string += v.string.substr(from);
    Count(1 + out.string.size());
    return out;
}

Value Loader::Substitute(const Value& v, const std::map<std::string, const json::Member*>& with,
                         const std::string& name)
{
    if (v.kind == Value::Kind::String) return SubstituteText(v, with, name);
    Count(1);
    Value out;
    out.kind = v.kind;
    out.line = v.line;
    out.boolean = v.boolean;
    out.isInteger = v.isInteger;
    out.number = v.number;
    out.integer = v.integer;
    for (const Value& i : v.items) out.items.push_back(Substitute(i, with, name));
    for (const json::Member& m : v.members) out.members.push_back({m.key, m.line, Substitute(m.value, with, name)});
    return out;
}

// { "use": NAME, "with": { PLACEHOLDER: VALUE, ... } } stands for the named
// template's object with every "${PLACEHOLDER}" replaced.
void Loader::UseTemplate(const Value& v, Object& parent, int depth)
{
    CheckKeys(v, {"use", "with"}, "a template use");
    const Value& use = *v.Find("use");
    const std::string& name = String(use, "\"use\"");
    auto it = templates_.find(name);
    if (it == templates_.end()) Fail(use.line, "no template " + Quoted(name));
    const TemplateDef& def = it->second;
    for (const Expansion& e : expanding_)
        if (e.name == name) Fail(v.line, "template " + Quoted(name) + " uses itself");
    if (expanding_.size() >= 32) Fail(v.line, "templates used inside templates deeper than 32 levels");
    std::map<std::string, const json::Member*> with;
    if (const Value* w = v.Find("with")) {
        Expect(*w, Value::Kind::Object, "\"with\"");
        for (const json::Member& m : w->members) {
            if (!def.placeholders.count(m.key))
                Fail(m.line, "template " + Quoted(name) + " has no placeholder '${" + log::Excerpt(m.key) + "}'");
            with[m.key] = &m;
        }
    }
    for (const std::string& p : def.placeholders)
        if (!with.count(p))
            Fail(v.line, "template " + Quoted(name) + " needs a value for '${" + log::Excerpt(p) + "}'");
    const Value& body = expanded_.emplace_back(Substitute(*def.value, with, name));
    expanding_.push_back({name, def.file, v.line});
    BuildObject(body, parent, depth);
    expanding_.pop_back();
}

void Loader::BuildObject(const Value& v, Object& parent, int depth)
{
    Expect(v, Value::Kind::Object, "an object");
    if (v.Find("use")) return UseTemplate(v, parent, depth);
    CheckKeys(v,
              {"name", "rect", "shown", "scale", "rotation", "image", "text", "button", "outline", "slider", "audio",
               "children"},
              "an object");
    if (++objectCount_ > kMaxObjects) Fail(v.line, "more than " + std::to_string(kMaxObjects) + " objects");
    if (depth > 32) Fail(v.line, "objects nested deeper than 32 levels");
    const Value* name = v.Find("name");
    if (!name) Fail(v.line, "an object without a \"name\"");
    const std::string& n = String(*name, "\"name\"");
    if (n.empty() || n.find('/') != std::string::npos)
        Fail(name->line, "object name " + Quoted(n) + " must be non-empty and contain no '/'");
    if (!childNames_[&parent].insert(n).second)
        Fail(name->line, Quoted(n) + " is already a child of " + Quoted(parent.Path()));
    Object& o = parent.AddChild(n);
    o.sourceFile = file_;
    o.sourceLine = expanding_.empty() ? v.line : expanding_.front().useLine;

    Vec2 ps = parent.Size();
    float x = 0, y = 0, w = ps.x, h = ps.y;
    if (const Value* r = v.Find("rect")) {
        Expect(*r, Value::Kind::Array, "\"rect\"");
        if (r->items.size() != 4) Fail(r->line, "\"rect\" must be [x, y, width, height]");
        x = Number(r->items[0], "rect x", -1e5, 1e5);
        y = Number(r->items[1], "rect y", -1e5, 1e5);
        w = Number(r->items[2], "rect width", 0, 1e5);
        h = Number(r->items[3], "rect height", 0, 1e5);
    }
    o.SetSize({w, h});
    o.SetLocalPosition({x + w / 2, y + h / 2});
    if (const Value* s = v.Find("shown")) o.SetShown(Boolean(*s, "\"shown\""));
    if (const Value* s = v.Find("scale")) {
        Expect(*s, Value::Kind::Array, "\"scale\"");
        if (s->items.size() != 2) Fail(s->line, "\"scale\" must be [x, y]");
        o.SetLocalScale({Number(s->items[0], "scale x", -100, 100), Number(s->items[1], "scale y", -100, 100)});
    }
    if (const Value* r = v.Find("rotation")) o.SetLocalRotation(Number(*r, "\"rotation\"", -3600, 3600));
    BuildComponents(v, o);
    if (const Value* c = v.Find("children")) {
        Expect(*c, Value::Kind::Array, "\"children\"");
        for (const Value& child : c->items) BuildObject(child, o, depth + 1);
    }
}

void Loader::BuildComponents(const Value& v, Object& o)
{
    if (const Value* c = v.Find("image")) {
        Expect(*c, Value::Kind::Object, "\"image\"");
        CheckKeys(*c, {"sprite", "color", "fill", "taps"}, "\"image\"");
        Image& im = o.AddImage();
        if (const Value* s = c->Find("sprite")) im.SetSprite(ParseSprite(*s, "image sprite"));
        if (const Value* s = c->Find("color")) im.SetColor(ParseColor(*s, "image color"));
        if (const Value* s = c->Find("fill")) im.fillWhenEmpty = Boolean(*s, "\"fill\"");
        if (const Value* s = c->Find("taps")) im.blocksTaps = Boolean(*s, "\"taps\"");
    }
    if (const Value* c = v.Find("text")) {
        Expect(*c, Value::Kind::Object, "\"text\"");
        CheckKeys(*c, {"text", "size", "color", "align", "valign", "wrap"}, "\"text\"");
        Text& t = o.AddText();
        if (const Value* s = c->Find("text")) t.Set(String(*s, "\"text\""));
        if (const Value* s = c->Find("size")) t.size = Number(*s, "text size", 4, 1000);
        if (const Value* s = c->Find("color")) t.color = ParseColor(*s, "text color");
        auto align = [&](const Value& a, const char* start, const char* center, const char* end) {
            const std::string& s = String(a, "text alignment");
            if (s == start) return Align::Start;
            if (s == center) return Align::Center;
            if (s == end) return Align::End;
            Fail(a.line, "alignment " + Quoted(s) + " must be " + start + ", " + center + " or " + end);
        };
        if (const Value* s = c->Find("align")) t.align = align(*s, "left", "center", "right");
        if (const Value* s = c->Find("valign")) t.valign = align(*s, "top", "middle", "bottom");
        if (const Value* s = c->Find("wrap")) t.wrap = Boolean(*s, "\"wrap\"");
    }
    if (const Value* c = v.Find("button")) {
        Expect(*c, Value::Kind::Object, "\"button\"");
        CheckKeys(*c, {"enabled", "back", "onTap"}, "\"button\"");
        Button& b = o.AddButton();
        if (const Value* s = c->Find("enabled")) b.SetEnabled(Boolean(*s, "\"enabled\""));
        if (const Value* s = c->Find("back")) {
            if (s->kind == Value::Kind::String && s->string == "fallback")
                b.backFallback = true;
            else if (s->kind == Value::Kind::String && s->string == "leave")
                b.backLeaves = true;
            else if (s->kind == Value::Kind::String)
                Fail(s->line, "\"back\" is true, false, \"fallback\" or \"leave\", not " + Quoted(s->string));
            else
                b.back = Boolean(*s, "\"back\"");
        }
        if (const Value* s = c->Find("onTap")) {
            Expect(*s, Value::Kind::Array, "\"onTap\"");
            buttons_.push_back({&b.bindings, s, file_, base_, expanding_});
        }
    }
    if (const Value* c = v.Find("outline")) {
        Expect(*c, Value::Kind::Object, "\"outline\"");
        CheckKeys(*c, {"enabled", "color", "width"}, "\"outline\"");
        Outline& ol = o.AddOutline();
        if (const Value* s = c->Find("enabled")) ol.SetEnabled(Boolean(*s, "\"enabled\""));
        if (const Value* s = c->Find("color")) ol.color = ParseColor(*s, "outline color");
        if (const Value* s = c->Find("width")) ol.width = Number(*s, "outline width", 0, 200);
    }
    if (const Value* c = v.Find("slider")) {
        Expect(*c, Value::Kind::Object, "\"slider\"");
        CheckKeys(*c, {"min", "max", "value", "track", "fill", "knob", "onRelease"}, "\"slider\"");
        Slider& sl = o.AddSlider();
        if (const Value* s = c->Find("min")) sl.min = Number(*s, "slider min", -1e6, 1e6);
        if (const Value* s = c->Find("max")) sl.max = Number(*s, "slider max", -1e6, 1e6);
        if (sl.max <= sl.min) Fail(c->line, "slider max must be greater than min");
        sl.SetValue(sl.max);
        if (const Value* s = c->Find("value")) {
            float val = Number(*s, "slider value", -1e6, 1e6);
            if (val < sl.min || val > sl.max) Fail(s->line, "slider value must lie between min and max");
            sl.SetValue(val);
        }
        if (const Value* s = c->Find("track")) sl.track = ParseColor(*s, "slider track");
        if (const Value* s = c->Find("fill")) sl.fill = ParseColor(*s, "slider fill");
        if (const Value* s = c->Find("knob")) sl.knob = ParseSprite(*s, "slider knob");
        if (const Value* s = c->Find("onRelease")) {
            Expect(*s, Value::Kind::Array, "\"onRelease\"");
            buttons_.push_back({&sl.onRelease, s, file_, base_, expanding_});
        }
    }
    if (const Value* c = v.Find("audio")) {
        Expect(*c, Value::Kind::Object, "\"audio\"");
        CheckKeys(*c, {"volume", "pitch", "loop", "playOnStart"}, "\"audio\"");
        AudioSource& a = o.AddAudio();
        if (const Value* s = c->Find("volume")) a.SetVolume(Number(*s, "audio volume", 0, 1));
        if (const Value* s = c->Find("pitch")) a.SetPitch(Number(*s, "audio pitch", 0.1, 4));
        if (const Value* s = c->Find("loop")) a.loop = ParseClip(*s, "audio loop");
        if (const Value* s = c->Find("playOnStart")) a.playOnStart = Boolean(*s, "\"playOnStart\"");
        if (a.playOnStart && a.loop.IsNone()) Fail(c->line, "\"playOnStart\" needs a \"loop\" clip");
    }
}

void Loader::CreateControllers(const Value& list, LoadedScene& out)
{
    Expect(list, Value::Kind::Array, "\"controllers\"");
    for (const Value& decl : list.items) {
        Expect(decl, Value::Kind::Object, "a controller");
        CheckKeys(decl, {"type", "name", "object", "fields"}, "a controller");
        const Value* type = decl.Find("type");
        if (!type) Fail(decl.line, "a controller without a \"type\"");
        const std::string& typeName = String(*type, "\"type\"");
        const TypeInfo* info = registry_.Find(typeName);
        if (!info) Fail(type->line, "unknown controller type " + Quoted(typeName));
        std::string name = typeName;
        if (const Value* n = decl.Find("name")) name = String(*n, "\"name\"");
        if (controllerByName_.count(name)) Fail(decl.line, "a second controller named " + Quoted(name));
        ControllerSlot slot;
        slot.controller = info->make();
        slot.controller->Bind(services_, name);
        slot.type = info;
        if (const Value* o = decl.Find("object")) slot.object = ResolveObject(*o, "\"object\"");
        controllerByName_[name] = out.controllers.size();
        pending_.push_back({out.controllers.size(), &decl, file_, base_});
        out.controllers.push_back(std::move(slot));
    }
}

// How a value that is not what a rule asks for reads in a message.
std::string Found(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "a boolean";
    case Value::Kind::Number: return "a number";
    case Value::Kind::String: return "a text";
    case Value::Kind::Array: return "a list";
    case Value::Kind::Object: return "an object";
    }
    return "?";
}

std::string NumberText(const Value& v)
{
    if (v.isInteger) return std::to_string(v.integer);
    char buf[32];
#if __cpp_lib_to_chars >= 201611L
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.number);
    return ec == std::errc() ? std::string(buf, end) : "a number";
#else
    // A C++ library without std::to_chars for doubles (libc++, in the
    // browser build): the fewest digits that read back as the same number.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v.number);
        if (std::strtod(buf, nullptr) == v.number) break;
    }
    return buf;
#endif
}

std::vector<int32_t> Loader::RuledList(const Value& v, const std::string& what, const ListRule& rule) const
{
    std::string want = what + " must list " + std::to_string(rule.length) +
                       (rule.length == 1 ? " whole number" : " whole numbers") + " from " + std::to_string(rule.min) +
                       " to " + std::to_string(rule.max);
    if (v.kind != Value::Kind::Array) Fail(v.line, want + " (found " + Found(v) + ")");
    std::vector<int32_t> out;
    for (const Value& item : v.items) {
        std::string at = " (item " + std::to_string(out.size() + 1) + " is ";
        if (item.kind != Value::Kind::Number) Fail(item.line, want + at + Found(item) + ")");
        if (!item.isInteger || item.integer < rule.min || item.integer > rule.max)
            Fail(item.line, want + at + NumberText(item) + ")");
        out.push_back(int32_t(item.integer));
    }
    if (out.size() != rule.length) Fail(v.line, want + " (found " + std::to_string(out.size()) + ")");
    return out;
}

std::string Loader::RuledText(const Value& v, const std::string& what, const TextRule& rule) const
{
    std::string want = what + " must be " + std::to_string(rule.length) +
                       (rule.length == 1 ? " character" : " characters") + " from \"" + std::string(rule.alphabet) +
                       "\"";
    if (v.kind != Value::Kind::String) Fail(v.line, want + " (found " + Found(v) + ")");
    const std::string& s = v.string;
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        // One character: a byte, or a UTF-8 lead byte and its continuations.
        size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
        if (n > 1 || rule.alphabet.find(s[i]) == std::string_view::npos) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
            std::string shown = c < 0x20 || c == 0x7F ? std::string(code) : "'" + s.substr(i, n) + "'";
            Fail(v.line, want + " (character " + std::to_string(count + 1) + " is " + shown + ")");
        }
        i += n;
    }
    if (count != rule.length) Fail(v.line, want + " (found " + std::to_string(count) + ")");
    return s;
}

Object* Loader::FindObject(const std::string& path, int line, const std::string& what, std::string* full) const
{
    std::string absolute = path;
    if (path.rfind("./", 0) == 0) {
        if (path.size() == 2) Fail(line, what + ": './' must be followed by a path");
        std::string base = base_->Path();
        absolute = base.empty() ? path.substr(2) : base + "/" + path.substr(2);
    }
    Object* o = scene_->Find(absolute);
    if (!o)
        Fail(line,
             what + ": no object " + Quoted(path) + (absolute != path ? " (" + log::Excerpt(absolute) + ")" : ""));
    if (full) *full = absolute;
    return o;
}

Object* Loader::ResolveObject(const Value& v, const std::string& what) const
{
    return FindObject(String(v, what), v.line, what);
}

void Loader::SetFields(LoadedScene& out)
{
    for (const PendingController& p : pending_) {
        file_ = p.file;
        base_ = p.base;
        ControllerSlot& slot = out.controllers[p.index];
        Controller& c = *slot.controller;
        const TypeInfo& info = *slot.type;
        std::set<std::string> given;
        if (const Value* fields = p.decl->Find("fields")) {
            Expect(*fields, Value::Kind::Object, "\"fields\"");
            for (const json::Member& m : fields->members) {
                const FieldInfo* f = info.Field(m.key);
                if (!f) Fail(m.line, info.name + " has no field " + Quoted(m.key));
                given.insert(m.key);
                const Value& v = m.value;
                std::string what = info.name + "." + m.key;
                void* addr = f->address(c);
                if (v.kind == Value::Kind::Null && f->kind <= FieldKind::Controller) {
                    if (f->need == Need::Required) Fail(v.line, what + " is a required reference");
                    continue;
                }
                auto component = [&](auto* comp, const char* kind) {
                    if (!comp) Fail(v.line, what + ": object " + Quoted(v.string) + " has no " + kind);
                    return comp;
                };
                switch (f->kind) {
                case FieldKind::Object: *static_cast<Object**>(addr) = ResolveObject(v, what); break;
                case FieldKind::Image:
                    *static_cast<Image**>(addr) = component(ResolveObject(v, what)->image(), "image");
                    break;
                case FieldKind::Text:
                    *static_cast<Text**>(addr) = component(ResolveObject(v, what)->text(), "text");
                    break;
                case FieldKind::Button:
                    *static_cast<Button**>(addr) = component(ResolveObject(v, what)->button(), "button");
                    break;
                case FieldKind::Outline:
                    *static_cast<Outline**>(addr) = component(ResolveObject(v, what)->outline(), "outline");
                    break;
                case FieldKind::Slider:
                    *static_cast<Slider**>(addr) = component(ResolveObject(v, what)->slider(), "slider");
                    break;
                case FieldKind::Audio:
                    *static_cast<AudioSource**>(addr) = component(ResolveObject(v, what)->audio(), "audio source");
                    break;
                case FieldKind::Controller: {
                    const std::string& n = String(v, what);
                    auto it = controllerByName_.find(n);
                    if (it == controllerByName_.end()) Fail(v.line, what + ": no controller " + Quoted(n));
                    const ControllerSlot& target = out.controllers[it->second];
                    if (target.type->type != f->controllerType) {
                        const TypeInfo* want = registry_.Find(f->controllerType);
                        Fail(v.line, what + ": " + Quoted(n) + " is a " + target.type->name + ", not a " +
                                         (want ? want->name : std::string("controller of the right type")));
                    }
                    *static_cast<Controller**>(addr) = target.controller.get();
                    break;
                }
                case FieldKind::Sprite: *static_cast<Sprite*>(addr) = ParseSprite(v, what); break;
                case FieldKind::Clip: *static_cast<Clip*>(addr) = ParseClip(v, what); break;
                case FieldKind::Int: {
                    Expect(v, Value::Kind::Number, what);
                    if (!v.isInteger || v.integer < INT32_MIN || v.integer > INT32_MAX)
                        Fail(v.line, what + " must be a whole number that fits in 32 bits");
                    *static_cast<int32_t*>(addr) = int32_t(v.integer);
                    break;
                }
                case FieldKind::Float: *static_cast<float*>(addr) = Number(v, what, -1e9, 1e9); break;
                case FieldKind::Bool: *static_cast<bool*>(addr) = Boolean(v, what); break;
                case FieldKind::String:
                    *static_cast<std::string*>(addr) = f->textRule ? RuledText(v, what, *f->textRule) : String(v, what);
                    break;
                case FieldKind::IntList:
                    *static_cast<std::vector<int32_t>*>(addr) = RuledList(v, what, f->listRule);
                    break;
                case FieldKind::Events: {
                    Expect(v, Value::Kind::Array, what);
                    auto& calls = static_cast<SceneEvent*>(addr)->calls;
                    for (const Value& item : v.items) calls.push_back(ParseCall(item, out));
                    break;
                }
                }
            }
        }
        for (const FieldInfo& f : info.fields)
            if (f.need == Need::Required && !given.count(f.name))
                Fail(p.decl->line,
                     info.name + " " + Quoted(c.Name()) + ": required field " + Quoted(f.name) + " is not set");
    }
}

// One entry of an onTap list or a scene event.
Button::Binding Loader::ParseCall(const Value& item, LoadedScene& out)
{
    const std::string& s = String(item, "an onTap entry");
    // Closing every view inside an object (the rooms, on the way to the
    // title) is pressing their back controls as a player would, so
    // each room's own back steps run and its ring's turn buttons come
    // back; bounded, should a back control not hide itself.
    if (s.rfind("close ", 0) == 0) {
        std::string path;
        Object* within = FindObject(s.substr(6), item.line, "onTap", &path);
        return {"close " + path, [within] {
                    for (int i = 0; i < 16; ++i) {
                        const Button* back = TopBackControl(*within, nullptr);
                        if (!back) break;
                        back->Tap();
                    }
                }};
    }
    // Scene events that need no controller: show or hide an object.
    if (s.rfind("show ", 0) == 0 || s.rfind("hide ", 0) == 0) {
        bool show = s[0] == 's';
        std::string path;
        Object* target = FindObject(s.substr(5), item.line, "onTap", &path);
        return {s.substr(0, 5) + path, [target, show] { target->SetShown(show); }};
    }
    size_t dot = s.find('.');
    if (dot == std::string::npos) Fail(item.line, "onTap entry " + Quoted(s) + " must be Controller.Operation");
    std::string cname = s.substr(0, dot), op = s.substr(dot + 1);
    auto it = controllerByName_.find(cname);
    if (it == controllerByName_.end()) Fail(item.line, "onTap: no controller " + Quoted(cname));
    ControllerSlot& slot = out.controllers[it->second];
    const OpInfo* info = slot.type->Op(op);
    if (!info) Fail(item.line, "onTap: " + slot.type->name + " has no operation " + Quoted(op));
    Controller* target = slot.controller.get();
    return {s, [target, info] { info->call(*target); }};
}

void Loader::BindButtons(LoadedScene& out)
{
    for (const PendingButton& pb : buttons_) {
        file_ = pb.file;
        base_ = pb.base;
        expanding_ = pb.expanding;
        for (const Value& item : pb.onTap->items) pb.calls->push_back(ParseCall(item, out));
    }
    expanding_.clear();
}

void Loader::Run(const std::string& indexFile, LoadedScene& out)
{
    Part index = ReadPart(indexFile);
    CheckKeys(index.doc, {"files", "letterbox", "rewardedAdvert", "savingOff"}, "the scene index");
    const Value* list = index.doc.Find("files");
    if (!list) Fail(index.doc.line, "the scene index has no \"files\" list");
    Expect(*list, Value::Kind::Array, "\"files\"");
    std::string base;
    if (size_t slash = indexFile.rfind('/'); slash != std::string::npos) base = indexFile.substr(0, slash + 1);
    std::set<std::string> seen;
    for (const Value& f : list->items) {
        file_ = indexFile;
        const std::string& name = String(f, "a file name");
        // Said here, at the index's line: the part's own name is no place to
        // report a name that was never a part.
        if (!files::IsSafeRelative(name)) Fail(f.line, Quoted(name) + " is not a path inside the game folder");
        if (!seen.insert(name).second) Fail(f.line, Quoted(name) + " is listed twice");
        parts_.push_back(ReadPart(base + name));
    }
    for (Part& p : parts_) {
        file_ = p.file;
        CheckKeys(p.doc, {"parent", "sprites", "templates", "objects", "controllers"}, "a scene file");
        if (const Value* s = p.doc.Find("sprites")) CollectSprites(*s);
        if (const Value* t = p.doc.Find("templates")) CollectTemplates(*t);
    }
    out.scene = std::make_unique<Scene>();
    out.scene->audio = audio_;
    if (const Value* bars = index.doc.Find("letterbox")) {
        file_ = indexFile;
        out.scene->letterbox = ParseColor(*bars, "\"letterbox\"");
    }
    if (const Value* words = index.doc.Find("rewardedAdvert")) {
        file_ = indexFile;
        out.scene->rewardedAdvert = String(*words, "\"rewardedAdvert\"");
    }
    scene_ = out.scene.get();
    for (Part& p : parts_) {
        file_ = p.file;
        p.parent = &scene_->Root();
        base_ = p.parent;
        if (const Value* pv = p.doc.Find("parent")) {
            if (String(*pv, "\"parent\"").rfind("./", 0) == 0)
                Fail(pv->line, "\"parent\" is a path from the root; './' paths start from it");
            p.parent = ResolveObject(*pv, "\"parent\"");
        }
        base_ = p.parent;
        if (const Value* objs = p.doc.Find("objects")) {
            Expect(*objs, Value::Kind::Array, "\"objects\"");
            for (const Value& o : objs->items) BuildObject(o, *p.parent, 0);
        }
    }
    for (Part& p : parts_) {
        file_ = p.file;
        base_ = p.parent;
        if (const Value* cs = p.doc.Find("controllers")) CreateControllers(*cs, out);
    }
    if (const Value* notice = index.doc.Find("savingOff")) {
        file_ = indexFile;
        base_ = &scene_->Root();
        scene_->savingOff = ResolveObject(*notice, "\"savingOff\"");
    }
    SetFields(out);
    BindButtons(out);
    std::vector<const Object*> stack{&scene_->Root()};
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        if (o->audio() && o->audio()->playOnStart) out.autoplay.push_back(o->audio());
        for (const auto& c : o->Children()) stack.push_back(c.get());
    }
}

}  // namespace

bool LoadScene(GameFiles& files, const std::string& indexFile, const Registry& registry, AudioDevice* audio,
               Services* services, LoadedScene& out, std::string& error)
{
    Loader loader(files, registry, audio, services);
    LoadedScene result;
    try {
        loader.Run(indexFile, result);
    } catch (const Failure& f) {
        // One line, whatever control characters a scene text smuggled in.
        error.clear();
        for (char c : f.message) {
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
                error += c;
            } else {
                char code[8];
                std::snprintf(code, sizeof code, "\\x%02X", unsigned(static_cast<unsigned char>(c)));
                error += code;
            }
        }
        return false;
    }
    out = std::move(result);
    return true;
}

}  // namespace engine
