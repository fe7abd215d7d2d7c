/*
 * Plays each requested effect on one shared source, and on every frame copies the two sliders'
 * positions to the volumes of the music and effects sources. The music source is given only its
 * pitch and volume here.
 */
#include "shell/SEController.h"

void SEController::OnStart()
{
    // A pitch of 1 plays the clips at their recorded speed.
    audioBGM->SetPitch(1.0f);
    audioSource->SetPitch(1.0f);
}

// The sliders are read anew each frame, so a volume set directly on either source is overwritten
// at the next one; to change the loudness, move the slider.
void SEController::OnFrame()
{
    audioBGM->SetVolume(sliderBGM->NormalizedValue());
    audioSource->SetVolume(sliderSE->NormalizedValue());
}

// All ten effects go through audioSource, so a single slider sets the loudness of them all.
void SEController::Click() { audioSource->PlayOneShot(click1); }
void SEController::Click2() { audioSource->PlayOneShot(click2); }
void SEController::Back() { audioSource->PlayOneShot(back); }
void SEController::Clear() { audioSource->PlayOneShot(clear); }
void SEController::Break() { audioSource->PlayOneShot(break1); }
void SEController::pwClick() { audioSource->PlayOneShot(pw); }
void SEController::OpenDoor() { audioSource->PlayOneShot(openDoor); }
void SEController::Penguin() { audioSource->PlayOneShot(penguin); }
void SEController::Kab() { audioSource->PlayOneShot(kab); }
void SEController::ItemClick() { audioSource->PlayOneShot(itemClick); }

void SEController::Describe(engine::Schema<SEController>& s)
{
    using C = SEController;
    s.field("audioSource", &C::audioSource);
    s.field("click1", &C::click1);
    s.field("click2", &C::click2);
    s.field("back", &C::back);
    s.field("clear", &C::clear);
    s.field("break1", &C::break1);
    s.field("pw", &C::pw);
    s.field("openDoor", &C::openDoor);
    s.field("penguin", &C::penguin);
    s.field("kab", &C::kab);
    s.field("itemClick", &C::itemClick);
    s.field("sliderBGM", &C::sliderBGM);
    s.field("sliderSE", &C::sliderSE);
    s.field("audioBGM", &C::audioBGM);
    s.field("bgm", &C::bgm);
    s.op("Click", &C::Click);
    s.op("Click2", &C::Click2);
    s.op("Back", &C::Back);
    s.op("Clear", &C::Clear);
    s.op("Break", &C::Break);
    s.op("pwClick", &C::pwClick);
    s.op("OpenDoor", &C::OpenDoor);
    s.op("Penguin", &C::Penguin);
    s.op("Kab", &C::Kab);
    s.op("ItemClick", &C::ItemClick);
}
