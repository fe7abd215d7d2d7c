/*
 * Requests the bottom banner at start, or does nothing when advertising is unavailable.
 */
#include "ads/BannerBottom.h"

#include "ads/AdSettings.h"
#include "ads/BannerFit.h"

void BannerBottom::OnStart()
{
    if (!engine().Advertising().Available()) return;
    engine().Advertising().Initialize(ad_settings::kApplicationId);
    RequestBanner();
}

void BannerBottom::RequestBanner()
{
    banner = engine().Advertising().CreateBanner(ad_settings::kBottomBannerUnit, engine::BannerPosition::Bottom);
    // Wired before Load, so the height report cannot come first.
    KeepInsideBand(banner, "bottom");
    banner->Load();
}
