// The local stand-in for the platform's adverts: no network, nothing stored.
// It answers loads after a delay set by its mode, draws a full-screen advert
// as a card on top of the scene and banners as placeholders in the bands,
// and queues every callback for the frame loop's advert step.
//
// Its views are objects under the scene's root, added after the scene's own
// (so drawn over everything, and hit first): "Adverts/TopBanner",
// "Adverts/BottomBanner" and "Adverts/Card" with its "Close" control.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/ads.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {
namespace {

// Hands out adverts as thin handles that carry an id and forward to one StandIn, which keeps a
// record with a state for each id. Loading, showing and closing change that record, and their
// outcomes are queued as events. Deliver advances the clock, finishes due loads and then fires the
// queue, so no callback runs inside the call that caused it. The card and the banners on screen
// are worked out from the records by SyncView. AttachView has to supply a root before anything can
// be seen; without one, loads, countdowns and callbacks still run.
constexpr double kFillSeconds = 0.5;
constexpr double kSlowFillSeconds = 8.0;
constexpr double kRewardedSeconds = 5.0;
constexpr double kInterstitialSeconds = 3.0;
// Inside the 160-unit bands, with a little of the band showing around it.
constexpr float kBannerHeight = 150;

enum class Kind { Interstitial, Rewarded, Banner };
// A full-screen advert goes Idle, Loading, Loaded, Showing, Spent; a load without fill falls back
// to Idle. A banner has no Showing step: Loaded already means it is on screen.
enum class State { Idle, Loading, Loaded, Showing, Spent };

class StandIn;

// Serves interstitial and rewarded adverts alike; the kind is kept in the provider's record. After
// Destroy the provider pointer is null, so later calls do nothing and IsLoaded answers false.
class StandInFullScreen final : public FullScreenAd {
public:
    StandInFullScreen(StandIn* provider, uint64_t id) : provider_(provider), id_(id) {}
    ~StandInFullScreen() override { Destroy(); }
    void Load() override;
    bool IsLoaded() const override;
    void Show() override;
    void Destroy() override;

private:
    StandIn* provider_;
    uint64_t id_;
};

class StandInBanner final : public Banner {
public:
    StandInBanner(StandIn* provider, uint64_t id) : provider_(provider), id_(id) {}
    ~StandInBanner() override { Destroy(); }
    void Load() override;
    void Destroy() override;

private:
    StandIn* provider_;
    uint64_t id_;
};

// Outlives every advert it hands out (the host and the test fixture keep it
// longer than the runtime).
class StandIn final : public StandInAds {
public:
    explicit StandIn(StandInMode mode) : mode_(mode) {}

    // Takes effect at the next decision, also for adverts already under way: the delay is fixed
    // when a load starts, but whether it fills is decided when it falls due.
    void SetMode(StandInMode mode) override { mode_ = mode; }
    StandInMode Mode() const override { return mode_; }
    bool Available() const override { return mode_ != StandInMode::Off; }

    void Initialize(const std::string& applicationId) override
    {
        // Repeated calls log once. Nothing else reads the flag, so loads work without this call.
        if (!initialized_) log::Info("stand-in adverts ready for " + applicationId);
        initialized_ = true;
    }

    std::unique_ptr<FullScreenAd> CreateInterstitial(const std::string& adUnitId) override
    {
        // The handle and its record must share one id, so nextId_ is read here and advanced only
        // when the record is stored. The caller owns the handle; the record borrows its address,
        // which stays valid because the handle's destructor releases the record.
        auto ad = std::make_unique<StandInFullScreen>(this, nextId_);
        ads_[nextId_++] = Record{Kind::Interstitial, ad.get(), nullptr, {}, State::Idle, 0};
        return ad;
    }

    std::unique_ptr<FullScreenAd> CreateRewarded(const std::string& adUnitId) override
    {
        auto ad = std::make_unique<StandInFullScreen>(this, nextId_);
        ads_[nextId_++] = Record{Kind::Rewarded, ad.get(), nullptr, {}, State::Idle, 0};
        return ad;
    }

    std::unique_ptr<Banner> CreateBanner(const std::string& adUnitId, BannerPosition position) override
    {
        auto banner = std::make_unique<StandInBanner>(this, nextId_);
        // A banner's record leaves the full-screen pointer null and fills the banner one; Fire
        // picks between them by kind.
        ads_[nextId_++] = Record{Kind::Banner, nullptr, banner.get(), position, State::Idle, 0};
        return banner;
    }

