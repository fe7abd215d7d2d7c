// The frame loop. One frame, in this order:
//   1. input      pointer presses/releases become taps (a tap runs its
//                 button's operations at once), slider drags, keys (Space,
//                 the back key); then controllers whose own object has come
//                 on screen start (first time) and get OnShown
//   2. OnFrame    of every controller, in scene order
//   3. timers     every delayed call whose time has come, oldest first; a
//                 call whose view is off screen waits until it is shown;
//                 calls set while these run wait for a later frame
//   4. adverts    the advertising provider's callbacks (loaded, failed,
//                 opening, closed, reward ...), in the order they happened;
//                 nowhere else, so no handler runs inside a tap or another
//                 controller's step
//   5. OnGui      of every controller
//   6. saving     every Flush() asked for in steps 1-5 is one write, so a
//                 player event is one save with all its keys
//   7. drawing    only when something on screen changed (or the window was
//                 exposed, or a capture was asked for), then pending captures
//   8. reload     a scene reload asked for during the frame happens here,
//                 after everything above has finished
#include "engine/runtime.h"

#include <algorithm>

#include "core/layout.h"
#include "core/loader.h"
#include "engine/ads.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/store.h"

namespace engine {

struct Runtime::Impl {
    RuntimeOptions options;
    const Registry& registry;
    Store& store;
    Backend& backend;
    // Declared before the scene, so the adverts the controllers hold are
    // released before the provider goes.
    std::unique_ptr<StandInAds> ownAds;
    Ads* ads;
    LoadedScene loaded;
    bool reloadRequested = false;
    bool savingOffShown = false;
    bool spaceThisFrame = false;
    std::vector<PointerEvent> injected;  // in reference units
    bool injectedSpace = false;
    bool injectedBack = false;
    std::vector<std::string> captures;
    uint64_t drawnRevision = 0;
    bool toldCannotSave = false;
    std::vector<const Object*> toPrepare;  // Prepare's views, oldest first

    struct Timer {
        double due;
        uint64_t seq;
        std::function<void()> call;
        const Object* view;  // waits while this is off screen; may be null
    };
    std::vector<Timer> timers;
    uint64_t timerSeq = 0;

    const Object* pressed = nullptr;  // button or slider under the finger
    bool dragging = false;

    Impl(RuntimeOptions o, const Registry& r, Store& s, Backend& b, Ads* a)
        : options(std::move(o)),
          registry(r),
          store(s),
          backend(b),
          ownAds(a ? nullptr : MakeStandInAds(StandInMode::Off)),
          ads(a ? a : ownAds.get())
    {
    }

    static bool Active(const ControllerSlot& s) { return s.started && (!s.object || s.object->IsShownInTree()); }

    // Controllers that belong to an object start when it is first shown.
    void FollowObjects()
    {
        for (ControllerSlot& s : loaded.controllers) {
            if (!s.object) continue;
            bool shown = s.object->IsShownInTree();
            if (shown && !s.started) {
                s.started = true;
                s.controller->OnStart();
            }
            if (shown && !s.wasShown) s.controller->OnShown();
            s.wasShown = shown;
        }
    }

    // The provider's views die with the scene; it must forget them first,
    // and the controllers (with their adverts) go before the tree.
    void Unload()
    {
        ads->AttachView(nullptr, {});
        loaded.controllers.clear();
        loaded = {};
    }

    template <class F>
    void ForEachObject(F f) const
    {
        if (!loaded.scene) return;
        std::vector<const Object*> stack{&loaded.scene->Root()};
        while (!stack.empty()) {
            const Object* o = stack.back();
            stack.pop_back();
            f(*o);
            for (const auto& c : o->Children()) stack.push_back(c.get());
        }
    }

    void StopAudio()
    {
        ForEachObject([](const Object& o) {
            if (o.audio()) o.audio()->Stop();
        });
    }

    void Draw(uint64_t& draws)
    {
        backend.Draw(*loaded.scene);
        drawnRevision = loaded.scene->Revision();
        ++draws;
        for (const std::string& p : backend.TakeProblems()) log::Problem(p);
    }

