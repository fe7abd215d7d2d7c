/*
 * Hooks a banner's loaded report so that one too tall for its band is released.
 */
#include "ads/BannerFit.h"

#include <string>

#include "ads/AdSettings.h"
#include "engine/log.h"

void KeepInsideBand(std::unique_ptr<engine::Banner>& banner, const char* band)
{
    std::unique_ptr<engine::Banner>* holder = &banner;
    std::string name = band;
    banner->onLoaded = [holder, name](float height) {
        // A height of exactly 160 stays; 160.5 is released, though logged as 160.
        if (height <= ad_settings::kBandHeight) return;
        engine::log::Info("the " + name + " banner is " + std::to_string(int(height)) + " tall, more than its band");
        holder->reset();
    };
}