    // The order matters: the countdown first, then loads that fall due, then callbacks, so a load
    // finished in this step is also reported in it.
    void Deliver(double seconds) override
    {
        now_ += seconds;
        if (Record* r = Find(showing_)) {
            // Frame steps do not add up exactly; the countdown ends when it reads 0.
            remaining_ = remaining_ - seconds < 1e-6 ? 0 : remaining_ - seconds;
            UpdateCountdown(*r);
        }
        for (auto& [id, r] : ads_) {
            // The small allowance absorbs rounding: thirty steps of 1/60 s may sum to just under
            // 0.5, and the load should still finish on the thirtieth.
            if (r.state != State::Loading || r.due > now_ + 1e-9) continue;
            if (mode_ == StandInMode::NoFill) {
                r.state = State::Idle;
                Queue(id, Event::FailedToLoad, "No fill");
            } else {
                r.state = State::Loaded;
                Queue(id, Event::Loaded);
            }
        }
        // What the handlers start waits for a later step.
        std::vector<Pending> now;
        // Swapping also keeps the loop valid: a handler that calls Show appends to queue_, which
        // could otherwise reallocate under the iteration.
        now.swap(queue_);
        for (const Pending& p : now) Fire(p);
    }

    // With nothing queued and no countdown running, this is the time to the earliest due load: at
    // 3.2 s with a load due at 3.5 s it returns 0.3. It is infinity when nothing is loading, even
    // if a finished countdown's card is still open.
    double NextEventIn() const override
    {
        // A countdown on screen changes every second: frames all along.
        if (!queue_.empty() || (showing_ && ads_.count(showing_) && remaining_ > 0)) return 0;
        double next = std::numeric_limits<double>::infinity();
        for (const auto& [id, r] : ads_)
            if (r.state == State::Loading) next = std::min(next, std::max(0.0, r.due - now_));
        return next;
    }

    void AttachView(Object* root, const std::string& rewardedLine) override
    {
        // The old pointers are dropped first, since they belong to the previous tree. With a null
        // root they stay null, and SyncView and UpdateCountdown then do nothing.
        view_ = {};
        rewardedLine_ = rewardedLine;
        if (!root) return;
        Object& all = root->AddChild("Adverts");
        all.SetSize({1080, 1920});
        // Positions are centres, so half of 1080 x 1920 makes this object cover the whole
        // reference screen.
        all.SetLocalPosition({540, 960});
        view_.top = &Placeholder(all, "TopBanner", 0);
        view_.bottom = &Placeholder(all, "BottomBanner", 1920 - kBannerHeight);

        Object& card = Place(all.AddChild("Card"), 0, 0, 1080, 1920);
        card.AddImage().SetColor({0.118f, 0.078f, 0.055f, 0.94f});
        Object& frame = Place(card.AddChild("Frame"), 90, 460, 900, 1000);
        frame.AddImage().SetColor({1.0f, 0.984f, 0.941f, 1});
        Label(frame, "Heading", 0, 60, 900, 140, "広告（テスト）", 80);
        view_.kind = &Label(frame, "Kind", 0, 220, 900, 100, "", 50).text()->Owner();
        view_.countdown = Label(frame, "Countdown", 0, 420, 900, 160, "", 64).text();
        Object& close = Place(frame.AddChild("Close"), 130, 780, 640, 150);
        close.AddImage().SetColor({0.247f, 0.561f, 0.545f, 1});
        Button& b = close.AddButton();
        // Lets the back key press this control, so it closes the card like a tap does.
        b.back = true;
        // The binding captures this provider, so the provider must outlive the scene objects built
        // here.
        b.bindings.push_back({"stand-in advert: close", [this] { CloseTapped(); }});
        Label(close, "Label", 0, 0, 640, 150, "とじる", 60).text()->color = Color{1.0f, 0.984f, 0.941f, 1};
        view_.card = &card;
        // New objects start out shown, so this hides the card unless an advert is showing. One
        // that was open when the view was replaced reappears with its remaining time.
        SyncView();
    }

    // From the advert objects.
    void Load(uint64_t id)
    {
        Record* r = Find(id);
        // A load already running keeps its due time, and an advert on screen is left alone. When
        // adverts are off the request is dropped without a callback. Idle, Loaded and Spent
        // adverts start a fresh load.
        if (!r || !Available() || r->state == State::Showing || r->state == State::Loading) return;
        r->state = State::Loading;
        // Due times are on the provider's own clock: a load started at 2.0 is due at 2.5, or at
        // 10.0 in the slow mode.
        r->due = now_ + (mode_ == StandInMode::SlowFill ? kSlowFillSeconds : kFillSeconds);
    }

