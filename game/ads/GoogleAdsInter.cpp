/*
 * Drives a full-screen advert from the controller's callbacks: OnStart requests one, and OnGui
 * keeps trying to show it until one has been shown in this visit. Closing it raises OnClosedAd and
 * requests the next, which is held back until OnShown clears the visit's flag. A failed load is
 * logged and not retried from here.
 */
#include "ads/GoogleAdsInter.h"

#include "ads/AdSettings.h"
#include "engine/log.h"

void GoogleAdsInter::OnStart()
{
    if (engine().Advertising().Available()) RequestInterstitial();
}

void GoogleAdsInter::OnShown() { shownThisVisit = false; }

void GoogleAdsInter::OnGui() { ShowInterstitialAd(); }

// The advert it replaces is released, once; the new one is never destroyed
// before use.
void GoogleAdsInter::RequestInterstitial()
{
    interstitial = engine().Advertising().CreateInterstitial(ad_settings::kInterstitialUnit);
    // The handlers are set before Load, so that no report from it is missed.
    interstitial->onLoaded = [this] { HandleOnAdLoaded(); };
    interstitial->onFailedToLoad = [this](const std::string& m) { HandleOnAdFailedToLoad(m); };
    interstitial->onOpening = [this] { HandleOnAdOpened(); };
    interstitial->onClosed = [this] { HandleOnAdClosed(); };
    interstitial->onLeavingApplication = [this] { HandleOnAdLeavingApplication(); };
    reportedNotLoaded = false;
    interstitial->Load();
}

void GoogleAdsInter::ShowInterstitialAd()
{
    if (shownThisVisit || !engine().Advertising().Available()) return;
    if (interstitial && interstitial->IsLoaded()) {
        // Set before Show, so a further OnGui call while the advert opens does not show it again.
        shownThisVisit = true;
        interstitial->Show();
    } else if (!reportedNotLoaded) {
        reportedNotLoaded = true;
        engine::log::Info("まだ読み込みができていない");
    }
}

// With no advert held, ShowInterstitialAd shows nothing until RequestInterstitial runs again.
void GoogleAdsInter::DestroyInterstitialAd() { interstitial.reset(); }

void GoogleAdsInter::HandleOnAdLoaded() { engine::log::Info("HandleAdLoaded event received"); }

void GoogleAdsInter::HandleOnAdFailedToLoad(const std::string& message)
{
    engine::log::Info("HandleFailedToReceiveAd event received with message: " + message);
}

void GoogleAdsInter::HandleOnAdOpened()
{
    engine::log::Info("HandleAdOpened event received");
    OnOpeningAd.Raise();
}

void GoogleAdsInter::HandleOnAdClosed()
{
    engine::log::Info("HandleAdClosed event received");
    // Listeners hear of the close before the next request goes out.
    OnClosedAd.Raise();
    RequestInterstitial();
}

void GoogleAdsInter::HandleOnAdLeavingApplication() { engine::log::Info("HandleAdLeavingApplication event received"); }

void GoogleAdsInter::Describe(engine::Schema<GoogleAdsInter>& s)
{
    using C = GoogleAdsInter;
    s.field("OnOpeningAd", &C::OnOpeningAd);
    s.field("OnClosedAd", &C::OnClosedAd);
    s.op("RequestInterstitial", &C::RequestInterstitial);
    s.op("ShowInterstitialAd", &C::ShowInterstitialAd);
    s.op("DestroyInterstitialAd", &C::DestroyInterstitialAd);
}
