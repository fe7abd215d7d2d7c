#pragma once
#include "engine/controller.h"

// Plays every sound effect of the game as an overlapping one-shot, and keeps
// the music and effect volumes following the two sliders of the settings
// panel.
class SEController : public engine::Controller {
public:
    engine::AudioSource* audioSource = nullptr;
    engine::Clip click1;
    engine::Clip click2;
    engine::Clip back;
    engine::Clip clear;
    engine::Clip break1;
    engine::Clip pw;
    engine::Clip openDoor;
    engine::Clip penguin;
    engine::Clip kab;
    engine::Clip itemClick;
    engine::Slider* sliderBGM = nullptr;
    engine::Slider* sliderSE = nullptr;
    engine::AudioSource* audioBGM = nullptr;
    engine::Clip bgm;

    void Click();
    void Click2();
    void Back();
    void Clear();
    void Break();
    void pwClick();
    void OpenDoor();
    void Penguin();
    void Kab();
    void ItemClick();

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::Schema<SEController>& s);
};