    bool IsLoaded(uint64_t id) const
    {
        auto it = ads_.find(id);
        return it != ads_.end() && it->second.state == State::Loaded;
    }

    void Show(uint64_t id)
    {
        Record* r = Find(id);
        if (!r) return;
        // The first two refusals leave the state as it was, so an advert refused because another
        // is showing stays loaded and can be shown later. The forced failure below spends it.
        if (r->state != State::Loaded) return Queue(id, Event::FailedToShow, "The advert is not loaded");
        if (showing_) return Queue(id, Event::FailedToShow, "Another advert is showing");
        if (mode_ == StandInMode::FailToShow) {
            r->state = State::Spent;
            return Queue(id, Event::FailedToShow, "The stand-in was told to fail");
        }
        r->state = State::Showing;
        showing_ = id;
        remaining_ = r->kind == Kind::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
        Queue(id, Event::Opening);
        SyncView();
    }

    void Release(uint64_t id)
    {
        auto it = ads_.find(id);
        if (it == ads_.end()) return;
        // Events still queued for this id are dropped later, when Fire finds no record. Destroying
        // an advert while it shows therefore hides the card without a Closed callback.
        ads_.erase(it);
        if (showing_ == id) showing_ = 0;
        SyncView();
    }

private:
    enum class Event { Loaded, FailedToLoad, Opening, FailedToShow, Closed, Reward };
    struct Pending {
        uint64_t id;
        Event event;
        std::string message;
    };
    // Exactly one of ad and banner is set, according to kind, and neither is owned. due has
    // meaning only while the state is Loading.
    struct Record {
        Kind kind;
        StandInFullScreen* ad;
        StandInBanner* banner;
        BannerPosition position;
        State state;
        double due;
    };
    struct View {
        Object* top = nullptr;
        Object* bottom = nullptr;
        Object* card = nullptr;
        Object* kind = nullptr;
        Text* countdown = nullptr;
    };

    Record* Find(uint64_t id)
    {
        auto it = ads_.find(id);
        return it == ads_.end() ? nullptr : &it->second;
    }

    void Queue(uint64_t id, Event e, std::string message = {}) { queue_.push_back({id, e, std::move(message)}); }

    // The callback is copied before the call: a handler may destroy its own
    // advert, and with it the function being run.
    void Fire(const Pending& p)
    {
        // Looked up again for each event, because an earlier handler in the same batch may have
        // destroyed this advert.
        Record* r = Find(p.id);
        if (!r) return;
        if (r->kind == Kind::Banner) {
            StandInBanner& b = *r->banner;
            if (p.event == Event::Loaded) {
                // The banner is put on screen before its handler hears the height.
                SyncView();
                if (auto f = b.onLoaded) f(kBannerHeight);
            } else if (p.event == Event::FailedToLoad) {
                if (auto f = b.onFailedToLoad) f(p.message);
            }
            return;
        }
        FullScreenAd& ad = *r->ad;
        switch (p.event) {
        case Event::Loaded:
            if (auto f = ad.onLoaded) f();
            break;
        case Event::FailedToLoad:
            if (auto f = ad.onFailedToLoad) f(p.message);
            break;
        case Event::Opening:
            if (auto f = ad.onOpening) f();
            break;
        case Event::FailedToShow:
            if (auto f = ad.onFailedToShow) f(p.message);
            break;
        case Event::Closed:
            if (auto f = ad.onClosed) f();
            break;
        case Event::Reward:
            if (auto f = ad.onEarnedReward) f("coins", 1);
            break;
        }
    }

    void CloseTapped()
    {
        Record* r = Find(showing_);
        if (!r) return;
        // The id is kept because showing_ is cleared before the events are queued; clearing it
        // first lets SyncView hide the card at once.
        uint64_t id = showing_;
        // Close works during the countdown too. A rewarded advert closed with 2 s left queues only
        // Closed; at 0 it queues Reward and then Closed, or the reverse in the late-reward mode.
        bool earned = r->kind == Kind::Rewarded && remaining_ <= 0;
        r->state = State::Spent;
        showing_ = 0;
        SyncView();
        if (earned && mode_ == StandInMode::LateReward) {
            Queue(id, Event::Closed);
            Queue(id, Event::Reward);
            return;
        }
        if (earned) Queue(id, Event::Reward);
        if (earned && mode_ == StandInMode::DoubleReward) Queue(id, Event::Reward);
        Queue(id, Event::Closed);
    }

