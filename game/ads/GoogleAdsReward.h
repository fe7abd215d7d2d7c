#pragma once
#include <memory>
#include <string>

#include "engine/ads.h"
#include "engine/controller.h"

class MenuController;

// The rewarded video behind the menu's hint offer: the watch control shows
// it, and the reward opens the hint panel on the next frame. When no video
// can be shown (none to be had, offline, a failed showing, even after one
// more try) the hint opens anyway, with a line saying so: a hint is never
// out of reach.
class GoogleAdsReward : public engine::Controller {
private:
    std::unique_ptr<engine::FullScreenAd> rewardedAd;

public:
    engine::Text* messageText = nullptr;

private:
    int32_t count = 0;
    bool isRewarded = false;

public:
    MenuController* menuController = nullptr;
    // The watch control's label, which says when a video is still loading,
    // and the hint panel's line telling that the hint came without one.
    engine::Text* watchLabel = nullptr;
    engine::Object* noAdNote = nullptr;

    void UserChoseToWatchAd();
    void CreateAndLoadRewardedAd();
    void ShowRewardResult();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const std::string& type, double amount);

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<GoogleAdsReward>& s);

private:
    void RequestRewardAd();
    bool OfferOpen() const;
    void NoVideo();
    void StopWaiting();
    void OpenHint(bool withoutVideo);

    // The last advert closed, until its reward is in or the next one closes.
    std::unique_ptr<engine::FullScreenAd> closedAd;
    bool loading = false;
    bool showing = false;
    // The player asked to watch and no video was ready: it shows as soon as
    // one loads, or the hint opens without one.
    bool waiting = false;
    int failures = 0;
    int waitFrames = 0;
    std::string watchText;

    // With no advert provider the offer promises no video: its message and
    // its watch control say the hint comes at once (the scene's words).
    engine::Text* offerMessage = nullptr;
    std::string offerWithoutVideo;
    std::string watchWithoutVideo;
};
