/*
 * Puts a banner in the top band when the controller starts, provided advertising is available.
 */
#include "ads/BannerTop.h"

#include "ads/AdSettings.h"
#include "ads/BannerFit.h"

void BannerTop::OnStart()
{
    if (!engine().Advertising().Available()) return;
    engine().Advertising().Initialize(ad_settings::kApplicationId);
    RequestBanner();
}

void BannerTop::RequestBanner()
{
    banner = engine().Advertising().CreateBanner(ad_settings::kTopBannerUnit, engine::BannerPosition::Top);
    // The height check must be in place before loading begins.
    KeepInsideBand(banner, "top");
    banner->Load();
}
