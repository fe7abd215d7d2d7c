#pragma once
// Controllers: the game's behaviour. The scene declares one instance of each
// controller type with its field values; the engine creates them, sets their
// fields, then calls, in this order:
//   OnCreate()  for every controller   (creation phase)
//   OnStart()   for every controller   (start phase)
//   per frame:  input -> OnFrame() -> due timers -> OnGui() -> draw
//   OnQuit()    when the application is closing
// A controller the scene declares with an "object" of its own belongs to
// that object: it starts (OnStart) only when the object is first shown,
// which may be long after the start phase, then OnShown() runs each time the
// object comes on screen, and OnFrame() and OnGui() run only while it is on
// screen. A title's advert, say, starts with the title and stops trying once
// play hides the title's object.
// Taps run the operations bound to a button, through the names the class
// registers in its Describe(Schema&). Delayed calls name the operation by
// member (Invoke(&Lock::Clear, 0.3)), so a misspelt one does not build.
#include <cassert>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/object.h"

namespace engine {

class Store;
class Ads;

enum class Key { Space, Escape };

// What a controller may ask of the engine. Kept small so that another
// platform can provide it.
class Services {
public:
    virtual ~Services() = default;
    // The durable key-value store (read an integer, write, flush).
    virtual Store& Prefs() = 0;
    // Runs `call` on behalf of `self` after `seconds` of game time. With a
    // `view`, a call that comes due while that object is off screen waits
    // until it is shown again: a delay never changes a view the player has
    // left. Controllers use Controller::Invoke rather than this.
    virtual void Schedule(Controller& self, std::function<void()> call, double seconds, const Object* view) = 0;
    // Reloads the whole scene after the current frame.
    virtual void ReloadScene() = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    // Asks for the next frame at the frame rate though nothing on screen
    // changes: for a controller counting frames (a wait measured in frames),
    // called on each frame it counts. Without it a window with a still
    // screen and no delayed call due sleeps until the player does something.
    virtual void WantNextFrame() = 0;
    // The key went down during this frame.
    virtual bool KeyPressed(Key key) const = 0;
    // Saves the frame being drawn as a PNG; a relative name lands in the
    // app's data folder.
    virtual void CaptureScreen(const std::string& path) = 0;
    // The platform's adverts (engine/ads.h).
    virtual Ads& Advertising() = 0;
    // Makes the pictures of `view` ready, as it would be drawn if shown,
    // while the screen is still: for a view the player is likely to go to
    // next (the walls beside the one in view), which then shows at once.
    virtual void Prepare(const Object& view) { (void)view; }
};

class Controller {
public:
    virtual ~Controller() = default;
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnGui() {}
    virtual void OnShown() {}
    virtual void OnQuit() {}

    const std::string& Name() const { return name_; }
    void Bind(Services* services, std::string name)
    {
        services_ = services;
        name_ = std::move(name);
    }

protected:
    Services& engine() const { return *services_; }

    // Runs this controller's operation `op` after `seconds` of game time
    // (see Services::Schedule for `view`).
    template <class C>
        requires std::derived_from<C, Controller>
    void Invoke(void (C::*op)(), double seconds, const Object* view = nullptr)
    {
        C* self = dynamic_cast<C*>(this);
        assert(self && "Invoke names an operation of another class");
        if (!self) return;
        engine().Schedule(
            *this, [self, op] { (self->*op)(); }, seconds, view);
    }

private:
    Services* services_ = nullptr;
    std::string name_;
};

// Something a controller lets the scene react to: a list of calls written
// as a button's onTap list ("Controller.Operation", "show PATH", "hide PATH",
// "close PATH"), run in order when the controller raises it.
class SceneEvent {
public:
    void Raise() const
    {
        for (const Button::Binding& c : calls) c.run();
    }
    std::vector<Button::Binding> calls;
};

// What kind of value a registered field holds; the loader checks scene
// values against it.
enum class FieldKind {
    Object,
    Image,
    Text,
    Button,
    Outline,
    Slider,
    Audio,       // references into the tree
    Controller,  // a reference to another controller
    Sprite,
    Clip,
    Int,
    Float,
    Bool,
    String,   // values
    IntList,  // whole numbers, see ListRule
    Events,   // scene calls, see SceneEvent
};

const char* FieldKindName(FieldKind kind);

enum class Need { Required, Optional };

// A lock's target as the scene writes it: exactly `length` whole numbers,
// each from min to max.
struct ListRule {
    size_t length;
    int32_t min;
    int32_t max;
};

// A sequence target: exactly `length` characters, each one of `alphabet`
// (plain ASCII; a string literal, since the registry keeps the view).
struct TextRule {
    size_t length;
    std::string_view alphabet;
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    Need need = Need::Required;
    std::type_index controllerType = typeid(void);  // for FieldKind::Controller
    ListRule listRule{};                            // for FieldKind::IntList
    std::optional<TextRule> textRule;               // for a String that must follow one
    std::function<void*(Controller&)> address;
};

struct OpInfo {
    std::string name;
    std::function<void(Controller&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Controller>()> make;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    const FieldInfo* Field(std::string_view n) const;
    const OpInfo* Op(std::string_view n) const;
};

// Filled by each controller's static Describe(Schema<T>&): names its fields
// and operations once, next to its code. Member pointers are checked by the
// compiler; the names are checked by the scene loader.
template <class T>
class Schema {
public:
    explicit Schema(TypeInfo& info) : info_(info) {}

