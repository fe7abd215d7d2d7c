#include "ads/GoogleAdsReward.h"

#include <cmath>

#include "ads/AdSettings.h"
#include "engine/log.h"
#include "shell/MenuController.h"

namespace {

// How long the player waits at the watch control, counted in frames like
// the game's fades (20 a second): six seconds.
constexpr int kWaitFrames = 120;
// A failed load or showing is tried once more before the hint comes
// without a video.
constexpr int kTries = 2;

std::string Amount(double amount)
{
    if (amount == std::floor(amount) && std::fabs(amount) < 1e15) return std::to_string(static_cast<long long>(amount));
    return std::to_string(amount);
}

}  // namespace

void GoogleAdsReward::OnStart()
{
    if (!engine().Advertising().Available()) {
        if (!offerWithoutVideo.empty()) offerMessage->Set(offerWithoutVideo);
        if (!watchWithoutVideo.empty()) watchLabel->Set(watchWithoutVideo);
        watchText = watchLabel->Get();
        return;
    }
    watchText = watchLabel->Get();
    engine().Advertising().Initialize(ad_settings::kTestApplicationId);
    RequestRewardAd();
}

void GoogleAdsReward::OnFrame()
{
    // A reward opens the hint only while the offer it was earned for is
    // open, and only once: a late or repeated one would otherwise stack the
    // hint at a menu depth no back control unwinds.
    if (isRewarded) {
        isRewarded = false;
        closedAd.reset();
        if (OfferOpen()) {
            StopWaiting();
            ShowRewardResult();
            OpenHint(false);
        }
    }
    if (!waiting) return;
    if (!OfferOpen()) {
        StopWaiting();
    } else if (++waitFrames >= kWaitFrames) {
        NoVideo();
    } else {
        engine().WantNextFrame();  // the wait is counted in frames, shown or not
    }
}

bool GoogleAdsReward::OfferOpen() const
{
    return menuController->inta == 1 && menuController->menupanel2->IsShownInTree();
}

void GoogleAdsReward::UserChoseToWatchAd()
{
    if (showing || waiting) return;
    // A run without adverts gives the hint for nothing.
    if (!engine().Advertising().Available()) return OpenHint(false);
    waiting = true;
    failures = 0;
    waitFrames = 0;
    watchLabel->Set("読み込み中…");
    if (rewardedAd && rewardedAd->IsLoaded()) {
        showing = true;
        rewardedAd->Show();
    } else if (!loading) {
        // The last request failed and nothing retries it by itself.
        CreateAndLoadRewardedAd();
    }
}

void GoogleAdsReward::RequestRewardAd() { CreateAndLoadRewardedAd(); }

// Every request wires all the handlers: an advert that could not report a
// failure would leave the watch control waiting for nothing. The one it
// replaces is released.
void GoogleAdsReward::CreateAndLoadRewardedAd()
{
    rewardedAd = engine().Advertising().CreateRewarded(ad_settings::kRewardedUnit);
    rewardedAd->onLoaded = [this] { HandleRewardedAdLoaded(); };
    rewardedAd->onFailedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
    rewardedAd->onOpening = [this] { HandleRewardedAdOpening(); };
    rewardedAd->onFailedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
    rewardedAd->onEarnedReward = [this](const std::string& type, double amount) {
        HandleUserEarnedReward(type, amount);
    };
    rewardedAd->onClosed = [this] { HandleRewardedAdClosed(); };
    loading = true;
    rewardedAd->Load();
}

void GoogleAdsReward::ShowRewardResult()
{
    count = count + 1;
    messageText->Set(std::to_string(count));
}

void GoogleAdsReward::HandleRewardedAdLoaded()
{
    engine::log::Info("HandleRewardedAdLoaded event received");
    loading = false;
    if (!waiting) return;
    showing = true;
    rewardedAd->Show();
}

void GoogleAdsReward::HandleRewardedAdFailedToLoad(const std::string& message)
{
    engine::log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
    loading = false;
    if (waiting) NoVideo();
}

void GoogleAdsReward::HandleRewardedAdOpening()
{
    engine::log::Info("HandleRewardedAdOpening event received");
    StopWaiting();
}

void GoogleAdsReward::HandleRewardedAdFailedToShow(const std::string& message)
{
    engine::log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
    showing = false;
    if (waiting) NoVideo();
}

void GoogleAdsReward::HandleRewardedAdClosed()
{
    engine::log::Info("HandleRewardedAdClosed event received");
    showing = false;
    // Kept a while, so a reward reported after the close still arrives.
    closedAd = std::move(rewardedAd);
    CreateAndLoadRewardedAd();
}

void GoogleAdsReward::HandleUserEarnedReward(const std::string& type, double amount)
{
    engine::log::Info("HandleRewardedAdRewarded event received for " + Amount(amount) + " " + type);
    isRewarded = true;
}

// A try failed while the player waits: one more, then the hint without it.
void GoogleAdsReward::NoVideo()
{
    if (++failures < kTries && waitFrames < kWaitFrames) {
        CreateAndLoadRewardedAd();
        return;
    }
    StopWaiting();
    OpenHint(true);
}

void GoogleAdsReward::StopWaiting()
{
    waiting = false;
    watchLabel->Set(watchText);
}

void GoogleAdsReward::OpenHint(bool withoutVideo)
{
    if (!OfferOpen()) return;
    noAdNote->SetShown(withoutVideo);
    menuController->Menu3();
}

void GoogleAdsReward::Describe(engine::Schema<GoogleAdsReward>& s)
{
    using C = GoogleAdsReward;
    s.field("messageText", &C::messageText);
    s.field("menuController", &C::menuController);
    s.field("watchLabel", &C::watchLabel);
    s.field("noAdNote", &C::noAdNote);
    s.field("offerMessage", &C::offerMessage);
    s.field("offerWithoutVideo", &C::offerWithoutVideo);
    s.field("watchWithoutVideo", &C::watchWithoutVideo);
    s.op("UserChoseToWatchAd", &C::UserChoseToWatchAd);
    s.op("CreateAndLoadRewardedAd", &C::CreateAndLoadRewardedAd);
    s.op("ShowRewardResult", &C::ShowRewardResult);
}