    // Taps land on what is drawn where they fall: boxes in the pixels the
    // drawer snapped them to.
    void Pointer(const PointerEvent& e, Vec2 ref, const View& view)
    {
        const Scene& scene = *loaded.scene;
        switch (e.type) {
        case PointerEvent::Down: {
            pressed = TapOwner(HitTest(scene, ref, &view));
            dragging = pressed && pressed->slider();
            if (dragging) DragTo(*pressed, ref);
            break;
        }
        case PointerEvent::Move:
            if (dragging && pressed) DragTo(*pressed, ref);
            break;
        case PointerEvent::Up: {
            const Object* was = pressed;
            pressed = nullptr;
            if (dragging) {
                dragging = false;
                if (was) {
                    DragTo(*was, ref);
                    for (const Button::Binding& c : was->slider()->onRelease) c.run();
                }
                break;
            }
            // A tap counts once, on release over the object that was pressed.
            if (was && was->button() && was->button()->IsEnabled() && was->IsShownInTree() &&
                TapOwner(HitTest(scene, ref, &view)) == was)
                was->button()->Tap();
            break;
        }
        }
    }

    void DragTo(const Object& o, Vec2 ref)
    {
        Slider* s = o.slider();
        Vec2 local = WorldTransform(o).Inverse().Apply(ref);
        float w = o.Size().x;
        if (w > 0) s->SetNormalizedValue(local.x / w + 0.5f);
    }
};

Runtime::Runtime(RuntimeOptions options, const Registry& registry, Store& store, Backend& backend, Ads* ads)
    : impl_(std::make_unique<Impl>(std::move(options), registry, store, backend, ads))
{
    // A phone may end the app without another frame: leaving the screen is
    // saved as quitting is. A finger down as the app left lifts nowhere.
    // The backend may outlive this runtime (a restart makes another on it)
    // or not (a test replaces both), so the handler checks that the runtime
    // is still there instead of the runtime unhooking it.
    std::weak_ptr<Runtime*> alive = alive_;
    backend.OnLifecycle([alive](Lifecycle e) {
        std::shared_ptr<Runtime*> self = alive.lock();
        if (!self) return;
        Runtime& r = **self;
        r.impl_->pressed = nullptr;
        r.impl_->dragging = false;
        r.Quit();
        if (e == Lifecycle::Terminating) r.quitRequested_ = true;
    });
}

Runtime::~Runtime()
{
    alive_.reset();
    impl_->StopAudio();
    impl_->Unload();
}

bool Runtime::Start(std::string& error)
{
    Impl& m = *impl_;
    quitStepRan_ = false;
    m.StopAudio();
    m.timers.clear();
    m.toPrepare.clear();
    m.pressed = nullptr;
    m.dragging = false;
    m.Unload();
    if (!LoadScene(m.backend.Files(), m.options.sceneIndex, m.registry, &m.backend.Audio(), this, m.loaded, error))
        return false;
    m.ads->AttachView(&m.loaded.scene->Root(), m.loaded.scene->rewardedAdvert);
    m.store.HoldFlushes();
    for (ControllerSlot& s : m.loaded.controllers) s.controller->OnCreate();
    for (ControllerSlot& s : m.loaded.controllers) {
        if (s.object) continue;
        s.started = true;
        s.controller->OnStart();
    }
    // After every other start step, which may have shown them.
    m.FollowObjects();
    // The store has already said so on the log; a player learns it here,
    // once, not again at every scene reload.
    if (m.store.SavingOff() && m.loaded.scene->savingOff && !m.savingOffShown) {
        m.loaded.scene->savingOff->Show();
        m.savingOffShown = true;
    }
    m.store.ReleaseFlushes();
    for (AudioSource* a : m.loaded.autoplay) a->PlayLoop(a->loop);
    m.drawnRevision = 0;
    return true;
}

bool Runtime::Frame(double dt)
{
    Impl& m = *impl_;
    if (!m.loaded.scene) return false;

    quitStepRan_ = false;
    frameWanted_ = false;
    const uint64_t revisionBefore = m.loaded.scene->Revision();
    InputFrame in;
    m.backend.PollInput(in);
    if (in.quit) quitRequested_ = true;
    const bool input = !in.pointer.empty() || in.space || in.back || in.exposed || !m.injected.empty() ||
                       m.injectedSpace || m.injectedBack;
    m.store.HoldFlushes();
    m.spaceThisFrame = m.options.dev && (in.space || m.injectedSpace);
    m.injectedSpace = false;
    bool back = in.back || m.injectedBack;
    m.injectedBack = false;
    View view = MakeView(m.backend.PixelWidth(), m.backend.PixelHeight());
    for (const PointerEvent& e : in.pointer) m.Pointer(e, view.ToReference(e.pixel), view);
    std::vector<PointerEvent> injected;
    injected.swap(m.injected);
    for (const PointerEvent& e : injected) m.Pointer(e, e.pixel, view);
    if (back) PressBack();
    m.FollowObjects();

    time_ += dt;
    ++frames_;
    for (ControllerSlot& s : m.loaded.controllers)
        if (Impl::Active(s)) s.controller->OnFrame();

    std::vector<Impl::Timer> due;
    auto waiting = [&](const Impl::Timer& t) { return t.due > time_ + 1e-6 || (t.view && !t.view->IsShownInTree()); };
    auto split = std::stable_partition(m.timers.begin(), m.timers.end(), waiting);
    due.assign(std::make_move_iterator(split), std::make_move_iterator(m.timers.end()));
    m.timers.erase(split, m.timers.end());
    std::sort(due.begin(), due.end(), [](const Impl::Timer& a, const Impl::Timer& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (const Impl::Timer& t : due) t.call();

    m.ads->Deliver(dt);

    for (ControllerSlot& s : m.loaded.controllers)
        if (Impl::Active(s)) s.controller->OnGui();
    // A save that did not reach the disk is on stderr; a player started from
    // a launcher sees the screen, so it is said there too, once.
    if (!m.store.ReleaseFlushes() && !m.toldCannotSave && !m.options.cannotSaveText.empty()) {
        m.toldCannotSave = true;
        m.backend.TellPlayer(m.options.cannotSaveText + "\n\n" + m.store.Folder());
    }

    bool changed = m.loaded.scene->Revision() != m.drawnRevision;
    bool watched = !m.options.drawOnlyWhenLookedAt || m.drawnRevision == 0;
    const bool draw = in.exposed || !m.captures.empty() || (changed && watched);
    if (draw) m.Draw(draws_);
    // A still screen makes one prepared view ready a frame: a tap waits at
    // most for one picture.
    const bool still = !draw && !input && m.loaded.scene->Revision() == revisionBefore && due.empty();
    if (still && !m.toPrepare.empty()) {
        const Object* view = m.toPrepare.front();
        m.toPrepare.erase(m.toPrepare.begin());
        m.backend.Prepare(*m.loaded.scene, *view);
    }
    m.backend.SetBackLeaves(BackLeaves());
    for (const std::string& c : m.captures) {
        std::string err;
        if (!m.backend.SavePng(c, err)) log::Problem("screen capture: " + err);
    }
    m.captures.clear();

    // What a frame did decides whether the next must follow at the frame
    // rate: a fade changes the screen every frame, a tap may start a chain.
    busy_ = input || m.loaded.scene->Revision() != revisionBefore || !due.empty() || frameWanted_ || m.reloadRequested;
    if (m.reloadRequested) {
        m.reloadRequested = false;
        std::string err;
        if (!Start(err)) {
            log::Problem("scene reload failed: " + err);
            return false;
        }
    }
    return !quitRequested_;
}

double Runtime::IdleFor() const
{
    if (busy_ || !impl_->loaded.scene || !impl_->toPrepare.empty()) return 0;
    double next = impl_->ads->NextEventIn();
    // A call whose view is off screen waits for a tap to show it.
    for (const Impl::Timer& t : impl_->timers)
        if (!t.view || t.view->IsShownInTree()) next = std::min(next, std::max(0.0, t.due - time_));
    return next;
}

void Runtime::Quit()
{
    if (!impl_->loaded.scene || quitStepRan_) return;
    quitStepRan_ = true;
    impl_->store.HoldFlushes();
    for (ControllerSlot& s : impl_->loaded.controllers) s.controller->OnQuit();
    impl_->store.ReleaseFlushes();
}

// The back key does what the back control the player can see does: the
// topmost one that a tap at its centre would reach (so the menu's close
// wins over the close-up's back under it, and nothing under the title
// reacts). With none in reach it presses the scene's fallback, if that can
// be reached: the title and the ending cover it, so there the key does
// nothing.
void Runtime::PressBack()
{
    const Scene& scene = *impl_->loaded.scene;
    if (const Button* b = TopBackControl(scene.Root(), &scene))
        b->Tap();
    else if (const Button* f = BackFallback(scene))
        f->Tap();
}

bool Runtime::BackLeaves() const
{
    if (!impl_->loaded.scene) return false;
    const Scene& scene = *impl_->loaded.scene;
    return !TopBackControl(scene.Root(), &scene) && !BackFallback(scene) && BackExit(scene);
}

Object* Runtime::Find(std::string_view path) const
{
    return impl_->loaded.scene ? impl_->loaded.scene->Find(path) : nullptr;
}

Controller* Runtime::FindController(std::string_view name) const
{
    for (const ControllerSlot& s : impl_->loaded.controllers)
        if (s.controller->Name() == name) return s.controller.get();
    return nullptr;
}

// Scripted runs that draw only what they capture prepare nothing either.
void Runtime::Prepare(const Object& view)
{
    Impl& m = *impl_;
    if (m.options.drawOnlyWhenLookedAt) return;
    if (std::find(m.toPrepare.begin(), m.toPrepare.end(), &view) == m.toPrepare.end()) m.toPrepare.push_back(&view);
}

TapResult Runtime::CanTap(std::string_view path, Vec2* centre) const
{
    Object* o = Find(path);
    if (!o) return {false, "no object '" + log::Excerpt(path) + "'"};
    for (const Object* p = o; p && p->Parent(); p = p->Parent())
        if (!p->IsShown())
            return {false, p == o ? "it is hidden" : "it is inside '" + log::Excerpt(p->Path()) + "', which is hidden"};
    if (!o->button() && !o->slider()) return {false, "it is not a button"};
    if (o->button() && !o->button()->IsEnabled()) return {false, "its button is disabled"};
    Vec2 at = WorldTransform(*o).Apply({0, 0});
    const View view = MakeView(impl_->backend.PixelWidth(), impl_->backend.PixelHeight());
    const Object* hit = HitTest(*impl_->loaded.scene, at, &view);
    const Object* owner = TapOwner(hit);
    if (owner != o) {
        const Object* cover = owner ? owner : hit;
        return {false,
                cover ? "it is covered by '" + log::Excerpt(cover->Path()) + "'" : "nothing takes taps at its centre"};
    }
    if (centre) *centre = at;
    return {true, {}};
}

TapResult Runtime::TapObject(std::string_view path)
{
    Vec2 centre;
    TapResult r = CanTap(path, &centre);
    if (r.ok) InjectTap(centre);
    return r;
}

void Runtime::InjectTap(Vec2 p)
{
    impl_->injected.push_back({PointerEvent::Down, p});
    impl_->injected.push_back({PointerEvent::Up, p});
}

void Runtime::InjectKey(Key key)
{
    if (key == Key::Space) impl_->injectedSpace = true;
    if (key == Key::Escape) impl_->injectedBack = true;
}

bool Runtime::SaveScreenshot(const std::string& path, std::string& error)
{
    impl_->Draw(draws_);
    return impl_->backend.SavePng(path, error);
}

std::vector<const Text*> Runtime::AllTexts() const
{
    std::vector<const Text*> out;
    impl_->ForEachObject([&](const Object& o) {
        if (o.text()) out.push_back(o.text());
    });
    return out;
}

Store& Runtime::Prefs() { return impl_->store; }

void Runtime::Schedule(Controller&, std::function<void()> call, double seconds, const Object* view)
{
    impl_->timers.push_back({time_ + std::max(0.0, seconds), impl_->timerSeq++, std::move(call), view});
}

Ads& Runtime::Advertising() { return *impl_->ads; }

void Runtime::ReloadScene() { impl_->reloadRequested = true; }

void Runtime::SetTargetFrameRate(int fps) { fps_ = std::clamp(fps, 1, 240); }

bool Runtime::KeyPressed(Key key) const { return key == Key::Space && impl_->spaceThisFrame; }

void Runtime::CaptureScreen(const std::string& path)
{
    std::string full = path;
    if (full.empty() || full.front() != '/') full = impl_->options.dataDir + "/" + path;
    impl_->captures.push_back(full);
}

}  // namespace engine
