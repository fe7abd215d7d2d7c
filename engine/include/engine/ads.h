#pragma once
// Advertising, as the platform offers it: a banner docked to the top or the
// bottom of the screen, and full-screen interstitial and rewarded adverts.
// The game's controllers see only this interface; a phone build puts the
// platform's advertising library behind it, and the desktop build and the
// tests use the local stand-in (MakeStandInAds), which has no network and
// stores nothing.
//
// Callbacks. Every callback is delivered on the main thread at one point of
// the frame: the frame loop's advert step, after the delayed calls and
// before the GUI passes (see runtime.cpp), in the order the events happened.
// None is ever delivered inside a call to this interface: Load() and Show()
// only start what the callbacks later report. A handler may destroy or
// replace its own advert.
//
// Promises to the caller:
//   - a rewarded advert reports its reward at most once per showing, and
//     before the close of that showing;
//   - Destroy() is safe at any time and any number of times, and so is
//     destroying the advert object, which destroys it if that was not done;
//     after it, nothing more is delivered for that advert and every call on
//     it does nothing;
//   - Initialize() may be called again; later calls change nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Object;

// An interstitial or a rewarded advert. Set the callbacks wanted, then
// Load(); once loaded, Show() puts it over the whole screen until the player
// closes it.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    // Asks for an advert, with an empty request (no targeting, no extras).
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void(const std::string& message)> onFailedToShow;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
    // Rewarded adverts only.
    std::function<void(const std::string& type, double amount)> onEarnedReward;
};

enum class BannerPosition { Top, Bottom };

// A full-width banner docked to one edge of the screen, shown as soon as it
// has loaded. Its height is the platform's choice, in reference units (the
// screen is 1080 wide).
class Banner {
public:
    virtual ~Banner() = default;
    virtual void Load() = 0;
    virtual void Destroy() = 0;

    std::function<void(float height)> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
};

class Ads {
public:
    virtual ~Ads() = default;
    // False when this run shows no adverts at all (an advert-free build, a
    // headless run that did not ask for them): callers then skip them, and
    // nothing they create ever loads or calls back.
    virtual bool Available() const = 0;
    virtual void Initialize(const std::string& applicationId) = 0;
    virtual std::unique_ptr<FullScreenAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<FullScreenAd> CreateRewarded(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<Banner> CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;

    // For the frame loop only. The advert step: `seconds` of game time have
    // passed; delivers every callback due.
    virtual void Deliver(double seconds) = 0;
    // For the frame loop only: seconds of game time until the provider has
    // something to deliver that no tap will bring (a load answered, a
    // countdown's next step); 0 when a callback is waiting; infinity when
    // nothing is coming. On a still screen the loop sleeps that long, so a
    // provider answered from another thread must also wake it (a phone's
    // libraries post an event to the app).
    virtual double NextEventIn() const = 0;
    // A provider that draws with the engine puts its views under `root`,
    // the scene's root, after each scene load; null before the scene is
    // unloaded. A provider with views of its own ignores it. `rewardedLine`
    // is what a rewarded advert gives for watching to the end, in the game's
    // words (the scene's), for a provider that says so.
    virtual void AttachView(Object* root, const std::string& rewardedLine) = 0;
};

// How the stand-in answers, for demos and tests.
enum class StandInMode {
    Off,         // no adverts in this run: Available() is false
    Fill,        // every load succeeds after about half a second
    NoFill,      // every load fails after about half a second
    FailToShow,  // loads succeed; every showing fails
    SlowFill,    // loads succeed after eight seconds
    // Break the promise about rewards, as a faulty library might, to show
    // the game copes: the reward comes after the close, or twice.
    LateReward,
    DoubleReward,
};

// Reads "none", "fill", "nofill", "failshow", "slow", "latereward", "doublereward".
bool ParseStandInMode(std::string_view text, StandInMode& mode);

// The local stand-in. A full-screen advert is a card above everything
// ("広告（テスト）", a countdown and a close control; nothing under it takes
// taps); closing a rewarded advert after its countdown earns the reward,
// closing it early does not. Banners are drawn placeholders in the play
// screen's top and bottom bands (0..160 and 1760..1920), taking no taps.
class StandInAds : public Ads {
public:
    virtual void SetMode(StandInMode mode) = 0;
    virtual StandInMode Mode() const = 0;
};

std::unique_ptr<StandInAds> MakeStandInAds(StandInMode mode);

}  // namespace engine
