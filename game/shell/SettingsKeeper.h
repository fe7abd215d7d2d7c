#pragma once
#include "engine/controller.h"

// Keeps the player's music and effect volumes across restarts: puts the
// settings panel's two sliders back where they were left, and saves them
// when the player lets go of one. SEController makes the sound follow the
// sliders.
class SettingsKeeper : public engine::Controller {
public:
    engine::Slider* sliderBGM = nullptr;
    engine::Slider* sliderSE = nullptr;

    void Keep();

    void OnStart() override;

    static void Describe(engine::Schema<SettingsKeeper>& s);
};
