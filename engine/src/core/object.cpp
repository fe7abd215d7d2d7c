/*
 * Builds the scene tree and applies changes to its objects and their components. A visible change
 * ends in Object::Changed(), which bumps the scene; the frame loop compares the scene's revision
 * to decide whether to draw, so a setter that returns early on an equal value spares a redraw.
 * Audio setters talk to the device instead. Parents own their children and components.
 */
#include "engine/object.h"

#include <algorithm>
#include <cmath>

#include "core/scene.h"

namespace engine {

std::string Sprite::Describe() const { return data_ ? data_->label : "none"; }

const std::string& Clip::Path() const
{
    static const std::string none;
    return data_ ? data_->path : none;
}

void Component::Changed() const { owner_.Changed(); }

void Image::SetSprite(const Sprite& s)
{
    if (s == sprite_) return;
    sprite_ = s;
    Changed();
}

void Image::SetColor(const Color& c)
{
    if (c == color_) return;
    color_ = c;
    Changed();
}

void Text::Set(std::string text)
{
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Button::SetEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    Changed();
}

void Button::Tap() const
{
    // enabled_ is not looked at here; the pointer code checks it before it calls.
    for (const Binding& b : bindings) b.run();
}

void Outline::SetEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    Changed();
}

void Slider::SetValue(float v)
{
    float lo = min, hi = max;
    // min may be the larger end, and std::clamp needs its bounds in order.
    v = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
    if (v == value_) return;
    value_ = v;
    Changed();
}

float Slider::NormalizedValue() const
{
    float lo = min, hi = max;
    // Equal ends would divide by zero. A reversed range works: min 10, max 0 and value 7.5 give
    // -2.5 / -10 = 0.25.
    if (hi == lo) return 0;
    return std::clamp((value_ - lo) / (hi - lo), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t)
{
    float lo = min, hi = max;
    SetValue(lo + std::clamp(t, 0.0f, 1.0f) * (hi - lo));
}

void AudioSource::SetVolume(float v)
{
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == volume_) return;
    volume_ = v;
    if (device_) device_->SetVolume(id_, v);
}

void AudioSource::SetPitch(float p)
{
    // The negated test also catches NaN, which p <= 0 would let through.
    if (!(p > 0)) p = 1;  // a zero or negative pitch has no sound to give
    if (p == pitch_) return;
    pitch_ = p;
    if (device_) device_->SetPitch(id_, p);
}

void AudioSource::PlayOneShot(const Clip& clip)
{
    // Volume and pitch go along with the start, so values set while nothing played still count.
    if (device_ && !clip.IsNone()) device_->PlayOneShot(id_, *clip.Data(), volume_, pitch_);
}

void AudioSource::PlayLoop(const Clip& clip)
{
    if (device_ && !clip.IsNone()) device_->PlayLoop(id_, *clip.Data(), volume_, pitch_);
}

void AudioSource::Stop()
{
    if (device_) device_->Stop(id_);
}

Object::Object(Scene& scene, std::string name, Object* parent) : scene_(scene), name_(std::move(name)), parent_(parent)
{
}

Object::~Object() = default;

std::string Object::Path() const
{
    // The root's name is left out, which gives the form Scene::Find takes: "close" under a
    // top-level "menu" is "menu/close".
    if (!parent_ || !parent_->parent_) return name_;
    return parent_->Path() + "/" + name_;
}

Object* Object::Child(std::string_view name) const
{
    // Among siblings with the same name the first added wins.
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Object& Object::AddChild(std::string name)
{
    // Each child has its own allocation, so references handed out earlier survive when the vector
    // grows.
    children_.push_back(std::make_unique<Object>(scene_, std::move(name), this));
    return *children_.back();
}

bool Object::IsShownInTree() const
{
    for (const Object* o = this; o; o = o->parent_)
        if (!o->shown_) return false;
    return true;
}

void Object::SetShown(bool on)
{
    if (on == shown_) return;
    shown_ = on;
    Changed();
}

void Object::SetLocalPosition(Vec2 p)
{
    if (p.x == position_.x && p.y == position_.y) return;
    position_ = p;
    Changed();
}

void Object::SetSize(Vec2 s)
{
    size_ = s;
    Changed();
}

void Object::SetLocalScale(Vec2 s)
{
    if (s.x == scale_.x && s.y == scale_.y) return;
    scale_ = s;
    Changed();
}

void Object::SetLocalRotation(float degrees)
{
    // fmod keeps the sign: 370 becomes 10, -370 becomes -10, and -90 is not turned into 270.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees == rotation_) return;
    rotation_ = degrees;
    Changed();
}

void Object::Changed() const { scene_.Bump(); }

Image& Object::AddImage()
{
    // A second call destroys the earlier image, and references to it go stale; the other component
    // Add methods replace theirs the same way.
    image_ = std::make_unique<Image>(*this);
    return *image_;
}
Text& Object::AddText()
{
    text_ = std::make_unique<Text>(*this);
    return *text_;
}
Button& Object::AddButton()
{
    button_ = std::make_unique<Button>(*this);
    return *button_;
}
Outline& Object::AddOutline()
{
    outline_ = std::make_unique<Outline>(*this);
    return *outline_;
}
Slider& Object::AddSlider()
{
    slider_ = std::make_unique<Slider>(*this);
    return *slider_;
}
AudioSource& Object::AddAudio()
{
    audio_ = std::make_unique<AudioSource>(*this);
    audio_->Attach(scene_.audio, scene_.nextAudioId++);
    return *audio_;
}

Scene::Scene() : root_(std::make_unique<Object>(*this, "", nullptr))
{
    root_->SetSize({kReferenceWidth, kReferenceHeight});
    root_->SetLocalPosition({kReferenceWidth / 2, kReferenceHeight / 2});
}

Scene::~Scene() = default;

Object* Scene::Find(std::string_view path) const
{
    const Object* o = root_.get();
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        o = o->Child(part);
        if (!o) return nullptr;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves the root and counts as not found. "a/" finds "a", since nothing
    // is left after its slash.
    return o == root_.get() ? nullptr : const_cast<Object*>(o);
}

}  // namespace engine
