#pragma once
// The scene tree: named objects with a shown flag, a rectangle, a local
// transform and at most one component of each kind. Objects and components
// are created by the scene loader and live until the scene is unloaded;
// controllers hold plain pointers to them.
//
// Every setter that changes what is on screen bumps the scene's revision, so
// the frame loop can skip drawing a still screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Object;
class Controller;
struct SpriteData;
struct ClipData;

// A picture: a stack of picture layers drawn in order (all with the same
// canvas), or none. Cheap to copy; compares by identity of its layer list.
class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::shared_ptr<const SpriteData> data) : data_(std::move(data)) {}
    bool IsNone() const { return data_ == nullptr; }
    const SpriteData* Data() const { return data_.get(); }
    std::string Describe() const;  // "room1/wall.svg+room1/door.svg" or "none"
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.data_ == b.data_; }

private:
    std::shared_ptr<const SpriteData> data_;
};

// A sound file, loaded by the audio device on first play.
class Clip {
public:
    Clip() = default;
    explicit Clip(std::shared_ptr<const ClipData> data) : data_(std::move(data)) {}
    bool IsNone() const { return data_ == nullptr; }
    const ClipData* Data() const { return data_.get(); }
    const std::string& Path() const;

private:
    std::shared_ptr<const ClipData> data_;
};

class Component;

// A component's public setting that the screen shows: writing a new value
// marks the screen for redrawing, so no write can leave a stale picture.
// Reads convert to the value.
template <class T>
class Watched {
public:
    Watched(const Component* owner, T value) : owner_(owner), value_(std::move(value)) {}
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    Watched& operator=(T value);
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    const Component* owner_;
    T value_;
};

class Component {
public:
    explicit Component(Object& owner) : owner_(owner) {}
    virtual ~Component() = default;
    Object& Owner() const { return owner_; }

protected:
    void Changed() const;

private:
    template <class T>
    friend class Watched;
    Object& owner_;
};

template <class T>
Watched<T>& Watched<T>::operator=(T value)
{
    if (!(value == value_)) {
        value_ = std::move(value);
        owner_->Changed();
    }
    return *this;
}

class Image : public Component {
public:
    using Component::Component;
    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(const Sprite& s);
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c);
    // Without a sprite the image is a plain rectangle of its colour, unless
    // the scene turned that off (an empty item slot draws nothing).
    Watched<bool> fillWhenEmpty{this, true};
    // Whether the image stops taps from reaching what lies under it.
    bool blocksTaps = true;

private:
    Sprite sprite_;
    Color color_;
};

enum class Align { Start, Center, End };

class Text : public Component {
public:
    using Component::Component;
    const std::string& Get() const { return text_; }
    void Set(std::string text);
    Watched<float> size{this, 48};  // reference units
    Watched<Color> color{this, {0.23f, 0.16f, 0.13f, 1}};
    Watched<Align> align{this, Align::Center};
    Watched<Align> valign{this, Align::Center};
    Watched<bool> wrap{this, true};

private:
    std::string text_;
};

class Button : public Component {
public:
    using Component::Component;
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Runs the bound operations in order; a scene reload requested by one of
    // them still lets the rest run, and takes effect after the frame.
    void Tap() const;

    struct Binding {
        std::string label;  // "SaveController.GetKnife", for messages
        std::function<void()> run;
    };
    std::vector<Binding> bindings;
    // The view's way back (a close-up's back arrow, a panel's close): what
    // the back key presses, and what closing every view presses in turn.
    bool back = false;
    // What the back key presses when no back control can be reached (the
    // menu button, in a room's plain view). Not a way back: closing views
    // never presses it.
    bool backFallback = false;
    // Where the back key leaves the app (the title's first button): while
    // this can be reached and nothing else answers the key, a phone's Back
    // and a browser's back go to whatever came before the game. Never
    // pressed by the key.
    bool backLeaves = false;

private:
    bool enabled_ = true;
};