    void field(const char* name, Object* T::*m, Need need = Need::Required) { add(name, FieldKind::Object, m, need); }
    void field(const char* name, Image* T::*m, Need need = Need::Required) { add(name, FieldKind::Image, m, need); }
    void field(const char* name, Text* T::*m, Need need = Need::Required) { add(name, FieldKind::Text, m, need); }
    void field(const char* name, Button* T::*m, Need need = Need::Required) { add(name, FieldKind::Button, m, need); }
    void field(const char* name, Outline* T::*m, Need need = Need::Required) { add(name, FieldKind::Outline, m, need); }
    void field(const char* name, Slider* T::*m, Need need = Need::Required) { add(name, FieldKind::Slider, m, need); }
    void field(const char* name, AudioSource* T::*m, Need need = Need::Required)
    {
        add(name, FieldKind::Audio, m, need);
    }
    void field(const char* name, Sprite T::*m, Need need = Need::Required) { add(name, FieldKind::Sprite, m, need); }
    void field(const char* name, Clip T::*m, Need need = Need::Required) { add(name, FieldKind::Clip, m, need); }
    // Plain values keep their in-class default when the scene omits them.
    void field(const char* name, int32_t T::*m) { add(name, FieldKind::Int, m, Need::Optional); }
    void field(const char* name, float T::*m) { add(name, FieldKind::Float, m, Need::Optional); }
    void field(const char* name, bool T::*m) { add(name, FieldKind::Bool, m, Need::Optional); }
    void field(const char* name, std::string T::*m) { add(name, FieldKind::String, m, Need::Optional); }
    // An event the scene does not bind raises nothing.
    void field(const char* name, SceneEvent T::*m) { add(name, FieldKind::Events, m, Need::Optional); }
    // Lock targets have no sensible default: the scene must give them.
    void field(const char* name, std::vector<int32_t> T::*m, ListRule rule)
    {
        add(name, FieldKind::IntList, m, Need::Required);
        info_.fields.back().listRule = rule;
    }
    void field(const char* name, std::string T::*m, TextRule rule)
    {
        add(name, FieldKind::String, m, Need::Required);
        info_.fields.back().textRule = rule;
    }

    template <class C>
        requires std::derived_from<C, Controller>
    void field(const char* name, C* T::*m, Need need = Need::Required)
    {
        add(name, FieldKind::Controller, m, need);
        info_.fields.back().controllerType = typeid(C);
    }

    void op(const char* name, void (T::*m)())
    {
        info_.ops.push_back({name, [m](Controller& c) { (static_cast<T&>(c).*m)(); }});
    }

private:
    template <class M>
    void add(const char* name, FieldKind kind, M T::*m, Need need)
    {
        FieldInfo& f = info_.fields.emplace_back();
        f.name = name;
        f.kind = kind;
        f.need = need;
        f.address = [m](Controller& c) -> void* { return &(static_cast<T&>(c).*m); };
    }
    TypeInfo& info_;
};

// The explicit list of controller types a game offers to its scene.
class Registry {
public:
    template <class T>
    void Add(const char* name)
    {
        TypeInfo info;
        info.name = name;
        info.type = typeid(T);
        info.make = [] { return std::make_unique<T>(); };
        Schema<T> schema(info);
        T::Describe(schema);
        types_.push_back(std::move(info));
    }
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;

private:
    std::vector<TypeInfo> types_;
};

}  // namespace engine