    void UpdateCountdown(const Record& r)
    {
        if (!view_.countdown) return;
        // Rounding up keeps a started second on display: 4.2 reads 5 and 0.3 reads 1. Only an
        // exact 0 gives the final text, which is why Deliver snaps tiny remainders to 0.
        int left = int(std::ceil(remaining_));
        if (left > 0)
            view_.countdown->Set("あと" + std::to_string(left) + "秒");
        else
            view_.countdown->Set(r.kind == Kind::Rewarded ? "報酬を受け取れます" : "とじることができます");
    }

    // Recomputes visibility from the records rather than tracking changes, so it can be called
    // after any of them. Two loaded banners at the same position share one placeholder, which
    // stays until both are gone.
    void SyncView()
    {
        if (!view_.card) return;
        bool top = false, bottom = false;
        for (const auto& [id, r] : ads_) {
            if (r.kind != Kind::Banner || r.state != State::Loaded) continue;
            (r.position == BannerPosition::Top ? top : bottom) = true;
        }
        view_.top->SetShown(top);
        view_.bottom->SetShown(bottom);
        const Record* s = Find(showing_);
        view_.card->SetShown(s != nullptr);
        if (s) {
            view_.kind->text()->Set(s->kind == Kind::Rewarded ? rewardedLine_ : "");
            UpdateCountdown(*s);
        }
    }

    // Takes a top-left corner and converts it to the centre that objects store: x 90 with width
    // 900 gives 540.
    static Object& Place(Object& o, float x, float y, float w, float h)
    {
        o.SetSize({w, h});
        o.SetLocalPosition({x + w / 2, y + h / 2});
        return o;
    }

    static Object& Label(Object& parent, const char* name, float x, float y, float w, float h, const std::string& text,
                         float size)
    {
        Object& o = Place(parent.AddChild(name), x, y, w, h);
        Text& t = o.AddText();
        t.Set(text);
        t.size = size;
        return o;
    }

    Object& Placeholder(Object& parent, const char* name, float y)
    {
        Object& o = Place(parent.AddChild(name), 0, y, 1080, kBannerHeight);
        Image& im = o.AddImage();
        im.SetColor({0.851f, 0.859f, 0.867f, 1});
        // A banner is only a picture here, so taps pass through to what lies under it.
        im.blocksTaps = false;
        Label(o, "Label", 0, 0, 1080, kBannerHeight, "広告（テスト）バナー", 44);
        o.Hide();
        return o;
    }

    StandInMode mode_;
    bool initialized_ = false;
    // Sum of the seconds given to Deliver, not wall time; due times are compared with it.
    double now_ = 0;
    // Ids start at 1 so that 0 in showing_ can mean that no advert is showing.
    uint64_t nextId_ = 1;
    std::map<uint64_t, Record> ads_;
    std::vector<Pending> queue_;
    uint64_t showing_ = 0;
    double remaining_ = 0;
    // Borrowed pointers into the scene tree. AttachView has to replace or clear them before those
    // objects go, since Deliver and Release write through them.
    View view_;
    std::string rewardedLine_;
};

void StandInFullScreen::Load()
{
    if (provider_) provider_->Load(id_);
}

bool StandInFullScreen::IsLoaded() const { return provider_ && provider_->IsLoaded(id_); }

void StandInFullScreen::Show()
{
    if (provider_) provider_->Show(id_);
}

void StandInFullScreen::Destroy()
{
    // Clearing the pointer afterwards makes a second call harmless, which matters because the
    // destructor calls Destroy again after an explicit one.
    if (provider_) provider_->Release(id_);
    provider_ = nullptr;
}

void StandInBanner::Load()
{
    if (provider_) provider_->Load(id_);
}

void StandInBanner::Destroy()
{
    if (provider_) provider_->Release(id_);
    provider_ = nullptr;
}

}  // namespace

// Matches the whole word, case included. On an unknown word it returns false and leaves mode
// untouched, so a caller's default survives.
bool ParseStandInMode(std::string_view text, StandInMode& mode)
{
    static const std::pair<const char*, StandInMode> names[] = {
        {"none", StandInMode::Off},
        {"fill", StandInMode::Fill},
        {"nofill", StandInMode::NoFill},
        {"failshow", StandInMode::FailToShow},
        {"slow", StandInMode::SlowFill},
        {"latereward", StandInMode::LateReward},
        {"doublereward", StandInMode::DoubleReward},
    };
    for (const auto& [name, m] : names)
        if (text == name) {
            mode = m;
            return true;
        }
    return false;
}

std::unique_ptr<StandInAds> MakeStandInAds(StandInMode mode) { return std::make_unique<StandIn>(mode); }

}  // namespace engine