// A highlight drawn around the object's rectangle while enabled.
class Outline : public Component {
public:
    using Component::Component;
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on);
    Watched<Color> color{this, {0.906f, 0.710f, 0.290f, 1}};
    Watched<float> width{this, 10};

private:
    bool enabled_ = false;
};

// A horizontal slider the player drags; its value runs from min to max.
class Slider : public Component {
public:
    using Component::Component;
    // The range; the value stays where it is and is read clamped to it.
    Watched<float> min{this, 0};
    Watched<float> max{this, 1};
    float Value() const { return value_; }
    void SetValue(float v);
    // The position mapped to 0..1 between min and max.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    Watched<Color> track{this, {0.85f, 0.86f, 0.87f, 1}};
    Watched<Color> fill{this, {0.247f, 0.561f, 0.545f, 1}};
    Watched<Sprite> knob{this, {}};
    // Run in order when the player lets go of the knob (the scene's
    // "onRelease", written as a button's onTap): one save per drag, not one
    // per step of it.
    std::vector<Button::Binding> onRelease;

private:
    float value_ = 1;
};

class AudioDevice;

// Plays one-shot clips (overlapping) and, optionally, one looping clip.
class AudioSource : public Component {
public:
    using Component::Component;
    float Volume() const { return volume_; }
    void SetVolume(float v);
    float Pitch() const { return pitch_; }
    void SetPitch(float p);
    void PlayOneShot(const Clip& clip);
    // Starts (or restarts) the looping clip.
    void PlayLoop(const Clip& clip);
    void Stop();

    Clip loop;                 // scene setting: played from scene start
    bool playOnStart = false;  // scene setting
    int Id() const { return id_; }
    void Attach(AudioDevice* device, int id)
    {
        device_ = device;
        id_ = id;
    }

private:
    AudioDevice* device_ = nullptr;
    int id_ = 0;
    float volume_ = 1;
    float pitch_ = 1;
};

class Scene;

class Object {
public:
    Object(Scene& scene, std::string name, Object* parent);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    std::string Path() const;  // "Canvas/Play/Room1"
    Object* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
    Object* Child(std::string_view name) const;
    Object& AddChild(std::string name);

    // The object's own flag; a hidden object hides its whole subtree.
    bool IsShown() const { return shown_; }
    bool IsShownInTree() const;
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    void SetShown(bool on);

    // Centre of the object in its parent's space (origin: the parent's
    // top-left corner), size, scale and rotation (degrees, clockwise) about
    // the centre.
    Vec2 LocalPosition() const { return position_; }
    void SetLocalPosition(Vec2 p);
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s);
    Vec2 LocalScale() const { return scale_; }
    void SetLocalScale(Vec2 s);
    float LocalRotation() const { return rotation_; }
    void SetLocalRotation(float degrees);
    void Rotate(float degrees) { SetLocalRotation(rotation_ + degrees); }

    Image* image() const { return image_.get(); }
    Text* text() const { return text_.get(); }
    Button* button() const { return button_.get(); }
    Outline* outline() const { return outline_.get(); }
    Slider* slider() const { return slider_.get(); }
    AudioSource* audio() const { return audio_.get(); }

    Image& AddImage();
    Text& AddText();
    Button& AddButton();
    Outline& AddOutline();
    Slider& AddSlider();
    AudioSource& AddAudio();

    Scene& GetScene() const { return scene_; }
    void Changed() const;
    int sourceLine = 0;  // where the scene file declared it
    std::string sourceFile;

private:
    Scene& scene_;
    std::string name_;
    Object* parent_;
    std::vector<std::unique_ptr<Object>> children_;
    bool shown_ = true;
    Vec2 position_;
    Vec2 size_;
    Vec2 scale_{1, 1};
    float rotation_ = 0;
    std::unique_ptr<Image> image_;
    std::unique_ptr<Text> text_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<Outline> outline_;
    std::unique_ptr<Slider> slider_;
    std::unique_ptr<AudioSource> audio_;
};

}  // namespace engine
