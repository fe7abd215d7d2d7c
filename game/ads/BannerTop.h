#pragma once
#include <memory>

#include "engine/ads.h"
#include "engine/controller.h"

// The banner in the play screen's top band. It belongs to the band's
// object, so it is asked for when play first shows that object, and stays
// for as long as the scene lives.
class BannerTop : public engine::Controller {
public:
    void OnStart() override;

    static void Describe(engine::Schema<BannerTop>&) {}

private:
    void RequestBanner();

    // Kept so that it is released with the scene, not dropped.
    std::unique_ptr<engine::Banner> banner;
};
