/*
 * Keeps each slider's normalized position as a whole number from 1 to 1001, written by Keep and
 * turned back by OnStart.
 */
#include "shell/SettingsKeeper.h"

#include <cmath>

#include "engine/store.h"
#include "shell/ProgressKeys.h"

namespace {

void Restore(const engine::Store& store, ProgressKey key, engine::Slider* slider)
{
    int32_t kept = ReadKey(store, key);
    // A value outside that range, 0 included, leaves the slider where it stands.
    if (kept >= 1 && kept <= 1001) slider->SetNormalizedValue(float(kept - 1) / 1000.0f);
}

// 0.25 is kept as 251 and comes back as 250 / 1000; rounding absorbs float error that truncation
// would turn into a lost step.
int32_t Saved(const engine::Slider* slider) { return 1 + int32_t(std::lround(slider->NormalizedValue() * 1000)); }

}  // namespace

void SettingsKeeper::OnStart()
{
    const engine::Store& store = engine().Prefs();
    Restore(store, ProgressKey::MusicVolume, sliderBGM);
    Restore(store, ProgressKey::EffectsVolume, sliderSE);
}

void SettingsKeeper::Keep()
{
    engine::Store& store = engine().Prefs();
    WriteKey(store, ProgressKey::MusicVolume, Saved(sliderBGM));
    WriteKey(store, ProgressKey::EffectsVolume, Saved(sliderSE));
    store.Flush();
}

void SettingsKeeper::Describe(engine::Schema<SettingsKeeper>& s)
{
    using C = SettingsKeeper;
    s.field("sliderBGM", &C::sliderBGM);
    s.field("sliderSE", &C::sliderSE);
    s.op("Keep", &C::Keep);
}
