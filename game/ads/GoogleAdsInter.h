#pragma once
#include <memory>
#include <string>

#include "engine/ads.h"
#include "engine/controller.h"

// The full-screen advert of the title screen. It belongs to the title's
// advert object: it asks for an advert when that object first comes on
// screen, shows it once per visit of the title as soon as it has loaded, and
// stops trying when play (or a tap on a title button) hides the object.
class GoogleAdsInter : public engine::Controller {
public:
    engine::SceneEvent OnOpeningAd;
    engine::SceneEvent OnClosedAd;

private:
    std::unique_ptr<engine::FullScreenAd> interstitial;

public:
    void RequestInterstitial();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    void OnStart() override;
    void OnShown() override;
    void OnGui() override;

    static void Describe(engine::Schema<GoogleAdsInter>& s);

private:
    // Shown in this visit of the title: a closed advert is followed by the
    // next request, but not by another advert over the same title.
    bool shownThisVisit = false;
    // "Not loaded yet" is worth one line per request, not one per frame.
    bool reportedNotLoaded = false;
};
